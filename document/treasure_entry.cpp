#include "document/treasure_entry.h"

#include "document/default_images.h"

TARRAY TARRAY::NewEntry()
{
    TARRAY entry;
    entry.Image = DefaultPicture();
    entry.Mask = DefaultMask();
    return entry;
}

bool TARRAY::operator==(const TARRAY &o) const
{
    return Name == o.Name && Value0 == o.Value0 && Enabled == o.Enabled
        && EntryCode == o.EntryCode && Value1 == o.Value1 && Value2 == o.Value2
        && Value3 == o.Value3 && Image == o.Image && Mask == o.Mask;
}
