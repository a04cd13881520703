#include "atomic_file.h"
#include "bitmap.h"
#include "bitmap_file.h"
#include "bitmap_header.h"
#include "bmp_builder.h"
#include "default_images.h"
#include "file_read_limits.h"
#include "file_size_limit.h"
#include "file_size_signal.h"
#include "fixture_files.h"
#include "regular_file_read.h"
#include "special_files.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace {

// The colours of the indexed fixtures: 0 white, 1 red, 2 green, 3 blue,
// 4 black, 5 grey.
const QList<std::uint32_t> Table6 = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x808080};
// The 3x2 picture most fixtures show, top row first.
const QList<QList<std::uint32_t>> Indices3x2 = {{1, 2, 3}, {0, 4, 5}};
const QList<std::uint32_t> Rgb3x2 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

QList<std::uint32_t> padTable(QList<std::uint32_t> table, int size)
{
    while (table.size() < size)
        table.append(0);
    return table;
}

BmpFields indexed8(int headerSize = 40)
{
    BmpFields s;
    s.headerSize = headerSize;
    s.width = 3;
    s.height = 2;
    s.bitsPerPixel = 8;
    s.colorsUsed = 6;
    s.colorTable = TableBytes(Table6);
    s.pixels = PackRows(3, 8, Indices3x2);
    return s;
}

// An 8-bit picture with a nine-entry table: more than one 32-byte block of
// table bytes, and one entry behind it.
BmpFields indexed8Table9()
{
    BmpFields s = indexed8();
    s.colorsUsed = 9;
    s.colorTable = TableBytes(padTable(Table6, 9));
    return s;
}

BmpFields direct(int bpp, const QList<QList<std::uint32_t>> &values, int headerSize = 40)
{
    BmpFields s;
    s.headerSize = headerSize;
    s.width = int(values.first().size());
    s.height = int(values.size());
    s.bitsPerPixel = bpp;
    s.pixels = PackRows(s.width, bpp, values);
    return s;
}

BmpFields bitFields(int bpp, const QList<QList<std::uint32_t>> &values,
                    std::vector<std::uint32_t> masks, int headerSize = 40)
{
    BmpFields s = direct(bpp, values, headerSize);
    s.compression = 3;
    s.masks = std::move(masks);
    return s;
}

BmpFields rle(int bpp, int width, int height, const QByteArray &stream)
{
    BmpFields s;
    s.width = width;
    s.height = height;
    s.bitsPerPixel = bpp;
    s.compression = bpp == 8 ? 1 : 2;
    s.colorsUsed = 6;
    s.colorTable = TableBytes(Table6);
    s.pixels = stream;
    return s;
}

QList<std::uint32_t> pixelsOf(const Bitmap &bmp)
{
    QList<std::uint32_t> out;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            out.append(bmp.pixelRgb(x, y) & 0xFFFFFFu);
    return out;
}

// Loads bytes from an exactly sized heap block, so that a read past the end
// is caught by the address sanitizer.
FileResult<Bitmap> loadExact(const QByteArray &bytes)
{
    std::vector<char> block(bytes.begin(), bytes.end());
    const QByteArray view = QByteArray::fromRawData(block.data(), qsizetype(block.size()));
    return Bitmap::fromBytes(view);
}

} // namespace

class TestBitmap : public QObject
{
    Q_OBJECT

private slots:
    void defaultImageFields_data();
    void defaultImageFields();
    void paletteOfTheDefaultPicture_data();
    void paletteOfTheDefaultPicture();
    void defaultPaletteIsDistinct();
    void defaultPixels();
    void defaultPictureCopiesAreSeparate();

    void loadsPixels_data();
    void loadsPixels();
    void savedHeader_data();
    void savedHeader();
    void resolution_data();
    void resolution();
    void savedFormRoundTrip_data();
    void savedFormRoundTrip();
    void nearlySavedFormIsRewritten_data();
    void nearlySavedFormIsRewritten();
    void partOfBuffer_data();
    void partOfBuffer();
    void sharedBytesStayApart();

    void refusals_data();
    void refusals();
    void truncatedFiles_data();
    void truncatedFiles();

    void setPixelIndex_data();
    void setPixelIndex();
    void outsidePositionsAreIgnored();

    void mask_data();
    void mask();
    void maskOfPictureWithBlackBackground();

    void equality_data();
    void equality();

    void fileErrors();
    void problemsKeepFileAndReasonApart_data();
    void problemsKeepFileAndReasonApart();
    void readFileTakesRegularFilesUpToTheLimit_data();
    void readFileTakesRegularFilesUpToTheLimit();
    void saveFailingPartWayKeepsOldFile();
};

// ---- the default picture and mask -------------------------------------

void TestBitmap::defaultImageFields_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<std::uint32_t>("value");

    struct Field
    {
        const char *name;
        int offset;
        int width;
        std::uint32_t picture;
        std::uint32_t mask;
    };
    const Field fields[] = {
        {"signature", 0, 2, 0x4D42, 0x4D42},
        {"file size", 2, 4, 2102, 190},
        {"reserved 1", 6, 2, 0, 0},
        {"reserved 2", 8, 2, 0, 0},
        {"pixel offset", 10, 4, 1078, 62},
        {"header size", 14, 4, 40, 40},
        {"width", 18, 4, 32, 32},
        {"height", 22, 4, 32, 32},
        {"planes", 26, 2, 1, 1},
        {"bits per pixel", 28, 2, 8, 1},
        {"compression", 30, 4, 0, 0},
        {"image size", 34, 4, 1024, 128},
        {"x resolution", 38, 4, 0, 3780},
        {"y resolution", 42, 4, 0, 3780},
        {"colours used", 46, 4, 256, 2},
        {"important colours", 50, 4, 0, 0},
    };
    for (const Field &f : fields) {
        QTest::addRow("picture %s", f.name) << true << f.offset << f.width << f.picture;
        QTest::addRow("mask %s", f.name) << false << f.offset << f.width << f.mask;
    }
}

void TestBitmap::defaultImageFields()
{
    QFETCH(bool, picture);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(std::uint32_t, value);
    const QByteArray bytes = (picture ? defaultPicture() : defaultMask()).toBytes();
    QCOMPARE(bytes.size(), picture ? 2102 : 190);
    QCOMPARE(width == 2 ? GetU16(bytes, offset) : GetU32(bytes, offset), value);
}

void TestBitmap::paletteOfTheDefaultPicture_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<std::uint32_t>("rgb");

    QTest::newRow("0 white") << 0 << 0xFFFFFFu;
    QTest::newRow("1 blue level 1") << 1 << 0xFFFFCCu;
    QTest::newRow("6 green level 1") << 6 << 0xFFCCFFu;
    QTest::newRow("36 red level 1") << 36 << 0xCCFFFFu;
    QTest::newRow("43 all level 1") << 43 << 0xCCCCCCu;
    QTest::newRow("214 last of the cube") << 214 << 0x000033u;
    QTest::newRow("215 first red") << 215 << 0xEE0000u;
    QTest::newRow("224 last red") << 224 << 0x110000u;
    QTest::newRow("225 first green") << 225 << 0x00EE00u;
    QTest::newRow("231 green 55") << 231 << 0x005500u;
    QTest::newRow("235 first blue") << 235 << 0x0000EEu;
    QTest::newRow("244 last blue") << 244 << 0x000011u;
    QTest::newRow("245 first grey") << 245 << 0xEEEEEEu;
    QTest::newRow("254 last grey") << 254 << 0x111111u;
    QTest::newRow("255 black") << 255 << 0x000000u;
}

