#pragma once

#include "color_table.h"

// What AcceptBitmap decided about a bitmap file: refused, accepted as it
// is, or accepted once converted to the reference palette, whose colour
// table (the one the file was compared with) comes with the decision.
struct Acceptance
{
    enum Decision { Refused, Accepted, ConvertToReference };

    Decision decision = Refused;
    ColorTable referenceTable;

    bool accepted() const { return decision != Refused; }
};
