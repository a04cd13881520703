#include "art_import.h"
#include "art_render.h"
#include "art_sheet.h"
#include "default_images.h"
#include "other_image_files.h"
#include "pack_builders.h"
#include "pictures.h"
#include "scratch_folder.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QtEndian>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(ImageKind)
Q_DECLARE_METATYPE(FileProblem::Reason)

namespace {

using IndexAt = std::function<int(int x, int y)>;
using PixelAt = std::function<QRgb(int x, int y)>;

// The index of (0xCC, 0x33, 0x33) in the default palette: the cube's
// colour nearest to 0xCC2020, which no entry holds.
constexpr int NearCc2020 = 64;
constexpr QRgb ReferenceRed = 0xFFEE0000;  // the red ramp's first entry, index Red
constexpr QRgb OffPaletteRed = 0xFFCC2020; // no entry of the default palette
constexpr QRgb OpaqueWhite = 0xFFFFFFFF;   // index White
constexpr QRgb Transparent = 0x00EE0000;   // red, but transparent

QImage imageOf(int width, int height, QImage::Format format, const PixelAt &pixel)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        qFatal("cannot encode a %s fixture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// A 32x32 8-bit picture with the default palette, index(x, y) in each cell.
Bitmap indexedPicture(const IndexAt &index)
{
    QByteArray rows(32 * 32, '\0');
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            rows[(31 - y) * 32 + x] = char(index(x, y));
    return Bitmap::fromParts(32, 32, 8, defaultPalette(), rows);
}

// Three bands: white, the reference red and a red no entry holds.
QRgb opaqueBands(int x, int)
{
    return x < 11 ? OpaqueWhite : x < 22 ? ReferenceRed : OffPaletteRed;
}
int opaqueBandIndices(int x, int)
{
    return x < 11 ? White : x < 22 ? Red : NearCc2020;
}

// Four bands: transparent (alpha 0, and 127 in the top row), the
// reference red (alpha 128 in the top row: opaque), white, and a red no
// entry holds.
QRgb bandsWithAlpha(int x, int y)
{
    if (x < 8)
        return y == 0 ? 0x7F00FF00 : Transparent;
    if (x < 16)
        return y == 0 ? QRgb(0x80EE0000) : ReferenceRed;
    return x < 24 ? OpaqueWhite : OffPaletteRed;
}
int bandsWithAlphaIndices(int x, int)
{
    return x < 8 ? Black : x < 16 ? Red : x < 24 ? White : NearCc2020;
}

// A standard CRC-32 of a PNG chunk's type and data.
quint32 pngCrc(const QByteArray &typeAndData)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : typeAndData) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

// The bands with alpha as a 16-bit RGB PNG whose transparent colour (a tRNS
// chunk, as ImageMagick writes one) is the first band's.
QByteArray colourKeyedPng16()
{
    constexpr QRgba64 key = QRgba64::fromRgba64(0x1234, 0x5678, 0x9ABC, 0xFFFF);
    QImage image(32, 32, QImage::Format_RGBX64);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, x < 8 ? QColor(key) : QColor::fromRgba(bandsWithAlpha(x, 1)));
    QByteArray png = encoded(image, "png");
    constexpr qsizetype AfterHeader = 8 + 12 + 13; // the signature and IHDR
    if (png[8 + 8 + 8] != 16 || png[8 + 8 + 9] != 2)
        qFatal("the fixture is no 16-bit RGB PNG");
    QByteArray chunk("tRNS");
    for (const quint16 channel : {key.red(), key.green(), key.blue()}) {
        chunk.append(char(channel >> 8));
        chunk.append(char(channel & 0xFF));
    }
    const quint32 crc = pngCrc(chunk);
    QByteArray framed(4, '\0');
    qToBigEndian(quint32(6), framed.data());
    framed += chunk;
    framed.append(4, '\0');
    qToBigEndian(crc, framed.data() + framed.size() - 4);
    return png.insert(AfterHeader, framed);
}