void TestBitmap::paletteOfTheDefaultPicture()
{
    QFETCH(int, index);
    QFETCH(std::uint32_t, rgb);
    const QByteArray bytes = defaultPicture().toBytes();
    const QByteArray entry = bytes.mid(54 + 4 * index, 4);
    const QByteArray expected = TableBytes({rgb});
    QCOMPARE(entry.toHex(), expected.toHex());

    const ColorTable palette = defaultPalette();
    QCOMPARE(int(palette.size()), 256);
    const TableColor c = palette[std::size_t(index)];
    QCOMPARE((std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue, rgb);
    QCOMPARE(c.reserved, std::uint8_t(0));
}

void TestBitmap::defaultPaletteIsDistinct()
{
    // Black moved to the end must not leave a second black in the cube.
    QSet<std::uint32_t> seen;
    for (const TableColor &c : defaultPalette())
        seen.insert((std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue);
    QCOMPARE(seen.size(), 256);
}

void TestBitmap::defaultPixels()
{
    const Bitmap picture = defaultPicture();
    const Bitmap mask = defaultMask();
    QCOMPARE(picture.width(), 32);
    QCOMPARE(picture.height(), 32);
    QCOMPARE(picture.bitsPerPixel(), 8);
    QCOMPARE(mask.width(), 32);
    QCOMPARE(mask.height(), 32);
    QCOMPARE(mask.bitsPerPixel(), 1);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            QCOMPARE(picture.pixelIndex(x, y), 0u);
            QCOMPARE(picture.pixelRgb(x, y), 0xFFFFFFFFu);
            QCOMPARE(mask.pixelIndex(x, y), 0u);
            QCOMPARE(mask.pixelRgb(x, y), 0xFF000000u);
        }
    }
    QCOMPARE(picture.toBytes().mid(1078), QByteArray(1024, '\0'));
    const QByteArray maskBytes = mask.toBytes();
    QCOMPARE(maskBytes.mid(54, 8).toHex(), QByteArray("00000000ffffff00"));
    QCOMPARE(maskBytes.mid(62), QByteArray(128, '\0'));
}

void TestBitmap::defaultPictureCopiesAreSeparate()
{
    Bitmap first = defaultPicture();
    Bitmap second = defaultPicture();
    first.setPixelIndex(5, 5, 200);
    QCOMPARE(first.pixelIndex(5, 5), 200u);
    QCOMPARE(second.pixelIndex(5, 5), 0u);
    QCOMPARE(defaultPicture().pixelIndex(5, 5), 0u);
    QCOMPARE(defaultPicture().toBytes().size(), 2102);
}

// ---- loading ------------------------------------------------------------

void TestBitmap::loadsPixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("bpp");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<std::uint32_t>>("expected"); // 0xRRGGBB, top row first

    for (int headerSize : {40, 52, 56, 64, 108, 124})
        QTest::addRow("8-bit, %d-byte header", headerSize)
            << BuildBmp(indexed8(headerSize)) << 8 << 3 << Rgb3x2;

    {
        BmpFields s = indexed8(12);
        s.colorTable = TableBytes(padTable(Table6, 256), 3);
        QTest::newRow("8-bit, core header") << BuildBmp(s) << 8 << 3 << Rgb3x2;
    }
    {
        BmpFields s =
            direct(1, {{1, 0, 1, 1, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 0, 0, 0, 1, 0, 0}}, 12);
        s.colorTable = TableBytes({0x00FF00, 0xFF00FF}, 3);
        QTest::newRow("1-bit, core header, two bytes a row")
            << BuildBmp(s) << 1 << 10
            << QList<std::uint32_t>{0xFF00FF, 0x00FF00, 0xFF00FF, 0xFF00FF, 0x00FF00,
                                    0x00FF00, 0x00FF00, 0x00FF00, 0xFF00FF, 0xFF00FF,
                                    0x00FF00, 0xFF00FF, 0x00FF00, 0x00FF00, 0x00FF00,
                                    0x00FF00, 0x00FF00, 0xFF00FF, 0x00FF00, 0x00FF00};
    }
    QTest::newRow("24-bit, core header")
        << BuildBmp(direct(24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0, 0x808080}}, 12)) << 24
        << 3 << Rgb3x2;
    {
        BmpFields s = direct(1, {{1, 0, 1}, {0, 1, 1}});
        s.colorTable = TableBytes({0x123456, 0xABCDEF});
        QTest::newRow("1-bit, full table")
            << BuildBmp(s) << 1 << 3
            << QList<std::uint32_t>{0xABCDEF, 0x123456, 0xABCDEF, 0x123456, 0xABCDEF, 0xABCDEF};
    }
    {
        BmpFields s = direct(4, Indices3x2);
        s.colorTable = TableBytes(padTable(Table6, 16));
        QTest::newRow("4-bit, full table") << BuildBmp(s) << 4 << 3 << Rgb3x2;
    }
    {
        BmpFields s = indexed8();
        s.colorsUsed = 0;
        s.colorTable = TableBytes(padTable(Table6, 256));
        QTest::newRow("8-bit, colours used 0") << BuildBmp(s) << 8 << 3 << Rgb3x2;
    }
    {
        BmpFields s = indexed8();
        s.colorsUsed = 2;
        s.colorTable = TableBytes({0xFF0000, 0x00FF00});
        s.pixels = PackRows(3, 8, {{0, 1, 7}});
        s.height = 1;
        QTest::newRow("8-bit, index beyond the table shows black")
            << BuildBmp(s) << 8 << 3 << QList<std::uint32_t>{0xFF0000, 0x00FF00, 0x000000};
    }
    {
        BmpFields s = indexed8();
        s.colorTable[3] = char(0x7F);
        QTest::newRow("8-bit, reserved table byte set") << BuildBmp(s) << 8 << 3 << Rgb3x2;
    }

    const QList<QList<std::uint32_t>> rgb555 = {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0, 0x4210}};
    const QList<std::uint32_t> grey555 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x848484};
    QTest::newRow("16-bit 5-5-5") << BuildBmp(direct(16, rgb555)) << 16 << 3 << grey555;

    const QList<QList<std::uint32_t>> rgb565 = {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0, 0x8410}};
    const QList<std::uint32_t> grey565 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x848284};
    for (int headerSize : {40, 52, 56, 108, 124})
        QTest::addRow("16-bit 5-6-5 bit fields, %d-byte header", headerSize)
            << BuildBmp(bitFields(16, rgb565, {0xF800, 0x07E0, 0x001F, 0}, headerSize)) << 16 << 3
            << grey565;
    QTest::newRow("16-bit 5-6-5 masks ignored without bit fields") << BuildBmp([&] {
        BmpFields s = direct(16, rgb555, 124);
        s.masks = {0xF800, 0x07E0, 0x001F};
        return s;
    }()) << 16 << 3 << grey555;

    const QList<QList<std::uint32_t>> rgb24 = {{0xFF0000, 0x00FF00, 0x0000FF},
                                               {0xFFFFFF, 0, 0x808080}};
    QTest::newRow("24-bit") << BuildBmp(direct(24, rgb24)) << 24 << 3 << Rgb3x2;
    QTest::newRow("32-bit, high byte ignored") << BuildBmp(
        direct(32, {{0xABFF0000, 0x0000FF00, 0xFF0000FF}, {0x00FFFFFF, 0x12000000, 0x00808080}}))
                                               << 32 << 3 << Rgb3x2;
    QTest::newRow("32-bit bit fields, blue in the high byte") << BuildBmp(bitFields(
        32, {{0x0000FF00, 0x00FF0000, 0xFF000000}, {0xFFFFFF00, 0, 0x80808000}},
        {0x0000FF00, 0x00FF0000, 0xFF000000})) << 32 << 3 << Rgb3x2;
    QTest::newRow("32-bit bit fields, ten bits a channel") << BuildBmp(bitFields(
        32, {{0x3FF00000, 0x000FFC00, 0x000003FF}, {0x3FFFFFFF, 0, 0x20080200}},
        {0x3FF00000, 0x000FFC00, 0x000003FF})) << 32 << 3 << Rgb3x2;
    QTest::newRow("32-bit bit fields, red takes all 32 bits")
        << BuildBmp(bitFields(32, {{0xFFFFFFFF, 0, 0x80000000}}, {0xFFFFFFFF, 0, 0})) << 32 << 3
        << QList<std::uint32_t>{0xFF0000, 0x000000, 0x800000};
    QTest::newRow("32-bit bit fields with alpha, 108-byte header") << BuildBmp(
        bitFields(32, {{0xFFFF0000, 0x8000FF00, 0x000000FF}, {0xFFFFFFFF, 0xFF000000, 0x00808080}},
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 108))
                                                                   << 32 << 3 << Rgb3x2;

    {
        BmpFields s = indexed8();
        s.height = -2;
        s.pixels = PackRows(3, 8, Indices3x2, false);
        QTest::newRow("8-bit top-down") << BuildBmp(s) << 8 << 3 << Rgb3x2;
    }
    {
        BmpFields s = direct(24, rgb24, 124);
        s.height = -2;
        s.pixels = PackRows(3, 24, rgb24, false);
        QTest::newRow("24-bit top-down, 124-byte header") << BuildBmp(s) << 24 << 3 << Rgb3x2;
    }
    {
        BmpFields s = direct(1, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}});
        s.height = -3;
        s.pixels = PackRows(3, 1, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, false);
        s.colorTable = TableBytes({0x000000, 0xFFFFFF});
        QTest::newRow("1-bit top-down")
            << BuildBmp(s) << 1 << 3
            << QList<std::uint32_t>{0xFFFFFF, 0, 0, 0, 0, 0xFFFFFF, 0, 0xFFFFFF, 0};
    }

    // Bottom row: absolute run 0 4 5, end of line; top row: run of two 1s, one 3.
    QTest::newRow("RLE8") << BuildBmp(rle(8, 3, 2,
                                          QByteArray::fromHex("0003000405000000"
                                                              "02010103"
                                                              "0001")))
                          << 8 << 3 << QList<std::uint32_t>{0xFF0000, 0xFF0000, 0x0000FF,
                                                            0xFFFFFF, 0x000000, 0x808080};
    // A delta of (1, 1) from the start, then two blue pixels; the rest stays 0.
    QTest::newRow("RLE8 delta") << BuildBmp(rle(8, 4, 3,
                                                QByteArray::fromHex("00020101"
                                                                    "0203"
                                                                    "0001")))
                                << 8 << 4
                                << QList<std::uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                                        0xFFFFFF, 0x0000FF, 0x0000FF, 0xFFFFFF,
                                                        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    // Bottom row: absolute nibbles 0 4 5; top row: run 1 2, run 3.
    QTest::newRow("RLE4") << BuildBmp(rle(4, 3, 2,
                                          QByteArray::fromHex("000304500000"
                                                              "02120130"
                                                              "0001")))
                          << 4 << 3 << Rgb3x2;
    // Five nibbles take three bytes, padded to four.
    QTest::newRow("RLE4 absolute run with pad byte")
        << BuildBmp(rle(4, 5, 1,
                        QByteArray::fromHex("000512345000"
                                            "0001")))
        << 4 << 5 << QList<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x808080};
}

