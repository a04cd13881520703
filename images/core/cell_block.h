#pragma once

#include "shift_direction.h"

#include <cstdint>
#include <optional>
#include <vector>

// A rectangle of cells off the grid: a selection lifted off a canvas or an
// image pasted onto it. Each cell is a colour-table index or empty (a
// transparent pixel, which leaves the cell under it when stamped). Rows top
// first.
class CellBlock
{
public:
    CellBlock() = default;
    // width x height empty cells (none for a side below 1).
    CellBlock(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }

    // The index at (x, y); none for an empty cell or one outside the block.
    std::optional<std::uint8_t> at(int x, int y) const;
    // Does nothing outside the block.
    void set(int x, int y, std::uint8_t index);

    void flipHorizontal();
    void flipVertical();
    // The left column, read bottom up, becomes the top row: width and
    // height change places.
    void rotateClockwise();
    // Every cell moves one step; the row or column pushed out comes back on
    // the other side.
    void shift(ShiftDirection direction);

    bool operator==(const CellBlock &o) const;
    bool operator!=(const CellBlock &o) const { return !(*this == o); }

private:
    // The place of (x, y) in the rows; -1 outside the block.
    int offset(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    // A cell is an index from 0 to 255, or Empty.
    static constexpr std::int16_t Empty = -1;
    std::vector<std::int16_t> m_cells;
};
