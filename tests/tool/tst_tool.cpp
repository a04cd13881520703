#include "art_import.h"
#include "art_render.h"
#include "art_sheet.h"
#include "default_images.h"
#include "display_text.h"
#include "file_read_limits.h"
#include "folder_writer.h"
#include "pack_io.h"
#include "pack_manifest.h"
#include "pictures.h"
#include "scratch_folder.h"
#include "sparse_pack.h"
#include "special_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>

class TestTool : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void help();
    void version();
    void unwritableStandardOutput_data();
    void unwritableStandardOutput();
    void newPack_data();
    void newPack();
    void info();
    void infoShowsEachByte_data();
    void infoShowsEachByte();
    void infoShowsPercentSequencesAsTheyAre_data();
    void infoShowsPercentSequencesAsTheyAre();
    void extractBuildResaveRoundTrip();
    void extractIntoExistingFolder_data();
    void extractIntoExistingFolder();
    void buildReadsTheManifest();
    void buildReadsAManifestSavedWithAByteOrderMark_data();
    void buildReadsAManifestSavedWithAByteOrderMark();
    void wrongUsage_data();
    void wrongUsage();
    void failures_data();
    void failures();
    void badManifest_data();
    void badManifest();
    void buildReadsOnlyARegularTextManifestInItsFolder_data();
    void buildReadsOnlyARegularTextManifestInItsFolder();
    void buildReadsOnlyBitmapFilesInItsFolder_data();
    void buildReadsOnlyBitmapFilesInItsFolder();
    void packsBeyondTheSizeLimit_data();
    void packsBeyondTheSizeLimit();
    void manifestProblemNamesTheFolderAsGiven();
    void displayTextEscapes_data();
    void displayTextEscapes();
    void namesFromTheCommandLineAreEscaped_data();
    void namesFromTheCommandLineAreEscaped();
    void namesNotInTheSystemEncoding_data();
    void namesNotInTheSystemEncoding();
    void writersRefuseSpecialTargets_data();
    void writersRefuseSpecialTargets();
    void replacingKeepsPermissions_data();
    void replacingKeepsPermissions();
    void replacingKeepsOwnerAndGroup_data();
    void replacingKeepsOwnerAndGroup();
    void writeFailingPartWay_data();
    void writeFailingPartWay();
    void extractNeverWritesOverWhatAppearedAfterItsCheck_data();
    void extractNeverWritesOverWhatAppearedAfterItsCheck();
    void sheetExportThenImportChangesNothing();
    void sheetImportChangesAndAdds();
    void sheetFailures_data();
    void sheetFailures();

private:
    struct Result
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs the tool in the test folder, or in workingDir when given, its
    // standard output going to outputFile when given.
    Result run(const QStringList &args, bool limitFileSize = false,
               const QString &workingDir = QString(), const QString &outputFile = QString());
    // Runs a shell script in the test folder with the tool's path as $0.
    Result runScript(const QString &script);
    // What a started process gave, once it ends (within a minute); a crash
    // or a hang gives exit code -1.
    static Result finish(QProcess &p);
    QString path(const QString &name) const { return m_dir->path(name); }
    QStringList entries(const QString &dir = QString()) const;

    std::unique_ptr<ScratchFolder> m_dir;
};

namespace {

// The permission bits of the file itself, without the flags for what this
// process may do.
QFileDevice::Permissions modeBitsOf(const QString &path)
{
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Texts and names with CP932 characters, line breaks and quotes, and entries
// that differ in every field.
PackDocument sampleDocument()
{
    PackDocument doc;
    doc.text(PackText::Detail) = "\x93\xFA\x96\x7B\x8C\xEA detail\r\nline two";
    doc.text(PackText::Comment) = "say \"hi\"";
    doc.text(PackText::Copyright) = "(c) \\ 2024";
    doc.PackCode = {{'T', 'Z', '0', '1'}};
    for (int i = 0; i < 3; ++i) {
        TreasureEntry e = TreasureEntry::newEntry();
        e.Name = i == 1 ? QByteArray("\x95\xF3\x94\xA0") : "gem " + QByteArray::number(i);
        e.Value0 = -7 * i;
        e.Enabled = std::uint8_t(i != 2);
        e.EntryCode = {{'E', char('0' + i), '#', '\x01'}};
        e.Value1 = 2147483647 - i;
        e.Value2 = i;
        e.Value3 = -2147483647 - 1 + i;
        e.Image.setPixelIndex(i, i, 100 + std::uint32_t(i));
        e.Mask.setPixelIndex(i, 2 * i, 1);
        doc.appendEntry(std::move(e));
    }
    return doc;
}

} // namespace

void TestTool::init()
{
    m_dir = std::make_unique<ScratchFolder>();
}

TestTool::Result TestTool::run(const QStringList &args, bool limitFileSize,
                               const QString &workingDir, const QString &outputFile)
{
    QProcess p;
    p.setWorkingDirectory(workingDir.isEmpty() ? m_dir->path() : workingDir);
    // The tool needs no display, its sheets included: it is given none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    p.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    if (limitFileSize) {
        // Files above 1000 bytes cannot be written by the child. SIGXFSZ
        // keeps its default action, which ends the process, unless the tool
        // itself ignores it.
        p.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    p.start(QStringLiteral(HOARDWICK_PACK_EXE), args);
    return finish(p);
}

TestTool::Result TestTool::finish(QProcess &p)
{
    Result r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

TestTool::Result TestTool::runScript(const QString &script)
{
    QProcess p;
    p.setWorkingDirectory(m_dir->path());
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), script, QStringLiteral(HOARDWICK_PACK_EXE)});
    return finish(p);
}

QStringList TestTool::entries(const QString &dir) const
{
    return QDir(dir.isEmpty() ? m_dir->path() : path(dir))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

void TestTool::help()
{
    const Result r = run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    for (const char *command :
         {"new", "info", "extract", "build", "resave", "sheet export", "sheet import", "--masks"})
        QVERIFY(r.out.contains(command));
    QVERIFY(r.err.isEmpty());
}

void TestTool::version()
{
    const Result r = run({QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("hoardwick-pack " HOARDWICK_VERSION "\n"));
    QVERIFY(r.err.isEmpty());
}

void TestTool::unwritableStandardOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("info") << QStringList{"info", "in.pac"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

// Output that cannot be written (a full disk) is a failure, with a message,
// not an empty success.
void TestTool::unwritableStandardOutput()
{
    QFETCH(QStringList, args);
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo::exists(full))
        QSKIP("this system has no /dev/full");
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());

    const Result r = run(args, false, QString(), full);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.count('\n') == 1 && r.err.contains("cannot write to standard output"),
             r.err.constData());
    // The same run to a file that takes it succeeds.
    QCOMPARE(run(args, false, QString(), path("out.txt")).exitCode, 0);
}

void TestTool::newPack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("entries");
    QTest::newRow("default") << QStringList() << 0;
    QTest::newRow("--entries 3") << QStringList{"--entries", "3"} << 3;
    QTest::newRow("--entries=256") << QStringList{"--entries=256"} << 256;
}

void TestTool::newPack()
{
    QFETCH(QStringList, options);
    QFETCH(int, entries);
    const Result r = run(QStringList{"new"} + options + QStringList{"out.pac"});
    QCOMPARE(r.exitCode, 0);
    PackDocument expected;
    for (int i = 0; i < entries; ++i)
        expected.addNewEntry();
    QCOMPARE(readFile(path("out.pac")), serializePack(expected));
}

