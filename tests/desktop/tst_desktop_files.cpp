// The desktop entry, the AppStream metainfo and the shared-mime-info file of
// packs, checked with the desktop's own tools: the entry and the metainfo are
// valid, they and the mime file name each other's files and the icons, the
// entry opens the type that the mime file defines, and that type is what a
// desktop finds for pack files once the file is in a mime database.
#include "pack_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString PackType = QStringLiteral("application/x-hoardwick-pack");

QString SourceFile(const QString &name)
{
    return QDir(QStringLiteral(HOARDWICK_DATA_SOURCE_DIR)).filePath(name);
}

// A desktop tool; its absence on Linux is a set-up fault, not a skip.
QString Tool(const QString &name, const char *package)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qWarning("%s not found: scripts/install-deps.sh installs %s", qPrintable(name), package);
    return path;
}

struct Run
{
    int exitCode = -1;
    QByteArray output; // standard output and error
};

Run RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = process.readAll();
    return run;
}

// The values of one key of the desktop entry's main group.
QString EntryValue(const QString &key)
{
    QFile file(SourceFile(QStringLiteral(HOARDWICK_APP_ID ".desktop")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// The mime types the shared-mime-info file defines.
QStringList DefinedTypes()
{
    QFile file(SourceFile(QStringLiteral("hoardwick.xml")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList types;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("mime-info"))
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            types.append(xml.attributes().value(QLatin1String("type")).toString());
        xml.skipCurrentElement();
    }
    return xml.hasError() ? QStringList{xml.errorString()} : types;
}

// The texts of the elements of this name in an XML file, in order, and of
// the attribute of that name when one is given.
QStringList XmlValues(const QString &path, const QString &element,
                      const QString &attribute = QString())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open ") + path};
    QXmlStreamReader xml(&file);
    QStringList values;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != element)
            continue;
        if (!attribute.isEmpty())
            values.append(xml.attributes().value(attribute).toString());
        else
            values.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return xml.hasError() ? QStringList{xml.errorString()} : values;
}

QString Metainfo()
{
    return QStringLiteral(HOARDWICK_METAINFO);
}

// The metainfo's keywords in one language (empty: the untranslated ones).
QStringList MetainfoKeywords(const QString &language)
{
    QFile file(Metainfo());
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open ") + Metainfo()};
    QXmlStreamReader xml(&file);
    QStringList keywords;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement
            || xml.name() != QLatin1String("keyword"))
            continue;
        const bool inLanguage = xml.attributes().value(QLatin1String("xml:lang")) == language;
        const QString keyword = xml.readElementText();
        if (inLanguage)
            keywords.append(keyword);
    }
    return xml.hasError() ? QStringList{xml.errorString()} : keywords;
}

const QList<int> IconSizes{16, 24, 32, 48, 64, 128, 256};

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void desktopEntryIsValid();
    void desktopEntryOpensPacks();
    void metainfoIsValid();
    void metainfoNamesTheOtherFiles();
    void keywordsInEveryLanguage_data();
    void keywordsInEveryLanguage();
    void entryNamesTheWindowClass();
    void iconsInEverySize_data();
    void iconsInEverySize();
    void packFilesHaveTheType_data();
    void packFilesHaveTheType();

private:
    std::unique_ptr<QTemporaryDir> m_data;
};

// A mime database of the pack type alone, made by the desktop's own tool,
// is the only one this test program sees.
void TestDesktopFiles::initTestCase()
{
    const QString updater = Tool(QStringLiteral("update-mime-database"), "shared-mime-info");
    QVERIFY(!updater.isEmpty());
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    const QDir data(m_data->path());
    QVERIFY(data.mkpath(QStringLiteral("mime/packages")) && data.mkpath(QStringLiteral("home")));
    QVERIFY(QFile::copy(SourceFile(QStringLiteral("hoardwick.xml")),
                        data.filePath(QStringLiteral("mime/packages/hoardwick.xml"))));
    const Run run = RunTool(updater, {data.filePath(QStringLiteral("mime"))});
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QVERIFY2(!run.output.contains("rror"), run.output.constData());
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data->path()));
    // Type comments in English, whatever language the machine runs in.
    QLocale::setDefault(QLocale(QLocale::English));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.filePath(QStringLiteral("home"))));
}

void TestDesktopFiles::desktopEntryIsValid()
{
    const QString validator = Tool(QStringLiteral("desktop-file-validate"), "desktop-file-utils");
    QVERIFY(!validator.isEmpty());
    const Run run = RunTool(validator, {SourceFile(QStringLiteral(HOARDWICK_APP_ID ".desktop"))});
    QCOMPARE(run.exitCode, 0);
    // Not even a hint.
    QCOMPARE(run.output, QByteArray());
}

void TestDesktopFiles::desktopEntryOpensPacks()
{
    QCOMPARE(DefinedTypes(), QStringList{PackType});
    QCOMPARE(EntryValue(QStringLiteral("Exec")), QStringLiteral("hoardwick %f"));
    QCOMPARE(EntryValue(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts),
             QStringList{PackType});
}

// Not even a hint, in the strictest mode; no look-ups on the network.
void TestDesktopFiles::metainfoIsValid()
{
    const QString validator = Tool(QStringLiteral("appstreamcli"), "appstream");
    QVERIFY(!validator.isEmpty());
    const Run run = RunTool(validator,
                            {QStringLiteral("validate"), QStringLiteral("--no-net"),
                             QStringLiteral("--pedantic"), Metainfo()});
    QVERIFY2(run.exitCode == 0, run.output.constData());
    for (const QByteArray &line : run.output.split('\n'))
        QVERIFY2(!QByteArray("EWIP").contains(line.left(1)) || line.mid(1, 1) != ":",
                 run.output.constData());
}

