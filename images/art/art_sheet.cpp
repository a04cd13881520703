/*
 * Draws a document's treasures as one sheet of equal cells and reads such a sheet back as a list
 * of changes. Slots run from left to right and then row by row in both directions, and both draw
 * through drawGamePixels, so an unedited cell compares equal to its treasure. readSheet checks the
 * sheet's size first, then compares the cells of existing treasures, then takes the drawn cells
 * behind them as additions. The document is only read: the changes go back to the caller.
 */
#include "art_sheet.h"

#include "art_import.h"
#include "art_pixel.h"

#include <algorithm>
#include <array>

namespace {

constexpr int CellPixels = SheetCellSide * SheetCellSide;
using Cell = std::array<QRgb, CellPixels>;

// The treasure's cell as the game shows it, cut or padded (transparent).
Cell gameCell(const TreasureEntry &entry)
{
    // Not initialised here: a picture that covers the cell overwrites every pixel, so only a
    // smaller one needs the fill.
    Cell cell;
    // Transparent where the picture does not reach; the rest is drawn.
    const int width = std::min(entry.Image.width(), SheetCellSide);
    const int height = std::min(entry.Image.height(), SheetCellSide);
    if (width < SheetCellSide || height < SheetCellSide)
        cell.fill(0);
    drawGamePixels(entry.Image, entry.Mask, cell.data(), SheetCellSide, SheetCellSide,
                   SheetCellSide);
    return cell;
}

// Start of line y within the slot's cell. If a row had 10 columns, slot 23 would stand in row 2,
// column 3. scanLine first gives the sheet its own pixels if they are shared.
QRgb *cellLine(QImage &sheet, int slot, int y)
{
    const int row = slot / SheetColumns;
    const int column = slot % SheetColumns;
    return reinterpret_cast<QRgb *>(sheet.scanLine(row * SheetCellSide + y))
        + column * SheetCellSide;
}

// The same for reading: constScanLine leaves shared pixels shared, so comparing a sheet does not
// copy it.
const QRgb *cellLine(const QImage &sheet, int slot, int y)
{
    const int row = slot / SheetColumns;
    const int column = slot % SheetColumns;
    return reinterpret_cast<const QRgb *>(sheet.constScanLine(row * SheetCellSide + y))
        + column * SheetCellSide;
}

// An empty sheet with room for every treasure of document, transparent.
QImage emptySheet(const PackDocument &document, QImage::Format format)
{
    const int count = document.entryCount();
    if (count == 0)
        return QImage();
    // Rounded up, so a last row that is only partly filled still gets its full height.
    const int rows = (count + SheetColumns - 1) / SheetColumns;
    QImage sheet(SheetColumns * SheetCellSide, rows * SheetCellSide, format);
    // A new QImage has undefined pixels. Without memory the image is null, the fill does nothing,
    // and the caller's isNull test catches it.
    sheet.fill(0);
    return sheet;
}

// The cell at slot of an ARGB32 sheet as a 32x32 image of its own.
QImage sheetCell(const QImage &sheet, int slot)
{
    const int row = slot / SheetColumns;
    const int column = slot % SheetColumns;
    return sheet.copy(column * SheetCellSide, row * SheetCellSide, SheetCellSide, SheetCellSide);
}

bool showsCell(const QImage &sheet, int slot, const Cell &cell)
{
    for (int y = 0; y < SheetCellSide; ++y) {
        const QRgb *line = cellLine(sheet, slot, y);
        const QRgb *shown = cell.data() + y * SheetCellSide;
        // A whole row at a time, without a branch at each pixel.
        QRgb differ = 0;
        // Equal pixels give 0, so differ stays 0 only if the whole row matches. 0x80123456 in the
        // sheet equals a shown 0xFF123456, because half alpha counts as opaque.
        for (int x = 0; x < SheetCellSide; ++x)
            differ |= normalisedPixel(line[x]) ^ shown[x];
        if (differ != 0)
            return false;
    }
    return true;
}

bool isWhollyTransparent(const QImage &sheet, int slot)
{
    for (int y = 0; y < SheetCellSide; ++y) {
        const QRgb *line = cellLine(sheet, slot, y);
        for (int x = 0; x < SheetCellSide; ++x) {
            // The half-alpha rule applies here too: a faint trace of alpha 127 does not turn an
            // empty cell into a treasure.
            if (isOpaquePixel(line[x]))
                return false;
        }
    }
    return true;
}

SheetCellChange changeFrom(const QImage &sheet, int slot, const ColorTable &reference)
{
    // The sheet is ARGB32 by now, so mapArt finds an alpha channel and gives a mask along with the
    // picture, even for a fully opaque cell.
    ArtImport art = mapArt(sheetCell(sheet, slot), ImageKind::Picture, reference);
    return SheetCellChange{slot, std::move(art.picture), std::move(art.mask), art.changedCells};
}

} // namespace