void TestTool::info()
{
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    const Result r = run({"info", "in.pac"});
    QCOMPARE(r.exitCode, 0);
    const QString out = QString::fromUtf8(r.out);
    const QStringList expected = {
        QStringLiteral("detail: \"日本語 detail\\r\\nline two\" (23 bytes)"),
        QStringLiteral("comment: \"say \\\"hi\\\"\""),
        QStringLiteral("copyright: \"(c) \\\\ 2024\""),
        QStringLiteral("code: \"TZ01\""),
        QStringLiteral("entries: 3"),
        QStringLiteral("entry 1: name \"宝箱\", enabled 1, value0 -7, code \"E1#\\x01\", "
                       "value1 2147483646, value2 1, value3 -2147483647"),
        QStringLiteral("entry 2: name \"gem 2\", enabled 0"),
        QStringLiteral("picture: 32x32, 8 bit(s) per pixel, 2102 bytes"),
        QStringLiteral("mask: 32x32, 1 bit(s) per pixel, 190 bytes"),
    };
    for (const QString &line : expected)
        QVERIFY2(out.contains(line), qPrintable(line + QLatin1String("\n---\n") + out));
}

// Bytes that are no character show as U+FFFD each, control bytes as
// themselves, whatever text converters Qt has.
void TestTool::infoShowsEachByte_data()
{
    QTest::addColumn<QByteArray>("detail");
    QTest::addColumn<QString>("shown");

    QTest::newRow("lone lead byte at the end")
        << QByteArray("xyz\x9F") << QStringLiteral(u"detail: \"xyz\uFFFD\" (4 bytes)");
    QTest::newRow("control bytes 0x1A, 0x1C, 0x7F")
        << QByteArray("\x1A\x1C\x7F") << QStringLiteral("detail: \"\\x1a\\x1c\\x7f\" (3 bytes)");
    QTest::newRow("unassigned single bytes")
        << QByteArray("\x80\xA0\xFD\xFE\xFF")
        << QStringLiteral(u"detail: \"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\" (5 bytes)");
    QTest::newRow("lead byte before a space")
        << QByteArray("\x82 a") << QStringLiteral(u"detail: \"\uFFFD a\" (3 bytes)");
}

void TestTool::infoShowsEachByte()
{
    QFETCH(QByteArray, detail);
    QFETCH(QString, shown);
    PackDocument doc;
    doc.text(PackText::Detail) = detail;
    QVERIFY(WritePack(path("in.pac"), doc).ok());
    const Result r = run({"info", "in.pac"});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(shown),
             qPrintable(shown + QLatin1String("\n---\n") + lines.join(QLatin1Char('\n'))));
}

// Texts are shown as they are even when they look like placeholders: "%1"
// and CP932 circled digits ("%\x87\x40" is "%①", which QString::arg would
// take for the digit 1).
void TestTool::infoShowsPercentSequencesAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");

    QTest::newRow("detail 50%1") << QByteArray("detail") << QByteArray("50%1")
                                 << QStringLiteral("detail: \"50%1\" (4 bytes)");
    QTest::newRow("comment with a circled digit")
        << QByteArray("comment") << QByteArray("%\x87\x40")
        << QStringLiteral("comment: \"%①\" (3 bytes)");
    QTest::newRow("name %5") << QByteArray("name") << QByteArray("%5")
                             << QStringLiteral("entry 0: name \"%5\", enabled 1, value0 0, code "
                                               "\"NONE\", value1 0, value2 1, value3 1");
    QTest::newRow("name %2 with a circled digit")
        << QByteArray("name") << QByteArray("%2%\x87\x41")
        << QStringLiteral("entry 0: name \"%2%②\", enabled 1, value0 0, code \"NONE\", value1 0");
    QTest::newRow("entry code %3%4")
        << QByteArray("code") << QByteArray("%3%4")
        << QStringLiteral("code \"%3%4\", value1 0, value2 1, value3 1");
}

void TestTool::infoShowsPercentSequencesAsTheyAre()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);

    PackDocument doc;
    doc.addNewEntry();
    if (field == "detail")
        doc.text(PackText::Detail) = bytes;
    else if (field == "comment")
        doc.text(PackText::Comment) = bytes;
    else if (field == "name")
        doc.entry(0)->Name = bytes;
    else
        std::copy_n(bytes.constData(), 4, doc.entry(0)->EntryCode.begin());
    QVERIFY(WritePack(path("in.pac"), doc).ok());

    const Result r = run({"info", "in.pac"});
    QCOMPARE(r.exitCode, 0);
    const QString out = QString::fromUtf8(r.out);
    QVERIFY2(out.contains(line), qPrintable(line + QLatin1String("\n---\n") + out));
}

void TestTool::extractBuildResaveRoundTrip()
{
    const PackDocument doc = sampleDocument();
    // Bytes behind the last mask and a junk flag byte are dropped on
    // rewriting, so the rewritten pack is the reference.
    QByteArray original = serializePack(doc);
    original[896 + 52 + 1] = '\x55';
    original += "trailing";
    m_dir->write("in.pac", original);

    QCOMPARE(run({"resave", "in.pac", "resaved.pac"}).exitCode, 0);
    const QByteArray resaved = readFile(path("resaved.pac"));
    QCOMPARE(resaved, serializePack(doc));

    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    QStringList files = entries("x");
    files.sort();
    QCOMPARE(files,
             (QStringList{"manifest.txt", "mask-000.bmp", "mask-001.bmp", "mask-002.bmp",
                          "picture-000.bmp", "picture-001.bmp", "picture-002.bmp"}));
    QCOMPARE(readFile(path("x/picture-001.bmp")), doc.entry(1)->Image.toBytes());
    QCOMPARE(readFile(path("x/mask-002.bmp")), doc.entry(2)->Mask.toBytes());
    const QString manifest = QString::fromUtf8(readFile(path("x/manifest.txt")));
    QVERIFY(manifest.contains(QStringLiteral("entry.1.name = 95f394a0  # \"宝箱\"")));
    QVERIFY(manifest.startsWith(QLatin1Char('#')));

    QCOMPARE(run({"build", "x", "built.pac"}).exitCode, 0);
    QCOMPARE(readFile(path("built.pac")).toHex(), resaved.toHex());

    // An existing empty folder is filled too.
    QVERIFY(QDir(m_dir->path()).mkdir("empty"));
    QCOMPARE(run({"extract", "built.pac", "empty"}).exitCode, 0);
    QCOMPARE(entries("empty").size(), 7);
    // Nothing else is left beside the results.
    QCOMPARE(entries(), (QStringList{"built.pac", "empty", "in.pac", "resaved.pac", "x"}));
}

// An existing empty folder is filled, not replaced: it keeps its
// permissions (owner only here, where a new folder would get the usual
// ones), also when it is the working folder or reached through a link.
void TestTool::extractIntoExistingFolder_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("workingDir"); // below the test folder; empty for the test folder
    QTest::newRow("empty folder") << "out"
                                  << "";
    QTest::newRow("the working folder") << "."
                                        << "out";
    QTest::newRow("symbolic link to an empty folder") << "link"
                                                      << "";
}

void TestTool::extractIntoExistingFolder()
{
    QFETCH(QString, target);
    QFETCH(QString, workingDir);
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QVERIFY(QDir(m_dir->path()).mkdir("out", ownerOnly));
    if (target == QLatin1String("link")) {
#ifndef Q_OS_UNIX
        QSKIP("QFile::link makes a shortcut, not a symbolic link, outside Unix");
#endif
        QVERIFY(QFile::link(path("out"), path("link")));
    }

    const QString pack = workingDir.isEmpty() ? QStringLiteral("in.pac") : path("in.pac");
    const Result r =
        run({"extract", pack, target}, false, workingDir.isEmpty() ? QString() : path(workingDir));
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(entries("out").size(), 7);
    QCOMPARE(readFile(path("out/mask-001.bmp")), sampleDocument().entry(1)->Mask.toBytes());
    QCOMPARE(modeBitsOf(path("out")), ownerOnly);
    if (target == QLatin1String("link"))
        QVERIFY(QFileInfo(path("link")).isSymLink());
    QCOMPARE(entries().size(), target == QLatin1String("link") ? 3 : 2);
}