// A 4-bit or 24-bit bitmap file of the opaque bands, as other programs
// write them.
QByteArray bandsBitmap(int bitsPerPixel)
{
    const int stride = (32 * bitsPerPixel + 31) / 32 * 4;
    QByteArray rows(stride * 32, '\0');
    for (int y = 0; y < 32; ++y) {
        char *row = rows.data() + (31 - y) * stride;
        for (int x = 0; x < 32; ++x) {
            const QRgb c = opaqueBands(x, y);
            if (bitsPerPixel == 4) {
                const int index = x < 11 ? 1 : x < 22 ? 2 : 3;
                row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
            } else {
                row[x * 3] = char(qBlue(c));
                row[x * 3 + 1] = char(qGreen(c));
                row[x * 3 + 2] = char(qRed(c));
            }
        }
    }
    ColorTable table;
    if (bitsPerPixel == 4) {
        table.resize(16);
        table[1] = TableColor{0xFF, 0xFF, 0xFF, 0};
        table[2] = TableColor{0x00, 0x00, 0xEE, 0};
        table[3] = TableColor{0x20, 0x20, 0xCC, 0};
    }
    return Bitmap::fromParts(32, 32, bitsPerPixel, table, rows).toBytes();
}

// Each pixel of image as k x k pixels.
QImage enlarged(const QImage &image, int k)
{
    return image.scaled(image.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A PNG whose header claims width x height: the signature, a header chunk
// with its checksum and a few bytes of pixel data.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    QByteArray chunk("IHDR");
    chunk.append(char(width >> 24)).append(char(width >> 16)).append(char(width >> 8));
    chunk.append(char(width)).append(char(height >> 24)).append(char(height >> 16));
    chunk.append(char(height >> 8)).append(char(height));
    chunk.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
    quint32 crc = 0xFFFFFFFF;
    for (const char c : chunk) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    crc ^= 0xFFFFFFFF;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append("\x00\x00\x00\x0d", 4).append(chunk);
    png.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    // The start of the pixel data, where a reader's look at the header ends.
    png.append("\x00\x00\x00\x10IDAT", 8).append(QByteArray(20, '\x55'));
    return png;
}

// The treasure's sheet as PNG bytes decoded again, as a file would give it.
QImage throughPng(const QImage &image)
{
    const FileResult<QByteArray> png = encodePng(image);
    if (!png)
        qFatal("cannot encode a sheet: %s", qPrintable(png.problem().problem));
    return QImage::fromData(*png, "PNG");
}

// A 1-bit mask of the picture's size, white where transparent(x, y).
Bitmap maskWhere(int width, int height, const std::function<bool(int, int)> &transparent)
{
    const int stride = (width + 31) / 32 * 4;
    QByteArray rows(stride * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (transparent(x, y))
                rows[(height - 1 - y) * stride + x / 8] |= char(0x80 >> (x % 8));
    return Bitmap::fromParts(width, height, 1,
                             {TableColor{0, 0, 0, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}}, rows);
}

// Treasures whose pictures and masks are anything but the reference form:
// a 24-bit picture, a picture with its own palette, pictures smaller and
// larger than a cell, a 4-bit one, an 8-bit mask with greys either side of
// half, a mask smaller than its picture.
PackDocument oddPack()
{
    PackDocument document;
    const auto add = [&document](const Bitmap &picture, const Bitmap &mask) {
        TreasureEntry entry = TreasureEntry::newEntry();
        entry.Image = picture;
        entry.Mask = mask;
        document.appendEntry(entry);
    };
    QByteArray deep(96 * 32, '\0');
    for (int i = 0; i < deep.size(); ++i)
        deep[i] = char(i * 7);
    add(Bitmap::fromParts(32, 32, 24, {}, deep), defaultMask());
    add(foreignPicture(), maskWhere(32, 32, [](int x, int y) { return (x + y) % 3 == 0; }));
    add(solidPicture(Blue, 16), maskWhere(16, 16, [](int x, int) { return x < 4; }));
    add(solidPicture(Green, 40), maskWhere(40, 40, [](int, int y) { return y > 30; }));
    QByteArray nibbles(16 * 32, '\0');
    for (int i = 0; i < nibbles.size(); ++i)
        nibbles[i] = char(i);
    ColorTable sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(TableColor{std::uint8_t(i * 16), std::uint8_t(255 - i * 16), 0x40, 0});
    add(Bitmap::fromParts(32, 32, 4, sixteen, nibbles), defaultMask());
    // Grey 0x80 is nearer white (transparent), 0x7F nearer black.
    const ColorTable greys{TableColor{0, 0, 0, 0}, TableColor{0x80, 0x80, 0x80, 0},
                           TableColor{0x7F, 0x7F, 0x7F, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}};
    QByteArray greyRows(32 * 32, '\0');
    for (int i = 0; i < greyRows.size(); ++i)
        greyRows[i] = char(i % 4);
    add(redOnBlack(), Bitmap::fromParts(32, 32, 8, greys, greyRows));
    add(redOnBlack(), maskWhere(20, 12, [](int x, int y) { return x > y; }));
    return document;
}

QByteArray bytesOf(const Bitmap &bitmap)
{
    return bitmap.toBytes();
}

} // namespace

class TestArt : public QObject
{
    Q_OBJECT

private slots:
    void importFile_data();
    void importFile();
    void refusedFile_data();
    void refusedFile();
    void fileBeyondTheSizeLimit();
    void pictureMaskAgreesWithMakeMask();
    void render();
    void writePngAndItsFailures();
    void gameSheetLayout();
    void exportThenImportChangesNothing();
    void readSheetFindsEdits_data();
    void readSheetFindsEdits();
    void changedCellTakesMappedPictureAndMask();
    void partialSheetLeavesTheRest();
    void sheetSizes_data();
    void sheetSizes();

private:
    ScratchFolder m_dir;
};

void TestArt::importFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<QByteArray>("picture"); // saved form; empty: none
    QTest::addColumn<QByteArray>("mask");    // saved form; empty: none
    QTest::addColumn<int>("changedCells");
    QTest::addColumn<int>("reducedBy");

    const QImage withAlpha = imageOf(32, 32, QImage::Format_ARGB32, bandsWithAlpha);
    const QImage opaque = imageOf(32, 32, QImage::Format_RGB32, opaqueBands);
    const QByteArray alphaPicture = bytesOf(indexedPicture(bandsWithAlphaIndices));
    const QByteArray alphaMask = bytesOf(maskWhere(32, 32, [](int x, int) { return x < 8; }));
    const QByteArray opaquePicture = bytesOf(indexedPicture(opaqueBandIndices));
    const int offBand = 8 * 32;
    const int opaqueOffBand = 10 * 32;

    QTest::newRow("PNG with alpha") << encoded(withAlpha, "png") << ImageKind::Picture
                                    << alphaPicture << alphaMask << offBand << 1;
    QTest::newRow("PNG without alpha: the mask is kept")
        << encoded(opaque, "png") << ImageKind::Picture << opaquePicture << QByteArray()
        << opaqueOffBand << 1;
    QTest::newRow("PNG with alpha enlarged x2")
        << encoded(enlarged(withAlpha, 2), "png") << ImageKind::Picture << alphaPicture << alphaMask
        << offBand << 2;
    QTest::newRow("PNG without alpha enlarged x3")
        << encoded(enlarged(opaque, 3), "png") << ImageKind::Picture << opaquePicture
        << QByteArray() << opaqueOffBand << 3;
    QTest::newRow("4-bit BMP") << bandsBitmap(4) << ImageKind::Picture << opaquePicture
                               << QByteArray() << opaqueOffBand << 1;
    QTest::newRow("24-bit BMP") << bandsBitmap(24) << ImageKind::Picture << opaquePicture
                                << QByteArray() << opaqueOffBand << 1;
    // Qt misreads this one unless the transparent colour is applied apart.
    QTest::newRow("16-bit PNG with a transparent colour")
        << colourKeyedPng16() << ImageKind::Picture << alphaPicture << alphaMask << offBand << 1;
    QTest::newRow("GIF") << gifPicture() << ImageKind::Picture
                         << bytesOf(indexedPicture([](int, int) { return NearCc2020; }))
                         << QByteArray() << 32 * 32 << 1;
    // A flat colour comes back exactly from JPEG's compression.
    const QImage flatWhite =
        imageOf(32, 32, QImage::Format_RGB32, [](int, int) { return OpaqueWhite; });
    QTest::newRow("JPEG of one colour")
        << encoded(flatWhite, "jpeg", 100) << ImageKind::Picture
        << bytesOf(indexedPicture([](int, int) { return White; })) << QByteArray() << 0 << 1;

    QTest::newRow("mask from alpha")
        << encoded(withAlpha, "png") << ImageKind::Mask << QByteArray() << alphaMask << 0 << 1;
    // Without alpha each cell is the nearer of black and white: grey 0x80
    // white, 0x7F black; the greys are the cells the reading changed.
    const QImage greys = imageOf(32, 32, QImage::Format_RGB32, [](int x, int) {
        static const QRgb band[] = {0xFF000000, 0xFF7F7F7F, 0xFF808080, 0xFFFFFFFF};
        return band[x / 8];
    });
    QTest::newRow("mask from black, white and greys")
        << encoded(greys, "png") << ImageKind::Mask << QByteArray()
        << bytesOf(maskWhere(32, 32, [](int x, int) { return x >= 16; })) << 16 * 32 << 1;
}

