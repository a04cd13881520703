#include "default_images.h"

#include <array>

ColorTable defaultPalette()
{
    // The six-level cube, red slowest and blue fastest, white first.
    static constexpr std::array<std::uint8_t, 6> cube{{0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00}};
    // The four ramps, brightest first.
    static constexpr std::array<std::uint8_t, 10> ramp{
        {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11}};

    ColorTable table;
    table.reserve(256);
    for (std::uint8_t r : cube)
        for (std::uint8_t g : cube)
            for (std::uint8_t b : cube)
                if (table.size() < 215) // the cube's black stands at the end
                    table.push_back(TableColor{b, g, r, 0});
    for (std::uint8_t v : ramp)
        table.push_back(TableColor{0, 0, v, 0});
    for (std::uint8_t v : ramp)
        table.push_back(TableColor{0, v, 0, 0});
    for (std::uint8_t v : ramp)
        table.push_back(TableColor{v, 0, 0, 0});
    for (std::uint8_t v : ramp)
        table.push_back(TableColor{v, v, v, 0});
    table.push_back(TableColor{0, 0, 0, 0});
    return table;
}

Bitmap defaultPicture()
{
    // Built once; copies share the pixel rows until one of them is changed.
    static const Bitmap picture =
        Bitmap::fromParts(32, 32, 8, defaultPalette(), QByteArray(32 * 32, '\0'));
    return picture;
}

Bitmap defaultMask()
{
    static const Bitmap mask =
        Bitmap::fromParts(32, 32, 1, {TableColor{0, 0, 0, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}},
                          QByteArray(4 * 32, '\0'), 3780, 3780);
    return mask;
}
