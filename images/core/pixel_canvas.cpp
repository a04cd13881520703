/*
 * Holds a square picture or mask as one colour table index per cell, and converts it from and to a
 * Bitmap. fromBitmap() checks size and depth; drawing, moving and pasting then change m_cells, and
 * toBitmap() writes the cells out again. Drawing by index goes through plot() or asks holds()
 * first, so an index the table lacks changes nothing. A mask's cells are 0 for black and 1 for
 * white whatever its own table says; keepOwnTable() remembers that table so that cells left as
 * read are written with their old indices.
 */
#include "pixel_canvas.h"

#include "convert_to_palette.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Make mask's key colour: white in the mask where the picture has it.
constexpr std::uint32_t MaskKey = 0x000000;

// The order matters: a mask's cell value is the place in this table and in m_inkIndices too, so 0
// must stay black and 1 white.
ColorTable blackAndWhite()
{
    return {TableColor{0, 0, 0, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}};
}

} // namespace

std::optional<PixelCanvas> PixelCanvas::fromBitmap(const Bitmap &bitmap, ImageKind kind)
{
    if (bitmap.width() != Side || bitmap.height() != Side)
        return std::nullopt;
    const int depth = bitmap.bitsPerPixel();
    // One bit per pixel is taken for a mask only; a picture must have 8.
    if (depth != 8 && !(kind == ImageKind::Mask && depth == 1))
        return std::nullopt;

    // A loaded 8-bit bitmap always has a table; one built without could not be saved.
    if (kind == ImageKind::Picture && bitmap.colorTable().empty())
        return std::nullopt;

    PixelCanvas canvas;
    canvas.m_kind = kind;
    canvas.m_bitsPerPixel = depth;
    canvas.m_xPelsPerMeter = bitmap.xPelsPerMeter();
    canvas.m_yPelsPerMeter = bitmap.yPelsPerMeter();
    canvas.m_table = kind == ImageKind::Picture ? bitmap.colorTable() : blackAndWhite();
    // A picture keeps its indices, so two entries of the same colour stay apart. A mask is read by
    // colour, since its own table may have black and white at any index.
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            canvas.at(x, y) = kind == ImageKind::Picture
                ? std::uint8_t(bitmap.pixelIndex(x, y))
                : std::uint8_t(nearestIndex(canvas.m_table, bitmap.pixelRgb(x, y) & 0xFFFFFF));
        }
    }
    if (kind == ImageKind::Mask)
        canvas.keepOwnTable(bitmap);
    return canvas;
}

// Remembers how the mask was stored: each cell as read, its original index, and the index that
// stands for each ink. m_ownTable is set last, so every early return leaves it empty, which makes
// toBitmap() fall back to the black and white table.
void PixelCanvas::keepOwnTable(const Bitmap &mask)
{
    m_readCells = m_cells;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            m_ownIndices[size_t(y * Side + x)] = std::uint8_t(mask.pixelIndex(x, y));
    // The table must hold an index, within the depth, that reads as black
    // and one that reads as white, or a drawn cell could not be written.
    const ColorTable table = mask.colorTable();
    // The number of indices the depth can express: 256 at 8 bits, 2 at 1 bit.
    const int reach = 1 << m_bitsPerPixel;
    for (int ink = 0; ink < 2; ++ink) {
        const TableColor pure = m_table[size_t(ink)];
        const int index = nearestIndex(
            table, std::uint32_t(pure.red) << 16 | std::uint32_t(pure.green) << 8 | pure.blue);
        if (table.empty() || index >= reach)
            return;
        const TableColor &found = table[size_t(index)];
        const std::uint32_t foundRgb =
            std::uint32_t(found.red) << 16 | std::uint32_t(found.green) << 8 | found.blue;
        // The nearest entry may still be the wrong ink: in a table of dark colours only, the one
        // nearest to white would read back as black.
        if (nearestIndex(m_table, foundRgb) != ink)
            return;
        // With pure black at index 5 and pure white at 9, m_inkIndices becomes 5, 9.
        m_inkIndices[size_t(ink)] = std::uint8_t(index);
    }
    m_ownTable = table;
}