void TestArt::importFile()
{
    QFETCH(QByteArray, file);
    QFETCH(ImageKind, kind);
    QFETCH(QByteArray, picture);
    QFETCH(QByteArray, mask);
    QFETCH(int, changedCells);
    QFETCH(int, reducedBy);

    const QString path = m_dir.write(QStringLiteral("art.img"), file);
    const FileResult<ArtImport> art = importArtFile(path, kind, defaultPalette());
    QVERIFY2(art.ok(), qPrintable(art.problem().message()));
    QCOMPARE(bytesOf(art->picture), picture);
    QCOMPARE(bytesOf(art->mask), mask);
    QCOMPARE(art->changedCells, changedCells);
    QCOMPARE(art->reducedBy, reducedBy);
}

void TestArt::refusedFile_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<FileProblem::Reason>("reason");
    QTest::addColumn<QString>("value"); // empty: any, but not empty

    using Reason = FileProblem::Reason;
    const QImage withAlpha = imageOf(32, 32, QImage::Format_ARGB32, bandsWithAlpha);
    QImage almost = enlarged(withAlpha, 2);
    almost.setPixel(63, 63, 0xFF000000); // one pixel of a block another colour
    QImage alphaOff = enlarged(withAlpha, 2);
    alphaOff.setPixel(20, 21, 0xFEFFFFFF); // the same colour, another alpha
    const auto blank = [](int w, int h) {
        return encoded(imageOf(w, h, QImage::Format_RGB32, [](int, int) { return OpaqueWhite; }),
                       "png");
    };
    const QByteArray png = encoded(withAlpha, "png");

    QTest::newRow("missing") << QByteArray() << Reason::CannotOpen << QString();
    QTest::newRow("33x32") << blank(33, 32) << Reason::ImageSize << "33x32";
    QTest::newRow("64x32") << blank(64, 32) << Reason::ImageSize << "64x32";
    QTest::newRow("48x48, not a multiple") << blank(48, 48) << Reason::ImageSize << "48x48";
    QTest::newRow("16x16") << blank(16, 16) << Reason::ImageSize << "16x16";
    QTest::newRow("64x64 not enlarged")
        << encoded(almost, "png") << Reason::ImageNotEnlarged << "64x64";
    QTest::newRow("64x64 whose alpha differs in a block")
        << encoded(alphaOff, "png") << Reason::ImageNotEnlarged << "64x64";
    QTest::newRow("corrupt PNG") << png.left(png.size() / 2) << Reason::ImageUnreadable
                                 << QString();
    QTest::newRow("text") << QByteArray("not an image at all\n") << Reason::ImageUnreadable
                          << QString();
    QTest::newRow("empty file") << QByteArray("") << Reason::ImageUnreadable << QString();
    // Refused from its header: decoding it would take gigabytes.
    QTest::newRow("header claiming 30000x30000")
        << pngHeaderClaiming(30000, 30000) << Reason::ImageSize << "30000x30000";
    QTest::newRow("5000x1, a side past the limit")
        << blank(5000, 1) << Reason::ImageSize << "5000x1";
}

