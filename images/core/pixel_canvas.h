#pragma once

#include "argb_pixels.h"
#include "bitmap.h"
#include "canvas_mirror.h"
#include "cell_block.h"
#include "image_kind.h"
#include "shift_direction.h"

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

    using Direction = ShiftDirection;

    using Mirror = CanvasMirror;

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

    // The drawing tools. With a mirror, each cell drawn is drawn also at
    // its mirror images (the very cells of the shape reflected, not the
    // shape drawn again from reflected ends).
    void pencil(QPoint cell, std::uint8_t index, Mirror mirror = {});
    // Every cell of the Bresenham line from a to b, both ends included.
    void line(QPoint a, QPoint b, std::uint8_t index, Mirror mirror = {});
    // The rectangle with corners a and b (any two opposite ones), its
    // outline only or filled.
    void rectangle(QPoint a, QPoint b, std::uint8_t index, bool filled, Mirror mirror = {});
    // The cells of start's index that join start through edges (not
    // corners) take index. Nothing changes when start already has it. With
    // a mirror, a fill follows at each mirror image of start, as if clicked
    // there next.
    void floodFill(QPoint start, std::uint8_t index, Mirror mirror = {});
    // Every cell of start's index, joined to it or not, takes index; with a
    // mirror, then every cell of each mirror image's index in turn.
    void replaceColor(QPoint start, std::uint8_t index, Mirror mirror = {});
    void clear(std::uint8_t index);

    // The index the eraser draws: what the game shows as transparent. On a
    // picture that is black (the colour Make mask turns transparent), the
    // first index of the table's colour nearest to black; on a mask the
    // white cell (1).
    std::uint8_t transparentIndex() const;

    // The cells of area (any rectangle, also beyond the grid) as a block of
    // its size; cells off the grid are empty.
    CellBlock cells(const QRect &area) const;
    // The block's cells that are not empty over the grid with the block's
    // top-left at topLeft, cut to the grid; an index the table does not
    // hold draws nothing.
    void stamp(const CellBlock &block, QPoint topLeft);
    // The cells of area that lie on the grid, as pixels with alpha 255.
    // Nothing (not valid) when area misses the grid.
    ArgbPixels pixels(const QRect &area) const;
    // An image as cells of this canvas: an opaque pixel (any alpha but 0)
    // takes the index of its nearest colour in the table, as paste maps
    // pixels. A fully transparent pixel (alpha 0) is an empty cell on a
    // picture, which leaves the cell under it; on a mask it is the white
    // (transparent) cell, since there every cell says whether the game
    // shows the picture there. Only the top-left Side x Side pixels are
    // taken; an image that is not valid gives an empty block.
    CellBlock blockFromPixels(const ArgbPixels &image) const;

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
    // when pixels does not hold width x height values. (The drawing
    // window's paste before it floated; blockFromPixels and stamp are the
    // floating paste's.)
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
    // cell and its mirror images.
    static std::vector<QPoint> withMirrors(QPoint cell, Mirror mirror);
    void plot(QPoint cell, std::uint8_t index, Mirror mirror);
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
