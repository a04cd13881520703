/*
 * Checks the pack format from both sides: documents are built in memory, turned into bytes or
 * files, read back and compared, and single bytes of a valid pack are patched to see what the
 * reader accepts, ignores or refuses. Many slots start from distinctDocument(), whose entries
 * differ, so that a shifted or swapped field shows as a mismatch. Tests of refused reads mostly
 * read into sentinelDocument(), which must come out unchanged. Many offsets are written as plain
 * numbers, so a change of the layout has to be followed here by hand. Tests that touch the disk
 * work in a temporary folder of their own.
 */
#include "default_images.h"
#include "file_size_limit.h"
#include "file_size_signal.h"
#include "fixture_files.h"
#include "pack_io.h"
#include "sparse_pack.h"
#include "special_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

// Makes the enum usable as a column type in the test data; imageByKind_data() declares such a
// column.
Q_DECLARE_METATYPE(ImageKind)

class TestPack : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the private slots in the order in which they are declared. A slot whose name
    // ends in _data is not a test: it fills the table for the slot of the same name without the
    // ending, which then runs once for each row.
    void newEntryValues();
    void imageByKind_data();
    void imageByKind();
    void documentTable();

    void emptyPackBytes();
    void oneEntryPackBytes();
    void textLengths_data();
    void textLengths();
    void nameLengths_data();
    void nameLengths();

    void entryCount_data();
    void entryCount();
    void enabledFlag_data();
    void enabledFlag();
    void fieldReading_data();
    void fieldReading();
    void ignoredBytes_data();
    void ignoredBytes();
    void slotOrderRoundTrip();
    void parsedBitmapsStayApart_data();
    void parsedBitmapsStayApart();
    void parsedNamesStayApart_data();
    void parsedNamesStayApart();

    void unopenableLeavesDocument_data();
    void unopenableLeavesDocument();
    void damagedLeavesDocument_data();
    void damagedLeavesDocument();
    void failedSaveLeavesFolder_data();
    void failedSaveLeavesFolder();
    void writeFailingPartWayKeepsOldFile();
    void packSizeLimit_data();
    void packSizeLimit();
    void packFileSizeLimit_data();
    void packFileSizeLimit();
    void saveBeyondTheSizeLimitIsRefused();
    void failureKeepsFileAndProblemApart_data();
    void failureKeepsFileAndProblemApart();
    void saveRefusesSpecialFiles_data();
    void saveRefusesSpecialFiles();
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();
};

