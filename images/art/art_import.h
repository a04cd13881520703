#pragma once

#include "bitmap.h"
#include "color_table.h"
#include "file_result.h"
#include "image_kind.h"

#include <QImage>
#include <QString>

// The largest image file read as art (a picture or a sheet), and the
// largest width or height decoded: a larger file, or an image whose header
// gives a larger side, is refused before its pixels are decoded, so a small
// file cannot claim gigabytes.
inline constexpr qint64 MaxArtFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxArtSide = 4096;

// What an image gives a treasure once mapped to the reference palette.
struct ArtImport
{
    // For a picture: 32x32, 8 bits per pixel, uncompressed, the reference
    // table, cells that are transparent in the image black. Null when the
    // image was read for a mask.
    Bitmap picture;
    // From the image's alpha (alpha below half: transparent), or for a mask
    // read from an image without alpha, from its cells (the nearer of black
    // and white): 1 bit per pixel, black (opaque) then white (transparent),
    // as Make mask stores it. Null for a picture from an image without
    // alpha: the treasure keeps its mask.
    Bitmap mask;
    // Opaque cells whose colour the mapping changed (0 when every colour was
    // a reference colour); for a mask read from its cells, those neither
    // black nor white; for a mask from alpha, 0.
    int changedCells = 0;
    // The whole factor an enlarged image was reduced by (1 for 32x32).
    int reducedBy = 1;
};

// The 32x32 cells of image (any format, converted to ARGB32, or to RGB32
// when it has no alpha channel, so that mapArt knows it had none): 32x32 as
// it is; a square exact multiple of 32 reduced by that factor when every block
// is one colour (alpha included). Otherwise refused: Reason::ImageSize or
// Reason::ImageNotEnlarged, the value the size found ("64x64"), no path.
FileResult<QImage> artCells(const QImage &image);

// Maps 32x32 cells (as artCells gives them; any format with an alpha
// channel counts as having alpha) for kind by the nearest-colour rule of
// convertToPalette (exact for reference colours). reference: 256 entries.
ArtImport mapArt(const QImage &cells, ImageKind kind, const ColorTable &reference);

// Reads the file at path through the checked reader (MaxArtFileBytes) and
// decodes it with Qt's image readers (any format they read, the file's
// content deciding, not its name). Problems name the file: CannotOpen /
// TooLarge as the reader gives them, Reason::ImageUnreadable (value: the
// reader's words) for bytes no reader takes or a corrupt image,
// Reason::ImageSize for a side above MaxArtSide.
FileResult<QImage> readArtImage(const QString &path);

// readArtImage, artCells and mapArt in turn; a refusal names the file.
FileResult<ArtImport> importArtFile(const QString &path, ImageKind kind,
                                    const ColorTable &reference);
