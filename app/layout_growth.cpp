/*
 * Splits the extra room without losing a pixel: the shares add up to it exactly.
 */
#include "layout_growth.h"

#include <algorithm>

LayoutGrowth shareExtraRoom(const QSize &extra, int listRoom)
{
    const int width = std::max(extra.width(), 0);
    const int height = std::max(extra.height(), 0);
    LayoutGrowth growth;
    growth.listWidth = std::min(width, std::max(listRoom, 0));
    growth.memoWidth = width - growth.listWidth;
    growth.listHeight = height;
    const int memoCount = int(growth.memoHeights.size());
    // An extra height of 11 gives 3 each and a remainder of 2: 4, 4 and 3.
    for (int memo = 0; memo < memoCount; ++memo)
        growth.memoHeights[memo] = height / memoCount + (memo < height % memoCount ? 1 : 0);
    return growth;
}
