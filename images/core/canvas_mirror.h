#pragma once

// Drawing mirrored across the axes through the grid's centre: leftRight
// across the vertical axis between columns 15 and 16 (x becomes 31 - x),
// topBottom across the horizontal one between rows 15 and 16. No cell lies
// on an axis, so every cell has its own mirror image.
struct CanvasMirror
{
    bool leftRight = false;
    bool topBottom = false;
};
