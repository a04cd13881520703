/*
 * Builds a new treasure from the struct's own defaults plus the default picture and mask, and
 * compares two treasures over all nine data fields.
 */
#include "treasure_entry.h"

#include "default_images.h"

TreasureEntry TreasureEntry::newEntry()
{
    TreasureEntry entry;
    entry.Image = defaultPicture();
    entry.Mask = defaultMask();
    return entry;
}

bool TreasureEntry::operator==(const TreasureEntry &o) const
{
    return Name == o.Name && Value0 == o.Value0 && Enabled == o.Enabled && EntryCode == o.EntryCode
        && Value1 == o.Value1 && Value2 == o.Value2 && Value3 == o.Value3 && Image == o.Image
        && Mask == o.Mask;
}
