#pragma once

#include "bitmap.h"
#include "file_result.h"

#include <QImage>
#include <QString>

// The treasure's pixels as images, for export, the clipboard and the
// screen. A mask cell is transparent where it is white (the nearer of
// black and white, as the drawing window reads a mask).

// The picture as it is stored (RGB32); a null bitmap gives a null image.
QImage pictureImage(const Bitmap &picture);
// The mask as black and white (RGB32).
QImage maskImage(const Bitmap &mask);
// The treasure as the game shows it: ARGB32 of the picture's size, the
// picture's colour with alpha 255 where the mask is opaque, 0x00000000
// where it is transparent. A cell outside the mask is opaque.
QImage gameImage(const Bitmap &picture, const Bitmap &mask);

// image as the bytes of a PNG file; a null image, or one the encoder
// refuses, is Reason::CannotWrite without a path.
FileResult<QByteArray> encodePng(const QImage &image);

// Writes image as a PNG file through the checked, atomic writing: nothing
// is left at path when it fails, and the problem names the file.
FileResult<void> writePng(const QString &path, const QImage &image);
