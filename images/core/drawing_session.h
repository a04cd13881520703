#pragma once

#include "argb_pixels.h"
#include "bitmap.h"
#include "cell_block.h"
#include "pixel_canvas.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The tools of the drawing window. The pointer's strokes use the current one.
enum class DrawingTool { Pencil, Line, Rectangle, FilledRectangle, Fill, Picker, Select, Eraser };

// What Fill reaches: the cells of the start cell's colour joined to it, or
// every cell of that colour on the canvas (colour replace).
enum class FillMode { Connected, EveryCellOfColor };

// Which colour a stroke draws with: the left button's or the right one's.
enum class DrawingButton { Primary, Secondary };

// One picture or mask being drawn: its canvas, the tool and the two colours,
// and its own history of steps to undo and redo while the drawing window is
// open. Views follow its signals; it knows no widget.
//
// Every stroke (a press, the moves, the release) and every whole-image
// operation that changes a cell is one step; one that changes nothing is no
// step. A floating selection, from its lift or paste to its drop, is one
// step too, made at the drop.
class DrawingSession : public QObject
{
    Q_OBJECT

public:
    explicit DrawingSession(PixelCanvas canvas, QObject *parent = nullptr);

    // The cells as they are shown: a line or rectangle being dragged is in
    // it, and a floating selection over the hole it left.
    const PixelCanvas &canvas() const;

    DrawingTool tool() const;
    void setTool(DrawingTool tool);
    // A colour-table index; the canvas's kind decides what is a colour
    // (a mask has two: black 0 and white 1). Starts at 0 (primary) and the
    // last index of the table (secondary). An index the table does not hold
    // is no colour: setColor leaves the colour as it was.
    std::uint8_t color(DrawingButton button) const;
    void setColor(DrawingButton button, std::uint8_t index);
    // The primary colour becomes the secondary and the other way round.
    // No step: it changes no cell.
    void swapColors();
    // What the Eraser draws with either button: see
    // PixelCanvas::transparentIndex.
    std::uint8_t eraserIndex() const;

    // What a press of Fill fills; Connected at the start.
    FillMode fillMode() const;
    void setFillMode(FillMode mode);

    // Mirror drawing: Pencil, Line, the rectangles, Fill and Eraser draw
    // each stroke also reflected across the vertical axis (leftRight) and
    // or the horizontal one (topBottom), both through the grid's centre
    // between cells 15 and 16. Off at the start.
    bool mirrorsLeftRight() const;
    bool mirrorsTopBottom() const;
    void setMirrorLeftRight(bool on);
    void setMirrorTopBottom(bool on);

    // A stroke of the pointer over cells (outside the grid allowed: nothing
    // is drawn there). Pencil draws every cell the pointer passes, joining
    // successive cells by a line; Line and the rectangles show the shape
    // from the press cell to the latest cell over the canvas as it was at
    // the press; Fill fills at the press cell; Picker takes the index under
    // the cell (press and moves, on the grid only) as the button's colour
    // (no step). A press while a stroke runs ends the running one first, as
    // do a change of tool, a whole-image operation, undo and redo.
    // cancelStroke puts the canvas back as it was at the press (no step).
    //
    // Select: a press outside the selection drops a floating one and
    // starts a new selection, the rectangle of cells from the press cell to
    // the latest one, cut to the grid; a click that does not leave its
    // cell leaves no selection. A press inside the selection and a drag
    // lift its cells (see moveSelection) and carry them with the pointer.
    // A press and release inside without a move change nothing.
    void press(QPoint cell, DrawingButton button);
    void move(QPoint cell);
    void release(QPoint cell);
    void cancelStroke();
    bool strokeRunning() const;

    // The rectangle selection: the cells selected or floating, empty when
    // there is none. A floating selection may reach beyond the grid: the
    // cells it holds there are kept while it floats and cut off when it is
    // dropped. A selection is made only with the Select tool (or by
    // selectAll and pasteFloating, which choose that tool); choosing
    // another tool drops a floating selection and ends the selection.
    //
    // A floating selection is shown in canvas(): its cells over the canvas
    // with the hole it left. Lifting, moving, flipping, rotating and
    // shifting it, and the drop, are all one step, made at the drop and
    // only when the drop leaves a cell changed. A drop also ends the
    // selection. Whatever ends a stroke (another tool, a whole-image
    // operation that does not act on the selection, undo, redo) drops a
    // floating selection first.
    QRect selection() const;
    bool hasSelection() const;
    bool selectionFloats() const;
    // The whole grid (a floating selection dropped first).
    void selectAll();
    // No selection (a floating one dropped first).
    void deselect();
    // One cell in direction (the arrow keys). A selection that does not
    // float is lifted first: its cells float and the hole they leave takes
    // the secondary colour. Nothing without a selection.
    void moveSelection(PixelCanvas::Direction direction);
    // Stamps the floating selection where it is (Enter, or a click
    // outside it); its cells that are empty (transparent pixels) leave the
    // cells under them. Ends the selection.
    void dropSelection();
    // A floating selection: everything back as before it was lifted or
    // pasted (no step), the selection as it was before a lift and none
    // after a paste. A selection that does not float simply ends.
    void cancelSelection();

