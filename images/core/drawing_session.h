#pragma once

#include "bitmap.h"
#include "pixel_canvas.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

// The tools of the drawing window. The pointer's strokes use the current one.
enum class DrawingTool { Pencil, Line, Rectangle, FilledRectangle, Fill, Picker };

// Which colour a stroke draws with: the left button's or the right one's.
enum class DrawingButton { Primary, Secondary };

// One picture or mask being drawn: its canvas, the tool and the two colours,
// and its own history of steps to undo and redo while the drawing window is
// open. Views follow its signals; it knows no widget.
//
// Every stroke (a press, the moves, the release) and every whole-image
// operation that changes a cell is one step; one that changes nothing is no
// step.
class DrawingSession : public QObject
{
    Q_OBJECT

public:
    explicit DrawingSession(PixelCanvas canvas, QObject *parent = nullptr);

    // The cells as they are shown: a line or rectangle being dragged is in it.
    const PixelCanvas &canvas() const;

    DrawingTool tool() const;
    void setTool(DrawingTool tool);
    // A colour-table index; the canvas's kind decides what is a colour
    // (a mask has two: black 0 and white 1). Starts at 0 (primary) and the
    // last index of the table (secondary). An index the table does not hold
    // is no colour: setColor leaves the colour as it was.
    std::uint8_t color(DrawingButton button) const;
    void setColor(DrawingButton button, std::uint8_t index);

    // A stroke of the pointer over cells (outside the grid allowed: nothing
    // is drawn there). Pencil draws every cell the pointer passes, joining
    // successive cells by a line; Line and the rectangles show the shape
    // from the press cell to the latest cell over the canvas as it was at
    // the press; Fill fills at the press cell; Picker takes the index under
    // the cell (press and moves, on the grid only) as the button's colour
    // (no step). A press while a stroke runs ends the running one first, as
    // do a change of tool, a whole-image operation, undo and redo.
    // cancelStroke puts the canvas back as it was at the press (no step).
    void press(QPoint cell, DrawingButton button);
    void move(QPoint cell);
    void release(QPoint cell);
    void cancelStroke();
    bool strokeRunning() const;

    // Whole-image operations, each one step.
    void flipHorizontal();
    void flipVertical();
    void rotateClockwise();
    void shift(PixelCanvas::Direction direction);
    void clearToSecondary();
    // A mask only: white where picture is black, black elsewhere.
    void maskFromPicture(const Bitmap &picture);
    // An image from the clipboard (0xAARRGGBB, rows top first), see
    // PixelCanvas::paste.
    void paste(int width, int height, const std::vector<std::uint32_t> &pixels);
    // A picture only: the canvas takes table (256 colours) in place of its
    // own, each cell mapped as the conversion to the reference palette maps
    // a pixel. One step.
    void convertToTable(const ColorTable &table);
    // Whether the canvas is a picture whose colour table differs from
    // reference (the reference palette): entry by entry, reserved bytes
    // too, so a table of another length differs. A mask never differs: it
    // has no palette to convert.
    bool tableDiffersFrom(const ColorTable &reference) const;

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // Whether the canvas differs from the one the session started with
    // (a running stroke not counted until its release).
    bool isModified() const;

signals:
    // The cells inside changed: the smallest rectangle holding every cell
    // whose index changed.
    void cellsChanged(const QRect &cells);
    // The colour table changed (a conversion, or its undo).
    void tableChanged();
    void toolChanged(DrawingTool tool);
    void colorChanged(DrawingButton button, std::uint8_t index);
    // canUndo, canRedo or isModified may have changed.
    void historyChanged();

private:
    // The canvas without a running stroke's cells: what a step keeps.
    const PixelCanvas &settled() const;
    void endStroke();
    // The stroke's drawing at cell, over the canvas as the tool needs it.
    void strokeTo(QPoint cell);
    // Shows next and tells the views what of it differs from the shown one.
    void show(PixelCanvas next);
    // A whole-image operation's result as one step, when it changes anything.
    void apply(PixelCanvas next);
    void keepColorsInTable();
    bool holds(std::uint8_t index) const;

    PixelCanvas m_canvas;
    PixelCanvas m_start;
    // The canvas at the press of the running stroke.
    PixelCanvas m_pressed;
    bool m_stroke = false;
    QPoint m_pressCell;
    QPoint m_lastCell;
    std::uint8_t m_strokeColor = 0;
    DrawingButton m_strokeButton = DrawingButton::Primary;
    DrawingTool m_tool = DrawingTool::Pencil;
    std::uint8_t m_colors[2] = {0, 0};
    // Canvases before each step, oldest first; and after each undone one.
    std::vector<PixelCanvas> m_undo;
    std::vector<PixelCanvas> m_redo;
};
