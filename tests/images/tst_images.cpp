// The acceptance rules, the header reader, the reference palette file the
// build ships, the paint program's folder, the exclusive temporary bitmap
// file and the kept copy of a refused one; no window needed.
#include "accept_bitmap.h"
#include "bitmap_header.h"
#include "bitmap_judgement.h"
#include "bmp_builder.h"
#include "convert_to_palette.h"
#include "default_images.h"
#include "file_read_limits.h"
#include "fixture_files.h"
#include "image_file_error.h"
#include "kept_drawing_file.h"
#include "other_image_files.h"
#include "paint_file_folder.h"
#include "pictures.h"
#include "program_folder.h"
#include "recorded_prompts.h"
#include "shipped_messages.h"
#include "special_files.h"
#include "temp_bitmap_file.h"
#include "text_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The reference colour table of these tests: every byte differs from its
// neighbours, reserved bytes included, so any shift or slip shows.
QByteArray referenceTable()
{
    QByteArray table(1024, '\0');
    for (int i = 0; i < 1024; ++i)
        table[i] = char((i * 7 + 3) & 0xFF);
    return table;
}

// A colour table from the bytes a file holds.
ColorTable tableOf(const QByteArray &bytes)
{
    return readColorTable(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                          int(bytes.size() / 4));
}

// A bitmap file as these tests need it: file header, information header of
// headerSize bytes with the given fields, then the colour table and 32 rows.
struct Fixture
{
    QByteArray signature = "BM";
    quint32 headerSize = 40;
    qint32 width = 32;
    qint32 height = 32;
    quint16 bitsPerPixel = 8;
    quint32 compression = 0;
    QByteArray table = referenceTable();

    Fixture &with(quint16 bpp)
    {
        bitsPerPixel = bpp;
        return *this;
    }

    QByteArray bytes() const
    {
        BmpFields fields;
        fields.headerSize = int(headerSize); // 12: the OS/2 core header, 16-bit fields
        fields.width = width;
        fields.height = height;
        fields.bitsPerPixel = bitsPerPixel;
        fields.compression = compression;
        fields.colorsUsed = quint32(table.size() / 4);
        fields.colorTable = table;
        const int rowBytes = ((32 * qMax<int>(bitsPerPixel, 1) + 31) / 32) * 4;
        fields.pixels = QByteArray(rowBytes * 32, '\x11');
        QByteArray file = BuildBmp(fields);
        file.replace(0, 2, signature.left(2));
        return file;
    }
};

// The shipped reference palette's bytes: the default palette, reserved 0.
QByteArray defaultTable()
{
    QByteArray table;
    for (const TableColor &c : defaultPalette())
        table.append(char(c.blue)).append(char(c.green)).append(char(c.red)).append('\0');
    return table;
}

} // namespace

Q_DECLARE_METATYPE(ImageKind)
Q_DECLARE_METATYPE(PaletteAnswer)
Q_DECLARE_METATYPE(TableColor)

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void paletteAnswers_data();
    void paletteAnswers();
    void convertToPalette_data();
    void convertToPalette();
    void convertedPicturePassesTheRules();
    void referenceFile_data();
    void referenceFile();
    void referenceFileIsOpenedAfresh();
    void referenceFileOfProgramAtTheRoot();
    void shippedPaletteAcceptsTheDefaultPicture();
    void readHeaderFields_data();
    void readHeaderFields();
    void tempFileIsNewAndOwnerOnly();
    void tempFileSkipsTakenNames();
    void tempFileGivesUpWhenEveryNameIsTaken_data();
    void tempFileGivesUpWhenEveryNameIsTaken();
    void tempFileInUnwritableFolder();
    void paintFolderIsOwnerOnly_data();
    void paintFolderIsOwnerOnly();
    void keptCopy_data();
    void keptCopy();
    void keptCopyIsNamedForWhatItHolds_data();
    void keptCopyIsNamedForWhatItHolds();
    void keptCopyFails_data();
    void keptCopyFails();
    void errorTextsInLanguage_data();
    void errorTextsInLanguage();
};