void TestBitmap::loadsPixels()
{
    QFETCH(QByteArray, file);
    QFETCH(int, bpp);
    QFETCH(int, width);
    QFETCH(QList<std::uint32_t>, expected);

    const FileResult<Bitmap> bmp = Bitmap::fromBytes(file);
    QVERIFY2(bmp, qPrintable(bmp.problem().message()));
    QCOMPARE(bmp->bitsPerPixel(), bpp);
    QCOMPARE(bmp->width(), width);
    QCOMPARE(bmp->height(), int(expected.size()) / width);
    QCOMPARE(pixelsOf(*bmp), expected);
    QCOMPARE(bmp->pixelRgb(0, 0) >> 24, 0xFFu);
    // All at once, as pixelRgb gives each; a larger area is cut to the
    // bitmap, a smaller one leaves the rest as it was.
    for (const int cut : {0, 1}) {
        const int columns = width + 1 - 2 * cut;
        const int rows = bmp->height() + 1 - 2 * cut;
        const qsizetype stride = width + 2;
        std::vector<std::uint32_t> all(size_t(stride) * size_t(rows + 1), 0x12345678u);
        bmp->rgbInto(all.data(), stride, columns, rows);
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x < int(stride); ++x) {
                const bool inside =
                    x < std::min(columns, width) && y < std::min(rows, bmp->height());
                QCOMPARE(all[size_t(y * stride + x)], inside ? bmp->pixelRgb(x, y) : 0x12345678u);
            }
    }
    for (const TableColor &c : bmp->colorTable())
        QCOMPARE(c.reserved, std::uint8_t(0));

    // The saved form describes exactly what it holds and loads back to the
    // same pixels and the same bytes.
    const QByteArray saved = bmp->toBytes();
    const std::uint32_t compression = GetU32(saved, 30);
    QVERIFY(compression == 0 || compression == 3);
    const int masks = compression == 3 ? 12 : 0;
    const int entries = int(bmp->colorTable().size());
    QCOMPARE(saved.left(2), QByteArray("BM"));
    QCOMPARE(GetU32(saved, 2), std::uint32_t(saved.size()));
    QCOMPARE(GetU32(saved, 10), std::uint32_t(54 + masks + 4 * entries));
    QCOMPARE(GetU32(saved, 14), 40u);
    QCOMPARE(GetU32(saved, 22), std::uint32_t(bmp->height()));
    QCOMPARE(GetU16(saved, 28), std::uint16_t(bpp));
    QCOMPARE(GetU32(saved, 46), std::uint32_t(entries));
    const int stride = (width * bpp + 31) / 32 * 4;
    QCOMPARE(saved.size(), 54 + masks + 4 * entries + stride * bmp->height());

    const FileResult<Bitmap> again = Bitmap::fromBytes(saved);
    QVERIFY2(again, qPrintable(again.problem().message()));
    QCOMPARE(pixelsOf(*again), expected);
    QCOMPARE(again->toBytes(), saved);
}

void TestBitmap::savedHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("header"); // the expected saved 40 bytes

    auto header = [](const QByteArray &file) { return file.mid(14, 40); };
    {
        BmpFields s = indexed8(124);
        s.xPelsPerMeter = 2835;
        s.yPelsPerMeter = 1234;
        s.colorsImportant = 3;
        s.sizeImage = 0;
        const QByteArray file = BuildBmp(s);
        QByteArray h = header(file);
        PutU32(h, 0, 40);
        QTest::newRow("long header cut to 40 bytes, other fields kept") << file << h;
    }
    {
        BmpFields s = indexed8();
        s.colorsUsed = 0;
        s.colorTable = TableBytes(padTable(Table6, 256));
        s.sizeImage = 12345;
        const QByteArray file = BuildBmp(s);
        QByteArray h = header(file);
        PutU32(h, 32, 256);
        QTest::newRow("colours used 0 saved as the table size") << file << h;
    }
    {
        BmpFields s = direct(24, {{1, 2, 3}, {4, 5, 6}});
        s.height = -2;
        s.xPelsPerMeter = 99;
        const QByteArray file = BuildBmp(s);
        QByteArray h = header(file);
        PutU32(h, 8, 2);
        PutU32(h, 20, 24);
        QTest::newRow("top-down saved bottom-up") << file << h;
    }
    {
        BmpFields s = rle(8, 3, 2,
                          QByteArray::fromHex("0003000405000000"
                                              "02010103"
                                              "0001"));
        s.sizeImage = 14;
        const QByteArray file = BuildBmp(s);
        QByteArray h = header(file);
        PutU32(h, 16, 0);
        PutU32(h, 20, 8);
        QTest::newRow("RLE8 saved uncompressed") << file << h;
    }
    {
        BmpFields s = rle(4, 3, 2,
                          QByteArray::fromHex("000304500000"
                                              "02120130"
                                              "0001"));
        const QByteArray file = BuildBmp(s);
        QByteArray h = header(file);
        PutU32(h, 16, 0);
        PutU32(h, 20, 8);
        QTest::newRow("RLE4 saved uncompressed") << file << h;
    }
    {
        BmpFields s = indexed8(12);
        s.colorTable = TableBytes(padTable(Table6, 256), 3);
        const QByteArray file = BuildBmp(s);
        BmpFields e = indexed8();
        e.colorsUsed = 256;
        e.sizeImage = 8;
        QTest::newRow("core header widened") << file << header(BuildBmp(e));
    }
}

