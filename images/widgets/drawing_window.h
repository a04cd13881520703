#pragma once

#include "bitmap.h"
#include "drawing_window_look.h"
#include "message_line.h"
#include "pixel_canvas.h"
#include "treasure_canvases.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>

#include <optional>

class CanvasScrollArea;
class DrawingSession;
class PaletteView;
class PixelCanvasView;
class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class TextTable;
class TreasureDrawing;
class TreasurePreviews;
class UserPrompts;

// The drawing window: a pixel editor for the picture and the mask of a
// treasure, one of them edited at a time (Tab switches), beside both and
// the treasure as the game shows it. It collects what was drawn and
// changes nothing else; the caller takes drawn() of each kind after OK.
// Cancel, Escape or the close box after something was drawn asks first,
// and leaves the treasure as it was.
class DrawingWindow : public QDialog
{
    Q_OBJECT

public:
    // canvases: the cells to draw, edited first canvases.first; picture and
    // mask: the treasure's, standing for a kind without a canvas; labels:
    // the LabelTexts of the language in use; programDir: where the
    // reference palette lies; prompts: where the question goes.
    DrawingWindow(TreasureCanvases canvases, const Bitmap &picture, const Bitmap &mask,
                  const TextTable &labels, const QString &programDir, UserPrompts &prompts,
                  QWidget *parent = nullptr);
    // One canvas alone (picture: shown under a mask, as above).
    DrawingWindow(PixelCanvas canvas, const Bitmap &picture, const TextTable &labels,
                  const QString &programDir, UserPrompts &prompts, QWidget *parent = nullptr);
    ~DrawingWindow() override;

    // After OK: the cells of kind as a bitmap, when they differ from what
    // the window was opened with; nothing otherwise.
    std::optional<Bitmap> drawn(ImageKind kind) const;

    TreasureDrawing &drawing() { return *m_drawing; }
    // The session of the kind edited now.
    DrawingSession &session();
    PixelCanvasView *canvasView() const { return m_canvasView; }
    CanvasScrollArea *scrollArea() const { return m_scroll; }
    PaletteView *paletteView() const { return m_paletteView; }
    TreasurePreviews *previews() const { return m_previews; }
    // The button that converts a picture to the reference palette, shown
    // while the picture is edited and its table differs from that palette.
    QPushButton *convertButton() const { return m_convert; }
    QLabel *cursorLabel() const { return m_cursorInfo; }

    // Shows the zoom, the grid and the colours of each kind as look has
    // them, where it has them (a colour the canvas does not hold is left
    // as it was); the geometry is its owner's to restore.
    void showLook(const DrawingWindowLook &look);
    // look with this window's geometry (as it closed, once closed), zoom,
    // grid and the colours of each kind drawn as they are now.
    DrawingWindowLook lookNow(DrawingWindowLook look) const;

public slots:
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString label(LabelLine::Line line) const;
    // keys: the shortcuts, every one named in the tooltip; the icon is the
    // resource named after objectName.
    QAction *addCommand(LabelLine::Line name, const QList<QKeySequence> &keys,
                        const char *objectName);
    void buildTools(QToolBar *bar);
    void buildCommands(QToolBar *bar);
    void showEditedKind();
    void showCursorInfo();
    void showButtonColours();
    void judgePalette();
    void copyToClipboard();
    void pasteFromClipboard();

    const TextTable &m_labels;
    UserPrompts &m_prompts;
    // The reference palette, read once as the window opens (with a
    // picture's canvas only): Convert shows while the picture's table
    // differs from it.
    std::optional<ColorTable> m_reference;
    TreasureDrawing *m_drawing = nullptr;
    PixelCanvasView *m_canvasView = nullptr;
    CanvasScrollArea *m_scroll = nullptr;
    QAction *m_grid = nullptr;
    TreasurePreviews *m_previews = nullptr;
    PaletteView *m_paletteView = nullptr;
    QLabel *m_buttonColours = nullptr;
    QLabel *m_cursorInfo = nullptr;
    QPushButton *m_convert = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_fromPicture = nullptr;
    QAction *m_switchKind = nullptr;
    std::optional<Bitmap> m_drawnPicture;
    std::optional<Bitmap> m_drawnMask;
    // The geometry as the window closed, while the window system still
    // gave its frame: saved once hidden, a window opens lower each time.
    QByteArray m_closedGeometry;
};
