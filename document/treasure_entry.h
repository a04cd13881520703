#pragma once

#include "bitmap.h"
#include "image_kind.h"

#include <QByteArray>

#include <array>
#include <cstdint>

// One treasure of a pack. Name is bytes of the pack's 8-bit code page
// (CP932); the pack file holds at most 31 of them. Value0..Value3 and
// EntryCode have no meaning inside the editor and are carried through.
struct TreasureEntry
{
    // The most bytes of Name the pack file holds.
    static constexpr int MaxNameBytes = 31;

    QByteArray Name = QByteArrayLiteral("New"); // static: a record read replaces it
    std::int32_t Value0 = 0;
    std::uint8_t Enabled = 1; // 0 or 1
    std::array<char, 4> EntryCode{{'N', 'O', 'N', 'E'}};
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 1;
    std::int32_t Value3 = 1;
    Bitmap Image;
    Bitmap Mask;

    // Image or Mask, as kind says.
    Bitmap &image(ImageKind kind) { return kind == ImageKind::Picture ? Image : Mask; }
    const Bitmap &image(ImageKind kind) const { return kind == ImageKind::Picture ? Image : Mask; }

    // A new treasure: the values above with its own copies of the default
    // picture and mask.
    static TreasureEntry newEntry();

    bool operator==(const TreasureEntry &o) const;
    bool operator!=(const TreasureEntry &o) const { return !(*this == o); }
};
