/*
 * Builds 300 random packs and checks that each one, once written, can be read back and written
 * again to the same bytes. randomDocument fills a PackDocument with the help of randomText,
 * randomPicture and randomMask. They all draw from the one generator the test owns, so adding,
 * removing or moving a draw changes every document after it. The test compares the two written
 * forms, not the documents, so a mismatch names its round but not the field.
 */
#include "default_images.h"
#include "pack_io.h"

#include <QRandomGenerator>
#include <QtTest>

// Random documents of the kind the editor can make survive
// write -> read -> write byte for byte.
class TestPackProperty : public QObject
{
    Q_OBJECT

private slots:
    void randomDocumentsRoundTrip();
};

namespace {

// Code-page bytes without NUL (no text the editor holds contains one),
// lead and trail bytes of two-byte characters included.
QByteArray randomText(QRandomGenerator &rng, int maxLength)
{
    const int length = rng.bounded(maxLength + 1);
    QByteArray text;
    text.reserve(length);
    while (text.size() < length) {
        switch (rng.bounded(4)) {
        case 0:
            // Gives 0x81 to 0x9F, then a second byte of 0x40 to 0xFB. A pair added one byte short
            // of the length overshoots it: with length 5 and 4 bytes held, the text ends at 6.
            text.append(char(0x81 + rng.bounded(0x1F))); // lead byte
            text.append(char(0x40 + rng.bounded(0xBC)));
            break;
        case 1:
            text.append("\r\n");
            break;
        default:
            text.append(char(0x20 + rng.bounded(0x5F)));
            break;
        }
    }
    return text;
}

Bitmap randomPicture(QRandomGenerator &rng)
{
    ColorTable palette = defaultPalette();
    if (rng.bounded(2))
        for (TableColor &c : palette)
            c = {quint8(rng.bounded(256)), quint8(rng.bounded(256)), quint8(rng.bounded(256)), 0};
    QByteArray rows(32 * 32, '\0');
    for (char &b : rows)
        b = char(rng.bounded(256));
    return Bitmap::fromParts(32, 32, 8, palette, rows);
}

Bitmap randomMask(QRandomGenerator &rng)
{
    // One bit per pixel: 32 pixels take 4 bytes a row, 128 bytes in all.
    QByteArray rows(32 * 4, '\0');
    for (char &b : rows)
        b = char(rng.bounded(256));
    return Bitmap::fromParts(32, 32, 1, {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}, rows, 3780, 3780);
}

PackDocument randomDocument(QRandomGenerator &rng)
{
    PackDocument doc;
    doc.text(PackText::Detail) = randomText(rng, 300);
    doc.text(PackText::Comment) = randomText(rng, 300);
    doc.text(PackText::Copyright) = randomText(rng, 300);
    for (char &c : doc.PackCode)
        c = char(0x21 + rng.bounded(0x5E));
    // Mostly small packs, now and then a full one.
    const int count = rng.bounded(20) == 0 ? PackDocument::MaxEntries : rng.bounded(12);
    for (int i = 0; i < count; ++i) {
        TreasureEntry entry = rng.bounded(3) == 0 ? TreasureEntry::newEntry() : TreasureEntry{};
        // randomText makes a CR or LF only as a whole pair, so this leaves neither in a name.
        entry.Name = randomText(rng, 40).replace("\r\n", "");
        entry.Value0 = qint32(rng.generate());
        entry.Value1 = qint32(rng.generate());
        entry.Value2 = qint32(rng.generate());
        entry.Value3 = qint32(rng.generate());
        entry.Enabled = quint8(rng.bounded(2));
        for (char &c : entry.EntryCode)
            c = char(rng.bounded(256));
        // Entries from newEntry() that already carry an image keep it and their mask, so default
        // and random bitmaps mix in one pack.
        if (entry.Image.isNull()) {
            entry.Image = randomPicture(rng);
            entry.Mask = randomMask(rng);
        }
        if (doc.appendEntry(std::move(entry)) < 0)
            qFatal("a document with room refused an entry");
    }
    return doc;
}

} // namespace

void TestPackProperty::randomDocumentsRoundTrip()
{
    QRandomGenerator rng(20261216); // fixed seed: a failure is reproducible
    for (int round = 0; round < 300; ++round) {
        const PackDocument original = randomDocument(rng);
        const QByteArray first = serializePack(original);
        PackDocument read;
        const FileResult<void> status = parsePack(first, read, QStringLiteral("round.pac"));
        QVERIFY2(
            status.ok(),
            qPrintable(QStringLiteral("round %1: %2").arg(round).arg(status.problem().message())));
        QCOMPARE(read.entryCount(), original.entryCount());
        const QByteArray second = serializePack(read);
        QVERIFY2(second == first, qPrintable(QStringLiteral("round %1 differs").arg(round)));
    }
}

QTEST_GUILESS_MAIN(TestPackProperty)
#include "tst_pack_property.moc"