void TestArt::refusedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(FileProblem::Reason, reason);
    QFETCH(QString, value);

    const QString path = file.isNull() ? m_dir.path(QStringLiteral("missing.png"))
                                       : m_dir.write(QStringLiteral("art.png"), file);
    for (const ImageKind kind : ImageKinds) {
        const FileResult<ArtImport> art = importArtFile(path, kind, defaultPalette());
        QVERIFY(!art.ok());
        QCOMPARE(art.problem().reason, reason);
        if (!value.isEmpty())
            QCOMPARE(art.problem().value, value);
        else if (reason == FileProblem::Reason::ImageUnreadable)
            QVERIFY(!art.problem().value.isEmpty()); // the reader's words
        QCOMPARE(art.problem().path, path);
        QVERIFY2(art.problem().message().contains(path), qPrintable(art.problem().message()));
    }
}

void TestArt::fileBeyondTheSizeLimit()
{
    // A valid picture followed by zeros to one byte past the limit.
    QByteArray file = encoded(imageOf(32, 32, QImage::Format_RGB32, opaqueBands), "png");
    file.append(QByteArray(MaxArtFileBytes + 1 - file.size(), '\0'));
    const QString path = m_dir.write(QStringLiteral("large.png"), file);
    const FileResult<QImage> image = readArtImage(path);
    QVERIFY(!image.ok());
    QCOMPARE(image.problem().kind, FileProblem::Kind::TooLarge);
    QCOMPARE(image.problem().path, path);
    file.chop(1);
    writeFile(path, file);
    QVERIFY(readArtImage(path).ok());
}

