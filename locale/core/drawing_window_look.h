#pragma once

#include <QByteArray>

#include <array>
#include <optional>

// How the drawing window was left, for it to open so the next time: its
// geometry as Qt saves it, its zoom, whether the grid shows, and the colour
// indexes of the left and the right button, for a picture and a mask apart
// (their indexes mean different colours). Empty or nothing: not known.
struct DrawingWindowLook
{
    using ButtonColours = std::array<int, 2>; // the left button's, the right one's

    QByteArray geometry;
    std::optional<int> zoom;
    std::optional<bool> grid;
    std::optional<ButtonColours> pictureColours;
    std::optional<ButtonColours> maskColours;

    bool operator==(const DrawingWindowLook &other) const
    {
        return geometry == other.geometry && zoom == other.zoom && grid == other.grid
            && pictureColours == other.pictureColours && maskColours == other.maskColours;
    }
};