namespace {

// Reads four bytes as a little-endian number, whatever the byte order of the machine. The offset
// plus 3 must lie inside the array. Example: 02 00 00 00 gives 2, the count stored for one entry.
quint32 u32(const QByteArray &b, int at)
{
    // A plain char may be signed; a byte such as FF would then widen to a negative number and set
    // the higher bits of the result.
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Patches four bytes in place, lowest byte first, so that u32() reads the same value back. The
// array keeps its length, and offsets behind the field stay valid. Example: 514 is 0x0202 and is
// stored as 02 02 00 00.
void putU32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

QStringList folderEntries(const QString &dir)
{
    // Hidden is needed to see a leftover temporary file whose name starts with a dot, and System
    // to see pipes, sockets and devices, which QDir otherwise leaves out on Unix.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                               | QDir::System);
}

// The permission bits of the file itself, without the flags for what this
// process may do.
QFileDevice::Permissions modeBitsOf(const QString &path)
{
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// A document whose entries all differ in every field, pictures included.
PackDocument distinctDocument(int entries)
{
    PackDocument doc;
    // The texts hold a line break and bytes above 7F, so a conversion of line ends or of the
    // encoding between saving and reading would be noticed.
    doc.text(PackText::Detail) = "detail\r\nsecond line";
    doc.text(PackText::Comment) = "\x93\xFA\x96\x7B comment"; // two CP932 characters first
    doc.text(PackText::Copyright) = "(c) someone";
    doc.PackCode = {{'T', 'Z', '0', '7'}};
    for (int i = 0; i < entries; ++i) {
        TreasureEntry e = TreasureEntry::newEntry();
        e.Name = "treasure " + QByteArray::number(i);
        // Negative values here and in Value3 show whether the sign survives the way through four
        // stored bytes.
        e.Value0 = -1000 - i;
        e.Enabled = std::uint8_t(i % 2);
        // The third letter alone changes: CDA! for entry 0, CDB! for entry 1. nameLengths() and
        // fieldReading() compare with these very codes.
        e.EntryCode = {{'C', 'D', char('A' + i), '!'}};
        // With 256 entries the last value is 0x7FFFFF00 + 255 = 0x7FFFFFFF, the largest int; a
        // 257th entry would overflow here.
        e.Value1 = 0x7FFFFF00 + i;
        e.Value2 = i * 3;
        e.Value3 = -i;
        // The changed pixel moves with the entry number, forwards in the picture and backwards in
        // the mask, so two entries with exchanged bitmaps do not compare equal. Entry 2, for
        // example, has picture pixel (2, 0) set to 12 and mask pixel (29, 5) set to 1.
        e.Image.setPixelIndex(i % 32, 0, std::uint32_t(10 + i));
        e.Mask.setPixelIndex(31 - i % 32, 5, 1);
        doc.appendEntry(std::move(e));
    }
    return doc;
}

// A document that a failed read must leave as it was.
PackDocument sentinelDocument()
{
    // Has two entries but another text and code than distinctDocument(2), from which the damaged
    // packs are made. A refused read that stored even the head of such a pack would therefore show
    // up in the comparison.
    PackDocument doc = distinctDocument(2);
    doc.text(PackText::Detail) = "keep me";
    doc.PackCode = {{'K', 'E', 'E', 'P'}};
    return doc;
}

// Offset of the first record, right behind the fixed part; record i starts at 896 + 56 * i. Within
// a record the name's length byte is at 4, its 31 bytes start at 5, the code is at 36, three
// numbers follow from 40, and the enabled flag is at 52.
constexpr int Record0 = 896;

} // namespace

void TestPack::newEntryValues()
{
    TreasureEntry a = TreasureEntry::newEntry();
    QCOMPARE(a.Name, QByteArray("New"));
    QCOMPARE(a.Value0, 0);
    QCOMPARE(a.Enabled, std::uint8_t(1));
    QCOMPARE(QByteArray(a.EntryCode.data(), 4), QByteArray("NONE"));
    QCOMPARE(a.Value1, 0);
    QCOMPARE(a.Value2, 1);
    QCOMPARE(a.Value3, 1);
    QVERIFY(a.Image == defaultPicture());
    QVERIFY(a.Mask == defaultMask());

    // Each entry owns its pictures.
    const TreasureEntry b = TreasureEntry::newEntry();
    // The second entry exists before the first is changed, so pixels shared between them, or with
    // the defaults, would show the change in the checks that follow.
    a.Image.setPixelIndex(3, 4, 200);
    a.Mask.setPixelIndex(3, 4, 1);
    QVERIFY(b.Image == defaultPicture());
    QVERIFY(b.Mask == defaultMask());
    // Proves that the writes took effect; without this the two checks before it could pass for the
    // wrong reason.
    QVERIFY(a.Image != defaultPicture());
}

void TestPack::imageByKind_data()
{
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture") << ImageKind::Picture << true;
    QTest::newRow("mask") << ImageKind::Mask << false;
}

// image(kind) names the entry's own picture or mask, for reading and for
// storing; the other one stays as it was.
void TestPack::imageByKind()
{
    QFETCH(ImageKind, kind);
    QFETCH(bool, picture);
    TreasureEntry entry = TreasureEntry::newEntry();
    // The const reference selects the const form of image(), while the assignment further down
    // goes through the form that can be written to.
    const TreasureEntry &shown = entry;
    // Compares addresses, not contents: image() has to return the member itself, since a copy
    // would make a later assignment through it go nowhere.
    QCOMPARE(&shown.image(kind), picture ? &entry.Image : &entry.Mask);

    // One changed pixel makes the stored bitmap differ from the default picture, so the check
    // cannot pass on an entry that was never assigned to.
    Bitmap stored = defaultPicture();
    stored.setPixelIndex(1, 2, 77);
    entry.image(kind) = stored;
    QCOMPARE(picture ? entry.Image : entry.Mask, stored);
    QCOMPARE(picture ? entry.Mask : entry.Image, picture ? defaultMask() : defaultPicture());
}

void TestPack::documentTable()
{
    PackDocument doc;
    QCOMPARE(QByteArray(doc.PackCode.data(), 4), QByteArray("NONE"));
    QCOMPARE(doc.entryCount(), 0);

    // addNewEntry() returns the index of the entry it added, here 0 to 255. Once the table is full
    // it returns -1 and adds nothing, which the count of 256 afterwards confirms.
    for (int i = 0; i < PackDocument::MaxEntries; ++i)
        QCOMPARE(doc.addNewEntry(), i);
    QVERIFY(doc.isFull());
    QCOMPARE(doc.addNewEntry(), -1);
    QCOMPARE(doc.entryCount(), 256);
    // entry() gives a pointer, which is null for an index outside 0 to 255 here. Callers can test
    // the result instead of the index.
    QVERIFY(doc.entry(255));
    QVERIFY(!doc.entry(256));
    QVERIFY(!doc.entry(-1));

    // Copies are deep.
    PackDocument copy = doc;
    // The entry is changed through the copy and then looked at in the source, so pixels still
    // shared by both after the write would be found.
    copy.entry(7)->Image.setPixelIndex(0, 0, 9);
    QVERIFY(doc.entry(7)->Image == defaultPicture());
    QVERIFY(copy != doc);
}

void TestPack::emptyPackBytes()
{
    // Starts from 896 zero bytes and sets the fields that are not zero. The comparison thus also
    // covers what must stay zero, such as the three empty texts from 32 to 799 and the count at
    // 884.
    QByteArray expected(896, '\0');
    expected.replace(0, 8, hex("FFFFFFFF") + "PGAC");
    putU32(expected, 8, 1);
    putU32(expected, 24, 1);
    putU32(expected, 28, 1);
    expected.replace(800, 4, "NONE");
    putU32(expected, 808, 3);
    putU32(expected, 872, 1);
    putU32(expected, 876, 880);

    const QByteArray written = serializePack(PackDocument());
    QCOMPARE(written.size(), 896);
    QCOMPARE(written.toHex(), expected.toHex());

    // Reading goes into a document that already has three entries and texts; a successful read
    // must replace them rather than add to them.
    PackDocument read = distinctDocument(3);
    QVERIFY(parsePack(written, read, QStringLiteral("empty.pac")).ok());
    QVERIFY(read == PackDocument());
}

void TestPack::oneEntryPackBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tzl01.pac"));
    PackDocument doc;
    doc.addNewEntry();
    const FileResult<void> status = WritePack(path, doc);
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));

    const QByteArray bytes = readFile(path);
    QCOMPARE(bytes.size(), 3244);
    // The field counts bitmaps, not entries: one entry has a picture and a mask, hence 2.
    QCOMPARE(u32(bytes, 884), 2u);
    // One record of 56 bytes: a number 0, the name length 3, "New" and 28 zero bytes to fill up
    // the 31 of the name, the code NONE, then the numbers 0, 1, 1 and the enabled flag 1.
    const QByteArray record = hex("00000000"
                                  "03"
                                  "4e6577"
                                  "00000000000000000000000000000000000000000000000000000000"
                                  "4e4f4e45"
                                  "00000000"
                                  "01000000"
                                  "01000000"
                                  "01000000");
    QCOMPARE(record.size(), 56);
    QCOMPARE(bytes.mid(Record0, 56).toHex(), record.toHex());
    // The picture follows the single record at 896 + 56 = 952, the mask follows the picture at 952
    // + 2102 = 3054, and 3054 + 190 gives the file size of 3244.
    QCOMPARE(bytes.mid(952, 2102), defaultPicture().toBytes());
    QCOMPARE(bytes.mid(3054, 190), defaultMask().toBytes());
    // After a successful save the pack is alone in the folder; a temporary file left behind would
    // be listed too.
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("tzl01.pac")});

    PackDocument read;
    QVERIFY(ReadPack(path, read).ok());
    QVERIFY(read == doc);
}

void TestPack::textLengths_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("stored");

    // A text takes 256 bytes: one length byte, which can say 255 at most, and 255 bytes of text.
    // 256 is therefore the first length that is cut.
    QTest::newRow("detail 200") << 0 << 200 << 200;
    QTest::newRow("comment 255") << 1 << 255 << 255;
    QTest::newRow("copyright 300") << 2 << 300 << 255;
    QTest::newRow("detail 256") << 0 << 256 << 255;
}

void TestPack::textLengths()
{
    QFETCH(int, field);
    QFETCH(int, length);
    QFETCH(int, stored);

    // The letters run on from byte to byte, so a text stored one byte off, or cut at the wrong
    // end, does not match.
    QByteArray text;
    for (int i = 0; i < length; ++i)
        text += char('A' + i % 26);
    PackDocument doc;
    doc.text(PackText(field)) = text;

    const QByteArray bytes = serializePack(doc);
    QCOMPARE(bytes.size(), 896);
    // The number of the field is also its place in the pack: field 0 starts at 32, field 1 at 288
    // and field 2 at 544, directly before the code at 800.
    const int at = 32 + 256 * field;
    QCOMPARE(int(static_cast<unsigned char>(bytes[at])), stored);
    QCOMPARE(bytes.mid(at + 1, stored), text.left(stored));
    // What the text does not use must be zero. For a stored length of 255 both sides are empty.
    QCOMPARE(bytes.mid(at + 1 + stored, 255 - stored), QByteArray(255 - stored, '\0'));
    // The neighbouring fields stay empty.
    for (int other = 0; other < 3; ++other) {
        if (other != field)
            QCOMPARE(bytes[32 + 256 * other], '\0');
    }

    PackDocument read;
    QVERIFY(parsePack(bytes, read, QStringLiteral("t.pac")).ok());
    QCOMPARE(read.text(PackText(field)), text.left(stored));
}

