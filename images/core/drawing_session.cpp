#include "drawing_session.h"

#include <utility>

namespace {

int slot(DrawingButton button)
{
    return button == DrawingButton::Primary ? 0 : 1;
}

} // namespace

DrawingSession::DrawingSession(PixelCanvas canvas, QObject *parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_start(canvas)
    , m_pressed(std::move(canvas))
{
    const size_t size = m_canvas.colorTable().size();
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
    endStroke();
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

void DrawingSession::press(QPoint cell, DrawingButton button)
{
    endStroke();
    m_stroke = true;
    m_pressed = m_canvas;
    m_pressCell = cell;
    m_lastCell = cell;
    m_strokeButton = button;
    m_strokeColor = color(button);
    strokeTo(cell);
}

void DrawingSession::move(QPoint cell)
{
    if (!m_stroke || cell == m_lastCell)
        return;
    strokeTo(cell);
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
    show(m_pressed);
}

bool DrawingSession::strokeRunning() const
{
    return m_stroke;
}

void DrawingSession::strokeTo(QPoint cell)
{
    PixelCanvas next = m_canvas;
    switch (m_tool) {
    case DrawingTool::Pencil:
        next.line(m_lastCell, cell, m_strokeColor);
        break;
    case DrawingTool::Line:
        next = m_pressed;
        next.line(m_pressCell, cell, m_strokeColor);
        break;
    case DrawingTool::Rectangle:
    case DrawingTool::FilledRectangle:
        next = m_pressed;
        next.rectangle(m_pressCell, cell, m_strokeColor, m_tool == DrawingTool::FilledRectangle);
        break;
    case DrawingTool::Fill:
        if (cell == m_pressCell)
            next.floodFill(cell, m_strokeColor);
        break;
    case DrawingTool::Picker:
        // Outside the grid there is nothing to pick.
        if (QRect(0, 0, PixelCanvas::Side, PixelCanvas::Side).contains(cell))
            setColor(m_strokeButton, m_canvas.indexAt(cell));
        return;
    }
    show(std::move(next));
}

void DrawingSession::endStroke()
{
    if (!m_stroke)
        return;
    m_stroke = false;
    if (m_canvas == m_pressed)
        return;
    m_undo.push_back(m_pressed);
    m_redo.clear();
    emit historyChanged();
}

const PixelCanvas &DrawingSession::settled() const
{
    return m_stroke ? m_pressed : m_canvas;
}

void DrawingSession::show(PixelCanvas next)
{
    const QRect cells = next.differingCells(m_canvas);
    const bool tableDiffers = next.colorTable() != m_canvas.colorTable();
    m_canvas = std::move(next);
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
        m_colors[slot(button)] = std::uint8_t(size == 0 ? 0 : size - 1);
        emit colorChanged(button, m_colors[slot(button)]);
    }
}

bool DrawingSession::holds(std::uint8_t index) const
{
    return index < m_canvas.colorTable().size();
}

void DrawingSession::flipHorizontal()
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.flipHorizontal();
    apply(std::move(next));
}

void DrawingSession::flipVertical()
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.flipVertical();
    apply(std::move(next));
}

void DrawingSession::rotateClockwise()
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.rotateClockwise();
    apply(std::move(next));
}

void DrawingSession::shift(PixelCanvas::Direction direction)
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.shift(direction);
    apply(std::move(next));
}

void DrawingSession::clearToSecondary()
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.clear(color(DrawingButton::Secondary));
    apply(std::move(next));
}

void DrawingSession::maskFromPicture(const Bitmap &picture)
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.maskFromPicture(picture);
    apply(std::move(next));
}

void DrawingSession::paste(int width, int height, const std::vector<std::uint32_t> &pixels)
{
    endStroke();
    PixelCanvas next = m_canvas;
    next.paste(width, height, pixels);
    apply(std::move(next));
}

void DrawingSession::convertToTable(const ColorTable &table)
{
    endStroke();
    PixelCanvas next = m_canvas;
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
    return settled() != m_start;
}
