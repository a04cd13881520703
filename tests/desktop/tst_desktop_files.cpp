// The desktop entry and the shared-mime-info file of packs, checked with the
// desktop's own tools: the entry is valid and opens the type that the mime
// file defines, and that type is what a desktop finds for pack files once
// the file is in a mime database.
#include "pack_io.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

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
    QFile file(SourceFile(QStringLiteral("hoardwick.desktop")));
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

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void desktopEntryIsValid();
    void desktopEntryOpensPacks();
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
    const Run run = RunTool(validator, {SourceFile(QStringLiteral("hoardwick.desktop"))});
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