void TestPack::nameLengths_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray n31(31, 'x');
    const QByteArray n40 = QByteArray(31, 'y') + "ZZZZZZZZZ";
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("31 bytes fill the field") << n31 << n31;
    QTest::newRow("40 bytes cut to 31") << n40 << QByteArray(31, 'y');
    // 29 single bytes, then a two-byte character that would need bytes 30
    // and 31.
    QTest::newRow("two-byte character straddling the cut")
        << QByteArray(29, 'a') + "b\x82\xA0" << QByteArray(29, 'a') + "b";
}

// A name is cut to 31 bytes, but never in the middle of a two-byte character. In the last row 29 +
// 1 + 2 = 32 bytes are given; the first byte of the pair would still fit as the 31st, yet both are
// dropped and 30 bytes are stored.
void TestPack::nameLengths()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, stored);

    PackDocument doc = distinctDocument(2);
    doc.entry(1)->Name = name;
    const QByteArray bytes = serializePack(doc);
    // The second record is used, so that a name written too long or at the wrong place can also be
    // noticed in entry 0, whose name is checked at the end.
    const int record = Record0 + 56;
    QCOMPARE(int(static_cast<unsigned char>(bytes[record + 4])), stored.size());
    QCOMPARE(bytes.mid(record + 5, 31), stored + QByteArray(31 - stored.size(), '\0'));
    QCOMPARE(bytes.mid(record + 36, 4), QByteArray("CDB!")); // the code is not overwritten

    PackDocument read;
    QVERIFY(parsePack(bytes, read, QStringLiteral("n.pac")).ok());
    QCOMPARE(read.entry(1)->Name, stored);
    QCOMPARE(read.entry(0)->Name, doc.entry(0)->Name);
}

void TestPack::entryCount_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<int>("expected");

    // The count is halved and rounded down: 129 / 2 = 64 and 1 / 2 = 0. With 513 / 2 = 256 the
    // table is just full, so 513 is the highest count accepted; 514 is among the damaged packs
    // further down.
    QTest::newRow("128 gives 64") << 64 << 128u << 64;
    QTest::newRow("129 gives 64") << 64 << 129u << 64;
    QTest::newRow("1 gives none") << 0 << 1u << 0;
    QTest::newRow("512 gives 256") << 256 << 512u << 256;
    QTest::newRow("513 gives 256") << 256 << 513u << 256;
}

void TestPack::entryCount()
{
    QFETCH(int, entries);
    QFETCH(quint32, count);
    QFETCH(int, expected);

    const PackDocument doc = distinctDocument(entries);
    // The bytes hold records and bitmaps for exactly this many entries. Were an odd count rounded
    // up, the reader would look for one more entry than there is and the read would fail.
    QByteArray bytes = serializePack(doc);
    QCOMPARE(u32(bytes, 884), quint32(2 * entries));
    putU32(bytes, 884, count);
    PackDocument read;
    const FileResult<void> status = parsePack(bytes, read, QStringLiteral("c.pac"));
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));
    QCOMPARE(read.entryCount(), expected);
    QVERIFY(read == doc);
}

void TestPack::enabledFlag_data()
{
    QTest::addColumn<QByteArray>("flag");
    QTest::addColumn<int>("enabled");

    // The first of the four bytes decides, and it must be exactly 1: 01 AA BB CC is enabled, while
    // 2, FF or a 1 in the second byte count as disabled.
    QTest::newRow("1") << hex("01000000") << 1;
    QTest::newRow("0") << hex("00000000") << 0;
    QTest::newRow("2") << hex("02000000") << 0;
    QTest::newRow("1 with junk") << hex("01AABBCC") << 1;
    QTest::newRow("1 in the second byte") << hex("00010000") << 0;
    QTest::newRow("FF") << hex("FFFFFFFF") << 0;
}

void TestPack::enabledFlag()
{
    QFETCH(QByteArray, flag);
    QFETCH(int, enabled);

    QByteArray bytes = serializePack(distinctDocument(1));
    bytes.replace(Record0 + 52, 4, flag);
    PackDocument read;
    QVERIFY(parsePack(bytes, read, QStringLiteral("e.pac")).ok());
    QCOMPARE(int(read.entry(0)->Enabled), enabled);
    // Written back, the flag is a clean 0 or 1.
    QCOMPARE(u32(serializePack(read), Record0 + 52), quint32(enabled));
}

void TestPack::fieldReading_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("detail");
    QTest::addColumn<QByteArray>("name");

    // In the rows below, the literals are split after the length byte because \x would take the
    // hex digits a and b that follow into the escape. The sizes are given because the text holds a
    // zero byte, at which a plain conversion would stop: 1 + 10 = 11 bytes, 1 + 5 = 6 bytes.
    const QByteArray n31 = "abcdefghijklmnopqrstuvwxyz01234";
    QTest::newRow("zero byte inside a text") << 32
                                             << QByteArray("\x0A"
                                                           "abc\0efghij",
                                                           11)
                                             << QByteArray("abc") << QByteArray("treasure 0");
    // As a signed char the length byte 200 would be -56; read unsigned it gives the 200 bytes of
    // text.
    QTest::newRow("text length byte read unsigned")
        << 32 << QByteArray(1, char(200)) + QByteArray(200, '\xE9') << QByteArray(200, '\xE9')
        << QByteArray("treasure 0");
    QTest::newRow("zero byte inside a name")
        << Record0 + 4
        << QByteArray("\x05"
                      "ab\0de",
                      6)
        << QByteArray("detail\r\nsecond line") << QByteArray("ab");
    // The name field is 31 bytes whatever its length byte says; the code
    // behind it is not part of the name.
    QTest::newRow("name length above 31") << Record0 + 4 << QByteArray(1, char(0xC8)) + n31
                                          << QByteArray("detail\r\nsecond line") << n31;
}

void TestPack::fieldReading()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, detail);
    QFETCH(QByteArray, name);

    QByteArray bytes = serializePack(distinctDocument(1));
    // Exactly as many bytes are replaced as are put in, so nothing behind them moves. In the first
    // row the end of the old text remains behind the new one; the length byte 10 limits the text,
    // and the zero byte inside then ends it after "abc".
    bytes.replace(offset, field.size(), field);
    PackDocument read;
    QVERIFY(parsePack(bytes, read, QStringLiteral("f.pac")).ok());
    QCOMPARE(read.text(PackText::Detail), detail);
    QCOMPARE(read.entry(0)->Name, name);
    // The code starts right behind the name's 31 bytes; it must read the same even when the length
    // byte claims 200.
    QCOMPARE(QByteArray(read.entry(0)->EntryCode.data(), 4), QByteArray("CDA!"));
}

