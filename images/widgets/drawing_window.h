#pragma once

#include "bitmap.h"
#include "drawing_window_look.h"
#include "message_line.h"
#include "pixel_canvas.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>

#include <optional>
#include <vector>

class CanvasPreview;
class DrawingSession;
class PaletteView;
class PixelCanvasView;
class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class TextTable;
class UserPrompts;

// The drawing window: a pixel editor for one picture or mask of a
// treasure. It collects what was drawn and changes nothing else; the
// caller takes drawnBitmap() after OK. Cancel, Escape or the close box
// after something was drawn asks first, and leaves the treasure as it was.
class DrawingWindow : public QDialog
{
    Q_OBJECT

public:
    // canvas: the cells to draw; picture: the treasure's picture, shown
    // under a mask and made a mask of by "From the picture" (unused for a
    // picture); labels: the LabelTexts of the language in use; programDir:
    // where the reference palette lies; prompts: where the question goes.
    DrawingWindow(PixelCanvas canvas, const Bitmap &picture, const TextTable &labels,
                  const QString &programDir, UserPrompts &prompts, QWidget *parent = nullptr);
    ~DrawingWindow() override;

    // After OK: the cells as a bitmap, when they differ from what the window
    // was opened with; nothing otherwise.
    const std::optional<Bitmap> &drawnBitmap() const { return m_drawn; }

    DrawingSession &session() { return *m_session; }
    PixelCanvasView *canvasView() const { return m_canvasView; }
    PaletteView *paletteView() const { return m_paletteView; }
    // The button that converts a picture to the reference palette, shown
    // while its table differs from that palette.
    QPushButton *convertButton() const { return m_convert; }
    QLabel *cursorLabel() const { return m_cursorInfo; }

    // Shows the zoom, the grid and the colours of this window's kind as
    // look has them, where it has them (a colour the canvas does not hold
    // is left as it was); the geometry is its owner's to restore.
    void showLook(const DrawingWindowLook &look);
    // look with this window's geometry (as it closed, once closed), zoom,
    // grid and the colours of its kind as they are now.
    DrawingWindowLook lookNow(DrawingWindowLook look) const;

public slots:
    void accept() override;
    void reject() override;
    void done(int result) override;

private:
    QString label(LabelLine::Line line) const;
    // keys: the shortcuts, the first of them named in the tooltip.
    QAction *addCommand(LabelLine::Line name, const QList<QKeySequence> &keys,
                        const char *objectName);
    void buildTools(class QToolBar *bar);
    void buildCommands(QToolBar *bar, QToolBar *editBar);
    // The scroll area at least as large as the canvas at its zoom.
    void keepCanvasInSight();
    void showCursorInfo();
    void showButtonColours();
    void judgePalette();
    void copyToClipboard();
    void pasteFromClipboard();

    const TextTable &m_labels;
    UserPrompts &m_prompts;
    // The reference palette, read once as the window opens (a picture's
    // only): Convert shows while the picture's table differs from it.
    std::optional<ColorTable> m_reference;
    Bitmap m_picture;
    DrawingSession *m_session = nullptr;
    PixelCanvasView *m_canvasView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QAction *m_grid = nullptr;
    CanvasPreview *m_preview = nullptr;
    PaletteView *m_paletteView = nullptr;
    QLabel *m_buttonColours = nullptr;
    QLabel *m_cursorInfo = nullptr;
    QPushButton *m_convert = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    std::optional<Bitmap> m_drawn;
    // The geometry as the window closed, while the window system still
    // gave its frame: saved once hidden, a window opens lower each time.
    QByteArray m_closedGeometry;
};
