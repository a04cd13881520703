#pragma once

#include "bitmap.h"
#include "bitmap_header.h"

#include <array>
#include <cstdint>
#include <vector>

// The picture with the given colour table (256 entries of blue, green, red,
// reserved, as a bitmap file holds them) in place of its own. Each pixel
// takes the index whose colour is nearest to its own (squared distance in
// red, green and blue; the lowest index on a tie), except that a pixel keeps
// its index when the table holds its very colour there. The result has 8 bits
// per pixel and is in the saved form, reserved bytes 0.
Bitmap convertToPalette(const Bitmap &picture,
                        const std::array<std::uint8_t, BitmapHeader::ColorTableSize> &table);

// The index of the colour in colors nearest to rgb (0xRRGGBB; squared
// distance in red, green and blue, the lowest index on a tie): the rule
// convertToPalette maps each pixel by. 0 for an empty table.
int nearestIndex(const std::vector<Bitmap::Color> &colors, std::uint32_t rgb);