void TestPack::ignoredBytes_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("junk");

    // The reader accepts a pack whatever its first eight bytes are, the PGAC mark among them, so a
    // wrong mark is no reason for a refusal.
    QTest::newRow("header word and file mark") << 0 << QByteArray("\x01\x02\x03\x04XXXX");
    QTest::newRow("header numbers") << 8 << QByteArray(24, '\x77');
    // The detail text starts at 33 and is 19 bytes long, so the junk begins at the first byte that
    // the length byte leaves out. The name row works alike: "treasure 0" takes 10 bytes from
    // offset 5 of its record.
    QTest::newRow("text padding") << 33 + 19 << QByteArray(10, 'Q');
    // 804 + 80 = 884 ends at the count, which is not ignored; the next row goes from 888 to the
    // first record at 896.
    QTest::newRow("constant block") << 804 << QByteArray(80, '\xEE');
    QTest::newRow("bytes behind the count") << 888 << QByteArray(8, '\x11');
    QTest::newRow("name padding") << Record0 + 5 + 10 << QByteArray("\0junk", 5);
    // An offset of -1 stands for appending; the other rows overwrite bytes in place and keep the
    // length.
    QTest::newRow("bytes behind the last mask") << -1 << QByteArray(100, '\x42');
}

void TestPack::ignoredBytes()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, junk);

    const PackDocument doc = distinctDocument(2);
    QByteArray bytes = serializePack(doc);
    if (offset < 0)
        bytes += junk;
    else
        bytes.replace(offset, junk.size(), junk);
    PackDocument read;
    const FileResult<void> status = parsePack(bytes, read, QStringLiteral("i.pac"));
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));
    QVERIFY(read == doc);
}

void TestPack::slotOrderRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.pac"));
    const PackDocument doc = distinctDocument(5);
    QVERIFY(WritePack(path, doc).ok());

    // The target already has two other entries and texts, so whatever a read left over from them
    // would break the comparison at the end.
    PackDocument read = sentinelDocument();
    const FileResult<void> status = ReadPack(path, read);
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));
    QCOMPARE(read.entryCount(), 5);
    // The fields are checked one by one before the documents are compared as a whole, so a failure
    // names the field instead of saying just that the documents differ.
    for (int i = 0; i < 5; ++i) {
        const TreasureEntry &e = *read.entry(i);
        QCOMPARE(e.Name, "treasure " + QByteArray::number(i));
        QCOMPARE(e.Value0, -1000 - i);
        QCOMPARE(int(e.Enabled), i % 2);
        QCOMPARE(e.EntryCode[2], char('A' + i));
        QCOMPARE(e.Value1, 0x7FFFFF00 + i);
        QCOMPARE(e.Value2, i * 3);
        QCOMPARE(e.Value3, -i);
        QCOMPARE(e.Image.pixelIndex(i, 0), std::uint32_t(10 + i));
        QCOMPARE(e.Mask.pixelIndex(31 - i, 5), 1u);
        QVERIFY(e.Image == doc.entry(i)->Image);
        QVERIFY(e.Mask == doc.entry(i)->Mask);
    }
    QCOMPARE(read.text(PackText::Detail), doc.text(PackText::Detail));
    QCOMPARE(read.text(PackText::Comment), doc.text(PackText::Comment));
    QCOMPARE(read.text(PackText::Copyright), doc.text(PackText::Copyright));
    QCOMPARE(QByteArray(read.PackCode.data(), 4), QByteArray("TZ07"));
    QVERIFY(read == doc);
    // Ties the two ways of writing together: the file on disk holds the same bytes as
    // serializePack() gives for the document read from it.
    QCOMPARE(serializePack(read), readFile(path));
}

// Read bitmaps share the pack's bytes rather than copy them, but never a
// raw-data view the caller may free, nor bytes mostly other than bitmaps;
// and a changed picture changes nothing else.
void TestPack::parsedBitmapsStayApart_data()
{
    QTest::addColumn<bool>("rawView");
    QTest::addColumn<int>("junk"); // bytes behind the last bitmap
    QTest::addColumn<bool>("shared");

    // Three entries hold 6876 bytes of bitmaps.
    QTest::newRow("pack bytes") << false << 0 << true;
    QTest::newRow("pack bytes with a few bytes behind") << false << 100 << true;
    // Three entries have a head of 896 + 3 * 56 = 1064 bytes. With 7000 bytes behind, the bitmaps
    // are 6876 of 14940 bytes, less than half, and are copied; with 100 behind they are 6876 of
    // 8040 and are shared.
    QTest::newRow("more junk behind than bitmaps") << false << 7000 << false;
    QTest::newRow("raw-data view") << true << 0 << false;
}

void TestPack::parsedBitmapsStayApart()
{
    QFETCH(bool, rawView);
    QFETCH(int, junk);
    QFETCH(bool, shared);

    const PackDocument source = distinctDocument(3);
    QByteArray bytes = serializePack(source) + QByteArray(junk, 'j');
    // A second copy of the bytes in memory that QByteArray does not manage. The raw-data view
    // points into it, and the test can overwrite and free it.
    std::vector<char> block(bytes.begin(), bytes.end());
    const QByteArray input =
        rawView ? QByteArray::fromRawData(block.data(), qsizetype(block.size())) : bytes;

    PackDocument doc;
    QVERIFY(parsePack(input, doc, QStringLiteral("s.pac")).ok());
    // A second document from the same input. It is never changed itself, so the final comparison
    // shows whether a change in the first one, or in the bytes, reached it.
    PackDocument again;
    QVERIFY(parsePack(input, again, QStringLiteral("s.pac")).ok());
    for (int i = 0; i < 3; ++i) {
        for (const Bitmap *b : {&doc.entry(i)->Image, &doc.entry(i)->Mask}) {
            // A bitmap counts as shared if its saved form begins inside the memory of the input.
            // This has to be looked at before the block is released, since the raw view is not
            // valid afterwards.
            const char *at = b->savedForm().data();
            QCOMPARE(at >= input.constData() && at < input.constData() + input.size(), shared);
        }
    }

    doc.entry(1)->Image.setPixelIndex(3, 3, 99);
    // Overwriting first makes a leftover pointer into the block show wrong pixels; swapping with
    // an empty vector then really gives the memory back, which clear() would not do. The view must
    // not be used from here on.
    std::fill(block.begin(), block.end(), char(0xEE));
    std::vector<char>().swap(block);
    // In the rows without a raw view, input still refers to the same data, so this fill makes
    // bytes take a copy of its own and must not be seen by the documents.
    bytes.fill(char(0xEE));

    QCOMPARE(doc.entry(1)->Image.pixelIndex(3, 3), 99u);
    QVERIFY(doc.entry(1)->Image != source.entry(1)->Image);
    QVERIFY(doc.entry(1)->Mask == source.entry(1)->Mask);
    QVERIFY(*doc.entry(0) == *source.entry(0));
    QVERIFY(*doc.entry(2) == *source.entry(2));
    QVERIFY(again == source);
}