// A picture's mask from alpha is stored as Make mask stores the mask it
// derives from black cells: the same bytes when the black cells are the
// transparent ones.
void TestArt::pictureMaskAgreesWithMakeMask()
{
    const QImage withAlpha = imageOf(32, 32, QImage::Format_ARGB32, bandsWithAlpha);
    const ArtImport art = mapArt(withAlpha, ImageKind::Picture, defaultPalette());
    QCOMPARE(art.picture.bitsPerPixel(), 8);
    QCOMPARE(art.picture.colorTable(), defaultPalette());
    QCOMPARE(bytesOf(art.mask), bytesOf(art.picture.mask(0x000000)));
    QCOMPARE(art.mask.bitsPerPixel(), 1);
}

void TestArt::render()
{
    // A 3x2 24-bit picture, and an 8-bit mask of 2x2 holding a grey either
    // side of half: outside the mask the picture is opaque.
    QByteArray rows(12 * 2, '\0');
    const QRgb colours[2][3] = {{0x102030, 0x405060, 0x708090}, {0xA0B0C0, 0xD0E0F0, 0x010203}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const QRgb c = colours[y][x];
            char *p = rows.data() + (1 - y) * 12 + x * 3;
            p[0] = char(qBlue(c));
            p[1] = char(qGreen(c));
            p[2] = char(qRed(c));
        }
    const Bitmap picture = Bitmap::fromParts(3, 2, 24, {}, rows);
    const ColorTable greys{TableColor{0x80, 0x80, 0x80, 0}, TableColor{0x7F, 0x7F, 0x7F, 0},
                           TableColor{0xFF, 0xFF, 0xFF, 0}, TableColor{0, 0, 0, 0}};
    // Top row: 0x80 (white), 0x7F (black); bottom row: white, black.
    const Bitmap mask =
        Bitmap::fromParts(2, 2, 8, greys, QByteArray("\x02\x03\0\0\x00\x01\0\0", 8));

    const QImage shown = pictureImage(picture);
    QCOMPARE(shown.size(), QSize(3, 2));
    QCOMPARE(shown.pixel(2, 1), 0xFF010203u);
    QCOMPARE(shown.pixel(0, 0), 0xFF102030u);

    const QImage maskShown = maskImage(mask);
    QCOMPARE(maskShown.pixel(0, 0), 0xFFFFFFFFu);
    QCOMPARE(maskShown.pixel(1, 0), 0xFF000000u);
    QCOMPARE(maskShown.pixel(0, 1), 0xFFFFFFFFu);
    QCOMPARE(maskShown.pixel(1, 1), 0xFF000000u);

    const QImage game = gameImage(picture, mask);
    QCOMPARE(game.format(), QImage::Format_ARGB32);
    const QRgb expected[2][3] = {{0, 0xFF405060, 0xFF708090}, {0, 0xFFD0E0F0, 0xFF010203}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(game.pixel(x, y), expected[y][x]);

    QVERIFY(pictureImage(Bitmap()).isNull());
    QVERIFY(maskImage(Bitmap()).isNull());
    QVERIFY(gameImage(Bitmap(), mask).isNull());
}

void TestArt::writePngAndItsFailures()
{
    const ScratchFolder folder;
    const QImage image = imageOf(32, 32, QImage::Format_ARGB32, bandsWithAlpha);
    const QString path = folder.path(QStringLiteral("out.png"));
    QVERIFY(writePng(path, image).ok());
    const QImage back(path);
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), image);

    const QString inMissingFolder = folder.path(QStringLiteral("missing/out.png"));
    FileResult<void> written = writePng(inMissingFolder, image);
    QVERIFY(!written.ok());
    QCOMPARE(written.problem().path, inMissingFolder);
    QVERIFY(written.problem().message().contains(inMissingFolder));

    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    written = writePng(folder.path(QStringLiteral("folder")), image);
    QVERIFY(!written.ok());
    QCOMPARE(written.problem().reason, FileProblem::Reason::NotRegularFile);

    written = writePng(folder.path(QStringLiteral("null.png")), QImage());
    QVERIFY(!written.ok());
    QCOMPARE(written.problem().path, folder.path(QStringLiteral("null.png")));
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{QStringLiteral("folder"), QStringLiteral("out.png")}));
}

