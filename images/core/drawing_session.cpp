/*
 * Turns pointer strokes and whole-image commands into new canvases, and the changes into undo
 * steps. An edit builds a changed copy and hands it to show, the one place after construction
 * where m_canvas is replaced and the views are told. New steps come from three places, which
 * differ in what they compare with: endStroke uses the canvas at the press, apply the current one,
 * and finishFloating the one before the lift or paste. Commands that change the canvas or the
 * selection end a running stroke first, so that the stroke stays a step of its own.
 */
#include "drawing_session.h"

#include <algorithm>
#include <utility>

namespace {

int slot(DrawingButton button)
{
    return button == DrawingButton::Primary ? 0 : 1;
}

const QRect Grid(0, 0, PixelCanvas::Side, PixelCanvas::Side);

// Rows count from the top, so Up is a negative y.
QPoint step(PixelCanvas::Direction direction)
{
    switch (direction) {
    case PixelCanvas::Direction::Left:
        return QPoint(-1, 0);
    case PixelCanvas::Direction::Right:
        return QPoint(1, 0);
    case PixelCanvas::Direction::Up:
        return QPoint(0, -1);
    case PixelCanvas::Direction::Down:
        return QPoint(0, 1);
    }
    return QPoint();
}

// The rectangle with corners a and b, both included.
QRect spanned(QPoint a, QPoint b)
{
    // QRect built from two points counts both corners in: (5, 2) and (3, 7) give left 3, top 2,
    // width 3 and height 6. The sorting lets a drag run in any direction.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

// The canvas is moved from only in the last initialiser; m_canvas and m_start are declared before
// m_pressed, so they have taken their copies by then.
DrawingSession::DrawingSession(PixelCanvas canvas, QObject *parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_start(canvas)
    , m_pressed(std::move(canvas))
{
    const size_t size = m_canvas.colorTable().size();
    // A table of 256 colours gives 255, a mask's two give 1. An empty table gives 0, as size - 1
    // would wrap round.
    m_colors[1] = std::uint8_t(size == 0 ? 0 : size - 1);
}

const PixelCanvas &DrawingSession::canvas() const
{
    return m_canvas;
}

DrawingTool DrawingSession::tool() const
{
    return m_tool;
}

void DrawingSession::setTool(DrawingTool tool)
{
    if (tool == m_tool)
        return;
    // Must run while m_tool is still the old tool: endStroke decides by it whether the stroke
    // makes a step.
    endStroke();
    if (m_tool == DrawingTool::Select)
        dropSelection();
    m_tool = tool;
    emit toolChanged(tool);
}

std::uint8_t DrawingSession::color(DrawingButton button) const
{
    return m_colors[slot(button)];
}

void DrawingSession::setColor(DrawingButton button, std::uint8_t index)
{
    if (!holds(index) || m_colors[slot(button)] == index)
        return;
    m_colors[slot(button)] = index;
    emit colorChanged(button, index);
}

void DrawingSession::swapColors()
{
    std::swap(m_colors[0], m_colors[1]);
    // Two equal colours look the same after the swap, so no view needs to hear of it.
    if (m_colors[0] == m_colors[1])
        return;
    emit colorChanged(DrawingButton::Primary, m_colors[0]);
    emit colorChanged(DrawingButton::Secondary, m_colors[1]);
}

std::uint8_t DrawingSession::eraserIndex() const
{
    return m_canvas.transparentIndex();
}

FillMode DrawingSession::fillMode() const
{
    return m_fillMode;
}

void DrawingSession::setFillMode(FillMode mode)
{
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    emit fillModeChanged(mode);
}

bool DrawingSession::mirrorsLeftRight() const
{
    return m_mirrorLeftRight;
}

bool DrawingSession::mirrorsTopBottom() const
{
    return m_mirrorTopBottom;
}

void DrawingSession::setMirrorLeftRight(bool on)
{
    if (on == m_mirrorLeftRight)
        return;
    m_mirrorLeftRight = on;
    emit mirrorChanged();
}

void DrawingSession::setMirrorTopBottom(bool on)
{
    if (on == m_mirrorTopBottom)
        return;
    m_mirrorTopBottom = on;
    emit mirrorChanged();
}

PixelCanvas::Mirror DrawingSession::mirror() const
{
    return PixelCanvas::Mirror{m_mirrorLeftRight, m_mirrorTopBottom};
}

void DrawingSession::press(QPoint cell, DrawingButton button)
{
    endStroke();
    if (m_tool == DrawingTool::Select) {
        // Decided once, at the press: the whole stroke then either carries this selection or draws
        // a new one.
        m_carrying = hasSelection() && m_selection.rect.contains(cell);
        if (!m_carrying)
            dropSelection();
        // Taken after a possible drop, so cancelling the stroke does not bring back a selection
        // that the press itself dropped.
        m_pressedSelection = m_selection;
    }
    m_stroke = true;
    // Also after the drop, whose step is already in the history; the stroke is measured from the
    // canvas the drop left.
    m_pressed = m_canvas;
    m_pressCell = cell;
    m_lastCell = cell;
    m_strokeButton = button;
    // The colour is fixed for the stroke here; a later setColor affects the next press only.
    m_strokeColor = m_tool == DrawingTool::Eraser ? eraserIndex() : color(button);
    // m_lastCell already equals cell, so Pencil and Eraser start with a line from the cell to
    // itself.
    strokeTo(cell);
}

void DrawingSession::move(QPoint cell)
{
    if (!m_stroke || cell == m_lastCell)
        return;
    strokeTo(cell);
    // Only after strokeTo, which draws the Pencil's line from the previous cell to this one.
    m_lastCell = cell;
}

void DrawingSession::release(QPoint cell)
{
    if (!m_stroke)
        return;
    move(cell);
    endStroke();
}

void DrawingSession::cancelStroke()
{
    if (!m_stroke)
        return;
    m_stroke = false;
    if (m_tool == DrawingTool::Select) {
        m_carrying = false;
        // If this stroke lifted the cells, the saved selection is the one not yet lifted; if they
        // floated before, it is the floating one at its old place. m_pressed shows the matching
        // canvas in both cases.
        setSelection(m_pressedSelection);
    }
    show(m_pressed);
}

bool DrawingSession::strokeRunning() const
{
    return m_stroke;
}

void DrawingSession::strokeTo(QPoint cell)
{
    // Pencil and Eraser add to what is already shown. The shape tools replace this copy with
    // m_pressed, so the shape drawn for the previous cell vanishes.
    PixelCanvas next = m_canvas;
    switch (m_tool) {
    case DrawingTool::Pencil:
    case DrawingTool::Eraser:
        next.line(m_lastCell, cell, m_strokeColor, mirror());
        break;
    case DrawingTool::Line:
        next = m_pressed;
        next.line(m_pressCell, cell, m_strokeColor, mirror());
        break;
    case DrawingTool::Rectangle:
    case DrawingTool::FilledRectangle:
        next = m_pressed;
        next.rectangle(m_pressCell, cell, m_strokeColor, m_tool == DrawingTool::FilledRectangle,
                       mirror());
        break;
    case DrawingTool::Fill:
        // Dragging on does not fill further cells; next then equals the canvas and show has
        // nothing to report.
        if (cell != m_pressCell)
            break;
        if (m_fillMode == FillMode::EveryCellOfColor)
            next.replaceColor(cell, m_strokeColor, mirror());
        else
            next.floodFill(cell, m_strokeColor, mirror());
        break;
    case DrawingTool::Select:
        selectTo(cell);
        return;
    case DrawingTool::Picker:
        // Outside the grid there is nothing to pick.
        if (QRect(0, 0, PixelCanvas::Side, PixelCanvas::Side).contains(cell))
            setColor(m_strokeButton, m_canvas.indexAt(cell));
        return;
    }
    show(std::move(next));
}

void DrawingSession::selectTo(QPoint cell)
{
    if (m_carrying) {
        // Not lifted until the pointer leaves the press cell: a click
        // inside changes nothing.
        if (cell == m_pressCell && !m_selection.floating)
            return;
        if (!m_selection.floating)
            lift();
        Selection moved = m_selection;
        // Measured from the press and not from the last move: a selection at (4, 4) pressed at (5,
        // 5) and dragged to (8, 5) lands at (7, 4), whatever cells came between.
        moved.rect.moveTopLeft(m_pressedSelection.rect.topLeft() + (cell - m_pressCell));
        setSelection(std::move(moved));
        showFloating();
        return;
    }
    // A new selection once the pointer has left the press cell.
    if (cell == m_pressCell && !hasSelection())
        return;
    Selection made;
    // The cut keeps a selection that does not float inside the grid. A drag wholly outside gives
    // an empty rectangle, which means no selection.
    made.rect = spanned(m_pressCell, cell) & Grid;
    setSelection(std::move(made));
}

void DrawingSession::endStroke()
{
    if (!m_stroke)
        return;
    m_stroke = false;
    if (m_tool == DrawingTool::Select) {
        // The selection's step comes with its drop.
        m_carrying = false;
        return;
    }
    if (m_canvas == m_pressed)
        return;
    // Steps hold whole canvases, so undoing needs no knowledge of the tool. A new step makes the
    // undone ones unreachable, hence the cleared redo list.
    m_undo.push_back(m_pressed);
    m_redo.clear();
    emit historyChanged();
}

const PixelCanvas &DrawingSession::settled() const
{
    // Select is excepted because its canvas already counts as it is shown, floating cells
    // included.
    return m_stroke && m_tool != DrawingTool::Select ? m_pressed : m_canvas;
}

void DrawingSession::show(PixelCanvas next)
{
    // Both comparisons need the old canvas, so they come before it is replaced.
    const QRect cells = next.differingCells(m_canvas);
    const bool tableDiffers = next.colorTable() != m_canvas.colorTable();
    m_canvas = std::move(next);
    // Before cellsChanged and tableChanged, so that views reading the colours on those signals
    // find indexes the new table holds.
    if (tableDiffers)
        keepColorsInTable();
    if (!cells.isEmpty())
        emit cellsChanged(cells);
    if (tableDiffers)
        emit tableChanged();
}

void DrawingSession::apply(PixelCanvas next)
{
    if (next == m_canvas)
        return;
    // The canvas is saved before show replaces it, and historyChanged follows show, so a listener
    // sees the new canvas and history together.
    m_undo.push_back(m_canvas);
    m_redo.clear();
    show(std::move(next));
    emit historyChanged();
}

void DrawingSession::keepColorsInTable()
{
    for (DrawingButton button : {DrawingButton::Primary, DrawingButton::Secondary}) {
        if (holds(color(button)))
            continue;
        const size_t size = m_canvas.colorTable().size();
        // Falls back to the last index, as at the start: with a new table of 16 colours, index 200
        // becomes 15.
        m_colors[slot(button)] = std::uint8_t(size == 0 ? 0 : size - 1);
        emit colorChanged(button, m_colors[slot(button)]);
    }
}

bool DrawingSession::holds(std::uint8_t index) const
{
    return index < m_canvas.colorTable().size();
}

QRect DrawingSession::selection() const
{
    return m_selection.rect;
}

bool DrawingSession::hasSelection() const
{
    return !m_selection.rect.isEmpty();
}

bool DrawingSession::selectionFloats() const
{
    return m_selection.floating;
}

void DrawingSession::setSelection(Selection selection)
{
    // Only the rectangle and the floating state count. A flip of floating cells changes neither
    // and reaches the views through cellsChanged from showFloating.
    const bool differs =
        selection.rect != m_selection.rect || selection.floating != m_selection.floating;
    m_selection = std::move(selection);
    if (differs)
        emit selectionChanged();
}

void DrawingSession::selectAll()
{
    endStroke();
    endFloating();
    setTool(DrawingTool::Select);
    Selection all;
    all.rect = Grid;
    setSelection(std::move(all));
}

void DrawingSession::deselect()
{
    dropSelection();
}

void DrawingSession::lift()
{
    // The cells are read before the hole is painted, and m_canvas itself stays as it was: callers
    // set or turn the floating selection and then call showFloating.
    Selection lifted = m_selection;
    lifted.floating = true;
    lifted.cells = m_canvas.cells(lifted.rect);
    lifted.before = m_canvas;
    lifted.rectBefore = lifted.rect;
    PixelCanvas under = m_canvas;
    under.rectangle(lifted.rect.topLeft(), lifted.rect.bottomRight(),
                    color(DrawingButton::Secondary), true);
    lifted.under = std::move(under);
    setSelection(std::move(lifted));
}

void DrawingSession::showFloating()
{
    // Needs a floating selection, as under is empty otherwise. Starting from under each time
    // uncovers again the cells the selection passed over.
    PixelCanvas next = *m_selection.under;
    next.stamp(m_selection.cells, m_selection.rect.topLeft());
    show(std::move(next));
}

void DrawingSession::finishFloating(PixelCanvas next, const QRect &selectionAfter)
{
    // Copied out first, because setSelection below replaces the selection that holds it.
    PixelCanvas before = *m_selection.before;
    Selection after;
    after.rect = selectionAfter & Grid;
    setSelection(std::move(after));
    // Compared with the canvas before the lift, since m_canvas already shows the floating cells.
    // Cells carried away and dropped back where they were thus make no step.
    const bool changed = next != before;
    if (changed) {
        m_undo.push_back(std::move(before));
        m_redo.clear();
    }
    show(std::move(next));
    if (changed)
        emit historyChanged();
}

// Unlike dropSelection, leaves a selection that does not float in place.
void DrawingSession::endFloating()
{
    if (m_selection.floating)
        finishFloating(m_canvas);
}

void DrawingSession::moveSelection(PixelCanvas::Direction direction)
{
    endStroke();
    if (!hasSelection())
        return;
    if (!m_selection.floating)
        lift();
    Selection moved = m_selection;
    moved.rect.translate(step(direction));
    setSelection(std::move(moved));
    showFloating();
}

void DrawingSession::dropSelection()
{
    endStroke();
    if (m_selection.floating)
        finishFloating(m_canvas);
    else
        setSelection(Selection());
}

void DrawingSession::cancelSelection()
{
    endStroke();
    if (!m_selection.floating) {
        setSelection(Selection());
        return;
    }
    PixelCanvas before = *m_selection.before;
    Selection back;
    // After a paste rectBefore is still the empty default, so no selection remains.
    back.rect = m_selection.rectBefore;
    setSelection(std::move(back));
    show(std::move(before));
}

ArgbPixels DrawingSession::copySelection() const
{
    return m_canvas.pixels(hasSelection() ? m_selection.rect : Grid);
}

ArgbPixels DrawingSession::cutSelection()
{
    endStroke();
    if (!hasSelection())
        return ArgbPixels();
    // Copied before the deletion paints over the cells.
    ArgbPixels copied = copySelection();
    deleteSelection();
    return copied;
}

void DrawingSession::deleteSelection()
{
    endStroke();
    if (!hasSelection())
        return;
    const QRect rect = m_selection.rect;
    if (m_selection.floating) {
        PixelCanvas next = *m_selection.under;
        next.rectangle(rect.topLeft(), rect.bottomRight(), color(DrawingButton::Secondary), true);
        finishFloating(std::move(next), rect);
        return;
    }
    PixelCanvas next = m_canvas;
    next.rectangle(rect.topLeft(), rect.bottomRight(), color(DrawingButton::Secondary), true);
    apply(std::move(next));
}

void DrawingSession::pasteFloating(QPoint topLeft, const ArgbPixels &image)
{
    endStroke();
    if (!image.isValid())
        return;
    // Dropped before m_canvas is read below, so the pasted image lies on the finished canvas and
    // the drop stays a separate step.
    dropSelection();
    setTool(DrawingTool::Select);
    Selection pasted;
    pasted.cells = m_canvas.blockFromPixels(image);
    pasted.rect = QRect(topLeft, QSize(pasted.cells.width(), pasted.cells.height()));
    pasted.floating = true;
    // A paste leaves no hole, so both canvases are the same; cancelling removes just the pasted
    // cells.
    pasted.under = m_canvas;
    pasted.before = m_canvas;
    setSelection(std::move(pasted));
    showFloating();
}

// The rectangle is not updated, so turn must keep the block's width and height; rotateClockwise
// therefore does its own work. True means the selection was handled, even if no cell changed, and
// keeps callers from turning the whole canvas.
bool DrawingSession::turnSelection(const std::function<void(CellBlock &)> &turn)
{
    if (!hasSelection())
        return false;
    if (m_selection.floating) {
        Selection turned = m_selection;
        turn(turned.cells);
        setSelection(std::move(turned));
        showFloating();
        return true;
    }
    CellBlock cells = m_canvas.cells(m_selection.rect);
    turn(cells);
    PixelCanvas next = m_canvas;
    next.stamp(cells, m_selection.rect.topLeft());
    apply(std::move(next));
    return true;
}

void DrawingSession::flipHorizontal()
{
    endStroke();
    if (turnSelection([](CellBlock &cells) { cells.flipHorizontal(); }))
        return;
    PixelCanvas next = m_canvas;
    next.flipHorizontal();
    apply(std::move(next));
}

void DrawingSession::flipVertical()
{
    endStroke();
    if (turnSelection([](CellBlock &cells) { cells.flipVertical(); }))
        return;
    PixelCanvas next = m_canvas;
    next.flipVertical();
    apply(std::move(next));
}

void DrawingSession::rotateClockwise()
{
    endStroke();
    if (!hasSelection()) {
        PixelCanvas next = m_canvas;
        next.rotateClockwise();
        apply(std::move(next));
        return;
    }
    // About the centre: the corner moves by half the difference of the
    // sides, rounded towards zero (C++ division), so two turns come back.
    const QRect rect = m_selection.rect;
    // A 6 x 3 rectangle at (10, 10) has difference 3, halved to 1, and becomes 3 x 6 at (11, 9).
    // The next turn has -3, halved to -1, and returns to (10, 10).
    const int difference = rect.width() - rect.height();
    const QRect turned(rect.left() + difference / 2, rect.top() - difference / 2, rect.height(),
                       rect.width());
    if (m_selection.floating) {
        Selection floating = m_selection;
        floating.cells.rotateClockwise();
        floating.rect = turned;
        setSelection(std::move(floating));
        showFloating();
        return;
    }
    CellBlock cells = m_canvas.cells(rect);
    cells.rotateClockwise();
    PixelCanvas next = m_canvas;
    // The old place is cleared before the stamp; the other way round would wipe the turned cells
    // where both rectangles overlap.
    next.rectangle(rect.topLeft(), rect.bottomRight(), color(DrawingButton::Secondary), true);
    next.stamp(cells, turned.topLeft());
    Selection inPlace;
    inPlace.rect = turned & Grid;
    setSelection(std::move(inPlace));
    apply(std::move(next));
}

void DrawingSession::shift(PixelCanvas::Direction direction)
{
    endStroke();
    if (turnSelection([direction](CellBlock &cells) { cells.shift(direction); }))
        return;
    PixelCanvas next = m_canvas;
    next.shift(direction);
    apply(std::move(next));
}

void DrawingSession::clearToSecondary()
{
    endStroke();
    // A floating selection becomes its own step first, so undo takes back the clearing and then
    // the drop.
    endFloating();
    PixelCanvas next = m_canvas;
    next.clear(color(DrawingButton::Secondary));
    apply(std::move(next));
}

void DrawingSession::maskFromPicture(const Bitmap &picture)
{
    endStroke();
    endFloating();
    PixelCanvas next = m_canvas;
    next.maskFromPicture(picture);
    apply(std::move(next));
}

void DrawingSession::paste(int width, int height, const std::vector<std::uint32_t> &pixels)
{
    endStroke();
    endFloating();
    PixelCanvas next = m_canvas;
    next.paste(width, height, pixels);
    apply(std::move(next));
}

void DrawingSession::convertToTable(const ColorTable &table)
{
    endStroke();
    endFloating();
    PixelCanvas next = m_canvas;
    // The steps keep the table with the cells, so undo brings the old colours back through show.
    next.convertToTable(table);
    apply(std::move(next));
}

bool DrawingSession::tableDiffersFrom(const ColorTable &reference) const
{
    return m_canvas.kind() == ImageKind::Picture && m_canvas.colorTable() != reference;
}

bool DrawingSession::canUndo() const
{
    return !m_undo.empty();
}

bool DrawingSession::canRedo() const
{
    return !m_redo.empty();
}

void DrawingSession::undo()
{
    endStroke();
    // Dropping may add a step, which this undo then takes back: undo with a moved floating
    // selection returns the cells to where they were lifted. The test for an empty list has to
    // come after it.
    dropSelection();
    if (m_undo.empty())
        return;
    m_redo.push_back(m_canvas);
    PixelCanvas previous = std::move(m_undo.back());
    m_undo.pop_back();
    show(std::move(previous));
    emit historyChanged();
}

void DrawingSession::redo()
{
    endStroke();
    // A stroke or drop that changed cells clears m_redo, and then there is nothing left to redo.
    dropSelection();
    if (m_redo.empty())
        return;
    m_undo.push_back(m_canvas);
    PixelCanvas next = std::move(m_redo.back());
    m_redo.pop_back();
    show(std::move(next));
    emit historyChanged();
}

bool DrawingSession::isModified() const
{
    // Compares the canvases and not the history, so drawing a change back by hand also counts as
    // unmodified.
    return settled() != m_start;
}
