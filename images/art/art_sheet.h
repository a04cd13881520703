#pragma once

#include "bitmap.h"
#include "color_table.h"
#include "file_result.h"
#include "pack_document.h"

#include <QImage>

#include <vector>

// A whole pack as one image: 16 cells a row, 32x32 each, in slot order.
inline constexpr int SheetColumns = 16;
inline constexpr int SheetCellSide = 32;

// Every treasure as the game shows it (gameImage), ARGB32, cells after the
// last treasure transparent; a picture of another size is cut or padded
// (transparent) to its cell. An empty pack gives a null image.
QImage gameSheet(const PackDocument &document);
// The masks alone, black and white: each cell white where the treasure's
// cell of gameSheet is transparent (padding included), black where it is
// opaque; cells after the last treasure white.
QImage maskSheet(const PackDocument &document);

// A cell of a sheet that gives a treasure a new picture and mask.
struct SheetCellChange
{
    int slot = 0;
    Bitmap picture; // as mapArt gives it
    Bitmap mask;    // from the cell's alpha
    int changedCells = 0;
};

// What a sheet changes in a pack.
struct SheetImport
{
    // Treasures whose cell differs from what they show (alpha below half
    // counting as transparent on both sides), in slot order.
    std::vector<SheetCellChange> changed;
    // Cells after the pack's last treasure that are not wholly transparent,
    // in sheet order; their slot is the one each would take when appended.
    std::vector<SheetCellChange> added;
    // Treasures whose cell shows them as they are: they keep their bytes.
    // Treasures beyond the last row of a sheet with fewer rows than the
    // pack has are not in it: they keep their bytes and count nowhere.
    int unchanged = 0;
};

// Reads sheet against document, mapping changed cells with reference (256
// entries). The sheet is SheetColumns cells wide and a whole number of rows
// high, at most 256 cells; any other size is Reason::SheetSize, the value
// the size found ("500x64").
FileResult<SheetImport> readSheet(const QImage &sheet, const PackDocument &document,
                                  const ColorTable &reference);