void TestArt::gameSheetLayout()
{
    QVERIFY(gameSheet(PackDocument()).isNull());
    QVERIFY(maskSheet(PackDocument()).isNull());

    // 17 treasures: two rows, the 17th first in the second. Each picture
    // one colour, its left quarter transparent.
    PackDocument document;
    for (int i = 0; i < 17; ++i) {
        TreasureEntry entry = TreasureEntry::newEntry();
        entry.Image = solidPicture(i * 10);
        entry.Mask = maskWhere(32, 32, [](int x, int) { return x < 8; });
        document.appendEntry(entry);
    }
    const QImage sheet = gameSheet(document);
    const QImage masks = maskSheet(document);
    QCOMPARE(sheet.size(), QSize(512, 64));
    QCOMPARE(masks.size(), QSize(512, 64));
    const auto colour = [](int index) {
        const TableColor c = defaultPalette()[size_t(index)];
        return qRgb(c.red, c.green, c.blue);
    };
    const struct
    {
        QPoint at;
        QRgb game;
        QRgb mask;
    } cells[] = {
        {{8, 0}, colour(0), 0xFF000000},               // slot 0, opaque
        {{7, 31}, 0, 0xFFFFFFFF},                      // slot 0, transparent
        {{15 * 32 + 31, 31}, colour(150), 0xFF000000}, // slot 15
        {{8, 32}, colour(160), 0xFF000000},            // slot 16
        {{0, 32}, 0, 0xFFFFFFFF},                      // slot 16, transparent
        {{32, 32}, 0, 0xFFFFFFFF},                     // after the last
        {{511, 63}, 0, 0xFFFFFFFF},                    // after the last
    };
    for (const auto &cell : cells) {
        QCOMPARE(sheet.pixel(cell.at), cell.game);
        QCOMPARE(masks.pixel(cell.at), cell.mask);
    }
}