void TestTool::buildReadsTheManifest()
{
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    QByteArray manifest = readFile(path("x/manifest.txt"));
    manifest.replace("entry.0.name = 67656d2030", "entry.0.name = 414243 # ABC");
    manifest.replace("entry.2.enabled = 0", "entry.2.enabled = 1");
    // A code is four raw bytes: NUL among them too.
    manifest.replace("\ncode = 545a3031", "\ncode = 00540000");
    manifest.replace("entry.1.code = 45312301", "entry.1.code = 00003100");
    // On the picture and mask lines a '#' is part of the file name.
    manifest.replace("entry.0.picture = picture-000.bmp", "entry.0.picture = new picture #2.bmp");
    manifest.replace("entry.1.mask = mask-001.bmp", "entry.1.mask = #mask.bmp");
    m_dir->write("x/manifest.txt", manifest);
    Bitmap other = defaultPicture();
    other.setPixelIndex(31, 31, 7);
    m_dir->write("x/new picture #2.bmp", other.toBytes());
    Bitmap otherMask = defaultMask();
    otherMask.setPixelIndex(0, 0, 1);
    m_dir->write("x/#mask.bmp", otherMask.toBytes());

    const Result r = run({"build", "x", "out.pac"});
    QCOMPARE(r.exitCode, 0);
    PackDocument read;
    QVERIFY(ReadPack(path("out.pac"), read).ok());
    PackDocument expected = sampleDocument();
    expected.entry(0)->Name = "ABC";
    expected.entry(2)->Enabled = 1;
    expected.PackCode = {{'\0', 'T', '\0', '\0'}};
    expected.entry(1)->EntryCode = {{'\0', '\0', '1', '\0'}};
    expected.entry(0)->Image = other;
    expected.entry(1)->Mask = otherMask;
    QVERIFY(read == expected);
}

// Editors that save UTF-8 with a byte-order mark put it before the first
// line, whatever that line is.
void TestTool::buildReadsAManifestSavedWithAByteOrderMark_data()
{
    QTest::addColumn<bool>("withoutHeader"); // the first line is a key, not a comment
    QTest::newRow("before the header") << false;
    QTest::newRow("before the first key") << true;
}

void TestTool::buildReadsAManifestSavedWithAByteOrderMark()
{
    QFETCH(bool, withoutHeader);
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    QByteArray manifest = readFile(path("x/manifest.txt"));
    if (withoutHeader)
        manifest = manifest.mid(manifest.indexOf("\ndetail =") + 1);
    m_dir->write("x/manifest.txt", "\xEF\xBB\xBF" + manifest);

    const Result r = run({"build", "x", "out.pac"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(readFile(path("out.pac")), readFile(path("in.pac")));
}

void TestTool::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{"pack", "out.pac"};
    QTest::newRow("new without file") << QStringList{"new"};
    QTest::newRow("new with two files") << QStringList{"new", "out.pac", "b.pac"};
    QTest::newRow("entries 257") << QStringList{"new", "--entries", "257", "out.pac"};
    QTest::newRow("entries -1") << QStringList{"new", "--entries=-1", "out.pac"};
    QTest::newRow("entries not a number") << QStringList{"new", "--entries", "ten", "out.pac"};
    QTest::newRow("entries without value") << QStringList{"new", "out.pac", "--entries"};
    QTest::newRow("unknown option") << QStringList{"resave", "--force", "in.pac", "out.pac"};
    QTest::newRow("resave one file") << QStringList{"resave", "in.pac"};
    QTest::newRow("info two files") << QStringList{"info", "in.pac", "out.pac"};
    QTest::newRow("build one argument") << QStringList{"build", "x"};
    QTest::newRow("sheet alone") << QStringList{"sheet"};
    QTest::newRow("sheet, unknown command") << QStringList{"sheet", "print", "in.pac"};
    QTest::newRow("sheet export without output") << QStringList{"sheet", "export", "in.pac"};
    QTest::newRow("sheet export, --masks without file")
        << QStringList{"sheet", "export", "in.pac", "out.png", "--masks"};
    QTest::newRow("sheet export, --masks= without file")
        << QStringList{"sheet", "export", "in.pac", "out.png", "--masks="};
    QTest::newRow("sheet export, masks onto the sheet")
        << QStringList{"sheet", "export", "in.pac", "out.png", "--masks", "./out.png"};
    QTest::newRow("sheet export, unknown option")
        << QStringList{"sheet", "export", "in.pac", "out.png", "--alpha"};
    QTest::newRow("sheet import without output")
        << QStringList{"sheet", "import", "in.pac", "sheet.png"};
    QTest::newRow("sheet import, an option")
        << QStringList{"sheet", "import", "in.pac", "sheet.png", "out.pac", "--masks"};
}

void TestTool::wrongUsage()
{
    QFETCH(QStringList, args);
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    const Result r = run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("Usage: hoardwick-pack"));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(entries(), QStringList{"in.pac"});
}

void TestTool::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");

    QTest::newRow("info missing file") << QStringList{"info", "missing.pac"} << "missing.pac";
    QTest::newRow("info damaged") << QStringList{"info", "short.pac"} << "short.pac";
    QTest::newRow("resave damaged") << QStringList{"resave", "short.pac", "out.pac"} << "short.pac";
    QTest::newRow("resave below a regular file")
        << QStringList{"resave", "in.pac", "plain/out.pac"} << "plain/out.pac";
    QTest::newRow("new into a folder") << QStringList{"new", "folder"} << "folder";
    QTest::newRow("extract damaged") << QStringList{"extract", "short.pac", "out"} << "short.pac";
    QTest::newRow("extract into a full folder")
        << QStringList{"extract", "in.pac", "full"} << "full";
    QTest::newRow("extract onto a file") << QStringList{"extract", "in.pac", "plain"} << "plain";
    QTest::newRow("extract below a file")
        << QStringList{"extract", "in.pac", "plain/out"} << "plain";
    QTest::newRow("build without manifest")
        << QStringList{"build", "folder", "out.pac"} << "manifest.txt";
}

void TestTool::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    m_dir->write("short.pac", serializePack(sampleDocument()).left(2000));
    m_dir->write("plain", "plain file");
    QDir d(m_dir->path());
    QVERIFY(d.mkdir("folder"));
    QVERIFY(d.mkdir("full"));
    m_dir->write("full/keep.txt", "keep");
    const QStringList before = entries();

    const Result r = run(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("hoardwick-pack: ") && r.err.endsWith('\n') && r.err.count('\n') == 1,
             r.err.constData());
    QVERIFY2(r.err.contains(named.toUtf8()), r.err.constData());
    QCOMPARE(entries(), before);
    QCOMPARE(entries("folder"), QStringList());
    QCOMPARE(entries("full"), QStringList{"keep.txt"});
    QCOMPARE(readFile(path("plain")), QByteArray("plain file"));
}

