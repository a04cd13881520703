// The picture dialog's preview pane on its own: the pixels it shows at their
// own size and enlarged, the size and depth, and what the acceptance rules
// will say, for good, refused and damaged files.
#include "default_images.h"
#include "file_read_limits.h"
#include "fixture_files.h"
#include "picture_box.h"
#include "picture_preview.h"
#include "special_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ImageKind)

namespace {

// An 8-bit picture whose every pixel has a colour of its own neighbours
// lack, so a slip of one pixel shows.
Bitmap PatternPicture(int width, int height, std::vector<Bitmap::Color> palette = defaultPalette())
{
    const int stride = (width + 3) / 4 * 4;
    QByteArray rows(stride * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[y * stride + x] = char((x * 7 + y * 3) % 256);
    return Bitmap::fromParts(width, height, 8, std::move(palette), rows);
}

// The default palette with every red value turned around.
std::vector<Bitmap::Color> ForeignPalette()
{
    std::vector<Bitmap::Color> palette = defaultPalette();
    for (Bitmap::Color &colour : palette)
        colour.red = std::uint8_t(255 - colour.red);
    return palette;
}

QByteArray PaletteFile()
{
    const QByteArray picture = defaultPicture().toBytes();
    return picture.mid(54, 1024);
}

// Message lines named after their numbers.
TextTable NumberedMessages(int count = 12)
{
    QList<QByteArray> lines;
    for (int n = 0; n < count; ++n)
        lines.append("message " + QByteArray::number(n));
    TextTable table;
    table.setLines(lines);
    return table;
}

} // namespace

class TestPicturePreview : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void showsPicturesAndFindings_data();
    void showsPicturesAndFindings();
    void damagedFileShowsNoPreviewAndTheReason_data();
    void damagedFileShowsNoPreviewAndTheReason();
    void followsTheFileAndShowsNothingForAFolder();
    void findingOfAShortMessageTable_data();
    void findingOfAShortMessageTable();

private:
    // The pane over m_programDir, shown, with its parts; its message table
    // has messageLines numbered lines.
    void makePreview(ImageKind kind, int messageLines = 12);

    QTemporaryDir m_programDir;
    QTemporaryDir m_files;
    std::unique_ptr<PicturePreview> m_preview;
    PictureBox *m_actualSize = nullptr;
    QLabel *m_enlarged = nullptr;
    QLabel *m_facts = nullptr;
    QLabel *m_findings = nullptr;
};

void TestPicturePreview::init()
{
    QVERIFY(m_programDir.isValid() && m_files.isValid());
    writeFile(m_programDir.filePath(QStringLiteral("Hdwkpl.dat")), PaletteFile());
}

void TestPicturePreview::makePreview(ImageKind kind, int messageLines)
{
    m_preview = std::make_unique<PicturePreview>(QDir::toNativeSeparators(m_programDir.path()),
                                                 NumberedMessages(messageLines), kind);
    m_actualSize = m_preview->findChild<PictureBox *>(QStringLiteral("ActualSize"));
    m_enlarged = m_preview->findChild<QLabel *>(QStringLiteral("Enlarged"));
    m_facts = m_preview->findChild<QLabel *>(QStringLiteral("Facts"));
    m_findings = m_preview->findChild<QLabel *>(QStringLiteral("Findings"));
    QVERIFY(m_actualSize && m_enlarged && m_facts && m_findings);
    m_preview->show();
}

