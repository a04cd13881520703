#pragma once

// Which picture box the image commands act on: the treasure picture or the
// mask. A picture box's tag is 1 for the picture; any other tag means the
// mask, which is also what the commands act on before any box was pressed.
enum class ImageTag { Picture, Mask };

inline ImageTag ImageTagForBoxTag(int tag)
{
    return tag == 1 ? ImageTag::Picture : ImageTag::Mask;
}