Bitmap PixelCanvas::toBitmap() const
{
    // Rows bottom first, each padded to four bytes: 32 bytes at 8 bits, 4 at 1.
    const int stride = m_bitsPerPixel == 8 ? Side : 4;
    QByteArray rows(qsizetype(stride) * Side, '\0');
    for (int y = 0; y < Side; ++y) {
        char *row = rows.data() + qsizetype(Side - 1 - y) * stride;
        for (int x = 0; x < Side; ++x) {
            const size_t i = size_t(y * Side + x);
            // A mask cell that still has the value it was read with gets its original index back,
            // even if it was drawn over and restored in between; a changed one gets the index of
            // its ink. A picture has no own table, so its cells go out as they are.
            std::uint8_t index = m_cells[i];
            if (!m_ownTable.empty())
                index = index == m_readCells[i] ? m_ownIndices[i] : m_inkIndices[index];
            // At 1 bit the leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The rows
            // start zeroed, so only set bits need writing.
            if (m_bitsPerPixel == 8)
                row[x] = char(index);
            else if (index & 1)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return Bitmap::fromParts(Side, Side, m_bitsPerPixel, m_ownTable.empty() ? m_table : m_ownTable,
                             std::move(rows), m_xPelsPerMeter, m_yPelsPerMeter);
}

std::uint8_t PixelCanvas::indexAt(QPoint cell) const
{
    return inside(cell) ? m_cells[size_t(cell.y() * Side + cell.x())] : 0;
}

// Gives the cell and its reflections, one, two or four in all. With both mirrors and a side of 32,
// (2, 5) gives also (29, 5), (2, 26) and (29, 26). Cells outside the grid are not dropped here, so
// callers must check inside().
std::vector<QPoint> PixelCanvas::withMirrors(QPoint cell, Mirror mirror)
{
    std::vector<QPoint> cells{cell};
    if (mirror.leftRight)
        cells.push_back(QPoint(Side - 1 - cell.x(), cell.y()));
    if (mirror.topBottom) {
        // The count is taken before the loop, which appends to the list it reads.
        const size_t reflected = cells.size();
        for (size_t i = 0; i < reflected; ++i)
            cells.push_back(QPoint(cells[i].x(), Side - 1 - cells[i].y()));
    }
    return cells;
}

void PixelCanvas::plot(QPoint cell, std::uint8_t index, Mirror mirror)
{
    if (!holds(index))
        return;
    for (const QPoint image : withMirrors(cell, mirror))
        if (inside(image))
            at(image.x(), image.y()) = index;
}

void PixelCanvas::pencil(QPoint cell, std::uint8_t index, Mirror mirror)
{
    plot(cell, index, mirror);
}

void PixelCanvas::line(QPoint a, QPoint b, std::uint8_t index, Mirror mirror)
{
    // Integer Bresenham over all octants; the ends may lie outside the grid.
    int x = a.x();
    int y = a.y();
    const int dx = std::abs(b.x() - x);
    const int dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1;
    const int sy = y < b.y() ? 1 : -1;
    // dy is negative, so error balances the steps of both axes. From (0, 0) to (3, 1) it starts at
    // 2 and the cells are (0, 0), (1, 0), (2, 1), (3, 1).
    int error = dx + dy;
    for (;;) {
        plot(QPoint(x, y), index, mirror);
        if (x == b.x() && y == b.y())
            break;
        // Both tests must use the value from before either step, so that one round can move
        // diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void PixelCanvas::rectangle(QPoint a, QPoint b, std::uint8_t index, bool filled, Mirror mirror)
{
    const int left = std::min(a.x(), b.x());
    const int right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    // Clipped to the grid first, so far-off corners cost nothing.
    for (int y = std::max(top, 0); y <= std::min(bottom, Side - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, Side - 1); ++x) {
            // The outline is compared with the unclipped edges: a rectangle from x = -5 to 10 gets
            // no false left edge at x = 0.
            if (filled || x == left || x == right || y == top || y == bottom)
                plot(QPoint(x, y), index, mirror);
        }
    }
}

void PixelCanvas::floodFill(QPoint start, std::uint8_t index, Mirror mirror)
{
    if (!holds(index))
        return;
    for (const QPoint from : withMirrors(start, mirror)) {
        if (!inside(from))
            continue;
        const std::uint8_t old = at(from.x(), from.y());
        // Besides saving work, this keeps the fill finite: with old equal to index, filled cells
        // would match again and be pushed forever. It also skips a mirrored start that an earlier
        // fill has reached.
        if (old == index)
            continue;
        std::vector<QPoint> pending{from};
        at(from.x(), from.y()) = index;
        while (!pending.empty()) {
            const QPoint cell = pending.back();
            pending.pop_back();
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = cell + step;
                if (inside(next) && at(next.x(), next.y()) == old) {
                    // Coloured when pushed, not when popped, so no cell enters the list twice.
                    at(next.x(), next.y()) = index;
                    pending.push_back(next);
                }
            }
        }
    }
}

void PixelCanvas::replaceColor(QPoint start, std::uint8_t index, Mirror mirror)
{
    if (!holds(index))
        return;
    for (const QPoint from : withMirrors(start, mirror)) {
        if (!inside(from))
            continue;
        // A copy, not a reference into m_cells: the replacement overwrites the start cell itself.
        // Unlike floodFill(), it reaches every cell of that index, connected or not.
        const std::uint8_t old = at(from.x(), from.y());
        std::replace(m_cells.begin(), m_cells.end(), old, index);
    }
}

void PixelCanvas::clear(std::uint8_t index)
{
    if (holds(index))
        m_cells.fill(index);
}

void PixelCanvas::flipHorizontal()
{
    for (int y = 0; y < Side; ++y)
        std::reverse(m_cells.begin() + y * Side, m_cells.begin() + (y + 1) * Side);
}

void PixelCanvas::flipVertical()
{
    // Half the rows are enough, as each swap settles two; going on would swap them back.
    for (int y = 0; y < Side / 2; ++y)
        std::swap_ranges(m_cells.begin() + y * Side, m_cells.begin() + (y + 1) * Side,
                         m_cells.begin() + (Side - 1 - y) * Side);
}

void PixelCanvas::rotateClockwise()
{
    // The source must be a copy, because cells are overwritten before they are read. The new (0,
    // 0) comes from the old bottom left cell.
    const std::array<std::uint8_t, Side *Side> before = m_cells;
    // The left column, read bottom up, becomes the top row.
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            at(x, y) = before[size_t((Side - 1 - x) * Side + y)];
}

// Moves everything by one cell and wraps round: what leaves at one edge comes in at the opposite
// one, so nothing is lost.
void PixelCanvas::shift(Direction direction)
{
    switch (direction) {
    case Direction::Left:
        for (int y = 0; y < Side; ++y)
            std::rotate(m_cells.begin() + y * Side, m_cells.begin() + y * Side + 1,
                        m_cells.begin() + (y + 1) * Side);
        break;
    case Direction::Right:
        for (int y = 0; y < Side; ++y)
            std::rotate(m_cells.begin() + y * Side, m_cells.begin() + (y + 1) * Side - 1,
                        m_cells.begin() + (y + 1) * Side);
        break;
    case Direction::Up:
        std::rotate(m_cells.begin(), m_cells.begin() + Side, m_cells.end());
        break;
    case Direction::Down:
        std::rotate(m_cells.begin(), m_cells.end() - Side, m_cells.end());
        break;
    }
}

void PixelCanvas::maskFromPicture(const Bitmap &picture)
{
    if (m_kind != ImageKind::Mask || picture.width() != Side || picture.height() != Side)
        return;
    // The very bitmap Make mask makes: its table is black then white, as ours.
    const Bitmap made = picture.mask(MaskKey);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            at(x, y) = std::uint8_t(made.pixelIndex(x, y));
}

void PixelCanvas::paste(int width, int height, const std::vector<std::uint32_t> &pixels)
{
    // The signs are checked first, since a negative size would turn huge as size_t. A larger image
    // is cut to its top left part, a smaller one leaves the other cells alone.
    if (width < 0 || height < 0 || pixels.size() != size_t(width) * size_t(height))
        return;
    for (int y = 0; y < std::min(height, Side); ++y)
        for (int x = 0; x < std::min(width, Side); ++x)
            at(x, y) = std::uint8_t(
                nearestIndex(m_table, pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF));
}

// The index that counts as see-through: white in a mask, and in a picture the entry nearest to the
// key colour that Make mask turns white.
std::uint8_t PixelCanvas::transparentIndex() const
{
    if (m_kind == ImageKind::Mask)
        return 1;
    return std::uint8_t(nearestIndex(m_table, MaskKey));
}

// The block has the size of area even where that reaches beyond the grid; those cells are not set,
// so the offsets within the block stay true.
CellBlock PixelCanvas::cells(const QRect &area) const
{
    CellBlock block(area.width(), area.height());
    const QRect onGrid = area & QRect(0, 0, Side, Side);
    for (int y = onGrid.top(); y <= onGrid.bottom(); ++y)
        for (int x = onGrid.left(); x <= onGrid.right(); ++x)
            block.set(x - area.left(), y - area.top(), m_cells[size_t(y * Side + x)]);
    return block;
}

void PixelCanvas::stamp(const CellBlock &block, QPoint topLeft)
{
    const QRect onGrid =
        QRect(topLeft, QSize(block.width(), block.height())) & QRect(0, 0, Side, Side);
    for (int y = onGrid.top(); y <= onGrid.bottom(); ++y) {
        for (int x = onGrid.left(); x <= onGrid.right(); ++x) {
            const std::optional<std::uint8_t> index = block.at(x - topLeft.x(), y - topLeft.y());
            // Cells without an index let the canvas show through, and an index this table lacks is
            // skipped.
            if (index && holds(*index))
                at(x, y) = *index;
        }
    }
}

// Gives opaque pixels for the part of area on the grid, so the image can be smaller than area.
ArgbPixels PixelCanvas::pixels(const QRect &area) const
{
    const QRect onGrid = area & QRect(0, 0, Side, Side);
    ArgbPixels image;
    if (onGrid.isEmpty())
        return image;
    image.width = onGrid.width();
    image.height = onGrid.height();
    image.pixels.reserve(size_t(image.width) * size_t(image.height));
    for (int y = onGrid.top(); y <= onGrid.bottom(); ++y) {
        for (int x = onGrid.left(); x <= onGrid.right(); ++x) {
            // An index beyond the table shows black, as the canvas paints it.
            const std::uint8_t index = m_cells[size_t(y * Side + x)];
            const TableColor c = holds(index) ? m_table[index] : TableColor{0, 0, 0, 0};
            image.pixels.push_back(0xFF000000u | std::uint32_t(c.red) << 16
                                   | std::uint32_t(c.green) << 8 | c.blue);
        }
    }
    return image;
}

CellBlock PixelCanvas::blockFromPixels(const ArgbPixels &image) const
{
    if (!image.isValid())
        return CellBlock();
    const int width = std::min(image.width, int(Side));
    const int height = std::min(image.height, int(Side));
    CellBlock block(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            // Any alpha but 0 counts as opaque: 0x01FF0000 is matched as full red. A fully
            // transparent pixel stays unset in a picture, so stamp() keeps what lies beneath, but
            // becomes white in a mask.
            if (pixel >> 24 != 0)
                block.set(x, y, std::uint8_t(nearestIndex(m_table, pixel & 0xFFFFFF)));
            else if (m_kind == ImageKind::Mask)
                block.set(x, y, transparentIndex());
        }
    }
    return block;
}

void PixelCanvas::convertToTable(const ColorTable &table)
{
    if (m_kind != ImageKind::Picture || table.size() != size_t(FullColorTableEntries))
        return;
    // The conversion itself, so that a drawn picture maps as a loaded one does.
    const Bitmap converted = convertToPalette(toBitmap(), table);
    // Table and cells must change together, as the new indices mean nothing in the old table.
    m_table = converted.colorTable();
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            at(x, y) = std::uint8_t(converted.pixelIndex(x, y));
}

QRect PixelCanvas::differingCells(const PixelCanvas &other) const
{
    // The bounds start inside out, so the first difference sets all four, and right stays -1 when
    // there is none. Differences at (3, 4) and (10, 2) give the area from (3, 2) to (10, 4).
    // Tables are not compared.
    int left = Side, right = -1, top = Side, bottom = -1;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const size_t i = size_t(y * Side + x);
            if (m_cells[i] != other.m_cells[i]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// What keepOwnTable() remembered counts too, because it decides what toBitmap() writes: two masks
// can look the same and still be unequal.
bool PixelCanvas::operator==(const PixelCanvas &o) const
{
    return m_kind == o.m_kind && m_cells == o.m_cells && m_table == o.m_table
        && m_bitsPerPixel == o.m_bitsPerPixel && m_xPelsPerMeter == o.m_xPelsPerMeter
        && m_yPelsPerMeter == o.m_yPelsPerMeter && m_ownTable == o.m_ownTable
        && m_ownIndices == o.m_ownIndices && m_readCells == o.m_readCells
        && m_inkIndices == o.m_inkIndices;
}