void TestPack::parsedNamesStayApart_data()
{
    QTest::addColumn<QString>("change"); // what is done to the middle entry's name
    QTest::addColumn<bool>("alone");     // the other entries are gone first
    QTest::addColumn<QByteArray>("changed");

    QTest::newRow("appended to") << "append" << false << QByteArray("treasure 1 and more");
    QTest::newRow("a byte overwritten") << "overwrite" << false << QByteArray("Treasure 1");
    // "treasure 1" has 10 bytes; resizing to the full 31 adds 21 zero bytes.
    QTest::newRow("made longer") << "resize" << false
                                 << QByteArray("treasure 1") + QByteArray(21, '\0');
    QTest::newRow("appended to, the last name left")
        << "append" << true << QByteArray("treasure 1 and more");
    QTest::newRow("a byte overwritten, the last name left")
        << "overwrite" << true << QByteArray("Treasure 1");
    QTest::newRow("made longer, the last name left")
        << "resize" << true << QByteArray("treasure 1") + QByteArray(21, '\0');
}

// Each name read from a pack is a value of its own, whatever is done to
// another name or to the pack's bytes: a changed name leaves the names
// around it (an empty one and one that fills its field among them) as they
// were, and every name ends in a zero byte as a byte array's data does.
void TestPack::parsedNamesStayApart()
{
    QFETCH(QString, change);
    QFETCH(bool, alone);
    QFETCH(QByteArray, changed);

    PackDocument source = distinctDocument(4);
    source.entry(2)->Name = QByteArray();
    // This name fills its field, so the next byte in the pack is the first of the code, a C. The
    // zero byte expected behind the name cannot come from the pack in this case.
    source.entry(3)->Name = QByteArray(31, 'w');
    QByteArray bytes = serializePack(source);
    PackDocument doc;
    QVERIFY(parsePack(bytes, doc, QStringLiteral("n.pac")).ok());
    bytes.fill(char(0xEE));

    // A second handle on the same name. When the entry is changed it must keep the old text; when
    // the document is emptied it is the last one left, and the change is made to it.
    QByteArray name = doc.entry(1)->Name;
    // Drops the other entries first, so that the name is changed when nothing else from this pack
    // is in use any more.
    if (alone)
        doc = PackDocument();
    QByteArray &changing = alone ? name : doc.entry(1)->Name;
    if (change == QLatin1String("append"))
        changing.append(" and more");
    else if (change == QLatin1String("overwrite"))
        changing.data()[0] = 'T';
    else
        changing.resize(31, '\0');

    QCOMPARE(changing, changed);
    // Reads one byte past the size, which QByteArray keeps as a terminating zero for data it owns.
    // It must still be there after each of the three kinds of change.
    QCOMPARE(changing.constData()[changing.size()], '\0');
    // The document is empty in these rows, so there are no neighbouring names to look at.
    if (alone)
        return;
    for (const int i : {0, 2, 3}) {
        QCOMPARE(doc.entry(i)->Name, source.entry(i)->Name);
        QCOMPARE(doc.entry(i)->Name.constData()[doc.entry(i)->Name.size()], '\0');
    }
    QCOMPARE(name, source.entry(1)->Name);
}

void TestPack::unopenableLeavesDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.pac");
    QTest::newRow("folder") << QStringLiteral("folder.pac");
    QTest::newRow("below a regular file") << QStringLiteral("plain/x.pac");
}

void TestPack::unopenableLeavesDocument()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Sets up the causes of failure: a folder where the pack should be, and a regular file used as
    // if it were a folder. For the missing file nothing needs to be made.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pac")));
    writeFile(dir.filePath(QStringLiteral("plain")), "x");

    PackDocument doc = sentinelDocument();
    const QString path = dir.filePath(name);
    const FileResult<void> status = ReadPack(path, doc);
    QCOMPARE(status.problem().kind, FileProblem::Kind::CannotOpen);
    QVERIFY2(status.problem().message().contains(path), qPrintable(status.problem().message()));
    QVERIFY(doc == sentinelDocument());
}

void TestPack::damagedLeavesDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("mentions");

    const QByteArray two = serializePack(distinctDocument(2));
    // Two entries: records at 896 and 952, pictures at 1008 and 3110, masks
    // at 5212 and 5402; 5592 bytes in all.
    QCOMPARE(two.size(), 5592);
    const int picture0 = 1008;
    const int mask1 = 5402;

    QTest::newRow("shorter than the fixed part")
        << two.left(895) << QStringList{QStringLiteral("895"), QStringLiteral("896")};
    QTest::newRow("empty file") << QByteArray() << QStringList{QStringLiteral("0 bytes")};
    // Record 0 ends at 952 and record 1 would end at 1008, so a cut at 990 leaves the second one
    // incomplete; the message names that entry and where it starts.
    QTest::newRow("records cut short")
        << two.left(990) << QStringList{QStringLiteral("entry 1"), QStringLiteral("952")};

    QByteArray tooMany = serializePack(distinctDocument(1));
    // 514 / 2 = 257, one entry more than the table can hold. The pack has bytes for only one
    // entry, but the message has to name the count and its offset 884.
    putU32(tooMany, 884, 514);
    QTest::newRow("count for 257 entries")
        << tooMany << QStringList{QStringLiteral("884"), QStringLiteral("514")};
    // Half of this count times 56 bytes does not fit in 32 bits, so a wrapped product could pass
    // for a short table. The message must also show the number unsigned.
    putU32(tooMany, 884, 0xFFFFFFFFu);
    QTest::newRow("count far too high")
        << tooMany << QStringList{QStringLiteral("884"), QStringLiteral("4294967295")};

    // A bitmap's size field is at its bytes 2 to 5; keeping four bytes of the picture cuts the
    // field in half.
    QTest::newRow("file ends before a size field")
        << two.left(picture0 + 4)
        << QStringList{QStringLiteral("entry 0 picture"), QStringLiteral("1008")};

    QByteArray small = two;
    // The file header of a bitmap alone is 14 bytes long, so 13 can never be right. It also must
    // not be used as the distance to the next bitmap.
    putU32(small, picture0 + 2, 13);
    QTest::newRow("size below a file header")
        << small
        << QStringList{QStringLiteral("entry 0 picture"), QStringLiteral("1008"),
                       QStringLiteral("13")};

    QByteArray huge = two;
    // Added to the offset 1008 in 32 bits this size would wrap round to 1007, which lies inside
    // the file.
    putU32(huge, picture0 + 2, 0xFFFFFFFFu);
    QTest::newRow("size far past the end")
        << huge << QStringList{QStringLiteral("entry 0 picture"), QStringLiteral("4294967295")};

    // The mask at 5402 needs 190 bytes and 189 are left.
    QTest::newRow("last mask one byte short")
        << two.left(two.size() - 1)
        << QStringList{QStringLiteral("entry 1 mask"), QStringLiteral("5402")};

    QByteArray notBitmap = two;
    // Replaces the first letter of the BM mark while the size stays right, so the refusal comes
    // from decoding and not from the length checks.
    notBitmap[mask1] = 'X';
    QTest::newRow("mask the codec refuses")
        << notBitmap << QStringList{QStringLiteral("entry 1 mask"), QStringLiteral("5402")};

    QByteArray badHeader = two;
    putU32(badHeader, picture0 + 14, 7); // no known information header is 7 bytes
    QTest::newRow("picture the codec refuses")
        << badHeader << QStringList{QStringLiteral("entry 0 picture"), QStringLiteral("1008")};
}