void TestBitmap::savedHeader()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, header);
    const FileResult<Bitmap> bmp = Bitmap::fromBytes(file);
    QVERIFY2(bmp, qPrintable(bmp.problem().message()));
    QCOMPARE(bmp->toBytes().mid(14, 40).toHex(), header.toHex());
}

// The resolution is read from the saved header as a signed value, whatever
// header the file had; a core header has none.
void TestBitmap::resolution_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::int32_t>("x");
    QTest::addColumn<std::int32_t>("y");

    auto withResolution = [](int headerSize, std::int32_t x, std::int32_t y) {
        BmpFields s = indexed8(headerSize);
        s.xPelsPerMeter = x;
        s.yPelsPerMeter = y;
        return BuildBmp(s);
    };
    QTest::newRow("none") << withResolution(40, 0, 0) << 0 << 0;
    QTest::newRow("usual, x and y apart") << withResolution(40, 2835, 1234) << 2835 << 1234;
    QTest::newRow("negative and extremes")
        << withResolution(40, -1, std::numeric_limits<std::int32_t>::min()) << -1
        << std::numeric_limits<std::int32_t>::min();
    QTest::newRow("largest") << withResolution(40, std::numeric_limits<std::int32_t>::max(), -3780)
                             << std::numeric_limits<std::int32_t>::max() << -3780;
    QTest::newRow("long header") << withResolution(124, 3780, 3779) << 3780 << 3779;
    BmpFields core = indexed8(12);
    core.colorTable = TableBytes(padTable(Table6, 256), 3);
    QTest::newRow("core header") << BuildBmp(core) << 0 << 0;
}

void TestBitmap::resolution()
{
    QFETCH(QByteArray, file);
    QFETCH(std::int32_t, x);
    QFETCH(std::int32_t, y);
    const FileResult<Bitmap> bmp = Bitmap::fromBytes(file);
    QVERIFY2(bmp, qPrintable(bmp.problem().message()));
    QCOMPARE(bmp->xPelsPerMeter(), x);
    QCOMPARE(bmp->yPelsPerMeter(), y);
    const Bitmap mask = bmp->mask(0);
    QCOMPARE(mask.xPelsPerMeter(), x);
    QCOMPARE(mask.yPelsPerMeter(), y);
    QCOMPARE(Bitmap().xPelsPerMeter(), 0);
}

void TestBitmap::savedFormRoundTrip_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("default picture") << defaultPicture().toBytes();
    QTest::newRow("default mask") << defaultMask().toBytes();
    {
        BmpFields s = direct(4, Indices3x2);
        s.colorsUsed = 16;
        s.sizeImage = 8;
        s.xPelsPerMeter = 2835;
        s.colorTable = TableBytes(padTable(Table6, 16));
        QTest::newRow("4-bit") << BuildBmp(s);
    }
    {
        BmpFields s = direct(1, {{1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1, 0}});
        s.colorsUsed = 2;
        s.colorTable = TableBytes({0, 0xFFFFFF});
        s.pixels = QByteArray::fromHex("ab01feff"
                                       "55aa0102"); // junk in the padding
        QTest::newRow("1-bit with junk in the padding") << BuildBmp(s);
    }
    {
        BmpFields s = indexed8();
        s.colorsUsed = 3;
        s.colorsImportant = 7;
        s.colorTable = TableBytes({0xFF, 0xFF00, 0xFF0000});
        QTest::newRow("8-bit, short table, indices beyond it") << BuildBmp(s);
    }
    {
        BmpFields s = direct(24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0, 0x808080}});
        s.pixels[9] = char(0xEE); // padding
        QTest::newRow("24-bit") << BuildBmp(s);
    }
    {
        BmpFields s = direct(24, {{1, 2}});
        s.colorsUsed = 2;
        s.colorTable = TableBytes({0x102030, 0x405060});
        QTest::newRow("24-bit with a table") << BuildBmp(s);
    }
    QTest::newRow("16-bit bit fields")
        << BuildBmp(bitFields(16, {{0xF800, 0x07E0, 0x001F}}, {0xF800, 0x07E0, 0x001F}));
    QTest::newRow("32-bit") << BuildBmp(direct(32, {{0x01020304, 0x05060708}}));
}

void TestBitmap::savedFormRoundTrip()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.bmp"));
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(file), file.size());
    f.close();

    const FileResult<Bitmap> bmp = loadBitmapFile(in);
    QVERIFY2(bmp, qPrintable(bmp.problem().message()));
    QCOMPARE(bmp->toBytes().toHex(), file.toHex());

    const FileResult<void> saved = bmp->saveToFile(out);
    QVERIFY2(saved, qPrintable(saved.problem().message()));
    QFile g(out);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), file);
}

// Files that differ from the saved form in one detail each: loading rewrites
// them, and what is saved is the saved form, not the file.
void TestBitmap::nearlySavedFormIsRewritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray saved9 = BuildBmp(indexed8Table9());
    auto patched = [&](int offset, std::uint32_t value) {
        QByteArray b = saved9;
        PutU32(b, offset, value);
        return b;
    };
    auto reservedSet = [&](int entry) {
        QByteArray b = saved9;
        b[54 + 4 * entry + 3] = char(0x80);
        return b;
    };
    QTest::newRow("file size field too large") << patched(2, 9999) << saved9;
    QTest::newRow("file size field too small") << patched(2, 54) << saved9;
    QTest::newRow("reserved file header words") << patched(6, 0x00010002) << saved9;
    QTest::newRow("reserved byte of the first entry") << reservedSet(0) << saved9;
    QTest::newRow("reserved byte of the second entry") << reservedSet(1) << saved9;
    QTest::newRow("reserved byte of the sixth entry") << reservedSet(5) << saved9;
    QTest::newRow("reserved byte of the eighth entry") << reservedSet(7) << saved9;
    QTest::newRow("reserved byte of the entry behind the block") << reservedSet(8) << saved9;
    {
        const QByteArray saved6 = BuildBmp(indexed8());
        QByteArray b = saved6;
        b[54 + 4 * 5 + 3] = char(1);
        QTest::newRow("reserved byte of the last of six entries") << b << saved6;
    }
    QTest::newRow("gap before the pixels") << BuildBmp([] {
        BmpFields s = indexed8Table9();
        s.pixelOffset = 54 + 36 + 4;
        return s;
    }()) << saved9;
    QTest::newRow("junk behind the rows") << QByteArray(saved9 + "junk") << saved9;
    {
        QByteArray b = saved9 + "junk";
        PutU32(b, 2, std::uint32_t(b.size()));
        QTest::newRow("junk behind the rows, counted in the file size") << b << saved9;
    }
    {
        const BmpFields s = bitFields(16, {{0xF800, 0x07E0, 0x001F}}, {0xF800, 0x07E0, 0x001F});
        const QByteArray saved16 = BuildBmp(s);
        QByteArray b = saved16;
        PutU32(b, 2, 0);
        QTest::newRow("bit fields, file size field 0") << b << saved16;
    }
}

void TestBitmap::nearlySavedFormIsRewritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    const FileResult<Bitmap> bmp = loadExact(file);
    QVERIFY2(bmp, qPrintable(bmp.problem().message()));
    QCOMPARE(bmp->toBytes().toHex(), saved.toHex());
    const FileResult<Bitmap> canonical = Bitmap::fromBytes(saved);
    QVERIFY2(canonical, qPrintable(canonical.problem().message()));
    QVERIFY(*bmp == *canonical);
}