void TestPicturePreview::showsPicturesAndFindings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<bool>("paletteFile");
    QTest::addColumn<QString>("facts");
    QTest::addColumn<QString>("findings");

    const QByteArray good = PatternPicture(32, 32).toBytes();
    QTest::newRow("good picture") << good << ImageKind::Picture << true
                                  << QStringLiteral("32 × 32, 8 bpp") << QString();
    QTest::newRow("wrong size") << PatternPicture(40, 24).toBytes() << ImageKind::Picture << true
                                << QStringLiteral("40 × 24, 8 bpp") << QStringLiteral("message 11");
    QTest::newRow("foreign palette")
        << PatternPicture(32, 32, ForeignPalette()).toBytes() << ImageKind::Picture << true
        << QStringLiteral("32 × 32, 8 bpp") << QStringLiteral("message 6");
    QTest::newRow("foreign palette for a mask")
        << PatternPicture(32, 32, ForeignPalette()).toBytes() << ImageKind::Mask << true
        << QStringLiteral("32 × 32, 8 bpp") << QString();
    QTest::newRow("no reference palette file")
        << good << ImageKind::Picture << false << QStringLiteral("32 × 32, 8 bpp")
        << QStringLiteral("message 5");
    const QByteArray twoColours = defaultMask().toBytes();
    QTest::newRow("1-bit mask") << twoColours << ImageKind::Mask << true
                                << QStringLiteral("32 × 32, 1 bpp") << QString();
    QTest::newRow("1-bit picture")
        << twoColours << ImageKind::Picture << true << QStringLiteral("32 × 32, 1 bpp")
        << QStringLiteral("message 3");
}

// Nothing but the pane changes: the rules are told to nobody.
void TestPicturePreview::showsPicturesAndFindings()
{
    QFETCH(QByteArray, file);
    QFETCH(ImageKind, kind);
    QFETCH(bool, paletteFile);
    QFETCH(QString, facts);
    QFETCH(QString, findings);
    if (!paletteFile)
        QVERIFY(QFile::remove(m_programDir.filePath(QStringLiteral("Hdwkpl.dat"))));
    const QString path = m_files.filePath(QStringLiteral("shown.bmp"));
    writeFile(path, file);
    makePreview(kind);

    m_preview->showFile(path);
    QCOMPARE(m_facts->text(), facts);
    QCOMPARE(m_findings->text(), findings);

    // At its own size from the top-left corner, as the window's box shows
    // it; enlarged four times, each pixel a square of 4 by 4.
    const Bitmap bitmap = *Bitmap::fromBytes(file);
    const QImage actual = m_actualSize->grab().toImage();
    QCOMPARE(actual.size(), QSize(32, 32));
    const QImage enlarged = m_enlarged->grab().toImage();
    const int zoom = bitmap.width() > 32 ? 3 : 4;
    for (int y = 0; y < std::min(32, bitmap.height()); ++y) {
        for (int x = 0; x < std::min(32, bitmap.width()); ++x) {
            const QRgb colour = bitmap.pixelRgb(x, y);
            QCOMPARE(actual.pixel(x, y), colour);
            for (const QPoint corner : {QPoint(0, 0), QPoint(zoom - 1, zoom - 1)})
                QCOMPARE(enlarged.pixel(QPoint(x, y) * zoom + corner), colour);
        }
    }
}

void TestPicturePreview::damagedFileShowsNoPreviewAndTheReason_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("make"); // "file": the bytes; "fifo"; "large": the bytes, then zeros
    QTest::addColumn<QString>("problem"); // in the reason, beside the file's name
    const QByteArray good = PatternPicture(32, 32).toBytes();
    QTest::newRow("cut inside the pixels") << good.left(good.size() - 100) << "file"
                                           << "";
    QTest::newRow("no BM signature") << QByteArray("XX") + good.mid(2) << "file"
                                     << "\"BM\"";
    QTest::newRow("a text file") << QByteArray("not a picture\r\n") << "file"
                                 << "";
    QTest::newRow("empty") << QByteArray() << "file"
                           << "";
    // Refused before any pixel is read: a pipe would stall the dialog.
    QTest::newRow("a pipe nobody writes to") << QByteArray() << "fifo"
                                             << "not a regular file";
    QTest::newRow("a good picture in a file past the limit")
        << good << "large"
        << QStringLiteral("more than the limit of %1 bytes").arg(MaxBitmapFileBytes);
}