void TestTool::badManifest_data()
{
    QTest::addColumn<QByteArray>("key");         // the line starting with it is replaced
    QTest::addColumn<QByteArray>("replacement"); // empty: the line is removed
    QTest::addColumn<QString>("problem");

    QTest::newRow("no equals sign")
        << QByteArray("comment =") << QByteArray("just words") << "key = value";
    QTest::newRow("unknown key") << QByteArray("comment =") << QByteArray("colour = 1")
                                 << "unknown key";
    QTest::newRow("slot with leading zero")
        << QByteArray("entry.1.mask =") << QByteArray("entry.01.mask = mask-001.bmp")
        << "unknown key";
    QTest::newRow("key given twice")
        << QByteArray("comment =") << QByteArray("detail = 41") << "first on line";
    QTest::newRow("not hexadecimal")
        << QByteArray("detail =") << QByteArray("detail = 4g") << "hexadecimal";
    QTest::newRow("odd number of digits")
        << QByteArray("detail =") << QByteArray("detail = 414") << "hexadecimal";
    QTest::newRow("code too short")
        << QByteArray("entry.0.code =") << QByteArray("entry.0.code = 414243") << "exactly 4 bytes";
    // A pack ends a text or a name at its first NUL: built, it would read
    // back as less. A code is four bytes whatever they are.
    QTest::newRow("NUL inside the detail")
        << QByteArray("detail =") << QByteArray("detail = 41004243") << "detail: byte 2 is 00";
    QTest::newRow("NUL ending the comment")
        << QByteArray("comment =") << QByteArray("comment = 4100") << "comment: byte 2 is 00";
    QTest::newRow("NUL alone in the copyright")
        << QByteArray("copyright =") << QByteArray("copyright = 00") << "copyright: byte 1 is 00";
    QTest::newRow("NUL inside a name")
        << QByteArray("entry.2.name =") << QByteArray("entry.2.name = 4e0057")
        << "entry.2.name: byte 2 is 00";
    QTest::newRow("entries above 256")
        << QByteArray("entries =") << QByteArray("entries = 257") << "0 to 256";
    QTest::newRow("value beyond 32 bits")
        << QByteArray("entry.2.value0 =") << QByteArray("entry.2.value0 = 2147483648")
        << "entry.2.value0";
    QTest::newRow("enabled 2") << QByteArray("entry.0.enabled =")
                               << QByteArray("entry.0.enabled = 2") << "0 to 1";
    QTest::newRow("missing picture file")
        << QByteArray("entry.1.picture =") << QByteArray("entry.1.picture = nothing.bmp")
        << "nothing.bmp";
    QTest::newRow("picture not a bitmap")
        << QByteArray("entry.1.picture =") << QByteArray("entry.1.picture = manifest.txt")
        << "entry.1.picture";
    QTest::newRow("entry beyond the count")
        << QByteArray("entries =") << QByteArray("entries = 2") << "beyond";
    QTest::newRow("missing key") << QByteArray("entry.1.mask =") << QByteArray()
                                 << "no \"entry.1.mask\" line";
    // What the manifest gives is shown as info shows texts: quoted, control
    // characters escaped, so that none reaches the terminal.
    QTest::newRow("unknown key with control bytes")
        << QByteArray("comment =") << QByteArray("col\x1b[31mour\x07 = 1")
        << "unknown key \"col\\x1b[31mour\\x07\"";
    QTest::newRow("unknown key with a carriage return inside")
        << QByteArray("comment =") << QByteArray("a\rb = 1") << "unknown key \"a\\rb\"";
    QTest::newRow("picture name with control bytes")
        << QByteArray("entry.1.picture =") << QByteArray("entry.1.picture = p\x1b]0;t\x07\tq.bmp")
        << "p\\x1b]0;t\\x07\\tq.bmp\": no such file";
    QTest::newRow("picture name with a C1 control") << QByteArray("entry.1.picture =")
                                                    << QByteArray("entry.1.picture = p\xC2\x9B"
                                                                  "2J.bmp")
                                                    << "p\\u009b2J.bmp\": no such file";
}

void TestTool::badManifest()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, problem);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    QList<QByteArray> lines = readFile(path("x/manifest.txt")).split('\n');
    int lineNumber = 0;
    for (int i = 0; i < lines.size() && lineNumber == 0; ++i) {
        if (lines[i].startsWith(key)) {
            lineNumber = i + 1;
            if (replacement.isEmpty())
                lines.removeAt(i);
            else
                lines[i] = replacement;
        }
    }
    QVERIFY(lineNumber > 0);
    m_dir->write("x/manifest.txt", lines.join('\n'));

    const Result r = run({"build", "x", "out.pac"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.count('\n') == 1 && r.err.endsWith('\n'), r.err.constData());
    const QString err = QString::fromUtf8(r.err);
    for (const QChar c : err.chopped(1))
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7F
                     && (c.unicode() < 0x80 || c.unicode() > 0x9F),
                 r.err.toHex(' ').constData());
    QVERIFY2(err.contains(QDir::cleanPath(QStringLiteral("x/manifest.txt"))), r.err.constData());
    QVERIFY2(err.contains(problem), r.err.constData());
    // Where the problem has a line, the message gives it; the extra entry's
    // first line comes after the "entries" line.
    if (!replacement.isEmpty() && !problem.contains(QLatin1String("beyond")))
        QVERIFY2(err.contains(QStringLiteral("line %1:").arg(lineNumber)), r.err.constData());
    QVERIFY(!QFile::exists(path("out.pac")));
}

// The manifest is read as the bitmaps are: a regular file (a pipe would
// stall the build, /dev/zero fill the memory) inside its folder (a link to
// /proc/self/environ would show the environment in the message), of text,
// no larger than its limit.
void TestTool::buildReadsOnlyARegularTextManifestInItsFolder_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("problem"); // empty: the pack is built

    QTest::newRow("as extract wrote it") << "extracted"
                                         << "";
    QTest::newRow("a link inside the folder") << "link in"
                                              << "";
    QTest::newRow("a pipe nobody writes to") << "fifo"
                                             << "not a regular file";
    QTest::newRow("a link to /dev/zero") << "/dev/zero"
                                         << "lies outside its folder";
    QTest::newRow("a link to /proc/self/environ") << "/proc/self/environ"
                                                  << "lies outside its folder";
    QTest::newRow("a link to a manifest outside") << "link out"
                                                  << "lies outside its folder";
    QTest::newRow("past the limit, in comments")
        << "large" << QStringLiteral("more than the limit of %1 bytes").arg(MaxManifestBytes);
    QTest::newRow("a NUL byte") << "nul"
                                << "line 3: a NUL byte";
}

void TestTool::buildReadsOnlyARegularTextManifestInItsFolder()
{
    QFETCH(QString, make);
    QFETCH(QString, problem);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    const QString manifest = path("x/manifest.txt");
    const QByteArray text = readFile(manifest);
    if (make != QLatin1String("extracted"))
        QVERIFY(QFile::remove(manifest));
    if (make.startsWith(QLatin1Char('/')) || make.startsWith(QLatin1String("link"))) {
#ifndef Q_OS_UNIX
        QSKIP("QFile::link makes a shortcut, not a symbolic link, outside Unix");
#endif
        QString target = make;
        if (make == QLatin1String("link in")) {
            m_dir->write("x/kept.txt", text);
            target = path("x/kept.txt");
        } else if (make == QLatin1String("link out")) {
            m_dir->write("outside.txt", text);
            target = path("outside.txt");
        } else if (!QFileInfo::exists(target)) {
            QSKIP(qPrintable(target + QStringLiteral(" is not on this system")));
        }
        QVERIFY(QFile::link(target, manifest));
    } else if (make == QLatin1String("fifo")) {
        QString why;
        if (!MakeSpecialFile(manifest, SpecialFile::Fifo, &why))
            QSKIP(qPrintable(why));
    } else if (make == QLatin1String("large")) {
        m_dir->write("x/manifest.txt", text + QByteArray(MaxManifestBytes + 1 - text.size(), '#'));
    } else if (make == QLatin1String("nul")) {
        const qsizetype thirdLine = text.indexOf('\n', text.indexOf('\n') + 1) + 1;
        m_dir->write("x/manifest.txt", QByteArray(text).insert(thirdLine, '\0'));
    }

    // First in the environment (names in order): its name would be the
    // first key a manifest read from the environment shows.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("AAA_HOARDWICK_TEST_SECRET"), QStringLiteral("s3cr3t"));
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(m_dir->path());
    p.start(QStringLiteral(HOARDWICK_PACK_EXE), {"build", "x", "out.pac"});
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(ended, "the build did not end");
    const QByteArray err = p.readAllStandardError();
    if (problem.isEmpty()) {
        QVERIFY2(p.exitCode() == 0, err.constData());
        QCOMPARE(readFile(path("out.pac")), readFile(path("in.pac")));
        return;
    }
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.count('\n') == 1 && err.contains("\"x/manifest.txt\": ")
                 && err.contains(problem.toUtf8()),
             err.constData());
    QVERIFY2(!err.contains("s3cr3t") && !err.contains("AAA_HOARDWICK_TEST_SECRET"),
             err.constData());
    QVERIFY(!QFile::exists(path("out.pac")));
}

