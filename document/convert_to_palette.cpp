/*
 * Maps a picture onto another colour table by working out one index byte per pixel and handing the
 * finished rows to Bitmap::fromParts. The nearest-colour search and the test for keeping a pixel's
 * index share one squared distance, in which zero means the same colour.
 */
#include "convert_to_palette.h"

namespace {

int squaredDistance(const TableColor &a, std::uint32_t rgb)
{
    const int dr = int(a.red) - int((rgb >> 16) & 0xFF);
    const int dg = int(a.green) - int((rgb >> 8) & 0xFF);
    const int db = int(a.blue) - int(rgb & 0xFF);
    return dr * dr + dg * dg + db * db;
}

} // namespace

int nearestIndex(const ColorTable &colors, std::uint32_t rgb)
{
    if (colors.empty())
        return 0;
    int best = 0;
    int bestDistance = squaredDistance(colors[0], rgb);
    // An exact match ends the search early; the strict comparison below leaves a tie with the
    // lower index.
    for (int i = 1; i < int(colors.size()) && bestDistance > 0; ++i) {
        const int distance = squaredDistance(colors[size_t(i)], rgb);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

Bitmap convertToPalette(const Bitmap &picture, const ColorTable &table)
{
    // The saved table has 0 in every reserved byte.
    ColorTable colors = table;
    for (TableColor &c : colors)
        c.reserved = 0;

    const int width = picture.width();
    const int height = picture.height();
    // Rows are padded to four bytes: width 33 gives 36.
    const int stride = (width + 3) / 4 * 4;
    const bool indexed = picture.bitsPerPixel() <= 8;
    QByteArray rows(qsizetype(stride) * height, '\0');
    for (int y = 0; y < height; ++y) {
        char *row = rows.data() + qsizetype(height - 1 - y) * stride; // bottom row first
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = picture.pixelRgb(x, y) & 0xFFFFFF;
            const std::uint32_t own = picture.pixelIndex(x, y);
            // Matters when the table repeats a colour: with black at 0 and 5, a black pixel of
            // index 5 stays 5, where the search would give 0. Above 8 bits pixelIndex gives a
            // packed value, not an index, so those pixels are always searched.
            const bool kept = indexed && own < std::uint32_t(colors.size())
                && squaredDistance(colors[own], rgb) == 0;
            row[x] = char(kept ? int(own) : nearestIndex(colors, rgb));
        }
    }
    return Bitmap::fromParts(width, height, 8, std::move(colors), std::move(rows));
}