// Whatever the pictures and masks hold, a sheet exported and read back
// changes nothing: every treasure keeps its very bytes.
void TestArt::exportThenImportChangesNothing()
{
    const PackDocument document = oddPack();
    const FileResult<SheetImport> read =
        readSheet(throughPng(gameSheet(document)), document, defaultPalette());
    QVERIFY(read.ok());
    QCOMPARE(read->unchanged, document.entryCount());
    QVERIFY(read->changed.empty());
    QVERIFY(read->added.empty());

    // The same through a file, with a full pack of 256.
    PackDocument full;
    for (int i = 0; i < PackDocument::MaxEntries; ++i)
        full.appendEntry(*document.entry(i % document.entryCount()));
    const QString path = m_dir.path(QStringLiteral("full.png"));
    QVERIFY(writePng(path, gameSheet(full)).ok());
    const FileResult<QImage> image = readArtImage(path);
    QVERIFY(image.ok());
    QCOMPARE(image->size(), QSize(512, 512));
    const FileResult<SheetImport> fullRead = readSheet(*image, full, defaultPalette());
    QVERIFY(fullRead.ok());
    QCOMPARE(fullRead->unchanged, 256);
    QVERIFY(fullRead->changed.empty());
    QVERIFY(fullRead->added.empty());
}

void TestArt::readSheetFindsEdits_data()
{
    QTest::addColumn<int>("cell"); // the cell painted; -1: none
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("argb");
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QList<int>>("added");

    // Three treasures; the third one's left half is transparent.
    QTest::newRow("no edit") << -1 << QPoint() << 0u << QList<int>{} << QList<int>{};
    QTest::newRow("an opaque pixel recoloured")
        << 1 << QPoint(5, 5) << 0xFF00FF00u << QList<int>{1} << QList<int>{};
    QTest::newRow("an opaque pixel made transparent")
        << 0 << QPoint(31, 31) << 0x00000000u << QList<int>{0} << QList<int>{};
    QTest::newRow("an opaque pixel's alpha lowered, still past half")
        << 0 << QPoint(3, 3) << (0x80000000u | (ReferenceRed & 0xFFFFFF)) << QList<int>{}
        << QList<int>{};
    QTest::newRow("a transparent pixel's colour changed")
        << 2 << QPoint(1, 1) << 0x0000FF00u << QList<int>{} << QList<int>{};
    QTest::newRow("a transparent pixel below half alpha")
        << 2 << QPoint(1, 1) << 0x7F00FF00u << QList<int>{} << QList<int>{};
    QTest::newRow("a transparent pixel at half alpha")
        << 2 << QPoint(1, 1) << 0x8000FF00u << QList<int>{2} << QList<int>{};
    QTest::newRow("a cell after the last painted")
        << 7 << QPoint(0, 0) << 0xFF0000FFu << QList<int>{} << QList<int>{3};
    QTest::newRow("a cell after the last below half alpha")
        << 7 << QPoint(0, 0) << 0x7F0000FFu << QList<int>{} << QList<int>{};
}

void TestArt::readSheetFindsEdits()
{
    QFETCH(int, cell);
    QFETCH(QPoint, at);
    QFETCH(uint, argb);
    QFETCH(QList<int>, changed);
    QFETCH(QList<int>, added);

    PackDocument document;
    document.appendEntry(entryOf("a", true, solidPicture(Red)));
    document.appendEntry(entryOf("b", true, foreignPicture()));
    TreasureEntry half = entryOf("c", true, redOnBlack());
    half.Mask = maskWhere(32, 32, [](int x, int) { return x < 16; });
    document.appendEntry(half);

    QImage sheet = throughPng(gameSheet(document));
    if (cell >= 0)
        sheet.setPixel(cell % 16 * 32 + at.x(), cell / 16 * 32 + at.y(), argb);
    const FileResult<SheetImport> read = readSheet(sheet, document, defaultPalette());
    QVERIFY(read.ok());
    QList<int> changedSlots;
    for (const SheetCellChange &c : read->changed)
        changedSlots << c.slot;
    QList<int> addedSlots;
    for (const SheetCellChange &c : read->added)
        addedSlots << c.slot;
    QCOMPARE(changedSlots, changed);
    QCOMPARE(addedSlots, added);
    QCOMPARE(read->unchanged, 3 - int(changed.size()));
}