// The manifest names its bitmaps relative to its folder. build reads a
// regular file there, reached directly or through a link that stays
// inside, and nothing else: not a file outside, a pipe (which would block)
// or a device (which might never end); not one larger than a pack may be;
// and not bitmaps whose pack would pass the limit once decoded.
void TestTool::buildReadsOnlyBitmapFilesInItsFolder_data()
{
    QTest::addColumn<QString>("make");      // what the test makes first, see below
    QTest::addColumn<QStringList>("lines"); // manifest lines that replace those with their key
    QTest::addColumn<QString>("problem");   // empty: the pack is built

    QTest::newRow("link inside the folder")
        << "link in" << QStringList{"entry.1.picture = inner.bmp"} << "";
    QTest::newRow("absolute path") << "outside" << QStringList{"entry.1.picture = ABSOLUTE"}
                                   << "is not relative to the manifest's folder";
    QTest::newRow("parent folder") << "outside" << QStringList{"entry.1.picture = ../outside.bmp"}
                                   << "lies outside the manifest's folder";
    QTest::newRow("link out of the folder")
        << "link out" << QStringList{"entry.1.picture = outer.bmp"}
        << "lies outside the manifest's folder";
    QTest::newRow("pipe") << "fifo" << QStringList{"entry.1.picture = special.bmp"}
                          << "not a regular file";
    QTest::newRow("device") << "device" << QStringList{"entry.1.picture = special.bmp"}
                            << "not a regular file";
    QTest::newRow("file larger than a pack may be")
        << "huge" << QStringList{"entry.1.picture = huge.bmp"}
        << "more than the limit of 67108864 bytes";
    // Two of these make 64 MiB and the head more.
    QTest::newRow("bitmaps that add up past the limit")
        << "big"
        << QStringList{"entry.0.picture = big.bmp", "entry.1.picture = big.bmp",
                       "entry.2.picture = big.bmp"}
        << "bytes saved, more than the limit of 67108864";
}

void TestTool::buildReadsOnlyBitmapFilesInItsFolder()
{
    QFETCH(QString, make);
    QFETCH(QStringList, lines);
    QFETCH(QString, problem);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    const QByteArray picture = readFile(path("x/picture-002.bmp"));
    m_dir->write("outside.bmp", picture);
    if (make.startsWith(QLatin1String("link"))) {
#ifndef Q_OS_UNIX
        QSKIP("QFile::link makes a shortcut, not a symbolic link, outside Unix");
#endif
        QVERIFY(QFile::link(
            make == QLatin1String("link in") ? path("x/picture-002.bmp") : path("outside.bmp"),
            path(make == QLatin1String("link in") ? "x/inner.bmp" : "x/outer.bmp")));
    } else if (make == QLatin1String("fifo") || make == QLatin1String("device")) {
        QString why;
        if (!MakeSpecialFile(
                path("x/special.bmp"),
                make == QLatin1String("fifo") ? SpecialFile::Fifo : SpecialFile::Device, &why))
            QSKIP(qPrintable(why));
    } else if (make == QLatin1String("huge")) {
        // Sparse: it takes no room on disk.
        QFile huge(path("x/huge.bmp"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(picture) == picture.size());
        QVERIFY(huge.resize(MaxPackBytes + 1));
    } else if (make == QLatin1String("big")) {
        m_dir->write("x/big.bmp", SparseRle8Bitmap(4096, 8192)); // 32 MiB decoded
    }

    QList<QByteArray> manifest = readFile(path("x/manifest.txt")).split('\n');
    QList<int> replaced;
    for (QString line : lines) {
        line.replace(QLatin1String("ABSOLUTE"), path("outside.bmp"));
        const QByteArray key = line.toUtf8().left(line.indexOf(QLatin1Char(' ')) + 1);
        for (int i = 0; i < manifest.size(); ++i) {
            if (manifest[i].startsWith(key)) {
                manifest[i] = line.toUtf8();
                replaced << i + 1;
            }
        }
    }
    QCOMPARE(replaced.size(), lines.size());
    m_dir->write("x/manifest.txt", manifest.join('\n'));

    const Result r = run({"build", "x", "out.pac"});
    if (problem.isEmpty()) {
        QVERIFY2(r.exitCode == 0, r.err.constData());
        PackDocument built;
        QVERIFY(ReadPack(path("out.pac"), built).ok());
        QVERIFY(built.entry(1)->Image == sampleDocument().entry(2)->Image);
        return;
    }
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.count(QLatin1Char('\n')) == 1 && err.contains(problem), r.err.constData());
    // The line that names the refused file; with the limit, the one that passes it.
    const int line = make == QLatin1String("big") ? replaced[1] : replaced[0];
    QVERIFY2(err.contains(QStringLiteral("manifest.txt\": line %1: ").arg(line)),
             r.err.constData());
    QVERIFY(!QFile::exists(path("out.pac")));
}

// A pack whose one RLE picture decodes to 256 MiB is refused by every
// command that reads it, naming the picture, before it is decoded; nothing
// is written.
void TestTool::packsBeyondTheSizeLimit_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("info") << QStringList{"info", "huge.pac"};
    QTest::newRow("resave") << QStringList{"resave", "huge.pac", "out.pac"};
    QTest::newRow("extract") << QStringList{"extract", "huge.pac", "x"};
}

void TestTool::packsBeyondTheSizeLimit()
{
    QFETCH(QStringList, args);
    m_dir->write("huge.pac",
                 PackOfBitmaps({SparseRle8Bitmap(16384, 16384)}, {defaultMask().toBytes()}));

    const Result r = run(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("\"huge.pac\": entry 0 picture at byte 952: ")
                 && r.err.contains("more than the limit of 67108864"),
             r.err.constData());
    QCOMPARE(entries(), QStringList{"huge.pac"});
}

// The folder's name reaches the message as it is, even with "%2" in it.
void TestTool::manifestProblemNamesTheFolderAsGiven()
{
    const QString folder = QStringLiteral("100%2 %1");
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", folder}).exitCode, 0);
    const QString manifest = folder + QStringLiteral("/manifest.txt");
    QByteArray text = readFile(path(manifest));
    text.replace("entry.1.value2 = 1", "entry.1.value2 = x");
    m_dir->write(manifest, text);
    const int line = int(text.left(text.indexOf("entry.1.value2")).count('\n')) + 1;

    const Result r = run({"build", folder, "out.pac"});
    QCOMPARE(r.exitCode, 1);
    const QString expected =
        QLatin1Char('"') + manifest + QStringLiteral("\": line %1: entry.1.value2:").arg(line);
    QVERIFY2(QString::fromUtf8(r.err).contains(expected), r.err.constData());
}

// Text shown on one line: nothing in it may drive the terminal, break the
// line, or reorder or hide what the line shows (Trojan Source); what shows
// as itself stays as it is.
void TestTool::displayTextEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // without the quotes around it

    QTest::newRow("plain") << QStringLiteral("tzl01.pac") << QStringLiteral("tzl01.pac");
    QTest::newRow("quote and backslash")
        << QStringLiteral("a\"b\\c") << QStringLiteral("a\\\"b\\\\c");
    QTest::newRow("line break and tab")
        << QStringLiteral("a\r\n\tb") << QStringLiteral("a\\r\\n\\tb");
    QTest::newRow("escape, bell, delete")
        << QStringLiteral("\x1b[2J\x07\x7f") << QStringLiteral("\\x1b[2J\\x07\\x7f");
    QTest::newRow("C1 control") << QStringLiteral(u"a\u009Bb") << QStringLiteral("a\\u009bb");
    QTest::newRow("right-to-left override")
        << QStringLiteral(u"x\u202Egnp.exe") << QStringLiteral("x\\u202egnp.exe");
    QTest::newRow("left-to-right and right-to-left marks")
        << QStringLiteral(u"\u200E\u200F") << QStringLiteral("\\u200e\\u200f");
    QTest::newRow("direction isolates") << QStringLiteral(u"\u2066\u2067\u2068\u2069")
                                        << QStringLiteral("\\u2066\\u2067\\u2068\\u2069");
    QTest::newRow("embeddings and overrides") << QStringLiteral(u"\u202A\u202B\u202C\u202D")
                                              << QStringLiteral("\\u202a\\u202b\\u202c\\u202d");
    QTest::newRow("Arabic letter mark") << QStringLiteral(u"\u061C") << QStringLiteral("\\u061c");
    QTest::newRow("zero-width space and byte-order mark")
        << QStringLiteral(u"a\u200Bb\uFEFF") << QStringLiteral("a\\u200bb\\ufeff");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral(u"a\u2028b\u2029") << QStringLiteral("a\\u2028b\\u2029");
    QTest::newRow("format character beyond the BMP (a tag)")
        << QStringLiteral(u"a\U000E0041b") << QStringLiteral("a\\U000e0041b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringLiteral("\\ud800");
    QTest::newRow("Japanese, emoji and U+FFFD stay")
        << QStringLiteral(u"宝箱 \U0001F48E \uFFFD") << QStringLiteral(u"宝箱 \U0001F48E \uFFFD");
}

