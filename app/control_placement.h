#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>

class QMainWindow;
namespace Ui {
class TMainForm;
}

// The main window's controls at their places for its size. The layout
// (forms/main_form.ui) puts them in a client area of its own height between
// the menu bar and the status bar, whatever height the bars have here. The
// window may grow but not become smaller than that: the list and the memos
// grow by the room beyond the layout (LayoutGrowth), and the others move
// along with them. Watches the central widget's resizes while it lives.
class ControlPlacement : public QObject
{
public:
    // Takes the controls' places from the layout as it is now, and gives
    // the window the layout's client area between its bars. window and ui
    // must outlive this object.
    ControlPlacement(QMainWindow &window, const Ui::TMainForm &ui);

    // The height of the client area between the bars.
    int clientHeight() const;
    // The window's height for a client area of clientHeight between the
    // bars (a maximised or full-screen window keeps the size it was given).
    void setClientHeight(int clientHeight);
    // Places the controls for the client area's size.
    void placeControls();
    // The labels as high as their font needs (up to where the control below
    // them begins).
    void fitLabelHeights();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The height of the menu bar at the window's width and of the status bar
    // together.
    int barsHeight() const;

    QMainWindow &m_window;
    const Ui::TMainForm &m_ui;
    // The client area and the controls' places as laid out.
    QSize m_layoutClientSize;
    QHash<const QWidget *, QRect> m_layoutGeometry;
};
