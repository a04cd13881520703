#include "full_pack.h"

PackDocument FullPackDocument()
{
    PackDocument doc;
    doc.DetailText = QByteArray(200, 'd');
    doc.CommentText = QByteArray(255, 'c');
    doc.CopyrightText = "(c)";
    for (int i = 0; i < PackDocument::MaxEntries; ++i) {
        TARRAY e = TARRAY::newEntry();
        e.Name = "treasure " + QByteArray::number(i);
        for (int y = 0; y < 32; ++y)
            e.Image.setPixelIndex(y, y, std::uint32_t((i + y) % 256));
        e.Mask.setPixelIndex(i % 32, i % 32, 1);
        doc.appendEntry(std::move(e));
    }
    return doc;
}