void TestPack::damagedLeavesDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, mentions);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.pac"));
    writeFile(path, bytes);

    PackDocument doc = sentinelDocument();
    const FileResult<void> status = ReadPack(path, doc);
    QCOMPARE(status.problem().kind, FileProblem::Kind::Damaged);
    QVERIFY(doc == sentinelDocument());
    // The message starts with the path as it was passed to ReadPack(), then a colon and the
    // problem, and stays on one line.
    QVERIFY2(status.problem().message().startsWith(path + QLatin1String(": ")),
             qPrintable(status.problem().message()));
    for (const QString &m : mentions)
        QVERIFY2(status.problem().message().contains(m), qPrintable(status.problem().message()));
    QVERIFY(!status.problem().message().contains(QLatin1Char('\n')));
}

void TestPack::failedSaveLeavesFolder_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("below a regular file") << QStringLiteral("plain/new.pac");
    QTest::newRow("folder turned into a file") << QStringLiteral("gone/new.pac");
    QTest::newRow("target is a folder") << QStringLiteral("folder.pac");
}

void TestPack::failedSaveLeavesFolder()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QDir d(dir.path());
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    QVERIFY(d.mkdir(QStringLiteral("folder.pac")));
    // Makes a folder, removes it and puts a file in its place, as can happen between the choice of
    // a path and the save.
    QVERIFY(d.mkdir(QStringLiteral("gone")));
    QVERIFY(d.rmdir(QStringLiteral("gone")));
    writeFile(dir.filePath(QStringLiteral("gone")), "now a file");
    // Listed after the set-up and before the save, so any difference later on comes from
    // WritePack().
    const QStringList before = folderEntries(dir.path());

    const QString path = dir.filePath(target);
    const FileResult<void> status = WritePack(path, distinctDocument(2));
    // A failed save is reported with the same kind as a file that cannot be opened for reading;
    // there is no separate kind for writing in these tests.
    QCOMPARE(status.problem().kind, FileProblem::Kind::CannotOpen);
    QVERIFY2(status.problem().message().contains(path), qPrintable(status.problem().message()));
    QCOMPARE(folderEntries(dir.path()), before);
    // A target that is a folder must not be replaced, nor get anything put inside it.
    QVERIFY(folderEntries(dir.filePath(QStringLiteral("folder.pac"))).isEmpty());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("gone"))), QByteArray("now a file"));
}

// A file-size limit makes the write fail after part of the pack is on disk.
void TestPack::writeFailingPartWayKeepsOldFile()
{
    if (!FileSizeLimit::available())
        QSKIP(FileSizeLimit::reason());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.pac"));
    // An empty pack of 896 bytes, small enough to be told apart from whatever the failed save has
    // written.
    const QByteArray old = serializePack(distinctDocument(0));
    writeFile(path, old);

    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored
    // the write returns an error, which WritePack() can report.
    ignoreFileSizeSignal(); // as the programs do at start-up
    FileResult<void> status;
    {
        // The new pack takes 896 + 3 * (56 + 2102 + 190) = 7940 bytes, so the write gets past the
        // first half and then fails. The block keeps the limit to the save alone; reading and
        // listing are done after it.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        status = WritePack(path, distinctDocument(3)); // about 8 KB
    }

    QCOMPARE(status.problem().kind, FileProblem::Kind::CannotOpen);
    QVERIFY2(status.problem().message().contains(path), qPrintable(status.problem().message()));
    // The old pack has to be there byte for byte, and the listing shows that no half-written file
    // remains beside it.
    QCOMPARE(readFile(path), old);
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("old.pac")});
}

// A pack may hold MaxPackBytes saved. RLE bitmaps hold far more pixels than
// bytes, so the limit is checked from each bitmap's headers before its
// pixels are decoded, and the refusal names the bitmap that passes it.
void TestPack::packSizeLimit_data()
{
    QTest::addColumn<QByteArray>("pack");
    QTest::addColumn<QString>("refusedAt"); // empty: read

    const QByteArray mask = defaultMask().toBytes();
    const QByteArray picture = defaultPicture().toBytes();
    const QByteArray big = SparseRle8Bitmap(4096, 4096); // 16 MiB decoded
    // 16384 * 16384 pixels of one byte are 268435456 bytes, four times the limit, though the
    // compressed bitmap is small. One entry's picture starts at 896 + 56 = 952.
    QTest::newRow("one picture of 16384 x 16384")
        << PackOfBitmaps({SparseRle8Bitmap(16384, 16384)}, {mask}) << "entry 0 picture at byte 952";
    {
        // No end-of-bitmap mark: its pixels would be refused, had they been
        // decoded.
        QByteArray damaged = SparseRle8Bitmap(16384, 16384);
        // 54 bytes of headers and one colour of 4 bytes come first, so this is the second byte of
        // the pair 00 01 that ends an RLE8 bitmap. The refusal must still be about the size, as in
        // the row before.
        damaged[54 + 4 + 1] = 0;
        QTest::newRow("one picture of 16384 x 16384, its pixel data damaged")
            << PackOfBitmaps({damaged}, {mask}) << "entry 0 picture at byte 952";
    }
    // Four times 16 MiB is already the whole limit, so the head and the headers carry the fourth
    // picture, entry 3, past it. The byte offset in the message counts the compressed sizes in the
    // given pack, while the limit counts the saved ones.
    QTest::newRow("pictures adding up past the limit")
        << PackOfBitmaps({big, big, big, big, big}, {mask, mask, mask, mask, mask})
        << QStringLiteral("entry 3 picture at byte %1").arg(packHeadSize(5) + 3 * big.size());
    QTest::newRow("masks adding up past the limit")
        << PackOfBitmaps({picture, picture, picture, picture}, {big, big, big, big})
        << QStringLiteral("entry 3 mask at byte %1")
               .arg(packHeadSize(4) + 4 * picture.size() + 3 * big.size());
    // 952 + (54 + 8 + 12020 * 5583) + 190 bytes make exactly 64 MiB.
    QTest::newRow("exactly at the limit")
        << PackOfBitmaps({SparseRle8Bitmap(12020, 5583, 2)}, {mask}) << "";
    // The picture still fits; the mask behind it passes the limit.
    const QByteArray over = SparseRle8Bitmap(12020, 5583, 3);
    // One more colour adds 4 bytes. The picture ends at 952 + 67107726 = 67108678, still below
    // 67108864; the 190 bytes of the mask lead to 67108868.
    QTest::newRow("4 bytes past the limit")
        << PackOfBitmaps({over}, {mask})
        << QStringLiteral("entry 0 mask at byte %1").arg(952 + over.size());
}

