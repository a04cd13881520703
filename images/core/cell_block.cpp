/*
 * Keeps a rectangle of palette indices, some cells possibly Empty, and flips, turns or shifts it
 * in place. Cells lie row after row in one vector, and the operations rely on its size being width
 * times height.
 */
#include "cell_block.h"

#include <algorithm>

CellBlock::CellBlock(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    m_width = width;
    m_height = height;
    m_cells.assign(size_t(width) * size_t(height), Empty);
}

// In a block 5 wide, cell (2, 3) is at 3 * 5 + 2 = 17. The result -1 marks a position outside,
// which at reads as nothing and set ignores.
int CellBlock::offset(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return -1;
    return y * m_width + x;
}

std::optional<std::uint8_t> CellBlock::at(int x, int y) const
{
    const int i = offset(x, y);
    if (i < 0 || m_cells[size_t(i)] == Empty)
        return std::nullopt;
    return std::uint8_t(m_cells[size_t(i)]);
}

void CellBlock::set(int x, int y, std::uint8_t index)
{
    const int i = offset(x, y);
    if (i >= 0)
        m_cells[size_t(i)] = index;
}

void CellBlock::flipHorizontal()
{
    for (int y = 0; y < m_height; ++y)
        std::reverse(m_cells.begin() + y * m_width, m_cells.begin() + (y + 1) * m_width);
}

void CellBlock::flipVertical()
{
    // Stops at half the height, as going on would swap the rows back. The middle row of an odd
    // height stays put.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(m_cells.begin() + y * m_width, m_cells.begin() + (y + 1) * m_width,
                         m_cells.begin() + (m_height - 1 - y) * m_width);
}

void CellBlock::rotateClockwise()
{
    // A copy is needed because the writes below would overwrite cells not yet read. In a block 3
    // wide and 2 high, the old top left cell lands at (1, 0), the top right of the new one.
    const std::vector<std::int16_t> before = m_cells;
    const int oldWidth = m_width;
    const int oldHeight = m_height;
    std::swap(m_width, m_height);
    // Cell (x, y) of the turned block was (y, oldHeight - 1 - x).
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_cells[size_t(y * m_width + x)] = before[size_t((oldHeight - 1 - x) * oldWidth + y)];
}

void CellBlock::shift(ShiftDirection direction)
{
    // Without rows, row(1) below would point past the end.
    if (isEmpty())
        return;
    const auto row = [this](int y) { return m_cells.begin() + y * m_width; };
    switch (direction) {
    case ShiftDirection::Left:
        // What leaves at one edge comes back at the other, so no cell is lost: 1 2 3 becomes 2 3
        // 1.
        for (int y = 0; y < m_height; ++y)
            std::rotate(row(y), row(y) + 1, row(y) + m_width);
        break;
    case ShiftDirection::Right:
        for (int y = 0; y < m_height; ++y)
            std::rotate(row(y), row(y) + m_width - 1, row(y) + m_width);
        break;
    case ShiftDirection::Up:
        // Making row 1 the new start moves the whole top row to the bottom.
        std::rotate(m_cells.begin(), row(1), m_cells.end());
        break;
    case ShiftDirection::Down:
        std::rotate(m_cells.begin(), row(m_height - 1), m_cells.end());
        break;
    }
}

bool CellBlock::operator==(const CellBlock &o) const
{
    return m_width == o.m_width && m_height == o.m_height && m_cells == o.m_cells;
}
