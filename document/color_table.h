#pragma once

#include <cstdint>
#include <vector>

// One entry of a bitmap's colour table, in the order a file holds it.
struct TableColor
{
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    bool operator==(const TableColor &o) const
    {
        return blue == o.blue && green == o.green && red == o.red && reserved == o.reserved;
    }
    bool operator!=(const TableColor &o) const { return !(*this == o); }
};

// A colour table entry by entry: the one form a table is read, compared
// and passed on in, whether it comes from a bitmap, a header or the
// reference palette.
using ColorTable = std::vector<TableColor>;

// The full table a bitmap file can hold.
inline constexpr int FullColorTableEntries = 256;

// The table of entries entries from the size bytes at bytes, four bytes
// each (blue, green, red, reserved as they stand). Bytes that size cannot
// supply count as zero, so a short input gives a definite table; nothing
// outside the size bytes is read.
ColorTable readColorTable(const unsigned char *bytes, std::int64_t size, int entries);