    // The clipboard. copySelection gives the cells of the selection on the
    // grid as they are shown (a floating one with what shows through its
    // empty cells), or the whole canvas without a selection, each pixel the
    // table's colour with alpha 255. cutSelection copies, then fills the
    // selection with the secondary colour (one step); deleteSelection only
    // fills it. A floating selection is dropped by neither: its cells go,
    // its hole stays and the place it floated at takes the secondary
    // colour, all in the one step of its lift. The selection stays, cut to
    // the grid and not floating. Without a selection the two do nothing
    // (and cutSelection gives nothing).
    ArgbPixels copySelection() const;
    ArgbPixels cutSelection();
    void deleteSelection();
    // image (rows top first, at most Side x Side of it taken) floats with
    // its top-left at topLeft, to be moved and dropped: see
    // PixelCanvas::blockFromPixels for how pixels become cells, fully
    // transparent ones included. A floating selection is dropped first;
    // the tool becomes Select. Nothing for an image that is not valid.
    void pasteFloating(QPoint topLeft, const ArgbPixels &image);

    // Whole-image operations, each one step. With a selection, the flips,
    // the rotation and the shifts act on its cells only: a floating one is
    // turned as it floats (part of its step); one that does not float is
    // turned in place. A rotation turns the rectangle about its centre
    // (a half cell, when the sides differ by an odd number, dropped towards
    // the top-left, so that turning twice gives the same rectangle back);
    // in place, the cells the turned rectangle leaves take the secondary
    // colour and the turned cells are cut to the grid, the selection
    // becoming the turned rectangle on the grid. A shift moves the cells
    // within the selection, the row or column pushed out coming back on
    // the other side.
    void flipHorizontal();
    void flipVertical();
    void rotateClockwise();
    void shift(PixelCanvas::Direction direction);
    void clearToSecondary();
    // A mask only: white where picture is black, black elsewhere.
    void maskFromPicture(const Bitmap &picture);
    // An image from the clipboard (0xAARRGGBB, rows top first), see
    // PixelCanvas::paste: at once, at the top-left, one step. Kept while the
    // drawing window still pastes so; pasteFloating is the paste to move.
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
    // (a running stroke not counted until its release; a floating
    // selection counted as if dropped, as the canvas shows it).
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
    // The selection's rectangle or whether it floats changed.
    void selectionChanged();
    void fillModeChanged(FillMode mode);
    // Either mirror was switched.
    void mirrorChanged();

private:
    // A selection and, while it floats, what it carries and lies on.
    struct Selection
    {
        QRect rect;
        bool floating = false;
        CellBlock cells;
        // The canvas with the hole the lift left, under the floating cells.
        std::optional<PixelCanvas> under;
        // The canvas and the selection before the lift or paste: what the
        // step keeps and what cancelSelection puts back.
        std::optional<PixelCanvas> before;
        QRect rectBefore;
    };

    // The canvas without a running stroke's cells: what a step keeps.
    const PixelCanvas &settled() const;
    PixelCanvas::Mirror mirror() const;
    // The Select tool's stroke.
    void selectTo(QPoint cell);
    // Lifts the selection's cells, the hole taking the secondary colour.
    void lift();
    // The floating cells over what they lie on, shown.
    void showFloating();
    // Ends a floating selection as next (the canvas it leaves), one step
    // from the canvas before the lift when it differs; the selection ends.
    // The selection is then selectionAfter cut to the grid.
    void finishFloating(PixelCanvas next, const QRect &selectionAfter = QRect());
    // A floating selection dropped, as Enter would.
    void endFloating();
    void setSelection(Selection selection);
    // A flip or shift of the selection's cells, floating or in place;
    // false without a selection.
    bool turnSelection(const std::function<void(CellBlock &)> &turn);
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
    FillMode m_fillMode = FillMode::Connected;
    bool m_mirrorLeftRight = false;
    bool m_mirrorTopBottom = false;
    Selection m_selection;
    // The selection at the press of a Select stroke: what cancelStroke
    // puts back; and whether the stroke carries the selection's cells.
    Selection m_pressedSelection;
    bool m_carrying = false;
    // Canvases before each step, oldest first; and after each undone one.
    std::vector<PixelCanvas> m_undo;
    std::vector<PixelCanvas> m_redo;
};