// A bitmap file inside a larger array is read from its own bytes only.
void TestBitmap::partOfBuffer_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("saved"); // empty when refused
    QTest::addColumn<QString>("reason");

    const QByteArray picture = BuildBmp(indexed8Table9());
    const QByteArray before("012345678"); // the bitmap starts at an odd offset
    const QByteArray after = defaultMask().toBytes();
    const QByteArray buffer = before + picture + after;
    const qsizetype at = before.size();
    const qsizetype n = picture.size();
    QTest::newRow("saved form between others") << buffer << at << n << picture << QString();
    QTest::newRow("at the start") << QByteArray(picture + after) << qsizetype(0) << n << picture
                                  << QString();
    QTest::newRow("at the end") << QByteArray(before + picture) << at << n << picture << QString();
    {
        BmpFields s = direct(24, {{1, 2, 3}, {4, 5, 6}});
        s.height = -2;
        s.pixels = PackRows(3, 24, {{1, 2, 3}, {4, 5, 6}}, false);
        const QByteArray topDown = BuildBmp(s);
        const FileResult<Bitmap> alone = Bitmap::fromBytes(topDown);
        QVERIFY(alone);
        QTest::newRow("top-down between others")
            << QByteArray(before + topDown + after) << at << qsizetype(topDown.size())
            << alone->toBytes() << QString();
    }
    QTest::newRow("range one byte short, rest of the rows behind it")
        << buffer << at << n - 1 << QByteArray() << QStringLiteral("pixel rows");
    QTest::newRow("range cuts the header, rest of it behind")
        << buffer << at << qsizetype(30) << QByteArray() << QStringLiteral("information header");
    QTest::newRow("negative offset")
        << buffer << qsizetype(-1) << n << QByteArray() << QStringLiteral("outside");
    QTest::newRow("negative size")
        << buffer << at << qsizetype(-1) << QByteArray() << QStringLiteral("outside");
    QTest::newRow("range past the end") << buffer << at + 1 << qsizetype(buffer.size() - at)
                                        << QByteArray() << QStringLiteral("outside");
    QTest::newRow("offset past the end") << buffer << qsizetype(buffer.size() + 1) << qsizetype(0)
                                         << QByteArray() << QStringLiteral("outside");
    QTest::newRow("size near the largest value")
        << buffer << at << std::numeric_limits<qsizetype>::max() << QByteArray()
        << QStringLiteral("outside");
    QTest::newRow("empty range at the end") << buffer << qsizetype(buffer.size()) << qsizetype(0)
                                            << QByteArray() << QStringLiteral("\"BM\"");
}

void TestBitmap::partOfBuffer()
{
    QFETCH(QByteArray, buffer);
    QFETCH(qsizetype, offset);
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, saved);
    QFETCH(QString, reason);

    const FileResult<Bitmap> bmp = Bitmap::fromBytes(buffer, offset, size);
    const QString error = bmp.problem().message();
    if (saved.isEmpty()) {
        QVERIFY(!bmp);
        QVERIFY2(error.contains(reason), qPrintable(error));
        return;
    }
    QVERIFY2(bmp, qPrintable(error));
    QCOMPARE(bmp->toBytes().toHex(), saved.toHex());
    QCOMPARE(QByteArray(bmp->savedForm().toByteArray()).toHex(), saved.toHex());
    QVERIFY(*bmp == *Bitmap::fromBytes(saved));
}

// Bitmaps that share bytes, with each other or with the array they were
// loaded from, never see each other's changes; and a raw-data view is not
// kept past the call.
void TestBitmap::sharedBytesStayApart()
{
    const QByteArray first = BuildBmp(indexed8Table9());
    const QByteArray second = defaultMask().toBytes();
    QByteArray buffer = first + second;
    const QByteArray original = buffer;

    FileResult<Bitmap> a = Bitmap::fromBytes(buffer, 0, first.size());
    const FileResult<Bitmap> b = Bitmap::fromBytes(buffer, first.size(), second.size());
    QVERIFY(a && b);
    const Bitmap aBefore = *a;
    a->setPixelIndex(0, 0, 4);
    QCOMPARE(a->pixelIndex(0, 0), 4u);
    QCOMPARE(aBefore.pixelIndex(0, 0), 1u);
    QCOMPARE(aBefore.toBytes(), first);
    QCOMPARE(b->toBytes(), second);
    QCOMPARE(buffer, original);
    QByteArray changed = first;
    changed[54 + 36 + 4] = char(4); // top row, first pixel
    QCOMPARE(a->toBytes().toHex(), changed.toHex());

    // The array changed after loading.
    buffer.fill(char(0xEE));
    QCOMPARE(b->toBytes(), second);
    QCOMPARE(aBefore.toBytes(), first);

    // A view of bytes that are overwritten and freed after loading.
    FileResult<Bitmap> fromView = Bitmap();
    {
        std::vector<char> block(first.begin(), first.end());
        fromView =
            Bitmap::fromBytes(QByteArray::fromRawData(block.data(), qsizetype(block.size())));
        QVERIFY(fromView);
        std::fill(block.begin(), block.end(), char(0xEE));
    }
    QCOMPARE(fromView->toBytes(), first);
    QCOMPARE(fromView->pixelRgb(0, 0), 0xFFFF0000u);
}

// ---- refusals -------------------------------------------------------------