void TestTool::displayTextEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(displayText(text), QLatin1Char('"') + shown + QLatin1Char('"'));
}

// A name given on the command line reaches the message as the manifest's
// names do: quoted and escaped, so that "info $'bad\e[2J\a.pac'" does not
// clear the terminal.
void TestTool::namesFromTheCommandLineAreEscaped_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown"); // in the message's first line

    QTest::newRow("info, an escape sequence and a bell")
        << QStringList{"info", "bad\x1b[2J\x07.pac"} << 1
        << QStringLiteral("\"bad\\x1b[2J\\x07.pac\": cannot open: ");
    QTest::newRow("info, a right-to-left override")
        << QStringList{"info", QStringLiteral(u"tzl\u202Ecap.pac")} << 1
        << QStringLiteral("\"tzl\\u202ecap.pac\": cannot open: ");
    QTest::newRow("resave, a line break in the target's folder")
        << QStringList{"resave", "in.pac", "new\nline/out.pac"} << 1
        << QStringLiteral("\"new\\nline/out.pac\": cannot create: ");
    QTest::newRow("new, direction isolates")
        << QStringList{"new", QStringLiteral(u"no/\u2066x\u2069.pac")} << 1
        << QStringLiteral("\"no/\\u2066x\\u2069.pac\": cannot create: ");
    QTest::newRow("extract, onto a file with a C1 control")
        << QStringList{"extract", "in.pac", QStringLiteral(u"plain\u009B2J")} << 1
        << QStringLiteral("\"plain\\u009b2J\": exists and is not a folder");
    QTest::newRow("extract, below a file with marks")
        << QStringList{"extract", "in.pac", QStringLiteral(u"plain\u200E\u200F/x")} << 1
        << QStringLiteral("\"plain\\u200e\\u200f/x\": cannot create the folder: ");
    QTest::newRow("build, a folder with an Arabic letter mark")
        << QStringList{"build", QStringLiteral(u"m\u061C"), "out.pac"} << 1
        << QStringLiteral("\"m\\u061c/manifest.txt\": cannot open: ");
    QTest::newRow("unknown command with an escape")
        << QStringList{"\x1b]0;title\x07"} << 2
        << QStringLiteral("unknown command \"\\x1b]0;title\\x07\"");
    QTest::newRow("unknown option with a zero-width space")
        << QStringList{"info", QStringLiteral(u"--a\u200Bb"), "in.pac"} << 2
        << QStringLiteral("unknown option \"--a\\u200bb\"");
    QTest::newRow("entries with an escape") << QStringList{"new", "--entries", "3\x1b", "out.pac"}
                                            << 2 << QStringLiteral("not \"3\\x1b\"");
}

void TestTool::namesFromTheCommandLineAreEscaped()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    m_dir->write(QStringLiteral(u"plain\u009B2J"), "plain file");
    m_dir->write(QStringLiteral(u"plain\u200E\u200F"), "plain file");
    const QStringList before = entries();

    const Result r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    const QString message = QString::fromUtf8(r.err).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(message.startsWith(QLatin1String("hoardwick-pack: ")) && message.contains(shown),
             r.err.constData());
    for (const QChar c : message) {
        const QChar::Category category = c.category();
        QVERIFY2(category != QChar::Other_Control && category != QChar::Other_Format
                     && category != QChar::Separator_Line && category != QChar::Separator_Paragraph,
                 qPrintable(QStringLiteral("U+%1 in: ").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                            + message));
    }
    QCOMPARE(entries(), before);
}

// A Shift-JIS name is not valid UTF-8: Qt would decode it with U+FFFD in
// place of the bytes, so the file would not be found, or be written under
// a name other than the one given. Such a name is refused; nothing is read
// or written. QProcess passes only valid text, so a shell passes the bytes.
void TestTool::namesNotInTheSystemEncoding_data()
{
    QTest::addColumn<QString>("command"); // NAME stands for the Shift-JIS name
    QTest::newRow("info reads it") << "info NAME";
    QTest::newRow("resave reads it") << "resave NAME out.pac";
    QTest::newRow("resave writes it") << "resave in.pac NAME";
    QTest::newRow("new writes it") << "new NAME";
    QTest::newRow("extract writes into it") << "extract in.pac NAME";
    QTest::newRow("build writes it") << "build x NAME";
}

void TestTool::namesNotInTheSystemEncoding()
{
    QFETCH(QString, command);
#ifndef Q_OS_UNIX
    QSKIP("a POSIX shell passes the name's bytes");
#endif
    const QString name = QStringLiteral("\"$(printf 'tzl\\203e.pac')\"");
    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    // The pack under that name, for the commands that read it. QDir neither
    // lists nor removes it, so the shell does.
    const auto removeIt = qScopeGuard([&] { runScript(QStringLiteral("rm -rf ") + name); });
    QCOMPARE(runScript(QStringLiteral("cp in.pac ") + name).exitCode, 0);
    const QStringList before = entries();

    command.replace(QLatin1String("NAME"), name);
    const Result r = runScript(QStringLiteral("exec \"$0\" ") + command);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.count('\n') == 1
                 && r.err.contains("tzl\\x83e.pac: not a valid name in this system's encoding"),
             r.err.constData());
    QCOMPARE(entries(), before);
    QCOMPARE(runScript(QStringLiteral("cmp -s in.pac ") + name).exitCode, 0);
}

// Writing replaces a file by renaming a new one over it. A folder, pipe,
// socket or device at the target is refused and left as it is (as root a
// device such as /dev/null would otherwise be replaced by a regular file).
void TestTool::writersRefuseSpecialTargets_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind"); // a SpecialFile, or -1 for a folder

    const QList<QStringList> commands = {{"resave", "in.pac"}, {"new"}, {"build", "x"}};
    const QList<int> kinds = {-1, int(SpecialFile::Fifo), int(SpecialFile::Socket),
                              int(SpecialFile::Device)};
    for (const QStringList &command : commands) {
        for (const int kind : kinds) {
            const char *name = kind < 0 ? "folder" : SpecialFileName(SpecialFile(kind));
            QTest::addRow("%s onto a %s", qPrintable(command[0]), name)
                << command + QStringList{"target"} << kind;
        }
    }
}

void TestTool::writersRefuseSpecialTargets()
{
    QFETCH(QStringList, args);
    QFETCH(int, kind);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    if (kind < 0) {
        QVERIFY(QDir(m_dir->path()).mkdir("target"));
    } else {
        QString why;
        if (!MakeSpecialFile(path("target"), SpecialFile(kind), &why))
            QSKIP(qPrintable(why));
    }
    const QStringList before = entries();

    const Result r = run(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.count('\n') == 1 && r.err.contains("\"target\": cannot write: "),
             r.err.constData());
    QVERIFY2(r.err.contains(kind < 0 ? "is a folder" : "not a regular file"), r.err.constData());
    QCOMPARE(entries(), before);
    if (kind < 0)
        QCOMPARE(entries("target"), QStringList());
    else
        QVERIFY(IsSpecialFile(path("target"), SpecialFile(kind)));
}