QImage gameSheet(const PackDocument &document)
{
    QImage sheet = emptySheet(document, QImage::Format_ARGB32);
    if (sheet.isNull())
        return sheet;
    const qsizetype stride = sheet.bytesPerLine() / 4;
    for (int slot = 0; slot < document.entryCount(); ++slot) {
        // Drawn where it stands; the cell was transparent before.
        const TreasureEntry &entry = *document.entry(slot);
        // The stride is that of the whole sheet, so each row lands below the last within the cell;
        // a picture larger than the cell is cut to it.
        drawGamePixels(entry.Image, entry.Mask, cellLine(sheet, slot, 0), stride, SheetCellSide,
                       SheetCellSide);
    }
    return sheet;
}

QImage maskSheet(const PackDocument &document)
{
    // Taken from the drawn sheet and not from the stored masks, so unused cells and the area
    // beyond a small picture come out white, as transparent.
    const QImage game = gameSheet(document);
    if (game.isNull())
        return game;
    QImage masks(game.size(), QImage::Format_RGB32);
    if (masks.isNull())
        return masks;
    for (int y = 0; y < game.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(game.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(masks.scanLine(y));
        for (int x = 0; x < game.width(); ++x)
            to[x] = isOpaquePixel(from[x]) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return masks;
}

FileResult<SheetImport> readSheet(const QImage &sheet, const PackDocument &document,
                                  const ColorTable &reference)
{
    const int width = sheet.width();
    const int height = sheet.height();
    const int maxRows = PackDocument::MaxEntries / SheetColumns;
    // A height of 0 would pass the remainder test, so it is refused on its own. The exact width is
    // what lets cellLine reach every column without a check.
    if (width != SheetColumns * SheetCellSide || height <= 0 || height % SheetCellSide != 0
        || height / SheetCellSide > maxRows) {
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        FileProblem problem{FileProblem::Kind::Damaged, QString(),
                            QStringLiteral("the sheet is %1 pixels; a sheet is %2 pixels wide "
                                           "and a whole number of %3-pixel rows high, at most "
                                           "%4 rows")
                                .arg(size)
                                .arg(SheetColumns * SheetCellSide)
                                .arg(SheetCellSide)
                                .arg(maxRows)};
        problem.reason = FileProblem::Reason::SheetSize;
        problem.value = size;
        return problem;
    }
    const QImage pixels = sheet.format() == QImage::Format_ARGB32
        ? sheet
        : sheet.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull()) {
        FileProblem problem{FileProblem::Kind::NoMemory, QString(),
                            QStringLiteral("not enough memory for the sheet")};
        problem.reason = FileProblem::Reason::NoMemory;
        return problem;
    }

    SheetImport result;
    const int cells = height / SheetCellSide * SheetColumns;
    // A sheet with fewer cells than the document has treasures is accepted; the treasures beyond
    // it are reported neither as changed nor as unchanged.
    const int treasures = std::min(cells, document.entryCount());
    for (int slot = 0; slot < treasures; ++slot) {
        // Compared before any mapping, so a treasure that looks the same is only counted and gets
        // no new picture or mask.
        if (showsCell(pixels, slot, gameCell(*document.entry(slot))))
            ++result.unchanged;
        else
            result.changed.push_back(changeFrom(pixels, slot, reference));
    }
    for (int cell = treasures; cell < cells; ++cell) {
        if (isWhollyTransparent(pixels, cell))
            continue;
        SheetCellChange added = changeFrom(pixels, cell, reference);
        // Replaces the cell's position by the next free slot, which closes gaps: with 5 treasures
        // and drawings in cells 6 and 8, the additions get slots 5 and 6.
        added.slot = document.entryCount() + int(result.added.size());
        result.added.push_back(std::move(added));
    }
    return result;
}