void TestBitmap::refusals_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason"); // a part of the message

    auto build = [](BmpFields s, auto change) {
        change(s);
        return BuildBmp(s);
    };
    const BmpFields base = indexed8();
    const QByteArray good = BuildBmp(base);
    auto patched = [&](int offset, std::uint32_t value) {
        QByteArray b = good;
        PutU32(b, offset, value);
        return b;
    };
    const QList<QList<std::uint32_t>> rgb565 = {{0xF800, 0x07E0, 0x001F}};

    QTest::newRow("empty") << QByteArray() << "\"BM\"";
    QTest::newRow("wrong signature") << QByteArray("BN" + good.mid(2)) << "\"BM\"";
    QTest::newRow("signature only") << QByteArray("BM") << "headers";
    QTest::newRow("header size 20") << patched(14, 20) << "header size 20";
    QTest::newRow("header size 0") << patched(14, 0) << "header size 0";
    QTest::newRow("ends inside the information header") << good.left(40) << "information header";
    QTest::newRow("two planes") << build(base, [](BmpFields &s) { s.planes = 2; }) << "planes";
    QTest::newRow("no planes") << build(base, [](BmpFields &s) { s.planes = 0; }) << "planes";
    QTest::newRow("2 bits per pixel")
        << build(base, [](BmpFields &s) { s.bitsPerPixel = 2; }) << "2 bits per pixel";
    QTest::newRow("core header with 32 bits")
        << BuildBmp(direct(32, {{1, 2, 3}}, 12)) << "32 bits per pixel";
    QTest::newRow("RLE8 with 4 bits") << build(base, [](BmpFields &s) {
        s.bitsPerPixel = 4;
        s.compression = 1;
    }) << "RLE8";
    QTest::newRow("RLE4 with 8 bits")
        << build(base, [](BmpFields &s) { s.compression = 2; }) << "RLE4";
    QTest::newRow("bit fields with 24 bits")
        << BuildBmp(bitFields(24, {{1, 2, 3}}, {0xFF0000, 0xFF00, 0xFF})) << "bit-field";
    QTest::newRow("bit fields with 8 bits") << build(base, [](BmpFields &s) {
        s.compression = 3;
        s.masks = {0xE0, 0x1C, 0x03};
    }) << "bit-field";
    QTest::newRow("JPEG compression")
        << build(base, [](BmpFields &s) { s.compression = 4; }) << "compression 4";
    QTest::newRow("alpha bit fields")
        << build(base, [](BmpFields &s) { s.compression = 6; }) << "compression 6";
    QTest::newRow("Huffman in a 64-byte header")
        << BuildBmp(bitFields(16, rgb565, {}, 64)) << "Huffman";
    QTest::newRow("zero width") << build(base, [](BmpFields &s) { s.width = 0; }) << "width";
    QTest::newRow("negative width") << build(base, [](BmpFields &s) { s.width = -3; }) << "width";
    QTest::newRow("zero height") << build(base, [](BmpFields &s) { s.height = 0; }) << "height";
    QTest::newRow("width over the limit") << patched(18, 16385) << "16384";
    QTest::newRow("height over the limit") << patched(22, 16385) << "16384";
    QTest::newRow("top-down height over the limit")
        << patched(22, std::uint32_t(-16385)) << "16384";
    QTest::newRow("most negative height") << patched(22, std::uint32_t(INT_MIN)) << "16384";
    QTest::newRow("largest width") << patched(18, 0x7FFFFFFF) << "16384";
    QTest::newRow("257 colours") << patched(46, 257) << "257 entries";
    QTest::newRow("colours used wraps") << patched(46, 0xFFFFFFFF) << "colour table";
    QTest::newRow("colour table past the end") << patched(46, 200) << "colour table";
    QTest::newRow("pixel offset beyond the end") << patched(10, 5000) << "offset 5000";
    QTest::newRow("pixel offset past 4 GiB mark") << patched(10, 0xFFFFFFFF) << "offset";
    QTest::newRow("pixel offset inside the colour table") << patched(10, 60) << "offset 60";
    QTest::newRow("pixel rows cut short") << good.left(good.size() - 1) << "pixel rows";
    QTest::newRow("huge rows in a small file") << patched(18, 16384) << "pixel rows";
    QTest::newRow("bit-field masks cut off")
        << BuildBmp(bitFields(16, rgb565, {0xF800, 0x07E0, 0x001F})).left(60) << "masks";
    QTest::newRow("overlapping masks")
        << BuildBmp(bitFields(16, rgb565, {0xF800, 0x0FE0, 0x001F})) << "overlap";
    QTest::newRow("mask in two pieces")
        << BuildBmp(bitFields(16, rgb565, {0xF800, 0x07E0, 0x0015})) << "one run";
    QTest::newRow("mask wider than 16 bits")
        << BuildBmp(bitFields(16, rgb565, {0x1F0000, 0x07E0, 0x001F})) << "16 bits";
    QTest::newRow("top-down RLE8")
        << build(rle(8, 3, 2, QByteArray::fromHex("0001")), [](BmpFields &s) { s.height = -2; })
        << "top-down";

    const struct
    {
        const char *name;
        int bpp;
        const char *stream;
        const char *reason;
    } streams[] = {
        {"RLE8 run leaves its row", 8, "04010001", "RLE8 run leaves row 1"},
        {"RLE8 run leaves its row after others", 8, "02010201", "RLE8 run leaves row 1"},
        {"RLE8 absolute run leaves its row", 8, "0004010203040001", "RLE8 run leaves row"},
        {"RLE8 run after the last row", 8, "0000000001010001", "leaves the image"},
        {"RLE8 end of line after the last row", 8, "0000000000000001", "leaves the image"},
        {"RLE8 delta leaves its row", 8, "000204000001", "delta leaves row"},
        {"RLE8 delta leaves the image", 8, "000200020001", "delta leaves the image"},
        {"RLE8 without end mark", 8, "01010000", "end-of-bitmap"},
        {"RLE8 empty", 8, "", "end-of-bitmap"},
        {"RLE8 cut inside a delta", 8, "000201", "delta"},
        {"RLE8 cut inside an absolute run", 8, "00030102", "absolute run"},
        {"RLE8 absolute run without its pad byte", 8, "0003010203", "absolute run"},
        {"RLE4 run leaves its row", 4, "04110001", "RLE4 run leaves row"},
        {"RLE4 absolute run leaves its row", 4, "000412340001", "RLE4 run leaves row"},
        {"RLE4 absolute run without its pad bytes", 4, "0005123450", "absolute run"},
    };
    for (const auto &s : streams)
        QTest::newRow(s.name) << BuildBmp(rle(s.bpp, 3, 2, QByteArray::fromHex(s.stream)))
                              << QString::fromLatin1(s.reason);
    QTest::newRow("RLE image size beyond the file") << build(
        rle(8, 3, 2, QByteArray::fromHex("0001")), [](BmpFields &s) { s.sizeImage = 1000; })
                                                    << "past the end";
    QTest::newRow("RLE8 image far larger than its data")
        << BuildBmp(rle(8, 4096, 4096, QByteArray::fromHex("0001"))) << "too few";
    QTest::newRow("RLE4 image far larger than its data")
        << BuildBmp(rle(4, 16384, 16384, QByteArray::fromHex("0001"))) << "too few";
    QTest::newRow("RLE end mark beyond its image size") << build(
        rle(8, 3, 2, QByteArray::fromHex("01010001")), [](BmpFields &s) { s.sizeImage = 2; })
                                                        << "end-of-bitmap";
}

void TestBitmap::refusals()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const FileResult<Bitmap> refused = loadExact(file);
    QVERIFY(!refused);
    QVERIFY2(refused.problem().problem.contains(reason), qPrintable(refused.problem().problem));
}

void TestBitmap::truncatedFiles_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("saved form") << BuildBmp(indexed8());
    {
        BmpFields s = indexed8(12);
        s.colorTable = TableBytes(padTable(Table6, 256), 3);
        QTest::newRow("core header") << BuildBmp(s);
    }
    {
        BmpFields s = direct(24, {{1, 2, 3}, {4, 5, 6}}, 124);
        s.height = -2;
        s.pixels = PackRows(3, 24, {{1, 2, 3}, {4, 5, 6}}, false);
        QTest::newRow("top-down, 124-byte header") << BuildBmp(s);
    }
    QTest::newRow("bit fields") << BuildBmp(
        bitFields(16, {{0xF800, 0x07E0, 0x001F}}, {0xF800, 0x07E0, 0x001F}));
    QTest::newRow("RLE8") << BuildBmp(rle(8, 4, 3,
                                          QByteArray::fromHex("00020101"
                                                              "0203"
                                                              "0001")));
    QTest::newRow("RLE4") << BuildBmp(rle(4, 3, 2,
                                          QByteArray::fromHex("000304500000"
                                                              "02120130"
                                                              "0001")));
}

void TestBitmap::truncatedFiles()
{
    QFETCH(QByteArray, file);
    const FileResult<Bitmap> whole = loadExact(file);
    QVERIFY2(whole, qPrintable(whole.problem().message()));
    for (qsizetype length = 0; length < file.size(); ++length) {
        const FileResult<Bitmap> cut = loadExact(file.left(length));
        if (cut || cut.problem().problem.isEmpty())
            QFAIL(qPrintable(QStringLiteral("a cut to %1 bytes was not refused").arg(length)));
    }
}

// ---- pixel access ---------------------------------------------------------

void TestBitmap::setPixelIndex_data()
{
    QTest::addColumn<int>("bpp");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<std::uint32_t>("value");

    QTest::newRow("1-bit, first bit") << 1 << 0 << 0 << 1u;
    QTest::newRow("1-bit, last bit of a byte") << 1 << 7 << 2 << 1u;
    QTest::newRow("1-bit, second byte") << 1 << 8 << 1 << 1u;
    QTest::newRow("4-bit, high nibble") << 4 << 0 << 0 << 0xFu;
    QTest::newRow("4-bit, low nibble") << 4 << 3 << 1 << 0xAu;
    QTest::newRow("8-bit") << 8 << 8 << 2 << 0xC3u;
    QTest::newRow("16-bit") << 16 << 5 << 0 << 0xBEEFu;
    QTest::newRow("24-bit") << 24 << 4 << 1 << 0x123456u;
    QTest::newRow("32-bit") << 32 << 8 << 2 << 0x89ABCDEFu;
}

