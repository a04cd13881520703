#pragma once

#include <cstdint>
#include <vector>

// An image handed between the canvas and the clipboard: width x height
// pixels as 0xAARRGGBB, rows top first. Valid only when the pixels fill
// the width and height exactly.
struct ArgbPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool isValid() const
    {
        return width > 0 && height > 0
            && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};