void TestImages::judge_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("accepted");
    // The rule that refuses (-1: none), and the warning that tells it: its
    // line, then what it names after the file (the size or depth found).
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("questions");

    const int none = -1;
    const QString size = QStringLiteral("%1: %2 | %3").arg(MessageLine::WrongSizeFound);
    const auto sized = [&size](int width, int height) { return size.arg(width).arg(height); };
    const auto picture = [](int bits) {
        return QStringLiteral("%1: %2").arg(MessageLine::PictureDepthFound).arg(bits);
    };
    const auto mask = [](int bits) {
        return QStringLiteral("%1: %2").arg(MessageLine::MaskDepthFound).arg(bits);
    };
    const QString os2Header = QString::number(MessageLine::OldHeaderFound);
    const QString compressed = QString::number(MessageLine::CompressedFound);
    const int wrongSize = MessageLine::WrongSize, pictureDepth = MessageLine::PictureDepth,
              maskDepth = MessageLine::MaskDepth;
    Fixture f;
    QTest::newRow("picture with the reference palette")
        << f.bytes() << ImageKind::Picture << false << true << none << "" << 0;
    QTest::newRow("mask with the reference palette")
        << f.bytes() << ImageKind::Mask << false << true << none << "" << 0;

    Fixture os2;
    os2.headerSize = 12;
    QTest::newRow("OS/2 header refused before its size")
        << os2.bytes() << ImageKind::Picture << true << false << int(MessageLine::OldHeader)
        << os2Header << 0;
    QTest::newRow("OS/2 header as a mask") << os2.bytes() << ImageKind::Mask << true << false
                                           << int(MessageLine::OldHeader) << os2Header << 0;

    Fixture topDown;
    topDown.height = -32;
    QTest::newRow("top-down -32") << topDown.bytes() << ImageKind::Picture << true << false
                                  << wrongSize << sized(32, -32) << 0;
    Fixture wide;
    wide.width = 33;
    wide.bitsPerPixel = 24;
    QTest::newRow("33 wide, size before depth")
        << wide.bytes() << ImageKind::Mask << true << false << wrongSize << sized(33, 32) << 0;
    Fixture large;
    large.width = 64;
    large.height = 64;
    QTest::newRow("64 x 64") << large.bytes() << ImageKind::Picture << true << false << wrongSize
                             << sized(64, 64) << 0;
    Fixture huge;
    huge.width = 32 + 0x10000;
    QTest::newRow("width 32 in its low half only")
        << huge.bytes() << ImageKind::Picture << true << false << wrongSize
        << sized(32 + 0x10000, 32) << 0;

    QTest::newRow("1-bit picture") << Fixture().with(1).bytes() << ImageKind::Picture << true
                                   << false << pictureDepth << picture(1) << 0;
    QTest::newRow("1-bit mask") << Fixture().with(1).bytes() << ImageKind::Mask << true << true
                                << none << "" << 0;
    QTest::newRow("4-bit picture") << Fixture().with(4).bytes() << ImageKind::Picture << true
                                   << false << pictureDepth << picture(4) << 0;
    QTest::newRow("4-bit mask") << Fixture().with(4).bytes() << ImageKind::Mask << true << false
                                << maskDepth << mask(4) << 0;
    QTest::newRow("24-bit picture") << Fixture().with(24).bytes() << ImageKind::Picture << true
                                    << false << pictureDepth << picture(24) << 0;
    QTest::newRow("24-bit mask") << Fixture().with(24).bytes() << ImageKind::Mask << true << false
                                 << maskDepth << mask(24) << 0;
    QTest::newRow("depth 264 read as 16 bits")
        << Fixture().with(8 + 256).bytes() << ImageKind::Picture << true << false << pictureDepth
        << picture(264) << 0;

    Fixture rle;
    rle.compression = 1;
    QTest::newRow("RLE8 picture") << rle.bytes() << ImageKind::Picture << true << false
                                  << int(MessageLine::Compressed) << compressed << 0;
    QTest::newRow("RLE8 mask") << rle.bytes() << ImageKind::Mask << true << false
                               << int(MessageLine::Compressed) << compressed << 0;
    Fixture rle1 = rle;
    rle1.bitsPerPixel = 1;
    QTest::newRow("compressed 1-bit mask") << rle1.bytes() << ImageKind::Mask << true << false
                                           << int(MessageLine::Compressed) << compressed << 0;
    // The depth is judged before the compression: a 4-bit RLE file is told
    // its depth.
    Fixture rle4 = rle;
    rle4.bitsPerPixel = 4;
    rle4.compression = 2;
    QTest::newRow("RLE4 picture: its depth")
        << rle4.bytes() << ImageKind::Picture << true << false << pictureDepth << picture(4) << 0;
    QTest::newRow("RLE4 mask: its depth")
        << rle4.bytes() << ImageKind::Mask << true << false << maskDepth << mask(4) << 0;

    Fixture foreign;
    foreign.table = QByteArray(1024, '\x55');
    QTest::newRow("8-bit mask, any palette, no question")
        << foreign.bytes() << ImageKind::Mask << false << true << none << "" << 0;
    QTest::newRow("foreign palette, Yes")
        << foreign.bytes() << ImageKind::Picture << true << true << none << "" << 1;
    QTest::newRow("foreign palette, No")
        << foreign.bytes() << ImageKind::Picture << false << false << none << "" << 1;

    Fixture reserved;
    reserved.table[4 * 200 + 3] = char(reserved.table[4 * 200 + 3] ^ 1);
    QTest::newRow("one reserved byte differs, Yes")
        << reserved.bytes() << ImageKind::Picture << true << true << none << "" << 1;
    QTest::newRow("one reserved byte differs, No")
        << reserved.bytes() << ImageKind::Picture << false << false << none << "" << 1;

    // 16 colours: the compared bytes run on into the pixel rows.
    Fixture shortTable;
    shortTable.table = referenceTable().left(64);
    QTest::newRow("16-entry colour table")
        << shortTable.bytes() << ImageKind::Picture << false << false << none << "" << 1;

    // The colour table follows the information header, whatever its size
    // (GIMP writes 124 bytes).
    for (quint32 headerSize : {40u, 108u, 124u}) {
        Fixture longer;
        longer.headerSize = headerSize;
        QTest::addRow("%u-byte header, reference palette", headerSize)
            << longer.bytes() << ImageKind::Picture << false << true << none << "" << 0;
        longer.table = QByteArray(1024, '\x55');
        QTest::addRow("%u-byte header, foreign palette, No", headerSize)
            << longer.bytes() << ImageKind::Picture << false << false << none << "" << 1;
        QTest::addRow("%u-byte header as a mask", headerSize)
            << longer.bytes() << ImageKind::Mask << false << true << none << "" << 0;
    }
    // A header size that puts the table beyond the file: a table of zeros.
    for (quint32 headerSize : {2000u, 0xFFFFFFFFu}) {
        QByteArray beyond = f.bytes();
        PutU32(beyond, 14, headerSize);
        QTest::addRow("header size %u beyond the file", headerSize)
            << beyond << ImageKind::Picture << false << false << none << "" << 1;
    }

    // The rules judge the header only: the signature is the codec's.
    Fixture noSignature;
    noSignature.signature = "XX";
    QTest::newRow("no BM signature")
        << noSignature.bytes() << ImageKind::Picture << false << true << none << "" << 0;

    // Bytes a short file cannot supply count as zero.
    QTest::newRow("empty file") << QByteArray() << ImageKind::Mask << true << false << wrongSize
                                << sized(0, 0) << 0;
    QTest::newRow("cut inside the width")
        << f.bytes().left(20) << ImageKind::Mask << true << false << wrongSize << sized(32, 0) << 0;
    QTest::newRow("cut after the size: depth 0")
        << f.bytes().left(26) << ImageKind::Mask << true << false << maskDepth << mask(0) << 0;
    QTest::newRow("cut after the depth: uncompressed mask")
        << f.bytes().left(30) << ImageKind::Mask << true << true << none << "" << 0;
    QTest::newRow("cut inside the colour table")
        << f.bytes().left(54 + 512) << ImageKind::Picture << false << false << none << "" << 1;
}

