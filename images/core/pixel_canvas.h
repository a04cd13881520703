#pragma once

#include "bitmap.h"
#include "image_kind.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The cells of a treasure picture or mask while it is drawn: a 32x32 grid
// of colour-table indices and the table they index. A picture keeps its
// own table; a mask draws with black (0) and white (1). Drawing never
// reaches outside the grid: cells beyond it are left out, and an index the
// table does not hold draws nothing.
class PixelCanvas
{
public:
    static constexpr int Side = 32;

    enum class Direction { Left, Right, Up, Down };

    // A picture's cells and table, or a mask's cells as black and white
    // (each pixel the nearer of the two). Only a bitmap the acceptance rules
    // take for its kind can be drawn: 32x32, a picture of 8 bits per pixel,
    // a mask of 8 or 1; for anything else there is no canvas.
    static std::optional<PixelCanvas> fromBitmap(const Bitmap &bitmap, ImageKind kind);

    // Back through the codec: a picture as 8 bits per pixel with the table
    // it was drawn with; a mask at the depth it came with and, when that
    // table holds a black and a white, with its own table: a cell still
    // black or white as it was read keeps its very index (a mask not drawn
    // on comes back as it came), a changed one takes the first index of the
    // colour nearest to pure black or white. A mask whose table cannot show
    // both comes back with a table of black then white. The resolution of
    // the bitmap it came from is kept.
    Bitmap toBitmap() const;

    ImageKind kind() const { return m_kind; }
    const ColorTable &colorTable() const { return m_table; }

    // The colour picker: the index at cell, 0 outside the grid.
    std::uint8_t indexAt(QPoint cell) const;

    void pencil(QPoint cell, std::uint8_t index);
    // Every cell of the Bresenham line from a to b, both ends included.
    void line(QPoint a, QPoint b, std::uint8_t index);
    // The rectangle with corners a and b (any two opposite ones), its
    // outline only or filled.
    void rectangle(QPoint a, QPoint b, std::uint8_t index, bool filled);
    // The cells of start's index that join start through edges (not
    // corners) take index. Nothing changes when start already has it.
    void floodFill(QPoint start, std::uint8_t index);
    void clear(std::uint8_t index);

    void flipHorizontal();
    void flipVertical();
    void rotateClockwise();
    // Every cell moves one step; the row or column pushed out comes back on
    // the other side.
    void shift(Direction direction);

    // For a mask: white where the picture is black, black elsewhere, by
    // the rule of Make mask. Does nothing on a picture's canvas.
    void maskFromPicture(const Bitmap &picture);

    // Pixels (0xAARRGGBB, alpha not looked at, rows top first, width per
    // row) placed at the top-left corner, cut to the grid; cells they do not
    // cover stay. Each takes the index of its nearest colour in the table,
    // as the conversion to the reference palette maps pixels. Does nothing
    // when pixels does not hold width x height values.
    void paste(int width, int height, const std::vector<std::uint32_t> &pixels);

    // A picture only: table (256 colours) in place of its own, each cell
    // mapped as convertToPalette maps a pixel. Does nothing on a mask's
    // canvas or for a table of another size.
    void convertToTable(const ColorTable &table);

    // The smallest rectangle of cells whose index differs from other's
    // (the table not looked at); empty when none does.
    QRect differingCells(const PixelCanvas &other) const;

    // Same cells, table, kind, depth and resolution: the same bitmap back.
    bool operator==(const PixelCanvas &o) const;
    bool operator!=(const PixelCanvas &o) const { return !(*this == o); }

private:
    PixelCanvas() = default;
    bool holds(std::uint8_t index) const { return index < m_table.size(); }
    static bool inside(QPoint cell)
    {
        return cell.x() >= 0 && cell.y() >= 0 && cell.x() < Side && cell.y() < Side;
    }
    std::uint8_t &at(int x, int y) { return m_cells[size_t(y * Side + x)]; }
    void keepOwnTable(const Bitmap &mask);

    ImageKind m_kind = ImageKind::Picture;
    std::array<std::uint8_t, Side * Side> m_cells{}; // rows top first
    ColorTable m_table;
    int m_bitsPerPixel = 8;
    // A mask's own table, the index of each cell as it came and the cell as
    // it was read, and the indices of black and white in that table: what
    // toBitmap writes back. No own table when it cannot show both.
    ColorTable m_ownTable;
    std::array<std::uint8_t, Side * Side> m_ownIndices{};
    std::array<std::uint8_t, Side * Side> m_readCells{};
    std::array<std::uint8_t, 2> m_inkIndices{};
    std::int32_t m_xPelsPerMeter = 0;
    std::int32_t m_yPelsPerMeter = 0;
};