void TestPack::packSizeLimit()
{
    QFETCH(QByteArray, pack);
    QFETCH(QString, refusedAt);

    PackDocument doc = sentinelDocument();
    const FileResult<void> status = parsePack(pack, doc, QStringLiteral("big.pac"));
    if (refusedAt.isEmpty()) {
        QVERIFY2(status.ok(), qPrintable(status.problem().message()));
        // It is written back whole, too.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("again.pac"));
        const FileResult<void> written = WritePack(path, doc);
        QVERIFY2(written.ok(), qPrintable(written.problem().message()));
        // The pack that was read is compressed and much smaller; the one written has the size that
        // the limit is reckoned by, here exactly the limit.
        QCOMPARE(QFileInfo(path).size(), MaxPackBytes);
        return;
    }
    QCOMPARE(status.problem().kind, FileProblem::Kind::Damaged);
    QVERIFY2(status.problem().message().startsWith(QStringLiteral("big.pac: ") + refusedAt
                                                   + QLatin1String(": "))
                 && status.problem().message().contains(
                     QStringLiteral("more than the limit of 67108864")),
             qPrintable(status.problem().message()));
    QVERIFY(doc == sentinelDocument());
}

// The limit is on the bytes a pack uses, which are all that is kept: bytes
// behind its last mask are ignored however many there are, and a pack
// whose bitmaps reach past the limit is refused before it is read in full.
// The file is read in a few large steps (the first a mebibyte, then at
// least doubling), its end found from the size fields read so far: a size
// field or a bitmap split between two steps, or a pack that ends right at
// one, is read whole all the same.
void TestPack::packFileSizeLimit_data()
{
    QTest::addColumn<qint64>("maskAt"); // where the one entry's mask starts
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QStringList>("refusal"); // empty: read; else what the message names

    const qint64 pictureAt = packHeadSize(1);
    const qint64 picture = defaultPicture().toBytes().size();
    const qint64 mask = defaultMask().toBytes().size();
    const qint64 mebibyte = 1024 * 1024;
    const QString limit = QStringLiteral("limit of 67108864");
    QTest::newRow("small pack, the limit in all")
        << pictureAt + picture << MaxPackBytes << QStringList();
    QTest::newRow("small pack, far more behind it")
        << pictureAt + picture << 2 * MaxPackBytes << QStringList();
    // The picture's size field says how far the mask is: zeros behind the
    // picture's pixels, which the codec ignores.
    QTest::newRow("mask ending at the limit")
        << MaxPackBytes - mask << MaxPackBytes << QStringList();
    // The message gives the size that would be needed, 67108865, and not only the limit.
    QTest::newRow("mask ending one byte past the limit") << MaxPackBytes - mask
            + 1 << MaxPackBytes + 1 << QStringList{QString::number(MaxPackBytes + 1), limit};
    // The mask's size field starts 2 bytes into it, at one byte before the mebibyte; one of its
    // bytes comes with the first step and three with the next.
    QTest::newRow("mask's size field split at the first mebibyte")
        << mebibyte - 3 << 3 * mebibyte << QStringList();
    QTest::newRow("mask ending at the first mebibyte, more behind it")
        << mebibyte - mask << mebibyte + 100 << QStringList();
    // The first step ends one byte before the end of the mask, and the file has no more than that
    // byte left.
    QTest::newRow("mask split at the first mebibyte, the file ending with it")
        << mebibyte - mask + 1 << mebibyte + 1 << QStringList();
    QTest::newRow("mask split at the second step")
        << 2 * mebibyte - 100 << 4 * mebibyte << QStringList();
    // The mask is written in full, 190 bytes, and the file is then cut 90 bytes after the mask's
    // start.
    QTest::newRow("mask cut short by the end of the file, past the first step")
        << mebibyte + 10 << mebibyte + 100
        << QStringList{QStringLiteral("entry 0 mask at byte %1").arg(mebibyte + 10),
                       QStringLiteral("only 90 remain")};
    // The picture's size alone reaches 4096 bytes past the limit, so the refusal must not depend
    // on reading the mask, although the file does contain it.
    QTest::newRow("mask's size field behind the limit, in a longer file")
        << MaxPackBytes + 4096 << 2 * MaxPackBytes << QStringList{limit};
}

void TestPack::packFileSizeLimit()
{
    QFETCH(qint64, maskAt);
    QFETCH(qint64, fileSize);
    QFETCH(QStringList, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pac"));
    // Sparse: the zeros take no room on disk.
    const QByteArray one = serializePack(distinctDocument(1));
    const qint64 pictureAt = packHeadSize(1);
    const qint64 picture = defaultPicture().toBytes().size();
    QByteArray head = one.left(pictureAt + picture);
    // Stretches the picture up to the mask. The reader finds the next bitmap from this field, so
    // both have to agree. Where the mask directly follows, the old value, 2102, is written again.
    putU32(head, int(pictureAt + 2), quint32(maskAt - pictureAt)); // the picture's size field
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(head) == head.size());
    // Seeking past the end and writing there leaves a gap that reads as zeros.
    QVERIFY(file.seek(maskAt));
    const QByteArray mask = distinctDocument(1).entry(0)->Mask.toBytes();
    QCOMPARE(file.write(mask), mask.size());
    // Makes the file longer with zeros, or shorter; in the row with the mask cut short this
    // removes the end of what was just written.
    QVERIFY(file.resize(fileSize));
    file.close();

    PackDocument doc = sentinelDocument();
    const FileResult<void> status = ReadPack(path, doc);
    if (!refusal.isEmpty()) {
        QCOMPARE(status.problem().kind, FileProblem::Kind::Damaged);
        QVERIFY2(status.problem().message().startsWith(path + QLatin1String(": ")),
                 qPrintable(status.problem().message()));
        for (const QString &m : refusal)
            QVERIFY2(status.problem().message().contains(m),
                     qPrintable(status.problem().message()));
        QVERIFY(doc == sentinelDocument());
        return;
    }
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));
    // The comparison with the plain entry shows that the zeros between the picture's pixels and
    // the mask did not become part of the picture.
    QVERIFY(*doc.entry(0) == *distinctDocument(1).entry(0));
}