void TestImages::judge()
{
    QFETCH(QByteArray, file);
    QFETCH(ImageKind, kind);
    QFETCH(bool, answer);
    QFETCH(bool, accepted);
    QFETCH(int, rule);
    QFETCH(QString, warning);
    QFETCH(int, questions);

    QTemporaryDir programDir;
    writeFile(programDir.filePath("Hdwkpl.dat"), referenceTable());
    const QString bitmapPath = programDir.filePath("in.bmp");
    writeFile(bitmapPath, file);

    const BitmapHeader header = parseBitmapHeader(file);
    RecordedPrompts recorder;
    recorder.palette = answer ? PaletteAnswer::Keep : PaletteAnswer::Refuse;
    const Acceptance acceptance =
        AcceptBitmap(header, bitmapPath, kind, programDir.path(), recorder);
    QCOMPARE(acceptance.accepted(), accepted);
    QVERIFY(acceptance.decision != Acceptance::ConvertToReference);
    // The refusal names the file, then what was found in it.
    QStringList warned;
    if (!warning.isEmpty()) {
        const QString line = warning.section(QLatin1Char(':'), 0, 0);
        const QString found = warning.section(QLatin1String(": "), 1);
        warned << QStringLiteral("warning %1: %2").arg(line, QDir::toNativeSeparators(bitmapPath))
                + (found.isEmpty() ? QString() : QStringLiteral(" | ") + found);
    }
    QStringList events = recorder.events;
    events.removeAll(QStringLiteral("palette"));
    QCOMPARE(events, warned);
    QCOMPARE(recorder.paletteQuestions, questions);
    // The judgement alone finds the rule the box told, and says nothing.
    QList<int> said;
    if (rule >= 0)
        said.append(rule);
    if (questions > 0)
        said.append(MessageLine::PaletteQuestion);
    const QList<MessageLine::Line> found = judgeBitmap(header, kind, programDir.path()).findings();
    QCOMPARE(QList<int>(found.cbegin(), found.cend()), said);
    // A judgement only reads.
    QFile again(bitmapPath);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), file);
}

void TestImages::paletteAnswers_data()
{
    QTest::addColumn<PaletteAnswer>("answer");
    QTest::addColumn<int>("decision");
    QTest::newRow("refuse") << PaletteAnswer::Refuse << int(Acceptance::Refused);
    QTest::newRow("keep its own palette") << PaletteAnswer::Keep << int(Acceptance::Accepted);
    QTest::newRow("convert") << PaletteAnswer::Convert << int(Acceptance::ConvertToReference);
}

// The answer to the palette question decides; a conversion comes with the
// very table the picture was compared with.
void TestImages::paletteAnswers()
{
    QFETCH(PaletteAnswer, answer);
    QFETCH(int, decision);
    QTemporaryDir programDir;
    writeFile(programDir.filePath("Hdwkpl.dat"), referenceTable() + QByteArray(8, '\x77'));
    Fixture foreign;
    foreign.table = QByteArray(1024, '\x55');
    RecordedPrompts recorder;
    recorder.palette = answer;

    const Acceptance acceptance =
        AcceptBitmap(parseBitmapHeader(foreign.bytes()), QStringLiteral("in.bmp"),
                     ImageKind::Picture, programDir.path(), recorder);
    QCOMPARE(int(acceptance.decision), decision);
    QCOMPARE(recorder.paletteQuestions, 1);
    if (acceptance.decision == Acceptance::ConvertToReference)
        QVERIFY(acceptance.referenceTable == tableOf(referenceTable()));
}

void TestImages::convertToPalette_data()
{
    QTest::addColumn<QList<TableColor>>("own"); // the picture's colour table
    QTest::addColumn<QByteArray>("top");        // its two rows of five pixels
    QTest::addColumn<QByteArray>("bottom");
    QTest::addColumn<QByteArray>("convertedTop");
    QTest::addColumn<QByteArray>("convertedBottom");

    // The reference (see convertToPalette): 0 dark red, 1 dark green,
    // 2 light grey, 3 dark red again, every other entry white.
    const TableColor darkRed{0, 0, 10, 0};
    QTest::newRow("exact, nearest, ties, index beyond the table")
        << QList<TableColor>{darkRed, {0, 5, 5, 0}, {190, 190, 190, 0},
                             darkRed, darkRed,      {250, 250, 250, 0}}
        // 0 and 3 are the reference's own colours there; 1 lies as near
        // to 0 as to 1; 4 is dark red where the reference has white; 7 is
        // beyond the picture's table and shows black.
        << QByteArray("\x00\x01\x02\x03\x05", 5) << QByteArray("\x04\x05\x07\x00\x02", 5)
        << QByteArray("\x00\x00\x02\x03\x04", 5) << QByteArray("\x00\x04\x00\x00\x02", 5);
    QTest::newRow("a picture in the reference colours keeps every index")
        << QList<TableColor>{darkRed,
                             {0, 10, 0, 0},
                             {200, 200, 200, 0},
                             darkRed,
                             {255, 255, 255, 0}}
        << QByteArray("\x00\x01\x02\x03\x04", 5) << QByteArray("\x04\x03\x02\x01\x00", 5)
        << QByteArray("\x00\x01\x02\x03\x04", 5) << QByteArray("\x04\x03\x02\x01\x00", 5);
}