// The file that replaces an existing one gets its permissions, also when
// root, who may write any file, replaces a read-only one.
void TestTool::replacingKeepsPermissions_data()
{
    using P = QFileDevice;
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QFileDevice::Permissions>("permissions");

    const QFileDevice::Permissions readOnly = P::ReadOwner | P::ReadGroup | P::ReadOther;
    QTest::newRow("resave, read-only") << QStringList{"resave", "in.pac", "old.pac"} << readOnly;
    QTest::newRow("resave, owner and group only") << QStringList{"resave", "in.pac", "old.pac"}
                                                  << (P::ReadOwner | P::WriteOwner | P::ReadGroup);
    QTest::newRow("new, read-only and executable")
        << QStringList{"new", "old.pac"} << (readOnly | P::ExeOwner | P::ExeGroup | P::ExeOther);
    QTest::newRow("build, read-only") << QStringList{"build", "x", "old.pac"} << readOnly;
}

void TestTool::replacingKeepsPermissions()
{
    QFETCH(QStringList, args);
    QFETCH(QFileDevice::Permissions, permissions);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    m_dir->write("old.pac", "old contents");
    QVERIFY(QFile::setPermissions(path("old.pac"), permissions));

    const Result r = run(args);
    QCOMPARE(r.exitCode, 0);
    PackDocument read;
    QVERIFY(ReadPack(path("old.pac"), read).ok());
    QCOMPARE(modeBitsOf(path("old.pac")), permissions);
}

void TestTool::replacingKeepsOwnerAndGroup_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("resave") << QStringList{"resave", "in.pac", "old.pac"};
    QTest::newRow("new") << QStringList{"new", "old.pac"};
    QTest::newRow("build") << QStringList{"build", "x", "old.pac"};
}

// Root replacing a file of another user's leaves it theirs: without that
// the owner would lose the access the permission bits give them.
void TestTool::replacingKeepsOwnerAndGroup()
{
    QFETCH(QStringList, args);
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const passwd *nobody = ::getpwnam("nobody");
    const group *nogroup = ::getgrnam("nogroup");
    if (!nobody || !nogroup)
        QSKIP("no user nobody or group nogroup here");

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QCOMPARE(run({"extract", "in.pac", "x"}).exitCode, 0);
    m_dir->write("old.pac", "old contents");
    const QFileDevice::Permissions ownerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(path("old.pac"), ownerAndGroup));
    QCOMPARE(
        ::chown(QFile::encodeName(path("old.pac")).constData(), nobody->pw_uid, nogroup->gr_gid),
        0);

    const Result r = run(args);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    PackDocument read;
    QVERIFY(ReadPack(path("old.pac"), read).ok());
    const QFileInfo replaced(path("old.pac"));
    QCOMPARE(replaced.ownerId(), uint(nobody->pw_uid));
    QCOMPARE(replaced.groupId(), uint(nogroup->gr_gid));
    QCOMPARE(modeBitsOf(path("old.pac")), ownerAndGroup);
#else
    Q_UNUSED(args);
    QSKIP("owners and groups are POSIX; elsewhere the new file takes the folder's access rules");
#endif
}

void TestTool::writeFailingPartWay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("target");
    QTest::newRow("resave over an old file")
        << QStringList{"resave", "in.pac", "old.pac"} << "old.pac";
    QTest::newRow("new over an old file")
        << QStringList{"new", "--entries", "1", "old.pac"} << "old.pac";
    QTest::newRow("extract") << QStringList{"extract", "in.pac", "x"} << "x";
    QTest::newRow("extract into an existing folder")
        << QStringList{"extract", "in.pac", "kept"} << "kept";
    QTest::newRow("sheet import over an old file")
        << QStringList{"sheet", "import", "in.pac", "sheet.png", "old.pac"} << "old.pac";
}

// The child may write no file above 1000 bytes, so every write of a picture
// or a pack fails after its first kilobyte.
void TestTool::writeFailingPartWay()
{
    QFETCH(QStringList, args);
    QFETCH(QString, target);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QVERIFY(writePng(path("sheet.png"), gameSheet(sampleDocument())).ok());
    m_dir->write("old.pac", "old contents");
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QVERIFY(QDir(m_dir->path()).mkdir("kept", ownerOnly));
    const QStringList before = entries();

    const Result r = run(args, true);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.count('\n') == 1 && r.err.contains(target.toUtf8()), r.err.constData());
    QCOMPARE(entries(), before);
    QCOMPARE(readFile(path("old.pac")), QByteArray("old contents"));
    QCOMPARE(entries("kept"), QStringList());
    QCOMPARE(modeBitsOf(path("kept")), ownerOnly);
}

// extract writes only files it creates: one that appears in the folder
// after it was found empty (a file, a link to a file, a link to nowhere) is
// refused, and neither it nor what a link leads to is written, made or
// removed. The folder writer is driven directly: a test has no moment
// between extract's check and its writes to plant the file in.
void TestTool::extractNeverWritesOverWhatAppearedAfterItsCheck_data()
{
    QTest::addColumn<QString>("planted"); // "file", "link" or "dangling link"
    QTest::addColumn<bool>("newFolder");  // else an existing empty one
    QTest::addColumn<int>("written");     // files the writer wrote before the planted name
    for (const char *planted : {"file", "link", "dangling link"}) {
        QTest::addRow("%s, into a new folder", planted) << planted << true << 0;
        QTest::addRow("%s, into an existing folder", planted) << planted << false << 0;
        QTest::addRow("%s, after a file written", planted) << planted << false << 1;
    }
}

void TestTool::extractNeverWritesOverWhatAppearedAfterItsCheck()
{
    QFETCH(QString, planted);
    QFETCH(bool, newFolder);
    QFETCH(int, written);
#ifndef Q_OS_UNIX
    if (planted != QLatin1String("file"))
        QSKIP("QFile::link makes a shortcut, not a symbolic link, outside Unix");
#endif
    if (!newFolder)
        QVERIFY(QDir(m_dir->path()).mkdir("out"));
    const QString target = m_dir->write("target.bmp", "the link's target");
    const QString nowhere = path("nowhere.bmp");
    const QString name = PackManifest::pictureFileName(written);
    const QString plantedPath = path("out/" + name);
    {
        FolderWriter writer(path("out"));
        QCOMPARE(writer.open(), QString());
        for (int i = 0; i < written; ++i)
            QCOMPARE(writer.add(PackManifest::pictureFileName(i), "written"), QString());
        if (planted == QLatin1String("file"))
            m_dir->write("out/" + name, "planted");
        else
            QVERIFY(QFile::link(planted == QLatin1String("link") ? target : nowhere, plantedPath));

        const QString problem = writer.add(name, "new bytes");
        QVERIFY2(problem.contains(name) && problem.contains(QLatin1String("cannot create")),
                 qPrintable(problem));
    }
    // The writer, gone without keep(), took back its own files only.
    QCOMPARE(entries("out"), QStringList{name});
    if (planted == QLatin1String("file")) {
        QCOMPARE(readFile(plantedPath), QByteArray("planted"));
    } else {
        QVERIFY(QFileInfo(plantedPath).isSymLink());
        QCOMPARE(QFileInfo(plantedPath).symLinkTarget(),
                 planted == QLatin1String("link") ? target : nowhere);
    }
    QCOMPARE(readFile(target), QByteArray("the link's target"));
    QVERIFY(!QFileInfo::exists(nowhere) && !QFileInfo(nowhere).isSymLink());
}