// A document whose pack would pass the limit is not written: Save As
// reports that it cannot write, naming the entry in its message.
void TestPack::saveBeyondTheSizeLimitIsRefused()
{
    // The entries share one 16 MiB picture in memory; saved, four of them
    // and the head pass 64 MiB.
    const Bitmap big =
        Bitmap::fromParts(4096, 4096, 8, {TableColor{}}, QByteArray(4096 * 4096, '\0'));
    // Each picture has 4096 * 4096 = 16777216 bytes of pixels, and four of them are exactly
    // 67108864. The headers and the head make the fourth, entry 3, the first that does not fit, so
    // the fifth is not named.
    PackDocument doc;
    for (int i = 0; i < 5; ++i) {
        TreasureEntry e = TreasureEntry::newEntry();
        e.Image = big;
        doc.appendEntry(std::move(e));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.pac"));
    const FileResult<void> status = WritePack(path, doc);
    QCOMPARE(status.problem().kind, FileProblem::Kind::CannotOpen);
    // Unlike the message for reading, this one gives no byte offset, since there is no file yet in
    // which to look it up.
    QVERIFY2(status.problem().message().startsWith(path + QLatin1String(": entry 3 picture: "))
                 && status.problem().message().contains(
                     QStringLiteral("more than the limit of 67108864")),
             qPrintable(status.problem().message()));
    // The target did not exist before, so neither it nor a temporary file may be there after the
    // refusal.
    QVERIFY(folderEntries(dir.path()).isEmpty());
}

// A failed read or write gives the file as given and the problem apart, so
// that the problem can be shown on a line of its own; the size limit is told
// in the same words whether a pack passes it read or written.
void TestPack::failureKeepsFileAndProblemApart_data()
{
    QTest::addColumn<QString>("make"); // how the file at the path is made
    QTest::addColumn<bool>("writes");
    QTest::addColumn<int>("code");        // FileProblem::Kind
    QTest::addColumn<QString>("problem"); // a pattern for all of it

    // The number of bytes is left open, as it differs between the rows; the closing $ makes sure
    // that nothing follows the limit.
    const QString limit = QStringLiteral(
        ": with it the pack holds \\d+ bytes saved, more than the limit of 67108864$");
    QTest::newRow("read, missing")
        << "" << false << int(FileProblem::Kind::CannotOpen) << "^cannot open: ";
    QTest::newRow("read, shorter than the fixed part")
        << "short" << false << int(FileProblem::Kind::Damaged)
        << "^the file is 10 bytes long, shorter than the 896-byte fixed part of a pack$";
    QTest::newRow("read, past the limit") << "huge" << false << int(FileProblem::Kind::Damaged)
                                          << "^entry 0 picture at byte 952" + limit;
    QTest::newRow("write, past the limit")
        << "" << true << int(FileProblem::Kind::CannotOpen) << "^entry 3 picture" + limit;
    QTest::newRow("write, into a missing folder")
        << "no folder" << true << int(FileProblem::Kind::CannotOpen) << "^cannot create: ";
}

void TestPack::failureKeepsFileAndProblemApart()
{
    QFETCH(QString, make);
    QFETCH(bool, writes);
    QFETCH(int, code);
    QFETCH(QString, problem);

    // "%1" in the name: the path is kept as given, not put through arg().
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("100%1 done.pac"));
    // The row's word decides what lies at the path. For an empty word nothing is made: a read then
    // finds no file, and a write gets a document that is too large.
    if (make == QLatin1String("short"))
        writeFile(path, QByteArray(10, 'x'));
    else if (make == QLatin1String("huge"))
        writeFile(path, PackOfBitmaps({SparseRle8Bitmap(16384, 16384)}, {defaultMask().toBytes()}));
    else if (make == QLatin1String("no folder"))
        path = dir.filePath(QStringLiteral("missing/100%1 done.pac"));

    FileResult<void> status;
    if (writes) {
        PackDocument doc;
        // In the row with the missing folder the document stays empty, so that the size cannot be
        // the reason for the failure.
        if (make.isEmpty()) {
            // Four of these and the head pass the limit, saved.
            const Bitmap big =
                Bitmap::fromParts(4096, 4096, 8, {TableColor{}}, QByteArray(4096 * 4096, '\0'));
            for (int i = 0; i < 5; ++i) {
                TreasureEntry e = TreasureEntry::newEntry();
                e.Image = big;
                doc.appendEntry(std::move(e));
            }
        }
        status = WritePack(path, doc);
    } else {
        PackDocument doc;
        status = ReadPack(path, doc);
    }
    QCOMPARE(int(status.problem().kind), code);
    QCOMPARE(status.problem().path, path);
    // The pattern is matched against the problem alone. The file name must not appear in it, or it
    // would be shown twice when path and problem are put together as message() does.
    QVERIFY2(QRegularExpression(problem).match(status.problem().problem).hasMatch(),
             qPrintable(status.problem().problem));
    QVERIFY2(!status.problem().problem.contains(QStringLiteral("done.pac")),
             qPrintable(status.problem().problem));
    QCOMPARE(status.problem().message(), path + QStringLiteral(": ") + status.problem().problem);
}

// Save As onto a pipe, socket or device reports that it cannot write and
// leaves the file alone, rather than putting a regular file in its place.
void TestPack::saveRefusesSpecialFiles_data()
{
    QTest::addColumn<int>("kind");
    for (const SpecialFile kind : {SpecialFile::Fifo, SpecialFile::Socket, SpecialFile::Device})
        QTest::newRow(SpecialFileName(kind)) << int(kind);
}

void TestPack::saveRefusesSpecialFiles()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("special.pac"));
    QString why;
    // Making some of these files can fail, for example when the system allows it only to a
    // privileged user; the row is then skipped with the reason instead of failing.
    if (!MakeSpecialFile(path, SpecialFile(kind), &why))
        QSKIP(qPrintable(why));

    const FileResult<void> status = WritePack(path, distinctDocument(1));
    QCOMPARE(status.problem().kind, FileProblem::Kind::CannotOpen);
    QVERIFY2(status.problem().message().contains(path)
                 && status.problem().message().contains(QStringLiteral("not a regular file")),
             qPrintable(status.problem().message()));
    // Saving by replacing the target would leave a regular file under this name, so the kind of
    // the file is checked again after the refusal.
    QVERIFY(IsSpecialFile(path, SpecialFile(kind)));
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("special.pac")});
}

// The saved pack keeps the permission bits of the file it replaces, even
// when the process may write more than they allow (root).
void TestPack::saveKeepsPermissions_data()
{
    using P = QFileDevice;
    QTest::addColumn<QFileDevice::Permissions>("permissions");
    // A save onto a read-only file is expected to succeed and to leave it read-only. Each row
    // includes ReadOwner, because the test reads the file back.
    QTest::newRow("read-only") << (P::ReadOwner | P::ReadGroup | P::ReadOther);
    QTest::newRow("owner only") << (P::ReadOwner | P::WriteOwner);
    // A newly created file is usually not writable for the group nor executable, so these bits
    // survive only if they are taken over from the old file.
    QTest::newRow("executable, group-writable") << (P::ReadOwner | P::WriteOwner | P::ExeOwner
                                                    | P::ReadGroup | P::WriteGroup | P::ExeGroup);
}

void TestPack::saveKeepsPermissions()
{
    QFETCH(QFileDevice::Permissions, permissions);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.pac"));
    writeFile(path, "old");
    QVERIFY(QFile::setPermissions(path, permissions));

    const FileResult<void> status = WritePack(path, distinctDocument(1));
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));
    QCOMPARE(readFile(path), serializePack(distinctDocument(1)));
    // Compares the mode bits alone, because QFileInfo also reports what the current user may do,
    // and that depends on who runs the test.
    QCOMPARE(modeBitsOf(path), permissions);
}

// Provides main() with a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPack)
#include "tst_pack.moc"
