#pragma once

#include <QSize>

#include <array>

// How the main window shares the room it has beyond its layout's own client
// area. The treasure list takes the extra width first, until the widest name
// shows whole: its names are what a narrow list cuts, and past that width
// it would only show more empty background. The memos take the rest, as
// their texts can use any width. The list, as tall as the client area, takes
// all the extra height; the three memos, stacked beside it, share it in
// thirds (the upper ones take a pixel left over), so that they keep their
// equal heights and gaps.
struct LayoutGrowth
{
    int listWidth = 0; // the controls right of the list move by as much
    int listHeight = 0;
    int memoWidth = 0;
    std::array<int, 3> memoHeights{}; // top to bottom
};

// extra is the client area's size less the layout's (a negative side counts
// as none); listRoom is how much wider the list can usefully become.
LayoutGrowth shareExtraRoom(const QSize &extra, int listRoom);