void TestImages::convertToPalette()
{
    QFETCH(QList<TableColor>, own);
    QFETCH(QByteArray, top);
    QFETCH(QByteArray, bottom);
    QFETCH(QByteArray, convertedTop);
    QFETCH(QByteArray, convertedBottom);

    ColorTable reference(256, TableColor{0xFF, 0xFF, 0xFF, 0});
    const TableColor firstEntries[] = {
        {0, 0, 10, 0}, {0, 10, 0, 0}, {200, 200, 200, 0}, {0, 0, 10, 0}};
    std::copy(std::begin(firstEntries), std::end(firstEntries), reference.begin());
    // Rows are padded to 8 bytes, bottom row first.
    const QByteArray pad(3, '\0');
    const Bitmap picture =
        Bitmap::fromParts(5, 2, 8, {own.begin(), own.end()}, bottom + pad + top + pad);
    QCOMPARE(picture.colorTable().size(), size_t(own.size())); // index 7 lies beyond it

    const Bitmap converted = ::convertToPalette(picture, reference);

    QCOMPARE(converted.width(), 5);
    QCOMPARE(converted.height(), 2);
    QCOMPARE(converted.bitsPerPixel(), 8);
    QByteArray table;
    for (const TableColor &c : converted.colorTable())
        table.append(char(c.blue))
            .append(char(c.green))
            .append(char(c.red))
            .append(char(c.reserved));
    QCOMPARE(table, QByteArray(reinterpret_cast<const char *>(reference.data()), 1024));
    for (int x = 0; x < 5; ++x) {
        QCOMPARE(converted.pixelIndex(x, 0), std::uint32_t(std::uint8_t(convertedTop[x])));
        QCOMPARE(converted.pixelIndex(x, 1), std::uint32_t(std::uint8_t(convertedBottom[x])));
    }
    // In the saved form: it loads back to the same bitmap.
    QCOMPARE(*Bitmap::fromBytes(converted.toBytes()), converted);
}

// A converted picture is what the rules take without a question: the
// reference palette, 8 bits, 32 x 32, in the 40-byte header form.
void TestImages::convertedPicturePassesTheRules()
{
    ColorTable reversed = defaultPalette();
    std::reverse(reversed.begin(), reversed.end());
    QByteArray rows(32 * 32, '\0');
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char(i % 256);
    const Bitmap foreign = Bitmap::fromParts(32, 32, 8, reversed, rows);
    const QByteArray shipped = defaultTable();
    const ColorTable reference = tableOf(shipped);

    const Bitmap converted = ::convertToPalette(foreign, reference);

    RecordedPrompts recorder;
    recorder.palette = PaletteAnswer::Refuse;
    QTemporaryDir programDir;
    writeFile(programDir.filePath("Hdwkpl.dat"), shipped);
    QCOMPARE(AcceptBitmap(parseBitmapHeader(converted.toBytes()), QStringLiteral("in.bmp"),
                          ImageKind::Picture, programDir.path(), recorder)
                 .decision,
             Acceptance::Accepted);
    QCOMPARE(recorder.paletteQuestions, 0);
    // The same colours: the reversed table's index i is the reference's 255 - i.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QCOMPARE(converted.pixelRgb(x, y), foreign.pixelRgb(x, y));
}

void TestImages::referenceFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<QByteArray>("pictureTable");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("asked");

    const QByteArray table = referenceTable();
    const QByteArray halfTable = table.left(512) + QByteArray(512, '\0');

    QTest::newRow("missing: warned, never asked")
        << false << QByteArray() << QByteArray(1024, '\x55') << true << false;
    QTest::newRow("longer: only the first 1024 bytes count")
        << true << table + QByteArray(300, '\x99') << table << false << false;
    QTest::newRow("shorter: the rest counts as zero")
        << true << table.left(512) << halfTable << false << false;
    QTest::newRow("shorter than a full picture table")
        << true << table.left(512) << table << false << true;
    QTest::newRow("empty: a table of zeros")
        << true << QByteArray() << QByteArray(1024, '\0') << false << false;
    QByteArray atLimit = table;
    atLimit.resize(MaxReferencePaletteBytes, '\x99');
    QTest::newRow("as long as the limit: the first 1024 bytes count")
        << true << atLimit << table << false << false;
    QTest::newRow("past the limit: no palette, warned")
        << true << atLimit + '\x99' << table << true << false;
}

// Each case judges the same picture twice: the warning or the question
// comes every time, nothing is kept between judgements.
void TestImages::referenceFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, reference);
    QFETCH(QByteArray, pictureTable);
    QFETCH(bool, warned);
    QFETCH(bool, asked);

    QTemporaryDir programDir;
    if (present)
        writeFile(programDir.filePath("Hdwkpl.dat"), reference);
    Fixture picture;
    picture.table = pictureTable;
    const BitmapHeader header = parseBitmapHeader(picture.bytes());

    RecordedPrompts recorder;
    recorder.palette = PaletteAnswer::Refuse;
    for (int i = 0; i < 2; ++i)
        QCOMPARE(AcceptBitmap(header, QStringLiteral("in.bmp"), ImageKind::Picture,
                              programDir.path(), recorder)
                     .accepted(),
                 !asked);
    QCOMPARE(recorder.warnings, warned ? QList<int>({5, 5}) : QList<int>());
    QCOMPARE(recorder.paletteQuestions, asked ? 2 : 0);
    const BitmapJudgement judgement = judgeBitmap(header, ImageKind::Picture, programDir.path());
    QCOMPARE(judgement.palette,
             warned      ? BitmapJudgement::Palette::NoReference
                 : asked ? BitmapJudgement::Palette::Differs
                         : BitmapJudgement::Palette::Same);
}