void TestBitmap::setPixelIndex()
{
    QFETCH(int, bpp);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(std::uint32_t, value);

    const int width = 9, height = 3;
    ColorTable table;
    if (bpp <= 8)
        table = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    const QByteArray rows((width * bpp + 31) / 32 * 4 * height, '\0');
    const Bitmap blank = Bitmap::fromParts(width, height, bpp, table, rows);
    Bitmap bmp = blank;
    bmp.setPixelIndex(x, y, value);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) {
            QCOMPARE(bmp.pixelIndex(xx, yy), (xx == x && yy == y) ? value : 0u);
            QCOMPARE(blank.pixelIndex(xx, yy), 0u);
        }
    QVERIFY(bmp != blank);
    bmp.setPixelIndex(x, y, 0);
    QCOMPARE(bmp.toBytes(), blank.toBytes());
}

void TestBitmap::outsidePositionsAreIgnored()
{
    Bitmap bmp = defaultMask();
    const QByteArray before = bmp.toBytes();
    for (const QPoint &p :
         {QPoint(-1, 0), QPoint(0, -1), QPoint(32, 0), QPoint(0, 32), QPoint(INT_MIN, INT_MAX)}) {
        bmp.setPixelIndex(p.x(), p.y(), 1);
        QCOMPARE(bmp.pixelIndex(p.x(), p.y()), 0u);
    }
    QCOMPARE(bmp.toBytes(), before);
    QVERIFY(Bitmap().toBytes().isEmpty());
    QCOMPARE(Bitmap().pixelRgb(0, 0), 0xFF000000u);
}

// ---- masks ----------------------------------------------------------------

void TestBitmap::mask_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::uint32_t>("transparent");
    QTest::addColumn<QList<std::uint32_t>>("expected"); // 1 where white, top row first

    {
        BmpFields s = indexed8();
        s.pixels = PackRows(3, 8, {{4, 1, 4}, {4, 4, 5}});
        QTest::newRow("8-bit, black background")
            << BuildBmp(s) << 0u << QList<std::uint32_t>{1, 0, 1, 1, 1, 0};
    }
    QTest::newRow("8-bit, white transparent")
        << BuildBmp(indexed8()) << 0xFFFFFFu << QList<std::uint32_t>{0, 0, 0, 1, 0, 0};
    QTest::newRow("24-bit, near-black is not black")
        << BuildBmp(direct(24, {{0x000000, 0x010000, 0x000001}, {0x000100, 0x000000, 0xFFFFFF}}))
        << 0u << QList<std::uint32_t>{1, 0, 0, 0, 1, 0};
    {
        BmpFields s = indexed8();
        s.colorsUsed = 3;
        s.colorTable = TableBytes({0x000000, 0xFF0000, 0x000000});
        s.pixels = PackRows(3, 8, {{0, 1, 2}, {1, 1, 7}});
        QTest::newRow("matched by colour, not by index")
            << BuildBmp(s) << 0u << QList<std::uint32_t>{1, 0, 1, 0, 0, 1};
    }
    QTest::newRow("1-bit to its own mask")
        << defaultMask().toBytes() << 0u << QList<std::uint32_t>(32 * 32, 1);
}

void TestBitmap::mask()
{
    QFETCH(QByteArray, file);
    QFETCH(std::uint32_t, transparent);
    QFETCH(QList<std::uint32_t>, expected);

    const FileResult<Bitmap> picture = Bitmap::fromBytes(file);
    QVERIFY(picture);
    const Bitmap m = picture->mask(transparent);
    QCOMPARE(m.width(), picture->width());
    QCOMPARE(m.height(), picture->height());
    QCOMPARE(m.bitsPerPixel(), 1);
    const ColorTable blackWhite = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    QVERIFY(m.colorTable() == blackWhite);
    QList<std::uint32_t> bits;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            bits.append(m.pixelIndex(x, y));
            QCOMPARE(m.pixelRgb(x, y), m.pixelIndex(x, y) ? 0xFFFFFFFFu : 0xFF000000u);
        }
    QCOMPARE(bits, expected);
}

void TestBitmap::maskOfPictureWithBlackBackground()
{
    Bitmap picture = defaultPicture();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixelIndex(x, y, 255); // black
    for (int y = 10; y < 20; ++y)
        for (int x = 3; x < 29; ++x)
            picture.setPixelIndex(x, y, (x + y) % 255); // anything but black

    const Bitmap m = picture.mask(0x000000);
    const QByteArray saved = m.toBytes();
    QCOMPARE(saved.size(), 190);
    QCOMPARE(GetU32(saved, 10), 62u);
    QCOMPARE(GetU16(saved, 28), std::uint16_t(1));
    QCOMPARE(GetU32(saved, 46), 2u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = y >= 10 && y < 20 && x >= 3 && x < 29;
            QCOMPARE(m.pixelIndex(x, y), inside ? 0u : 1u);
        }
    // The top row is the last one stored and is all white.
    QCOMPARE(saved.right(4), QByteArray(4, char(0xFF)));
}

// ---- equality ---------------------------------------------------------------

void TestBitmap::equality_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    const QByteArray base = BuildBmp(indexed8());
    auto build = [](BmpFields s, auto change) {
        change(s);
        return BuildBmp(s);
    };
    QTest::newRow("same file") << base << base << true;
    QTest::newRow("reserved table byte is not saved")
        << base << build(indexed8(), [](BmpFields &s) { s.colorTable[7] = char(0x55); }) << true;
    QTest::newRow("bytes behind the rows are not saved")
        << base << QByteArray(base + "junk") << true;
    QTest::newRow("one pixel differs")
        << base << build(indexed8(), [](BmpFields &s) { s.pixels[0] = 2; }) << false;
    QTest::newRow("a padding byte differs")
        << base << build(indexed8(), [](BmpFields &s) { s.pixels[3] = 1; }) << false;
    QTest::newRow("resolution differs")
        << base << build(indexed8(), [](BmpFields &s) { s.xPelsPerMeter = 1; }) << false;
    QTest::newRow("table entry differs")
        << base << build(indexed8(), [](BmpFields &s) { s.colorTable[0] = 1; }) << false;
    QTest::newRow("table longer") << base << build(indexed8(), [](BmpFields &s) {
        s.colorsUsed = 7;
        s.colorTable += TableBytes({0});
    }) << false;
    QTest::newRow("top-down and bottom-up of the same pixels") << build(
        indexed8(), [](BmpFields &s) { s.sizeImage = 8; }) << build(indexed8(), [](BmpFields &s) {
        s.height = -2;
        s.pixels = PackRows(3, 8, Indices3x2, false);
    }) << true;
    QTest::newRow("core header and its 40-byte equivalent") << build(
        indexed8(12), [](BmpFields &s) {
            s.colorTable = TableBytes(padTable(Table6, 256), 3);
        }) << build(indexed8(), [](BmpFields &s) {
        s.sizeImage = 8;
        s.colorsUsed = 256;
        s.colorTable = TableBytes(padTable(Table6, 256));
    }) << true;
}

void TestBitmap::equality()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    const FileResult<Bitmap> x = Bitmap::fromBytes(a);
    const FileResult<Bitmap> y = Bitmap::fromBytes(b);
    QVERIFY(x && y);
    QCOMPARE(*x == *y, equal);
    QCOMPARE(*x != *y, !equal);
    QCOMPARE(x->toBytes() == y->toBytes(), equal);
}

// ---- files ------------------------------------------------------------------

