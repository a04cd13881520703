#pragma once

#include "bitmap.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>

// The side of a checkerboard square behind a picture shown at its own size.
inline constexpr int CheckerSquare = 4;

// image drawn over a background: the colour (0xRRGGBB) or, when none, a
// light checkerboard of CheckerSquare squares; RGB32 of image's size.
QImage overBackground(const QImage &image, std::optional<std::uint32_t> colour);

// The treasure as the game draws it (its picture through its mask, as
// gameImage renders it) over that background, for the list and the
// picture boxes: only the top-left part up to limit when it is valid. A
// null picture gives a null image.
QImage gameLookImage(const Bitmap &picture, const Bitmap &mask, std::optional<std::uint32_t> colour,
                     QSize limit = QSize());
