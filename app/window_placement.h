#pragma once

#include <QByteArray>

class QMainWindow;
class QWidget;

// Gives window the geometry and the bars' state saved when it last closed
// (QWidget::saveGeometry, QMainWindow::saveState). Damaged bytes change
// nothing. A window that would show off every screen (the screens changed
// since it was saved) is centred on the primary screen instead: restoring
// alone leaves it there on some platforms.
void restoreWindowPlacement(QMainWindow &window, const QByteArray &geometry,
                            const QByteArray &state);
// The same for a window without bars (the drawing window).
void restoreWindowGeometry(QWidget &window, const QByteArray &geometry);
