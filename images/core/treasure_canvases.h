#pragma once

#include "image_kind.h"
#include "pixel_canvas.h"

#include <optional>

// What the drawing window opens on: the canvas of the treasure's picture
// and of its mask, each where the canvas can take that bitmap, and the one
// edited first (which always has one).
struct TreasureCanvases
{
    std::optional<PixelCanvas> picture;
    std::optional<PixelCanvas> mask;
    ImageKind first = ImageKind::Picture;
};