void TestImages::referenceFileIsOpenedAfresh()
{
    QTemporaryDir programDir;
    const QString referencePath = programDir.filePath("Hdwkpl.dat");
    const BitmapHeader header = parseBitmapHeader(Fixture().bytes());
    RecordedPrompts recorder;
    recorder.palette = PaletteAnswer::Refuse;

    writeFile(referencePath, referenceTable());
    QVERIFY(AcceptBitmap(header, QStringLiteral("in.bmp"), ImageKind::Picture, programDir.path(),
                         recorder)
                .accepted());
    writeFile(referencePath, QByteArray(1024, '\x01'));
    QVERIFY(!AcceptBitmap(header, QStringLiteral("in.bmp"), ImageKind::Picture, programDir.path(),
                          recorder)
                 .accepted());
    QVERIFY(QFile::remove(referencePath));
    QVERIFY(QDir(programDir.path()).mkdir("Hdwkpl.dat")); // a folder cannot be read
    QVERIFY(AcceptBitmap(header, QStringLiteral("in.bmp"), ImageKind::Picture, programDir.path(),
                         recorder)
                .accepted());
    QCOMPARE(recorder.paletteQuestions, 1);
    QCOMPARE(recorder.warnings, QList<int>{5});
    // Nor a pipe, which nobody writes to: a read would never end.
    QVERIFY(QDir(programDir.path()).rmdir("Hdwkpl.dat"));
    QString why;
    if (!MakeSpecialFile(referencePath, SpecialFile::Fifo, &why))
        QSKIP(qPrintable(why));
    QVERIFY(AcceptBitmap(header, QStringLiteral("in.bmp"), ImageKind::Picture, programDir.path(),
                         recorder)
                .accepted());
    QCOMPARE(recorder.warnings, QList<int>({5, 5}));
}

// A program at the root has an empty ProgramDir: the palette is looked up
// at the root, as the language files are, never in the current folder.
void TestImages::referenceFileOfProgramAtTheRoot()
{
    QCOMPARE(referencePalettePath(QString()),
             QDir::toNativeSeparators(QStringLiteral("/Hdwkpl.dat")));
    QCOMPARE(referencePalettePath(QStringLiteral("/opt/hw")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/Hdwkpl.dat")));
    if (QFileInfo::exists(QStringLiteral("/Hdwkpl.dat")))
        QSKIP("this machine has a Hdwkpl.dat at the root");

    QTemporaryDir current;
    writeFile(current.filePath("Hdwkpl.dat"), referenceTable());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    RecordedPrompts recorder;
    const bool accepted =
        AcceptBitmap(parseBitmapHeader(Fixture().bytes()), QStringLiteral("in.bmp"),
                     ImageKind::Picture, QString(), recorder)
            .accepted();
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(accepted);
    QCOMPARE(recorder.warnings, QList<int>{MessageLine::NoPaletteFile});
}

// The build writes Hdwkpl.dat beside the program from the default palette,
// so a new treasure's picture passes without a question.
void TestImages::shippedPaletteAcceptsTheDefaultPicture()
{
    const QString shipped = QStringLiteral(HOARDWICK_PROGRAM_DIR "/Hdwkpl.dat");
    QFile file(shipped);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(shipped));
    const QByteArray content = file.readAll();
    QCOMPARE(content.size(), 1024);

    const QByteArray picture = defaultPicture().toBytes();
    QCOMPARE(content, picture.mid(54, 1024));
    QCOMPARE(content, defaultTable());
    RecordedPrompts recorder;
    QVERIFY(AcceptBitmap(parseBitmapHeader(picture), QStringLiteral("in.bmp"), ImageKind::Picture,
                         QStringLiteral(HOARDWICK_PROGRAM_DIR), recorder)
                .accepted());
    QVERIFY(AcceptBitmap(parseBitmapHeader(defaultMask().toBytes()), QStringLiteral("in.bmp"),
                         ImageKind::Mask, QStringLiteral(HOARDWICK_PROGRAM_DIR), recorder)
                .accepted());
    QCOMPARE(recorder.warnings, QList<int>{});
    QCOMPARE(recorder.paletteQuestions, 0);
}

void TestImages::readHeaderFields_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint32>("headerSize");
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<quint16>("bitsPerPixel");
    QTest::addColumn<quint32>("compression");

    // Neighbouring fields hold distinct bytes so that a wrong offset or
    // width shows.
    QByteArray full(1300, '\0');
    for (int i = 0; i < full.size(); ++i)
        full[i] = char(i & 0xFF);
    QTest::newRow("fields at their offsets")
        << full << 0x11100F0Eu << qint32(0x15141312) << qint32(0x19181716) << quint16(0x1D1C)
        << 0x21201F1Eu;

    QByteArray negative(60, '\0');
    PutU32(negative, 14, 40);
    PutU32(negative, 18, quint32(-32));
    PutU32(negative, 22, 0x80000000u);
    PutU16(negative, 28, 0xFFFF);
    PutU32(negative, 30, 0xFFFFFFFFu);
    QTest::newRow("signed and full-width values")
        << negative << 40u << qint32(-32) << qint32(INT32_MIN) << quint16(0xFFFF) << 0xFFFFFFFFu;

    QTest::newRow("empty file") << QByteArray() << 0u << 0 << 0 << quint16(0) << 0u;
    QTest::newRow("cut inside the depth") << full.left(29) << 0x11100F0Eu << qint32(0x15141312)
                                          << qint32(0x19181716) << quint16(0x1C) << 0u;
    QTest::newRow("cut inside the compression")
        << full.left(32) << 0x11100F0Eu << qint32(0x15141312) << qint32(0x19181716)
        << quint16(0x1D1C) << 0x1F1Eu;

    // The colour table is read at 14 + the header size.
    for (quint32 size : {40u, 108u, 124u}) {
        QByteArray sized = full;
        PutU32(sized, 14, size);
        QTest::addRow("%u-byte header", size)
            << sized << size << qint32(0x15141312) << qint32(0x19181716) << quint16(0x1D1C)
            << 0x21201F1Eu;
    }
    QByteArray small = full.left(200);
    PutU32(small, 14, 0);
    QTest::newRow("header size 0: the table overlaps the fields")
        << small << 0u << qint32(0x15141312) << qint32(0x19181716) << quint16(0x1D1C)
        << 0x21201F1Eu;
}