void TestBitmap::fileErrors()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;

    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    const FileResult<Bitmap> notThere = loadBitmapFile(missing);
    QVERIFY(!notThere);
    error = notThere.problem().message();
    QVERIFY2(error.contains(missing), qPrintable(error));

    const QString text = dir.filePath(QStringLiteral("text.bmp"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("hello, this is no bitmap");
    f.close();
    const FileResult<Bitmap> notBitmap = loadBitmapFile(text);
    QVERIFY(!notBitmap);
    error = notBitmap.problem().message();
    QVERIFY2(error.contains(text) && error.contains(QStringLiteral("\"BM\"")), qPrintable(error));

    // A path below a regular file cannot be written, even by root.
    const QString below = text + QStringLiteral("/out.bmp");
    const FileResult<void> notBelow = defaultMask().saveToFile(below);
    QVERIFY(!notBelow);
    error = notBelow.problem().message();
    QVERIFY2(error.contains(below), qPrintable(error));

    const QString nullTarget = dir.filePath(QStringLiteral("null.bmp"));
    const FileResult<void> nullSaved = Bitmap().saveToFile(nullTarget);
    QVERIFY(!nullSaved);
    error = nullSaved.problem().message();
    QVERIFY2(error.contains(nullTarget), qPrintable(error));
    QVERIFY(!QFile::exists(nullTarget));

    // Saving over an existing file replaces it.
    const FileResult<void> over = defaultMask().saveToFile(text);
    QVERIFY2(over, qPrintable(over.problem().message()));
    const FileResult<Bitmap> back = loadBitmapFile(text);
    QVERIFY2(back, qPrintable(back.problem().message()));
    QVERIFY(*back == defaultMask());
}

void TestBitmap::problemsKeepFileAndReasonApart_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("file");    // in the scratch folder; empty: bytes in memory
    QTest::addColumn<int>("kind");        // FileProblem::Kind
    QTest::addColumn<QString>("problem"); // exactly
    QTest::addColumn<QString>("shown");   // message(), %1 the full path

    using Kind = FileProblem::Kind;
    const QString missing = QStringLiteral("cannot open: No such file or directory");
    const QString noBm = QStringLiteral("no \"BM\" signature");
    QTest::newRow("regular file, missing")
        << "readRegularFile"
        << "missing.bmp" << int(Kind::CannotOpen) << missing << "%1: " + missing;
    QTest::newRow("regular file, too large")
        << "readRegularFile"
        << "text.bmp" << int(Kind::TooLarge)
        << "the file is 24 bytes, more than the limit of 4 bytes"
        << "%1: the file is 24 bytes, more than the limit of 4 bytes";
    QTest::newRow("atomic write over a folder")
        << "writeFileAtomically"
        << "folder" << int(Kind::CannotOpen) << "cannot write: it is a folder"
        << "%1: cannot write: it is a folder";
    QTest::newRow("bitmap read, missing") << "readFile"
                                          << "missing.bmp" << int(Kind::CannotOpen) << missing
                                          << "Cannot read bitmap file \"%1\": " + missing;
    QTest::newRow("bitmap file, no bitmap")
        << "fromFileBytes"
        << "text.bmp" << int(Kind::Damaged) << noBm << "\"%1\" is not a usable bitmap: " + noBm;
    QTest::newRow("bitmap bytes, no bitmap")
        << "fromBytes" << QString() << int(Kind::Damaged) << noBm << noBm;
    QTest::newRow("bitmap save, empty bitmap")
        << "saveToFile"
        << "null.bmp" << int(Kind::CannotOpen) << "the bitmap is empty"
        << "Cannot write bitmap file \"%1\": the bitmap is empty";
}

// Each failure names the file apart from what is wrong with it, and joins
// the two as the user is shown them.
void TestBitmap::problemsKeepFileAndReasonApart()
{
    QFETCH(QString, call);
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, problem);
    QFETCH(QString, shown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray text("hello, this is no bitmap");
    writeFile(dir.filePath(QStringLiteral("text.bmp")), text);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = file.isEmpty() ? QString() : dir.filePath(file);

    FileProblem got;
    bool failed = false;
    const auto take = [&](const auto &result) {
        failed = !result.ok();
        got = result.problem();
    };
    if (call == QLatin1String("readRegularFile"))
        take(readRegularFile(path, 4));
    else if (call == QLatin1String("writeFileAtomically"))
        take(writeFileAtomically(path, QByteArrayView(text)));
    else if (call == QLatin1String("readFile"))
        take(Bitmap::readFile(path));
    else if (call == QLatin1String("fromFileBytes"))
        take(Bitmap::fromFileBytes(path, text));
    else if (call == QLatin1String("fromBytes"))
        take(Bitmap::fromBytes(text));
    else if (call == QLatin1String("saveToFile"))
        take(Bitmap().saveToFile(path));
    else
        QFAIL(qPrintable(call));

    QVERIFY(failed);
    QCOMPARE(got.path, path);
    QCOMPARE(int(got.kind), kind);
    QCOMPARE(got.problem, problem);
    QCOMPARE(got.message(), QString(shown).replace(QLatin1String("%1"), path));
}

void TestBitmap::readFileTakesRegularFilesUpToTheLimit_data()
{
    QTest::addColumn<QString>("make");    // "bitmap", "sized", "fifo", "link", "folder"
    QTest::addColumn<qint64>("size");     // for "sized": a bitmap followed by zeros
    QTest::addColumn<QString>("problem"); // empty: read

    QTest::newRow("a bitmap") << "bitmap" << qint64(0) << QString();
    QTest::newRow("a bitmap padded to the limit") << "sized" << MaxBitmapFileBytes << QString();
    QTest::newRow("one byte past the limit")
        << "sized" << MaxBitmapFileBytes + 1
        << QStringLiteral("the file is %1 bytes, more than the limit of %2 bytes")
               .arg(MaxBitmapFileBytes + 1)
               .arg(MaxBitmapFileBytes);
    QTest::newRow("a pipe nobody writes to") << "fifo" << qint64(0) << "not a regular file";
    QTest::newRow("a link to /dev/zero") << "link" << qint64(0) << "not a regular file";
    QTest::newRow("a folder") << "folder" << qint64(0) << "not a regular file";
}

// A pipe would stall the read and /dev/zero fill the memory: only regular
// files are read, none beyond the limit, and the refusal names the file.
void TestBitmap::readFileTakesRegularFilesUpToTheLimit()
{
    QFETCH(QString, make);
    QFETCH(qint64, size);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("in.bmp"));
    const QByteArray bitmap = defaultMask().toBytes();
    if (make == QLatin1String("bitmap") || make == QLatin1String("sized")) {
        writeFile(path, bitmap);
        if (size > 0)
            QVERIFY(QFile::resize(path, size)); // sparse: no disk space taken
    } else if (make == QLatin1String("fifo") || make == QLatin1String("link")) {
        const bool fifo = make == QLatin1String("fifo");
        QString why;
        if (!makeEndlessFile(path, fifo ? EndlessFile::Fifo : EndlessFile::ZeroLink, &why))
            QSKIP(qPrintable(why));
    } else {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("in.bmp")));
    }

    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    if (problem.isEmpty()) {
        QVERIFY2(bytes, qPrintable(bytes.problem().message()));
        QCOMPARE(bytes->size(), size > 0 ? size : bitmap.size());
        QVERIFY(bytes->startsWith(bitmap));
        const FileResult<Bitmap> loaded = Bitmap::fromFileBytes(path, *bytes);
        QVERIFY2(loaded && *loaded == defaultMask(), qPrintable(loaded.problem().message()));
        return;
    }
    QVERIFY(!bytes);
    const QString error = bytes.problem().message();
    QVERIFY2(error.contains(path) && error.contains(problem), qPrintable(error));
}

// A file-size limit makes the write fail after part of the bitmap is on
// disk: the old file stays as it was and nothing else is left behind.
void TestBitmap::saveFailingPartWayKeepsOldFile()
{
    if (!FileSizeLimit::available())
        QSKIP(FileSizeLimit::reason());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    const FileResult<void> first = defaultMask().saveToFile(path);
    QVERIFY2(first, qPrintable(first.problem().message()));
    const QByteArray old = defaultMask().toBytes();

    // 64 x 64 at 24 bits: 12342 bytes, far over the limit.
    const Bitmap big = Bitmap::fromParts(64, 64, 24, {}, QByteArray(64 * 64 * 3, char(0x5A)));
    ignoreFileSizeSignal(); // as the programs do at start-up
    FileResult<void> written;
    {
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        written = big.saveToFile(path);
    }

    QVERIFY(!written);
    const QString error = written.problem().message();
    QVERIFY2(error.contains(path), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("old.bmp")});
}

QTEST_GUILESS_MAIN(TestBitmap)
#include "tst_bitmap.moc"
