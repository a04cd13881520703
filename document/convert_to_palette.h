#pragma once

#include "bitmap.h"
#include "color_table.h"

#include <cstdint>

// The picture with the given colour table (1 to 256 entries; the reference
// palette has 256) in place of its own. Each pixel
// takes the index whose colour is nearest to its own (squared distance in
// red, green and blue; the lowest index on a tie), except that a pixel keeps
// its index when the table holds its very colour there. The result has 8 bits
// per pixel and is in the saved form, reserved bytes 0.
Bitmap convertToPalette(const Bitmap &picture, const ColorTable &table);

// The index of the colour in colors nearest to rgb (0xRRGGBB; squared
// distance in red, green and blue, the lowest index on a tie): the rule
// convertToPalette maps each pixel by. 0 for an empty table.
int nearestIndex(const ColorTable &colors, std::uint32_t rgb);