void TestImages::readHeaderFields()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, headerSize);
    QFETCH(qint32, width);
    QFETCH(qint32, height);
    QFETCH(quint16, bitsPerPixel);
    QFETCH(quint32, compression);

    const BitmapHeader header = parseBitmapHeader(file);
    QCOMPARE(header.HeaderSize, headerSize);
    QCOMPARE(header.Width, width);
    QCOMPARE(header.Height, height);
    QCOMPARE(header.BitsPerPixel, bitsPerPixel);
    QCOMPARE(header.Compression, compression);

    // Bytes beyond the file (or a table beyond it) count as zero.
    const qint64 tableOffset = 14 + qint64(headerSize);
    QByteArray table = tableOffset < file.size() ? file.mid(tableOffset, 1024) : QByteArray();
    table.append(QByteArray(1024 - table.size(), '\0'));
    QVERIFY(header.Colors == tableOf(table));
}

void TestImages::tempFileIsNewAndOwnerOnly()
{
    QTemporaryDir folder;
    const QByteArray content = Fixture().bytes();
    QString path;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    {
        TempBitmapFile temp(folder.path(), content, ShippedMessages("en"));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        path = temp.path();
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        const QString name = info.fileName();
        QVERIFY2(name.startsWith("hdwk") && name.endsWith(".bmp"), qPrintable(name));
        const qint64 seconds = name.mid(4, name.size() - 8).toLongLong();
        QVERIFY(seconds >= before && seconds <= after);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        struct stat st
        { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }
    QVERIFY(!QFileInfo::exists(path));
}

// Names already in use, by a file or by links (to another file or to
// nowhere), are passed over and what they point at is left alone.
void TestImages::tempFileSkipsTakenNames()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim.txt");
    writeFile(victim, "keep me");
    const QString dangling = elsewhere.filePath("not-there.txt");

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QStringList taken;
    for (int i = 0; i < 3; ++i)
        taken << folder.filePath(QStringLiteral("hdwk%1.bmp").arg(now + i));
    writeFile(taken[0], "someone's file");
    QVERIFY(QFile::link(victim, taken[1]));
    QVERIFY(QFile::link(dangling, taken[2]));

    QString path;
    {
        TempBitmapFile temp(folder.path(), "new bytes", ShippedMessages("en"));
        path = temp.path();
        QVERIFY2(!taken.contains(path), qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new bytes"));
    }
    QVERIFY(!QFileInfo::exists(path));
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::ReadOnly));
    QCOMPARE(victimFile.readAll(), QByteArray("keep me"));
    QFile first(taken[0]);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("someone's file"));
    QVERIFY(!QFileInfo::exists(dangling));
    QVERIFY(QFileInfo(taken[1]).isSymLink());
    QVERIFY(QFileInfo(taken[2]).isSymLink());
}

void TestImages::tempFileGivesUpWhenEveryNameIsTaken_data()
{
    QTest::addColumn<QString>("folderTemplate");
    QTest::newRow("plain folder") << QString();
    // The folder's name goes into the message as it is, "%2" and all.
    QTest::newRow("folder named like a placeholder")
        << QDir::temp().filePath(QStringLiteral("hdwk%2-XXXXXX"));
}

void TestImages::tempFileGivesUpWhenEveryNameIsTaken()
{
    QFETCH(QString, folderTemplate);
    QTemporaryDir folder =
        folderTemplate.isEmpty() ? QTemporaryDir() : QTemporaryDir(folderTemplate);
    QVERIFY(folder.isValid());
    // Enough names that the clock may move on a little meanwhile.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < TempBitmapFile::MaxAttempts + 30; ++i)
        writeFile(folder.filePath(QStringLiteral("hdwk%1.bmp").arg(now + i)), "x");

    try {
        TempBitmapFile temp(folder.path(), "new bytes", ShippedMessages("en"));
        QFAIL("a taken name was used");
    } catch (const ImageFileError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QFileInfo(folder.path()).absoluteFilePath()),
                 qPrintable(message));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), TempBitmapFile::MaxAttempts + 30);
}