namespace {

// The three treasures of sampleDocument and more whose pictures and masks
// are far from the reference form: a 24-bit picture, a picture of its own
// palette, one smaller than a cell, a mask of 8 bits with a grey either
// side of half.
PackDocument oddSheetDocument()
{
    PackDocument document = sampleDocument();
    QByteArray deep(96 * 32, '\0');
    for (int i = 0; i < deep.size(); ++i)
        deep[i] = char(i * 5);
    const ColorTable greys{TableColor{0, 0, 0, 0}, TableColor{0x80, 0x80, 0x80, 0},
                           TableColor{0x7F, 0x7F, 0x7F, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}};
    QByteArray greyRows(32 * 32, '\0');
    for (int i = 0; i < greyRows.size(); ++i)
        greyRows[i] = char(i % 4);
    TreasureEntry entry = TreasureEntry::newEntry();
    entry.Image = Bitmap::fromParts(32, 32, 24, {}, deep);
    entry.Mask = Bitmap::fromParts(32, 32, 8, greys, greyRows);
    document.appendEntry(entry);
    entry.Image = foreignPicture();
    document.appendEntry(entry);
    entry.Image = solidPicture(Blue, 20);
    document.appendEntry(entry);
    return document;
}

QImage readImage(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Exported and imported without edits, the pack comes back byte for byte,
// whatever its pictures hold; the masks sheet shows black where the game
// sheet is opaque.
void TestTool::sheetExportThenImportChangesNothing()
{
    const PackDocument document = oddSheetDocument();
    QVERIFY(WritePack(path("in.pac"), document).ok());
    Result r = run({"sheet", "export", "in.pac", "sheet.png", "--masks", "masks.png"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QImage sheet = readImage(path("sheet.png"));
    const QImage masks = readImage(path("masks.png"));
    QCOMPARE(sheet.size(), QSize(512, 32));
    QCOMPARE(masks.size(), QSize(512, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 512; ++x)
            QCOMPARE(masks.pixel(x, y), qAlpha(sheet.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);

    r = run({"sheet", "import", "in.pac", "sheet.png", "out.pac"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("0 treasure(s) changed, 0 added, 6 unchanged\n"));
    QCOMPARE(readFile(path("out.pac")), readFile(path("in.pac")));
}

// A changed cell gives its treasure a new picture and mask and leaves every
// other field; a painted cell after the last adds a new treasure.
void TestTool::sheetImportChangesAndAdds()
{
    const PackDocument document = sampleDocument();
    QVERIFY(WritePack(path("in.pac"), document).ok());
    QImage sheet = gameSheet(document);
    sheet.setPixel(32 + 4, 4, 0xFF00FF00);  // treasure 1
    sheet.setPixel(4 * 32, 31, 0xFF0000FF); // cell 4: the 4th treasure, slot 3
    QVERIFY(writePng(path("sheet.png"), sheet).ok());

    const Result r = run({"sheet", "import", "in.pac", "sheet.png", "out.pac"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("1 treasure(s) changed, 1 added, 2 unchanged\n"));
    PackDocument out;
    QVERIFY(ReadPack(path("out.pac"), out).ok());
    QCOMPARE(out.entryCount(), 4);
    QCOMPARE(*out.entry(0), *document.entry(0));
    QCOMPARE(*out.entry(2), *document.entry(2));
    // The changed treasure: its picture in the reference form, the rest kept.
    TreasureEntry changed = *out.entry(1);
    QCOMPARE(changed.Image.bitsPerPixel(), 8);
    QCOMPARE(changed.Image.colorTable(), defaultPalette());
    QCOMPARE(changed.Image.pixelRgb(4, 4), 0xFF00FF00u);
    QCOMPARE(changed.Image.pixelRgb(5, 5), document.entry(1)->Image.pixelRgb(5, 5));
    changed.Image = document.entry(1)->Image;
    changed.Mask = document.entry(1)->Mask;
    QCOMPARE(changed, *document.entry(1));
    // The added one: a new treasure's values, black where nothing was
    // painted and transparent there.
    TreasureEntry added = *out.entry(3);
    QCOMPARE(added.Image.pixelRgb(0, 31), 0xFF0000FFu);
    QCOMPARE(added.Image.pixelRgb(1, 31), 0xFF000000u);
    QCOMPARE(added.Mask.pixelRgb(0, 31), 0xFF000000u);
    QCOMPARE(added.Mask.pixelRgb(1, 31), 0xFFFFFFFFu);
    added.Image = TreasureEntry::newEntry().Image;
    added.Mask = TreasureEntry::newEntry().Mask;
    QCOMPARE(added, TreasureEntry::newEntry());
}

void TestTool::sheetFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");

    const auto exportTo = [](const QStringList &rest) {
        return QStringList{"sheet", "export"} + rest;
    };
    const auto importFrom = [](const QStringList &rest) {
        return QStringList{"sheet", "import"} + rest;
    };
    QTest::newRow("export, pack missing") << exportTo({"missing.pac", "out.png"}) << "missing.pac";
    QTest::newRow("export, pack damaged") << exportTo({"short.pac", "out.png"}) << "short.pac";
    QTest::newRow("export, pack without treasures")
        << exportTo({"empty.pac", "out.png"}) << "empty.pac";
    QTest::newRow("export into a missing folder")
        << exportTo({"in.pac", "none/out.png"}) << "none/out.png";
    QTest::newRow("export onto a folder") << exportTo({"in.pac", "folder"}) << "folder";
    QTest::newRow("export, masks into a missing folder: no sheet either")
        << exportTo({"in.pac", "out.png", "--masks", "none/masks.png"}) << "none/masks.png";
    QTest::newRow("export over an old file, masks onto a folder")
        << exportTo({"in.pac", "old.png", "--masks=folder"}) << "folder";
    QTest::newRow("import, sheet missing")
        << importFrom({"in.pac", "missing.png", "out.pac"}) << "missing.png";
    QTest::newRow("import, corrupt PNG")
        << importFrom({"in.pac", "corrupt.png", "out.pac"}) << "corrupt.png";
    QTest::newRow("import, sheet of the wrong size")
        << importFrom({"in.pac", "narrow.png", "out.pac"}) << "500x32";
    QTest::newRow("import, a picture for a sheet")
        << importFrom({"in.pac", "picture.png", "out.pac"}) << "32x32";
    QTest::newRow("import, sheet past the size limit")
        << importFrom({"in.pac", "large.png", "out.pac"}) << "large.png";
    QTest::newRow("import, pack damaged")
        << importFrom({"short.pac", "sheet.png", "out.pac"}) << "short.pac";
    QTest::newRow("import into a missing folder")
        << importFrom({"in.pac", "sheet.png", "none/out.pac"}) << "none/out.pac";
    QTest::newRow("import over an old file onto a folder")
        << importFrom({"in.pac", "sheet.png", "folder"}) << "folder";
}

// Each failure is one line naming the file, exit status 1, and nothing
// written: neither sheet when one of two cannot be, an old file as it was.
void TestTool::sheetFailures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);

    QVERIFY(WritePack(path("in.pac"), sampleDocument()).ok());
    QVERIFY(WritePack(path("empty.pac"), PackDocument()).ok());
    m_dir->write("short.pac", serializePack(sampleDocument()).left(2000));
    const QImage sheet = gameSheet(sampleDocument());
    QVERIFY(writePng(path("sheet.png"), sheet).ok());
    const QByteArray png = readFile(path("sheet.png"));
    m_dir->write("corrupt.png", png.left(png.size() / 2));
    QVERIFY(writePng(path("narrow.png"), sheet.copy(0, 0, 500, 32)).ok());
    QVERIFY(writePng(path("picture.png"), sheet.copy(0, 0, 32, 32)).ok());
    {
        QFile large(m_dir->write("large.png", png));
        QVERIFY(large.resize(MaxArtFileBytes + 1)); // sparse: nothing to read before refusing
    }
    m_dir->write("old.png", "old contents");
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    const QStringList before = entries();

    const Result r = run(args);
    QCOMPARE(r.exitCode, 1);
    // libpng itself writes a line of its own before ours on a damaged PNG
    // (its default error handler, which Qt leaves in place).
    QByteArray err = r.err;
    if (err.startsWith("libpng error: "))
        err = err.mid(err.indexOf('\n') + 1);
    QVERIFY2(err.startsWith("hoardwick-pack: ") && err.endsWith('\n') && err.count('\n') == 1,
             r.err.constData());
    QVERIFY2(r.err.contains(named.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(entries(), before);
    QCOMPARE(entries("folder"), QStringList());
    QCOMPARE(readFile(path("old.png")), QByteArray("old contents"));
}

QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