void TestArt::changedCellTakesMappedPictureAndMask()
{
    PackDocument document;
    document.appendEntry(entryOf("a", true, solidPicture(Red)));
    QImage sheet = gameSheet(document);
    sheet.setPixel(5, 6, 0xFF00FF00);     // the cube's green, index 185
    sheet.setPixel(7, 8, 0x00000000);     // transparent
    sheet.setPixel(40, 0, OffPaletteRed); // a cell after the last
    const FileResult<SheetImport> read = readSheet(sheet, document, defaultPalette());
    QVERIFY(read.ok());
    QCOMPARE(int(read->changed.size()), 1);
    const SheetCellChange &change = read->changed.front();
    QCOMPARE(change.slot, 0);
    QCOMPARE(change.changedCells, 0);
    QCOMPARE(bytesOf(change.picture), bytesOf(indexedPicture([](int x, int y) {
                 return x == 5 && y == 6 ? 185 : x == 7 && y == 8 ? Black : Red;
             })));
    QCOMPARE(bytesOf(change.mask),
             bytesOf(maskWhere(32, 32, [](int x, int y) { return x == 7 && y == 8; })));

    QCOMPARE(int(read->added.size()), 1);
    const SheetCellChange &added = read->added.front();
    QCOMPARE(added.slot, 1);
    QCOMPARE(added.changedCells, 1);
    QCOMPARE(bytesOf(added.picture), bytesOf(indexedPicture([](int x, int y) {
                 return x == 8 && y == 0 ? NearCc2020 : Black;
             })));
    QCOMPARE(bytesOf(added.mask),
             bytesOf(maskWhere(32, 32, [](int x, int y) { return !(x == 8 && y == 0); })));
}

// A sheet of fewer rows than the pack leaves the treasures beyond it as
// they are; one of more rows adds only what its further cells show.
void TestArt::partialSheetLeavesTheRest()
{
    PackDocument document;
    for (int i = 0; i < 20; ++i)
        document.appendEntry(entryOf("t", true, solidPicture(i)));
    const QImage sheet = gameSheet(document);
    const FileResult<SheetImport> firstRow =
        readSheet(sheet.copy(0, 0, 512, 32), document, defaultPalette());
    QVERIFY(firstRow.ok());
    QCOMPARE(firstRow->unchanged, 16);
    QVERIFY(firstRow->changed.empty());
    QVERIFY(firstRow->added.empty());

    QImage taller(512, 96, QImage::Format_ARGB32);
    taller.fill(0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 512; ++x)
            taller.setPixel(x, y, sheet.pixel(x, y));
    taller.setPixel(5 * 32, 64, ReferenceRed); // cell 37: the first added, slot 20
    const FileResult<SheetImport> read = readSheet(taller, document, defaultPalette());
    QVERIFY(read.ok());
    QCOMPARE(read->unchanged, 20);
    QCOMPARE(int(read->added.size()), 1);
    QCOMPARE(read->added.front().slot, 20);
}

void TestArt::sheetSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("refused"); // the value; empty: taken
    QTest::newRow("one row") << QSize(512, 32) << QString();
    QTest::newRow("sixteen rows") << QSize(512, 512) << QString();
    QTest::newRow("seventeen rows") << QSize(512, 544) << "512x544";
    QTest::newRow("narrower") << QSize(500, 64) << "500x64";
    QTest::newRow("wider") << QSize(544, 32) << "544x32";
    QTest::newRow("part of a row") << QSize(512, 40) << "512x40";
    QTest::newRow("a single cell") << QSize(32, 32) << "32x32";
    QTest::newRow("nothing") << QSize(0, 0) << "0x0";
}

void TestArt::sheetSizes()
{
    QFETCH(QSize, size);
    QFETCH(QString, refused);
    QImage sheet;
    if (!size.isEmpty()) {
        sheet = QImage(size, QImage::Format_ARGB32);
        sheet.fill(0);
    }
    const FileResult<SheetImport> read = readSheet(sheet, oddPack(), defaultPalette());
    QCOMPARE(read.ok(), refused.isEmpty());
    if (!refused.isEmpty()) {
        QCOMPARE(read.problem().reason, FileProblem::Reason::SheetSize);
        QCOMPARE(read.problem().value, refused);
    }
}

QTEST_GUILESS_MAIN(TestArt)
#include "tst_art.moc"