void TestImages::tempFileInUnwritableFolder()
{
    QTemporaryDir folder;
    const QString plainFile = folder.filePath("plain");
    writeFile(plainFile, "x");
    const QString below = plainFile + "/sub"; // a path below a regular file
    try {
        TempBitmapFile temp(below, "bytes", ShippedMessages("en"));
        QFAIL("created a file below a regular file");
    } catch (const ImageFileError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(below) && message.contains("hdwk"), qPrintable(message));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"plain"});
}

void TestImages::paintFolderIsOwnerOnly_data()
{
    QTest::addColumn<bool>("exists"); // before it is asked for, open to everyone
    QTest::newRow("made when asked for") << false;
    QTest::newRow("there before, open to others") << true;
}

// The paint program's file lies in the cache folder of our own, which only
// its owner may enter, so that a sandboxed paint program sees it and nobody
// else does.
void TestImages::paintFolderIsOwnerOnly()
{
    QFETCH(bool, exists);
    QTemporaryDir cache;
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheBefore); });
    const QString expected = QDir(cache.path()).filePath(QStringLiteral("hoardwick"));
    if (exists) {
        QVERIFY(QDir().mkpath(expected));
        QVERIFY(QFile::setPermissions(expected,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    }

    QCOMPARE(paintFileFolder(ShippedMessages("en")), expected);

    struct stat st
    { };
    QCOMPARE(::stat(QFile::encodeName(expected).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0700);
}

void TestImages::keptCopy_data()
{
    QTest::addColumn<bool>("namesTaken");
    QTest::newRow("a free name") << false;
    // By a file, a link to another file and a link to nowhere.
    QTest::newRow("names taken") << true;
}

// A new file of its own, owner only, named after the date and time; a name
// in use is passed over and what it points at is left alone.
void TestImages::keptCopy()
{
    QFETCH(bool, namesTaken);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("hdwk1.bmp");
    writeFile(source, "BM the drawing");
    const QString victim = elsewhere.filePath("victim.txt");
    writeFile(victim, "keep me");

    QStringList taken;
    if (namesTaken) {
        // This second's names and the next second's, should the clock move on.
        const QDateTime now = QDateTime::currentDateTime();
        for (const QDateTime &time : {now, now.addSecs(1)}) {
            const QString stem = folder.filePath(
                QStringLiteral("refused-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
            taken << stem + ".bmp" << stem + "-2.bmp" << stem + "-3.bmp";
        }
        for (int i = 0; i < taken.size(); i += 3) {
            writeFile(taken[i], "someone's file");
            QVERIFY(QFile::link(victim, taken[i + 1]));
            QVERIFY(QFile::link(elsewhere.filePath("not-there"), taken[i + 2]));
        }
    }

    const QString kept =
        keepDrawingCopy(folder.path(), QByteArray("BM the drawing"), ShippedMessages("en"));
    QVERIFY2(!taken.contains(kept), qPrintable(kept));
    const QFileInfo info(kept);
    QCOMPARE(info.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^refused-\\d{8}-\\d{6}(-\\d+)?\\.bmp$"))
                 .match(info.fileName())
                 .hasMatch(),
             qPrintable(info.fileName()));
    QFile copy(kept);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("BM the drawing"));
    struct stat st
    { };
    QCOMPARE(::lstat(QFile::encodeName(kept).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QVERIFY(S_ISREG(st.st_mode));
    // The source stays; nothing taken is touched.
    QFile original(source);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), QByteArray("BM the drawing"));
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::ReadOnly));
    QCOMPARE(victimFile.readAll(), QByteArray("keep me"));
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             taken.size() + 1);
}

void TestImages::keptCopyIsNamedForWhatItHolds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("extension");

    QTest::newRow("bitmap") << solidPicture(Red).toBytes() << "bmp";
    QTest::newRow("bitmap without the rules' header") << QByteArray("BM") << "bmp";
    QTest::newRow("PNG") << pngPicture() << "png";
    QTest::newRow("JPEG") << jpegPicture() << "jpg";
    QTest::newRow("GIF89a") << gifPicture() << "gif";
    QTest::newRow("GIF87a") << QByteArray("GIF87a\x20\x00\x20\x00", 10) << "gif";
    // Anything else is named so that no program takes it for a picture.
    QTest::newRow("text") << QByteArray("a note\n") << "bin";
    QTest::newRow("PNG signature cut short") << pngPicture().left(5) << "bin";
    QTest::newRow("GIF of an unknown version") << QByteArray("GIF90a") << "bin";
    QTest::newRow("lower-case bm") << QByteArray("bm and more") << "bin";
}

// The copy takes the extension of the format its bytes begin with, so the
// user and the file manager know it for what it is.
void TestImages::keptCopyIsNamedForWhatItHolds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, extension);
    QTemporaryDir folder;

    const QString kept = keepDrawingCopy(folder.path(), bytes, ShippedMessages("en"));

    QVERIFY2(QRegularExpression(QStringLiteral("^refused-\\d{8}-\\d{6}\\.%1$").arg(extension))
                 .match(QFileInfo(kept).fileName())
                 .hasMatch(),
             qPrintable(kept));
    QCOMPARE(readFile(kept), bytes);
}

void TestImages::keptCopyFails_data()
{
    // The copy is made from the bytes judged, which were read once already
    // (as Bitmap::readFile reads, tested with the codec); what can fail is
    // the folder it goes to.
    QTest::addColumn<QString>("make");
    QTest::newRow("folder below a regular file") << "blocked";
    QTest::newRow("folder that does not exist") << "missing";
}

// The file that cannot be written is named, and nothing is left.
void TestImages::keptCopyFails()
{
    QFETCH(QString, make);
    QTemporaryDir work;
    const QString plain = work.filePath("plain");
    writeFile(plain, "x");
    const QString folder =
        make == QLatin1String("blocked") ? plain + "/sub" : work.filePath("missing");
    try {
        keepDrawingCopy(folder, QByteArray("the drawing"), ShippedMessages("en"));
        QFAIL("no ImageFileError");
    } catch (const ImageFileError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(folder + "/refused-"), qPrintable(message));
    }
    const QStringList expected{"plain"};
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             expected);
}

