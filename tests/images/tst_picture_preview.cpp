// The picture dialog's preview pane on its own: the pixels it shows at their
// own size and enlarged, the size and depth, and what the acceptance rules
// will say, for good, refused and damaged files.
#include "default_images.h"
#include "file_read_limits.h"
#include "fixture_files.h"
#include "picture_box.h"
#include "picture_preview.h"
#include "program_folder.h"
#include "shipped_messages.h"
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
Bitmap PatternPicture(int width, int height, ColorTable palette = defaultPalette())
{
    const int stride = (width + 3) / 4 * 4;
    QByteArray rows(stride * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[y * stride + x] = char((x * 7 + y * 3) % 256);
    return Bitmap::fromParts(width, height, 8, std::move(palette), rows);
}

// The default palette with every red value turned around.
ColorTable ForeignPalette()
{
    ColorTable palette = defaultPalette();
    for (TableColor &colour : palette)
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
    void factsInTheLanguage_data();
    void factsInTheLanguage();

private:
    // The pane over m_programDir, shown, with its parts; its message table
    // has messageLines numbered lines.
    void makePreview(ImageKind kind, int messageLines = 12);
    void makePreview(ImageKind kind, const TextTable &messages);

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
    makePreview(kind, NumberedMessages(messageLines));
}

void TestPicturePreview::makePreview(ImageKind kind, const TextTable &messages)
{
    m_preview = std::make_unique<PicturePreview>(QDir::toNativeSeparators(m_programDir.path()),
                                                 messages, kind);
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
    QTest::addColumn<QString>("language"); // "en": a table without the lines; "ja": the shipped one
    QTest::addColumn<QString>("text");     // the findings; <file> stands for the file's name

    const QByteArray good = PatternPicture(32, 32).toBytes();
    const QString limit = QString::number(MaxBitmapFileBytes);
    struct Damage
    {
        const char *name;
        QByteArray file;
        const char *make;
        QString english;
        QString japanese;
    };
    const QString unusableEn = QStringLiteral("\"<file>\" is not a usable bitmap: ");
    const QString unusableJa = QStringLiteral("「<file>」は使用できるビットマップではありません: ");
    const QString unreadEn = QStringLiteral("Cannot read bitmap file \"<file>\": ");
    const QString unreadJa = QStringLiteral("ビットマップファイル「<file>」を読み込めません: ");
    const Damage damages[] = {
        {"cut inside the pixels", good.left(good.size() - 100), "file",
         unusableEn + QStringLiteral("the file ends before the bitmap does"),
         unusableJa + QStringLiteral("ビットマップの途中でファイルが終わっています")},
        {"no BM signature", QByteArray("XX") + good.mid(2), "file",
         unusableEn + QStringLiteral("it is not a bitmap file (it does not begin with \"BM\")"),
         unusableJa
             + QStringLiteral("ビットマップファイルではありません（先頭が「BM」ではありません）")},
        {"a text file", QByteArray("not a picture\r\n"), "file",
         unusableEn + QStringLiteral("it is not a bitmap file (it does not begin with \"BM\")"),
         unusableJa
             + QStringLiteral("ビットマップファイルではありません（先頭が「BM」ではありません）")},
        {"RLE8 at 24 bits per pixel",
         [&] {
             QByteArray bytes = good;
             bytes[30] = 1; // compression RLE8
             bytes[28] = 24;
             return bytes;
         }(),
         "file",
         unusableEn
             + QStringLiteral(
                 "this kind of bitmap (header, depth or compression) is not supported"),
         unusableJa
             + QStringLiteral(
                 "この種類のビットマップ（ヘッダ、色数または圧縮形式）には対応していません")},
        // Refused before any pixel is read: a pipe would stall the dialog.
        {"a pipe nobody writes to", QByteArray(), "fifo",
         unreadEn + QStringLiteral("it is not a regular file (a folder, pipe or device)"),
         unreadJa
             + QStringLiteral(
                 "通常のファイルではありません（フォルダ、パイプまたはデバイスです）")},
        {"a good picture in a file past the limit", good, "large",
         unreadEn + QStringLiteral("the file is larger than the limit of %1 bytes").arg(limit),
         unreadJa + QStringLiteral("ファイルが上限の %1 バイトを超えています").arg(limit)},
    };
    for (const Damage &damage : damages) {
        QTest::addRow("%s, en", damage.name)
            << damage.file << damage.make << "en" << damage.english;
        QTest::addRow("%s, ja", damage.name)
            << damage.file << damage.make << "ja" << damage.japanese;
    }
}

// A file the codec refuses shows no picture but why, in the language in use
// (English from a table made before the lines); the file's name, "%1" and
// all, is filled in as it stands.
void TestPicturePreview::damagedFileShowsNoPreviewAndTheReason()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, make);
    QFETCH(QString, language);
    QFETCH(QString, text);
    const QString path = m_files.filePath(QStringLiteral("damaged %1 %2.bmp"));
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
    const bool english = language == QLatin1String("en");
    makePreview(ImageKind::Picture, english ? NumberedMessages() : ShippedMessages(language));
    // A good picture first: the damaged file must not leave it on show.
    const QString good = m_files.filePath(QStringLiteral("good.bmp"));
    writeFile(good, PatternPicture(32, 32).toBytes());
    m_preview->showFile(good);
    QVERIFY(!m_actualSize->bitmap().isNull());
    QVERIFY(!m_enlarged->pixmap().isNull());

    m_preview->showFile(path);
    QCOMPARE(m_facts->text(),
             english ? QStringLiteral("No preview") : QStringLiteral("プレビューなし"));
    QCOMPARE(m_findings->text(),
             QString(text).replace(QStringLiteral("<file>"), QDir::toNativeSeparators(path)));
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

void TestPicturePreview::factsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("lines"); // -1: the whole file
    QTest::addColumn<QString>("facts");
    QTest::newRow("en") << "en" << -1 << QStringLiteral("40 × 24, 8 bpp");
    QTest::newRow("ja") << "ja" << -1 << QStringLiteral("40 × 24、8 ビット/ピクセル");
    QTest::newRow("ja without the line") << "ja" << 59 << QStringLiteral("40 × 24, 8 bpp");
}

// The size and depth are worded in the language of the messages.
void TestPicturePreview::factsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, lines);
    QFETCH(QString, facts);
    const QString path = m_files.filePath(QStringLiteral("shown.bmp"));
    writeFile(path, PatternPicture(40, 24).toBytes());
    makePreview(ImageKind::Picture, ShippedMessages(language, lines));

    m_preview->showFile(path);
    QCOMPARE(m_facts->text(), facts);
}

QTEST_MAIN(TestPicturePreview)
#include "tst_picture_preview.moc"
