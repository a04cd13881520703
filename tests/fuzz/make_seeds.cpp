// Writes the seed inputs of the fuzzers: small valid files made by our own
// code and a few damaged ones. Run once by a developer; its output is kept
// (minimised together with the findings) under tests/fuzz/corpus/.
//   make_seeds OUTDIR   -> OUTDIR/{bitmap,pack,language_lines,bitmap_header}/
#include "bmp_builder.h"
#include "default_images.h"
#include "pack_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Set once by main() before the first put(), which builds each path from it.
QString outRoot;

// Creates the target's folder when missing and replaces a file of the same name, so a second run
// into the same OUTDIR overwrites the first. Callers check nothing: a failure ends the whole
// program with code 1, and seeds already written stay.
void put(const char *target, const char *name, const QByteArray &bytes)
{
    const QString dir = outRoot + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Gives a 5 by 3 bitmap that callers adjust before BuildBmp(). The pixel values are only 0 and 1,
// so they fit at every depth down to 1 bit. Whoever changes the depth or row order afterwards must
// replace the pixels too, since they are packed here.
BmpFields small(int bpp, int headerSize = 40)
{
    BmpFields s;
    s.headerSize = headerSize;
    s.width = 5;
    s.height = 3;
    s.bitsPerPixel = bpp;
    const QList<QList<std::uint32_t>> values = {{1, 0, 1, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}};
    if (bpp <= 8) {
        s.colorTable =
            TableBytes({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, headerSize == 12 ? 3 : 4);
        // The table length follows from the depth alone: at 4 bits, 1 << 4 gives 16 entries of 3
        // bytes, 48 in all.
        if (headerSize == 12) // a core header has no colours-used field: full table
            s.colorTable = TableBytes(QList<std::uint32_t>(1 << bpp, 0x123456), 3);
        else
            s.colorsUsed = 4;
    }
    s.pixels = PackRows(5, bpp, values);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTDIR\n");
        return 2;
    }
    outRoot = QString::fromLocal8Bit(argv[1]);

    // Bitmaps of every header kind, depth and compression.
    const QByteArray picture = defaultPicture().toBytes();
    const QByteArray mask = defaultMask().toBytes();
    put("bitmap", "default_picture.bmp", picture);
    put("bitmap", "default_mask.bmp", mask);
    for (int bpp : {1, 4, 8, 24}) {
        for (int header : {12, 40, 124}) {
            // Held in a local because put() takes a bare pointer into it.
            const QByteArray name = QStringLiteral("%1bit_h%2.bmp").arg(bpp).arg(header).toLatin1();
            put("bitmap", name.constData(), BuildBmp(small(bpp, header)));
        }
    }
    {
        BmpFields s = small(8);
        // A negative height marks rows stored from the top down, so the pixels are packed again
        // with the order argument given as false.
        s.height = -3;
        s.pixels = PackRows(5, 8, {{1, 0, 1, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}}, false);
        put("bitmap", "8bit_topdown.bmp", BuildBmp(s));
    }
    {
        BmpFields s = small(16);
        s.compression = 3;
        s.masks = {0xF800, 0x07E0, 0x001F};
        put("bitmap", "16bit_bitfields.bmp", BuildBmp(s));
        s.bitsPerPixel = 32;
        s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        // Compression 3 carries over, but the 16-bit rows do not fit: five pixels took 10 bytes
        // before padding and now take 20.
        s.pixels = PackRows(5, 32, {{1, 0, 1, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}});
        put("bitmap", "32bit_bitfields.bmp", BuildBmp(s));
    }
    {
        BmpFields s = small(8);
        s.compression = 1; // runs, ends of line, an absolute run, end of bitmap
        s.pixels = QByteArray::fromHex("0301"
                                       "0203"
                                       "0000"
                                       "0502"
                                       "0000"
                                       "000301020300"
                                       "0200"
                                       "0001");
        put("bitmap", "rle8.bmp", BuildBmp(s));
        // Compression 2 is defined for 4 bits only, so depth and compression change together; the
        // four-colour table stays.
        s.bitsPerPixel = 4;
        s.compression = 2;
        s.pixels = QByteArray::fromHex("0512"
                                       "0000"
                                       "000512345000"
                                       "0000"
                                       "0533"
                                       "0001");
        put("bitmap", "rle4.bmp", BuildBmp(s));
    }
    put("bitmap", "truncated_picture.bmp", picture.left(1500));
    // Only the two signature bytes differ, so length and headers remain those of the good picture.
    put("bitmap", "no_signature.bmp", QByteArray("XX") + picture.mid(2));

    // Packs: empty, one new entry, three entries with texts and names.
    PackDocument document;
    put("pack", "empty.pac", serializePack(document));
    document.addNewEntry();
    put("pack", "one_entry.pac", serializePack(document));
    document.text(PackText::Detail) = "Detail\r\n\x93\xfa\x96\x7b";
    document.text(PackText::Comment) = "etc.";
    document.text(PackText::Copyright) = "(C) 2026";
    // The document still holds the entry added earlier, so these two make three, and entry(1) and
    // entry(2) exist only from here on.
    document.addNewEntry();
    document.addNewEntry();
    document.entry(1)->Name = "Sword";
    document.entry(2)->Enabled = 0;
    document.entry(2)->Mask = defaultPicture().mask(0xFFFFFF);
    const QByteArray three = serializePack(document);
    put("pack", "three_entries.pac", three);
    put("pack", "three_entries_truncated.pac", three.left(3000));

    // Language files.
    put("language_lines", "crlf.txt", "&File\r\n&Open\r\nSave &As...\r\n");
    // Mixes CR, LF and CRLF with an empty line and no final line end: five lines, a, b, c, an
    // empty one and d.
    put("language_lines", "mixed.txt", "a\rb\nc\r\n\r\nd");
    // The length is passed because the constructor would otherwise stop at the NUL inside the
    // text. Splitting must end there too, giving one, two and th.
    put("language_lines", "nul.txt", QByteArray("one\ntwo\nth\0ree\nfour", 20));
    put("language_lines", "cp932.txt", "\x83\x74\x83\x40\x83\x43\x83\x8B\r\n\x95\xd2\x8f\x57");

    // Bitmap headers: first byte bit 0 = picture rules, bit 1 = answer Yes.
    put("bitmap_header", "picture_default.bin", QByteArray(1, char(1)) + picture);
    // The value 3 sets both bits, 1 for picture rules and 2 for Yes.
    put("bitmap_header", "picture_other_palette_yes.bin",
        QByteArray(1, char(3)) + BuildBmp(small(8)));
    put("bitmap_header", "mask_default.bin", QByteArray(1, char(0)) + mask);
    // The 12-byte header is judged before the size, so the old-header warning is the one expected
    // although the bitmap is 5 by 3.
    put("bitmap_header", "picture_core.bin", QByteArray(1, char(1)) + BuildBmp(small(8, 12)));
    // After the 14-byte file header only 26 bytes remain, fewer than the 40 of an info header.
    put("bitmap_header", "short.bin", QByteArray(1, char(1)) + picture.left(40));
    return 0;
}
