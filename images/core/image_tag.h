#pragma once

// Which picture box the image commands act on: the treasure picture or the
// mask. A picture box's tag is 1 for the picture; any other tag means the
// mask. Before any box was pressed (NoBox) the commands act on the mask,
// but the picture popup still offers Make maskimage.
enum class ImageTag { Picture, Mask, NoBox };

inline ImageTag imageTagForBoxTag(int tag)
{
    return tag == 1 ? ImageTag::Picture : ImageTag::Mask;
}