void TestImages::errorTextsInLanguage_data()
{
    // What fails: "folder" the paint program's folder, "temp" or "kept" a
    // file in a folder below a regular file, "temp full" or "kept full" a
    // folder whose every name is taken. expected: %1 the folder or file,
    // %2 and %3 the first and last name tried; a text ending in ": " is
    // followed by the system's reason.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("lines"); // -1: the whole file
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("expected");
    const struct
    {
        const char *failure;
        const char *english;
        const char *japanese;
    } cases[] = {
        {"folder", "Cannot make the folder \"%1\" for the paint program's picture",
         "ペイントプログラム用の画像を置くフォルダ「%1」を作成できません"},
        {"temp", "Cannot write the temporary bitmap file \"%1\": ",
         "一時ビットマップファイル「%1」を書き込めません: "},
        {"temp full", "No free name for a temporary bitmap file in \"%1\": %2 to %3 all exist",
         "「%1」に一時ビットマップファイルの空き名がありません: %2 から %3 "
         "まですべて使われています"},
        {"kept", "Cannot keep the refused picture in \"%1\": ",
         "採用しなかった画像を「%1」に保存できません: "},
        {"kept full", "No free name to keep the refused picture in \"%1\": %2 to %3 all exist",
         "「%1」に採用しなかった画像を保存する空き名がありません: %2 から %3 "
         "まですべて使われています"},
    };
    for (const auto &c : cases) {
        QTest::addRow("en, %s", c.failure) << "en" << -1 << c.failure << c.english;
        QTest::addRow("ja, %s", c.failure)
            << "ja" << -1 << c.failure << QString::fromUtf8(c.japanese);
        QTest::addRow("ja without the lines, %s", c.failure)
            << "ja" << 59 << c.failure << c.english;
    }
}

// The texts of what cannot be made or written come from the language's
// lines, with the names filled in; a language file without them says it in
// English.
void TestImages::errorTextsInLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, lines);
    QFETCH(QString, failure);
    QFETCH(QString, expected);
    const TextTable messages = ShippedMessages(language, lines);

    QTemporaryDir work;
    const QString plain = work.filePath("plain");
    writeFile(plain, "x");
    const QString blocked = plain + "/sub"; // a folder below a regular file
    const QString full = work.filePath("full");
    QVERIFY(QDir().mkpath(full));

    QString message;
    QString named; // what %1 names
    QString firstName;
    QString lastName;
    try {
        if (failure == "folder") {
            const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
            qputenv("XDG_CACHE_HOME", QFile::encodeName(blocked));
            named = QDir(blocked).filePath("hoardwick");
            struct Restore
            {
                QByteArray value;
                ~Restore() { qputenv("XDG_CACHE_HOME", value); }
            } restore{cacheBefore};
            paintFileFolder(messages);
        } else if (failure == "temp") {
            TempBitmapFile temp(blocked, "bytes", messages);
        } else if (failure == "kept") {
            keepDrawingCopy(blocked, "BM bytes", messages);
        } else if (failure == "temp full") {
            // Enough names that the clock may move on a little meanwhile.
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            for (int i = 0; i < TempBitmapFile::MaxAttempts + 30; ++i)
                writeFile(QDir(full).filePath(QStringLiteral("hdwk%1.bmp").arg(now + i)), "x");
            named = full;
            firstName = QStringLiteral("hdwk%1.bmp").arg(now);
            lastName = QStringLiteral("hdwk%1.bmp").arg(now + TempBitmapFile::MaxAttempts - 1);
            TempBitmapFile temp(full, "bytes", messages);
        } else {
            // The copy is named for the second it is kept in: if the clock
            // moved on after the names were taken, it found a free one, and
            // the names of the new second are taken in turn.
            for (int attempt = 0; attempt < 5; ++attempt) {
                const QString stem = QStringLiteral("refused-")
                    + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
                writeFile(QDir(full).filePath(stem + ".bmp"), "x");
                for (int i = 2; i <= 100; ++i)
                    writeFile(QDir(full).filePath(stem + QStringLiteral("-%1.bmp").arg(i)), "x");
                named = full;
                firstName = stem + ".bmp";
                lastName = stem + "-100.bmp";
                const QString kept = keepDrawingCopy(full, "BM bytes", messages);
                QVERIFY2(!QFileInfo(kept).fileName().startsWith(stem), qPrintable(kept));
            }
        }
        QFAIL("no ImageFileError");
    } catch (const ImageFileError &e) {
        message = QString::fromUtf8(e.what());
    }
    if (expected.endsWith(": ")) {
        // The file tried is named; the system's reason follows.
        QVERIFY2(message.startsWith(expected.left(expected.indexOf("%1"))), qPrintable(message));
        const QString after = expected.mid(expected.indexOf("%1") + 2);
        const int at = message.indexOf(after);
        QVERIFY2(at > 0 && message.size() > at + after.size(), qPrintable(message));
        QVERIFY2(message.mid(expected.indexOf("%1")).startsWith(blocked + "/"),
                 qPrintable(message));
        return;
    }
    if (!firstName.isEmpty() && !message.contains(firstName)) {
        // The second turned over between the names written and those tried.
        QSKIP("the clock moved on to the next second");
    }
    QCOMPARE(message,
             firstName.isEmpty() ? expected.arg(named) : expected.arg(named, firstName, lastName));
}

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