void TestPicturePreview::damagedFileShowsNoPreviewAndTheReason()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, make);
    QFETCH(QString, problem);
    const QString path = m_files.filePath(QStringLiteral("damaged.bmp"));
    QFile::remove(path); // an earlier row's, maybe a pipe
    if (make == QLatin1String("fifo")) {
        QString why;
        if (!MakeSpecialFile(path, SpecialFile::Fifo, &why))
            QSKIP(qPrintable(why));
    } else {
        writeFile(path, file);
        if (make == QLatin1String("large"))
            QVERIFY(QFile::resize(path, MaxBitmapFileBytes + 1)); // sparse: no disk space taken
    }
    const FileResult<Bitmap> refused = Bitmap::fromFile(path);
    QVERIFY(!refused);
    const QString reason = refused.problem().message();
    makePreview(ImageKind::Picture);
    // A good picture first: the damaged file must not leave it on show.
    const QString good = m_files.filePath(QStringLiteral("good.bmp"));
    writeFile(good, PatternPicture(32, 32).toBytes());
    m_preview->showFile(good);
    QVERIFY(!m_actualSize->bitmap().isNull());
    QVERIFY(!m_enlarged->pixmap().isNull());

    m_preview->showFile(path);
    QCOMPARE(m_facts->text(), QStringLiteral("No preview"));
    QCOMPARE(m_findings->text(), reason);
    QVERIFY2(reason.contains(path) && reason.contains(problem), qPrintable(reason));
    QVERIFY(m_actualSize->bitmap().isNull());
    QVERIFY(m_enlarged->pixmap().isNull());
}

// The pane shows the file the user is on now, and nothing for a folder,
// a name of no file or no name.
void TestPicturePreview::followsTheFileAndShowsNothingForAFolder()
{
    const QString picture = m_files.filePath(QStringLiteral("a.bmp"));
    writeFile(picture, PatternPicture(32, 32).toBytes());
    const QString wrong = m_files.filePath(QStringLiteral("b.bmp"));
    writeFile(wrong, PatternPicture(16, 16).toBytes());
    makePreview(ImageKind::Picture);

    for (const QString &nothing :
         {m_files.path(), m_files.filePath(QStringLiteral("none.bmp")), QString()}) {
        m_preview->showFile(picture);
        QVERIFY(!m_actualSize->bitmap().isNull());
        m_preview->showFile(nothing);
        QVERIFY(m_actualSize->bitmap().isNull());
        QVERIFY(m_enlarged->pixmap().isNull());
        QCOMPARE(m_facts->text(), QString());
        QCOMPARE(m_findings->text(), QString());
    }
    m_preview->showFile(wrong);
    QCOMPARE(m_facts->text(), QStringLiteral("16 × 16, 8 bpp"));
    QCOMPARE(m_findings->text(), QStringLiteral("message 11"));
    QCOMPARE(m_actualSize->bitmap(), *Bitmap::fromFile(wrong));
}

void TestPicturePreview::findingOfAShortMessageTable_data()
{
    QTest::addColumn<int>("messageLines");
    QTest::addColumn<QString>("findings");
    // A picture of the wrong size is told in line 11.
    QTest::newRow("line 11 is the last") << 12 << QStringLiteral("message 11");
    QTest::newRow("one line short")
        << 11 << QStringLiteral("Line 11 is not in the text table, which has 11 lines.");
    QTest::newRow("empty table") << 0
                                 << QStringLiteral(
                                        "Line 11 is not in the text table, which has 0 lines.");
}

// A message file made before a finding's line existed: the pane still shows
// the picture and says which line the table lacks, and nothing is thrown.
void TestPicturePreview::findingOfAShortMessageTable()
{
    QFETCH(int, messageLines);
    QFETCH(QString, findings);
    const QString path = m_files.filePath(QStringLiteral("wrong size.bmp"));
    writeFile(path, PatternPicture(40, 24).toBytes());
    makePreview(ImageKind::Picture, messageLines);

    m_preview->showFile(path);
    QCOMPARE(m_facts->text(), QStringLiteral("40 × 24, 8 bpp"));
    QCOMPARE(m_findings->text(), findings);
}

QTEST_MAIN(TestPicturePreview)
#include "tst_picture_preview.moc"
