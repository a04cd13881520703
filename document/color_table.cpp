/*
 * Builds a colour table of the requested length from raw bytes, entry i from bytes 4i to 4i + 3.
 */
#include "color_table.h"

ColorTable readColorTable(const unsigned char *bytes, std::int64_t size, int entries)
{
    ColorTable table(entries > 0 ? std::size_t(entries) : 0);
    // A null pointer or negative size counts as no input.
    const std::int64_t available = bytes && size > 0 ? size : 0;
    auto byteAt = [&](std::int64_t i) { return i < available ? bytes[i] : std::uint8_t(0); };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::int64_t at = std::int64_t(4 * i);
        table[i] = TableColor{byteAt(at), byteAt(at + 1), byteAt(at + 2), byteAt(at + 3)};
    }
    return table;
}
