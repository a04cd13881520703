#pragma once

#include "bitmap.h"

// The picture and mask every new treasure starts with: a white 32x32
// 8-bit picture with the 256-colour table below, and a black 32x32 1-bit
// mask. Saved unchanged they are 2102 and 190 bytes long.
Bitmap defaultPicture();
Bitmap defaultMask();

// The 256 entries of the default picture's colour table: the six-level
// colour cube with black moved to the end, then red, green, blue and grey
// ramps of ten levels each, then black.
ColorTable defaultPalette();
