/*
 * Fills a document up to MaxEntries, deriving each entry's differences from its index.
 */
#include "full_pack.h"

PackDocument FullPackDocument()
{
    PackDocument doc;
    doc.text(PackText::Detail) = QByteArray(200, 'd');
    doc.text(PackText::Comment) = QByteArray(255, 'c');
    doc.text(PackText::Copyright) = "(c)";
    for (int i = 0; i < PackDocument::MaxEntries; ++i) {
        TreasureEntry e = TreasureEntry::newEntry();
        e.Name = "treasure " + QByteArray::number(i);
        // The sum wraps to stay within 8 bits: entry 250, row 10 gives 4.
        for (int y = 0; y < 32; ++y)
            e.Image.setPixelIndex(y, y, std::uint32_t((i + y) % 256));
        // Mask positions recur every 32 entries: 5 and 37 both set (5, 5).
        e.Mask.setPixelIndex(i % 32, i % 32, 1);
        doc.appendEntry(std::move(e));
    }
    return doc;
}