// The metainfo is found through the desktop entry of its id, and says what
// the entry and the mime file give the desktop.
void TestDesktopFiles::metainfoNamesTheOtherFiles()
{
    QCOMPARE(XmlValues(Metainfo(), QStringLiteral("id")),
             QStringList{QStringLiteral(HOARDWICK_APP_ID)});
    const QStringList launchables = XmlValues(Metainfo(), QStringLiteral("launchable"));
    QCOMPARE(launchables, QStringList{QStringLiteral(HOARDWICK_APP_ID ".desktop")});
    QVERIFY2(QFile::exists(SourceFile(launchables.first())), qPrintable(launchables.first()));
    QCOMPARE(XmlValues(Metainfo(), QStringLiteral("mediatype")), DefinedTypes());
    QCOMPARE(XmlValues(Metainfo(), QStringLiteral("binary")),
             (QStringList{QStringLiteral("hoardwick"), QStringLiteral("hoardwick-pack")}));
    QCOMPARE(XmlValues(Metainfo(), QStringLiteral("release"), QStringLiteral("version")),
             QStringList{QStringLiteral(HOARDWICK_VERSION)});
    // The icons the entry and the mime file name are among ours.
    const QString editorIcon = EntryValue(QStringLiteral("Icon"));
    QVERIFY(QFile::exists(
        SourceFile(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(editorIcon))));
    const QStringList packIcons = XmlValues(SourceFile(QStringLiteral("hoardwick.xml")),
                                            QStringLiteral("icon"), QStringLiteral("name"));
    QCOMPARE(packIcons.size(), 1);
    QVERIFY(QFile::exists(SourceFile(
        QStringLiteral("icons/hicolor/scalable/mimetypes/%1.svg").arg(packIcons.first()))));
}

void TestDesktopFiles::keywordsInEveryLanguage_data()
{
    QTest::addColumn<QString>("language"); // empty: the untranslated words
    QTest::addColumn<QString>("entryKey");

    QTest::newRow("en") << QString() << QStringLiteral("Keywords");
    QTest::newRow("ja") << QStringLiteral("ja") << QStringLiteral("Keywords[ja]");
}

// A search in the desktop's menu and in a software centre finds the editor
// by the same words, in each language the editor speaks.
void TestDesktopFiles::keywordsInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, entryKey);

    QStringList metainfo = MetainfoKeywords(language);
    QVERIFY2(!metainfo.isEmpty(), qPrintable(entryKey));
    QStringList entry = EntryValue(entryKey).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    metainfo.sort();
    entry.sort();
    QCOMPARE(entry, metainfo);
    // Translated words, not the English ones again.
    if (!language.isEmpty()) {
        const QStringList english = MetainfoKeywords(QString());
        QVERIFY(std::any_of(metainfo.cbegin(), metainfo.cend(),
                            [&](const QString &word) { return !english.contains(word); }));
    }
}

// Docks and task bars match the window to the entry by the window's class,
// which Qt names after the program's file: the editor sets no application
// name of its own.
void TestDesktopFiles::entryNamesTheWindowClass()
{
    QCOMPARE(EntryValue(QStringLiteral("StartupWMClass")),
             QFileInfo(QStringLiteral(HOARDWICK_EXE)).fileName());
}

void TestDesktopFiles::iconsInEverySize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (const char *icon : {"apps/hoardwick", "mimetypes/application-x-hoardwick-pack"}) {
        for (int size : IconSizes) {
            const QString path =
                QStringLiteral("icons/hicolor/%1x%1/%2.png").arg(size).arg(QLatin1String(icon));
            QTest::addRow("%s", qPrintable(path)) << path << size;
        }
    }
}

// Each rendered picture is of its folder's size, with a transparent
// background, and not empty.
void TestDesktopFiles::iconsInEverySize()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image(SourceFile(path));
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    }
    QVERIFY2(opaque > size * size / 3, qPrintable(QString::number(opaque)));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestDesktopFiles::packFilesHaveTheType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isPack");

    const QByteArray pack = serializePack(PackDocument());
    QTest::newRow("a pack") << "tzl01.pac" << pack << true;
    QTest::newRow("a pack named in capitals") << "TZL01.PAC" << pack << true;
    // Packs are read whatever their first bytes: the name is enough.
    QTest::newRow("a pack without the header bytes")
        << "tzl02.pac" << QByteArray(1000, '\0') << true;
    QTest::newRow("a renamed pack") << "copy.bin" << pack << true;
    QTest::newRow("another .pac file")
        << "proxy.pac" << QByteArray("function FindProxyForURL(url, host) { return \"DIRECT\"; }\n")
        << false;
    QTest::newRow("another file named like a pack's folder")
        << "tzl01.txt" << QByteArray("notes\n") << false;
}

void TestDesktopFiles::packFilesHaveTheType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, isPack);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const QMimeType type = QMimeDatabase().mimeTypeForFile(file.fileName());
    QCOMPARE(type.name() == PackType, isPack);
    if (isPack)
        QCOMPARE(type.comment(), QStringLiteral("Treasure pack"));
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
