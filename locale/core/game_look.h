#pragma once

#include <cstdint>
#include <optional>

// View > As the game shows it: whether the list's pictures and the picture
// boxes show each treasure as the game draws it (the picture through its
// mask), and the background it is drawn over, a colour (0xRRGGBB) or, when
// none, a checkerboard.
struct GameLook
{
    bool shown = false;
    std::optional<std::uint32_t> colour;

    bool operator==(const GameLook &other) const
    {
        return shown == other.shown && colour == other.colour;
    }
    bool operator!=(const GameLook &other) const { return !(*this == other); }
};
