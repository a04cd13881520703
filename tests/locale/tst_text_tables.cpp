// The language tables, the paths of the language files, the settings store
// and the shipped language texts: the core of the locale layer, without a
// window.
#include "code_page.h"
#include "code_point_list.h"
#include "file_read_limits.h"
#include "first_start_language.h"
#include "language_file_path.h"
#include "language_texts.h"
#include "message_line.h"
#include "program_folder.h"
#include "recent_pack_list.h"
#include "scratch_folder.h"
#include "settings_folder.h"
#include "settings_store.h"
#include "special_files.h"
#include "text_table.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSize>
#include <QtTest>

#include <memory>
#include <utility>

using Lines = QList<QByteArray>;

class TestTextTables : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadFromFile_data();
    void loadFromFile();
    void missingFileKeepsTable_data();
    void missingFileKeepsTable();
    void lookupBeyondTableNamesLine_data();
    void lookupBeyondTableNamesLine();
    void lookupDecodesCp932();
    void lookupOfLinesAFileLacks_data();
    void lookupOfLinesAFileLacks();
    void languageFilePaths();

    void firstStartWritesEn();
    void emptyLangStaysEmpty();
    void firstStartTakesTheSystemLanguage_data();
    void firstStartTakesTheSystemLanguage();
    void typedValuesUseTheirStoredNames_data();
    void typedValuesUseTheirStoredNames();
    void nonStringValueIsTypeError_data();
    void nonStringValueIsTypeError();
    void nulEndsString();
    void writeKeepsTextUnaltered();
    void failedWriteIsWriteError();
    void rememberedValueRoundTrip_data();
    void rememberedValueRoundTrip();
    void damagedRememberedValueReadsAsDefault_data();
    void damagedRememberedValueReadsAsDefault();
    void recentPackListRules_data();
    void recentPackListRules();

    void codePointListNamesEachCharacter_data();
    void codePointListNamesEachCharacter();

    void shippedLanguageFiles_data();
    void shippedLanguageFiles();
    void shippedLanguageList();

private:
    std::unique_ptr<ScratchFolder> m_dir;
    std::unique_ptr<SettingsFolder> m_settings;
};

void TestTextTables::init()
{
    m_dir = std::make_unique<ScratchFolder>();
    m_settings = std::make_unique<SettingsFolder>();
}

void TestTextTables::cleanup()
{
    m_settings.reset();
    m_dir.reset();
}

// ---- text tables -----------------------------------------------------------

void TestTextTables::loadFromFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Lines>("lines");

    const Lines abc{"a", "b", "c"};
    QTest::newRow("LF") << QByteArray("a\nb\nc\n") << abc;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << abc;
    QTest::newRow("mixed ends") << QByteArray("a\rb\r\nc\n") << abc;
    QTest::newRow("last line without end") << QByteArray("a\nb\nc") << abc;
    QTest::newRow("CR LF CR LF ends in an empty line") << QByteArray("a\r\n\r\n") << Lines{"a", ""};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
    QTest::newRow("empty lines count") << QByteArray("\n\nx\n") << Lines{"", "", "x"};
    QTest::newRow("blanks kept") << QByteArray("  a \n\t\n ") << Lines{"  a ", "\t", " "};
    QTest::newRow("NUL in line 3 ends the text")
        << QByteArray("l0\nl1\nl2\nli\0ne3\nl4\n", 19) << Lines{"l0", "l1", "l2", "li"};
    QTest::newRow("NUL first") << QByteArray("\0abc\n", 5) << Lines{};
    QTest::newRow("byte-order mark kept in line 0") << QByteArray("\xEF\xBB\xBF"
                                                                  "first\nsecond")
                                                    << Lines{"\xEF\xBB\xBF"
                                                             "first",
                                                             "second"};
    QTest::newRow("empty file") << QByteArray() << Lines{};
    QTest::newRow("lone LF") << QByteArray("\n") << Lines{""};
}

void TestTextTables::loadFromFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);

    TextTable table;
    table.setLines({"old 0", "old 1", "old 2", "old 3", "old 4", "old 5"});
    table.LoadFromFile(m_dir->write(QStringLiteral("texts"), bytes));

    QCOMPARE(table.count(), int(lines.size()));
    for (int n = 0; n < lines.size(); ++n) {
        QVERIFY(table.has(n));
        QCOMPARE(table.lineBytes(n), lines.at(n));
    }
    QVERIFY(!table.has(int(lines.size())));
    QVERIFY(!table.has(-1));
    QVERIFY_THROWS_EXCEPTION(IndexError, table.line(int(lines.size())));
}

void TestTextTables::missingFileKeepsTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // what the message says beside the file
    QTest::newRow("no such file") << QStringLiteral("missing.en") << QString();
    QTest::newRow("a folder") << QStringLiteral("folder") << "not a regular file";
    // A pipe would stall the start, /dev/zero fill the memory.
    QTest::newRow("a pipe nobody writes to") << QStringLiteral("pipe") << "not a regular file";
    QTest::newRow("a link to /dev/zero") << QStringLiteral("zero") << "not a regular file";
    QTest::newRow("one byte past the limit")
        << QStringLiteral("large")
        << QStringLiteral("more than the limit of %1 bytes").arg(MaxLanguageFileBytes);
}

void TestTextTables::missingFileKeepsTable()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QString path = m_dir->path(name);
    if (name == QLatin1String("pipe") || name == QLatin1String("zero")) {
        const bool fifo = name == QLatin1String("pipe");
        QString why;
        if (!makeEndlessFile(path, fifo ? EndlessFile::Fifo : EndlessFile::ZeroLink, &why))
            QSKIP(qPrintable(why));
    } else if (name == QLatin1String("large")) {
        QFile file(m_dir->write(name, "first line\n"));
        QVERIFY(file.resize(MaxLanguageFileBytes + 1)); // sparse: no disk space taken
    }

    TextTable table;
    table.LoadFromFile(m_dir->write(QStringLiteral("good"), "one\ntwo\n"));
    try {
        table.LoadFromFile(path);
        QFAIL("no FileOpenError");
    } catch (const FileOpenError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), e.what());
        QVERIFY2(message.contains(problem), e.what());
    }
    QCOMPARE(table.count(), 2);
    QCOMPARE(table.line(1), QStringLiteral("two"));
}

void TestTextTables::lookupBeyondTableNamesLine_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << QString();
    // The path goes into the message as it is, never taken for placeholders.
    QTest::newRow("folder named like placeholders") << QStringLiteral("50%3 %2");
}

void TestTextTables::lookupBeyondTableNamesLine()
{
    QFETCH(QString, folder);
    if (!folder.isEmpty())
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
    const QString path =
        m_dir->write(QDir(folder).filePath(QStringLiteral("hklabels.xx")), "a\nb\nc\n");
    TextTable table;
    table.LoadFromFile(path);
    QCOMPARE(table.line(2), QStringLiteral("c"));
    for (int n : {3, 13, -1}) {
        QVERIFY(!table.has(n));
        try {
            table.line(n);
            QFAIL("no IndexError");
        } catch (const IndexError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(QStringLiteral("Line %1 ").arg(n)), e.what());
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), e.what());
            QCOMPARE(message,
                     QStringLiteral("Line %1 is not in the text table from \"%2\", "
                                    "which has 3 lines.")
                         .arg(n)
                         .arg(QDir::toNativeSeparators(path)));
        }
    }
}

void TestTextTables::lookupOfLinesAFileLacks_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<int>("firstLines"); // how many lines the first language files had
    QTest::newRow("menus") << QStringLiteral("hkmenuitems") << 14;
    QTest::newRow("labels") << QStringLiteral("hklabels") << 15;
    QTest::newRow("messages") << QStringLiteral("hkmessages") << 12;
}

// A file made with the first language files answers every later line as
// the English file has it (or as its own older line said it then); a line
// of the first files that a file lacks is the index error.
void TestTextTables::lookupOfLinesAFileLacks()
{
    QFETCH(QString, baseName);
    QFETCH(int, firstLines);
    TextTable english;
    english.LoadFromFile(languageFilePath(ShippedProgramDir(), baseName, QStringLiteral("en")));
    TextTable japanese;
    japanese.LoadFromFile(languageFilePath(ShippedProgramDir(), baseName, QStringLiteral("ja")));
    Lines first;
    for (int n = 0; n < firstLines; ++n)
        first << japanese.lineBytes(n);
    TextTable old;
    old.setLines(first);
    const auto lookUp = [&](const TextTable &table, int n) {
        if (baseName == QLatin1String("hkmenuitems"))
            return menuText(table, MenuLine::Line(n));
        if (baseName == QLatin1String("hklabels"))
            return labelText(table, LabelLine::Line(n));
        return messageText(table, MessageLine::Line(n));
    };

    for (int n = 0; n < english.count(); ++n) {
        QCOMPARE(lookUp(japanese, n), japanese.line(n));
        // Line 16 of the messages is shown no more.
        if (n < firstLines || (baseName == QLatin1String("hkmessages") && n == 16))
            continue;
        QString expected = english.line(n);
        if (baseName == QLatin1String("hklabels") && n == LabelLine::InformationCaption)
            expected = japanese.line(LabelLine::QuestionCaption);
        if (baseName == QLatin1String("hkmessages") && n == MessageLine::CannotWrite)
            expected = japanese.line(MessageLine::CannotOpen);
        QVERIFY2(lookUp(old, n) == expected, qPrintable(QStringLiteral("line %1").arg(n)));
    }
    old.setLines(first.mid(0, firstLines - 1));
    QVERIFY_THROWS_EXCEPTION(IndexError, lookUp(old, firstLines - 1));
}

void TestTextTables::lookupDecodesCp932()
{
    // "日本語 ja" and the half-width katakana "ｱ" in CP932; '\x5C' as the second
    // byte of 表 must not be taken for a backslash.
    TextTable table;
    table.setLines({"\x93\xFA\x96\x7B\x8C\xEA ja", "\xB1", "\x95\x5C"});
    QCOMPARE(table.line(0), QStringLiteral(u"日本語 ja"));
    QCOMPARE(table.line(1), QStringLiteral(u"ｱ"));
    QCOMPARE(table.line(2), QStringLiteral(u"表"));
}

void TestTextTables::languageFilePaths()
{
    const QString dir = QStringLiteral("/opt/hw");
    QCOMPARE(languageFilePath(dir, QStringLiteral("hkmenuitems"), QStringLiteral("en")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hkmenuitems.en")));
    QCOMPARE(languageFilePath(dir, QStringLiteral("hklabels"), QString()),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hklabels.")));
    QCOMPARE(languageFilePath(dir, QStringLiteral("hkmessages"), QStringLiteral("zh-TW")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hkmessages.zh-TW")));
}

// ---- settings ----------------------------------------------------------------

void TestTextTables::firstStartWritesEn()
{
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::languageCode(), QStringLiteral("en"));
    QVERIFY(SettingsFolder::holds(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    QVERIFY(!SettingsFolder::holds(QStringLiteral("GEDIT")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QString());

    // A stored code is taken whole, never cut to two letters.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("pt_BR"));
    QCOMPARE(SettingsStore::languageCode(), QStringLiteral("pt_BR"));
}

void TestTextTables::firstStartTakesTheSystemLanguage_data()
{
    QTest::addColumn<QString>("stored"); // null: no language stored yet
    QTest::addColumn<QString>("system"); // the locale as LANG names it
    QTest::addColumn<QString>("list");   // "shipped", "none", or the language list's lines
    QTest::addColumn<QString>("code");   // the language taken, and stored

    const QString none;
    QTest::newRow("LANG=ja_JP.UTF-8") << none << "ja_JP.UTF-8"
                                      << "shipped"
                                      << "ja";
    QTest::newRow("LANG=fr_FR.UTF-8, French not listed") << none << "fr_FR.UTF-8"
                                                         << "shipped"
                                                         << "en";
    QTest::newRow("LANG=C") << none << "C"
                            << "shipped"
                            << "en";
    QTest::newRow("LANG=en_GB.UTF-8") << none << "en_GB.UTF-8"
                                      << "shipped"
                                      << "en";
    QTest::newRow("LANG=fr_FR.UTF-8, French listed") << none << "fr_FR.UTF-8"
                                                     << "English en|French fr"
                                                     << "fr";
    QTest::newRow("no language list") << none << "ja_JP.UTF-8"
                                      << "none"
                                      << "en";
    // A stored language stays, whatever the system's.
    QTest::newRow("stored en, LANG=ja_JP.UTF-8") << "en"
                                                 << "ja_JP.UTF-8"
                                                 << "shipped"
                                                 << "en";
    QTest::newRow("stored ja, LANG=C") << "ja"
                                       << "C"
                                       << "shipped"
                                       << "ja";
}

// The first start takes the system's language when the language list has
// it, English otherwise, and stores it; a later start takes what is stored.
void TestTextTables::firstStartTakesTheSystemLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, list);
    QFETCH(QString, code);
    const ProgramFolder program;
    if (list == QLatin1String("none")) {
        program.remove(QStringLiteral("Hdwkllist.cfg"));
    } else if (list != QLatin1String("shipped")) {
        QList<QByteArray> lines;
        for (const QString &line : list.split(QLatin1Char('|')))
            lines.append(CodePage::encode(line));
        program.setLanguageList(lines);
    }
    if (!stored.isNull())
        SettingsStore::setLanguageCode(stored);

    int asked = 0;
    const QString taken = SettingsStore::languageCode([&] {
        ++asked;
        return firstStartLanguage(program.path(), QLocale(system));
    });
    QCOMPARE(taken, code);
    QCOMPARE(asked, stored.isNull() ? 1 : 0);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), code);
    // The next start takes the stored language, whatever the system's is now.
    QCOMPARE(SettingsStore::languageCode([] { return QStringLiteral("xx"); }), code);
}

void TestTextTables::emptyLangStaysEmpty()
{
    SettingsStore::WriteString(QStringLiteral("LANG"), QString());
    QCOMPARE(SettingsStore::languageCode(), QString());
    QVERIFY(SettingsFolder::holds(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QString());
}

void TestTextTables::typedValuesUseTheirStoredNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("language code") << QStringLiteral("LANG");
    QTest::newRow("paint program") << QStringLiteral("GEDIT");
}

// Each value is written and read under the name the settings have always
// used, so a store written before is read as it was; the other stays as it is.
void TestTextTables::typedValuesUseTheirStoredNames()
{
    QFETCH(QString, name);
    const bool language = name == QLatin1String("LANG");
    const QString other = language ? QStringLiteral("GEDIT") : QStringLiteral("LANG");
    const QString value = QStringLiteral(u" /opt/ペイント, \"x\" ");
    if (language)
        SettingsStore::setLanguageCode(value);
    else
        SettingsStore::setPaintProgram(value);
    QCOMPARE(SettingsFolder::raw()->value(name).toString(), value);
    QVERIFY(!SettingsFolder::holds(other));

    SettingsFolder::raw()->setValue(name, QStringLiteral("zz"));
    QCOMPARE(language ? SettingsStore::languageCode() : SettingsStore::paintProgram(),
             QStringLiteral("zz"));
    QVERIFY(!SettingsFolder::holds(other));
}

void TestTextTables::nonStringValueIsTypeError_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("en"), QStringLiteral("ja")});
    QTest::newRow("bytes") << QVariant(QByteArray("en"));
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    QTest::newRow("size") << QVariant(QSize(2, 3));
}

void TestTextTables::nonStringValueIsTypeError()
{
    QFETCH(QVariant, value);
    {
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        raw->setValue(QStringLiteral("LANG"), value);
        raw->sync();
        QCOMPARE(raw->status(), QSettings::NoError);
    }
    QVERIFY(SettingsFolder::holds(QStringLiteral("LANG")));
    try {
        SettingsStore::languageCode();
        QFAIL("no SettingsTypeError at start-up");
    } catch (const SettingsTypeError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("\"LANG\"")), e.what());
    }
    QVERIFY_THROWS_EXCEPTION(SettingsTypeError, SettingsStore::ReadString(QStringLiteral("LANG")));
    // Writing replaces a value of any type.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("ja"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("ja"));
}

void TestTextTables::nulEndsString()
{
    {
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        raw->setValue(QStringLiteral("GEDIT"),
                      QStringLiteral("/usr/bin/paint") + QChar(u'\0') + QStringLiteral("--junk"));
        raw->sync();
    }
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QStringLiteral("/usr/bin/paint"));
}

void TestTextTables::writeKeepsTextUnaltered()
{
    // Commas, quotes, backslashes, '@', blanks and non-ASCII must not turn the
    // value into a list or another type, nor be trimmed.
    const QString path = QStringLiteral(u" C:\\Program Files\\Paint, \"Neu\"\\ペイント.exe @ ");
    SettingsStore::WriteString(QStringLiteral("GEDIT"), path);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), path);
    SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("@ByteArray(x)"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QStringLiteral("@ByteArray(x)"));
}

void TestTextTables::failedWriteIsWriteError()
{
    // Root ignores permissions: a settings folder below a regular file cannot
    // be created by anyone.
    const QString blocker = m_settings->block();

    try {
        SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("/usr/bin/paint"));
        QFAIL("no SettingsWriteError");
    } catch (const SettingsWriteError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QStringLiteral("\"GEDIT\"")), e.what());
        QVERIFY2(message.contains(QDir::toNativeSeparators(blocker)), e.what());
    }
    // A first start that cannot store its default fails the same way.
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError, SettingsStore::languageCode());
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
}

// ---- what the editor remembers between starts ------------------------------

namespace {

const QString RecentPacks = QStringLiteral("RecentPacks");
const QString WindowGeometry = QStringLiteral("WindowGeometry");
const QString WindowState = QStringLiteral("WindowState");

// The folder names of the file dialogs, with their kinds.
const std::pair<QString, FileToChoose> FolderNames[] = {
    {QStringLiteral("LastFolder/OpenPack"), FileToChoose::OpenPack},
    {QStringLiteral("LastFolder/SavePack"), FileToChoose::SavePack},
    {QStringLiteral("LastFolder/OpenPicture"), FileToChoose::OpenPicture},
    {QStringLiteral("LastFolder/PaintProgram"), FileToChoose::PaintProgram},
};

// A remembered value through its typed accessor, by the name it is stored
// under.
QVariant readRemembered(const QString &name)
{
    if (name == RecentPacks)
        return SettingsStore::recentPacks();
    if (name == WindowGeometry)
        return SettingsStore::windowGeometry();
    if (name == WindowState)
        return SettingsStore::windowState();
    for (const auto &[folderName, kind] : FolderNames) {
        if (name == folderName)
            return SettingsStore::lastFolder(kind);
    }
    qFatal("no accessor for %s", qPrintable(name));
}

void writeRemembered(const QString &name, const QVariant &value)
{
    if (name == RecentPacks)
        return SettingsStore::setRecentPacks(value.toStringList());
    if (name == WindowGeometry)
        return SettingsStore::setWindowGeometry(value.toByteArray());
    if (name == WindowState)
        return SettingsStore::setWindowState(value.toByteArray());
    for (const auto &[folderName, kind] : FolderNames) {
        if (name == folderName)
            return SettingsStore::setLastFolder(kind, value.toString());
    }
    qFatal("no accessor for %s", qPrintable(name));
}

QStringList packNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("/packs/tzl%1.pac").arg(i);
    return names;
}

} // namespace

void TestTextTables::rememberedValueRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("recent packs") << RecentPacks
                                  << QVariant(QStringList{
                                         QStringLiteral("/p/tzl01.pac"),
                                         QStringLiteral("/p/a, \"b\"\n[c] @ByteArray(x).pac"),
                                         QStringLiteral(u"C:\\パック\\tzl02.pac")});
    // Every byte value, NULs and bytes that are no text included.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    QTest::newRow("window geometry") << WindowGeometry << QVariant(bytes);
    QTest::newRow("window state") << WindowState << QVariant(QByteArray("\0\xff\0", 3));
    for (const auto &[name, kind] : FolderNames)
        QTest::addRow("%s", qPrintable(name))
            << name << QVariant(QStringLiteral(u" /home/u/パック, \"x\" "));
}

// Each value reads back as written, is kept as text under a name of its own
// and leaves the language and the paint program as they were.
void TestTextTables::rememberedValueRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    SettingsStore::setPaintProgram(QStringLiteral("/usr/bin/paint"));
    writeRemembered(name, value);
    QCOMPARE(readRemembered(name), value);
    QCOMPARE(SettingsFolder::raw()->value(name).metaType().id(), int(QMetaType::QString));
    QCOMPARE(SettingsStore::paintProgram(), QStringLiteral("/usr/bin/paint"));
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
    for (const QString &other : {RecentPacks, WindowGeometry, WindowState})
        QCOMPARE(SettingsFolder::holds(other), other == name);

    // Emptied, it reads as nothing stored.
    writeRemembered(name, QVariant(value.metaType()));
    QCOMPARE(readRemembered(name), QVariant(value.metaType()));
}

void TestTextTables::damagedRememberedValueReadsAsDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    const QVariant noPacks = QStringList();
    const QVariant noBytes = QByteArray();
    QTest::newRow("packs: plain text")
        << RecentPacks << QVariant(QStringLiteral("tzl01.pac")) << noPacks;
    QTest::newRow("packs: cut short")
        << RecentPacks << QVariant(QStringLiteral("[\"/p/a.pac\", \"/p/b")) << noPacks;
    QTest::newRow("packs: an object")
        << RecentPacks << QVariant(QStringLiteral("{\"a\": \"/p/a.pac\"}")) << noPacks;
    QTest::newRow("packs: a list of another type")
        << RecentPacks << QVariant(QStringList{QStringLiteral("/p/a.pac")}) << noPacks;
    QTest::newRow("packs: names among other values")
        << RecentPacks << QVariant(QStringLiteral("[1, \"\", null, \"/p/a.pac\", [\"/p/b.pac\"]]"))
        << QVariant(QStringList{QStringLiteral("/p/a.pac")});
    QTest::newRow("packs: more than eight")
        << RecentPacks
        << QVariant(
               QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(packNames(11))).toJson()))
        << QVariant(packNames(8));
    QTest::newRow("geometry: not base64")
        << WindowGeometry << QVariant(QStringLiteral("AB%%cd")) << noBytes;
    QTest::newRow("geometry: raw bytes")
        << WindowGeometry << QVariant(QByteArray("\1\2\3", 3)) << noBytes;
    QTest::newRow("state: a number") << WindowState << QVariant(5) << noBytes;
    QTest::newRow("folder: a size")
        << QStringLiteral("LastFolder/OpenPicture") << QVariant(QSize(2, 3)) << QVariant(QString());
}

// Values another program or a damaged file left read as the default; the
// typed setter then replaces them.
void TestTextTables::damagedRememberedValueReadsAsDefault()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    {
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        raw->setValue(name, stored);
        raw->sync();
        QCOMPARE(raw->status(), QSettings::NoError);
    }
    QVariant read;
    try {
        read = readRemembered(name);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QCOMPARE(read, expected);

    const QVariant replacement = name == RecentPacks
        ? QVariant(QStringList{QStringLiteral("/q.pac")})
        : name.startsWith(QLatin1String("LastFolder/")) ? QVariant(QStringLiteral("/q"))
                                                        : QVariant(QByteArray("q"));
    writeRemembered(name, replacement);
    QCOMPARE(readRemembered(name), replacement);
}

void TestTextTables::recentPackListRules_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("after");
    const QString a = QStringLiteral("/p/tzla.pac");
    const QString b = QStringLiteral("/p/tzlb.pac");
    const QString c = QStringLiteral("/p/tzlc.pac");
    QTest::newRow("first") << QStringList() << a << QStringList{a};
    QTest::newRow("newest first") << QStringList{a} << b << QStringList{b, a};
    QTest::newRow("listed one moves up") << QStringList{b, a, c} << a << QStringList{a, b, c};
    QTest::newRow("with ..") << QStringList{b, a} << QStringLiteral("/p/x/../tzla.pac")
                             << QStringList{a, b};
    QTest::newRow("doubled separators, a listed name unclean")
        << QStringList{b, QStringLiteral("/p/./tzla.pac")} << QStringLiteral("//p//tzla.pac")
        << QStringList{a, b};
    QTest::newRow("relative") << QStringList{b} << QStringLiteral("tzlr.pac")
                              << QStringList{
                                     QDir::current().absoluteFilePath(QStringLiteral("tzlr.pac")),
                                     b};
    QTest::newRow("a ninth drops the oldest")
        << packNames(8) << c << (QStringList{c} + packNames(7));
    QTest::newRow("the eighth again keeps all")
        << packNames(8) << packNames(8).last() << (QStringList{packNames(8).last()} + packNames(7));
}

// The list of File > Open Recent: newest first, each file once whatever
// name it was given by, eight at most.
void TestTextTables::recentPackListRules()
{
    QFETCH(QStringList, before);
    QFETCH(QString, path);
    QFETCH(QStringList, after);
    QCOMPARE(RecentPackList::withPackFirst(before, path), after);
    QCOMPARE(RecentPackList::withoutPack(after, path), after.mid(1));
}

// ---- the characters a notice names ---------------------------------------------

void TestTextTables::codePointListNamesEachCharacter_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("listed");

    QTest::addRow("one") << QStringLiteral(u"€") << QStringLiteral(u"€ U+20AC");
    QTest::addRow("below U+1000, four digits")
        << QStringLiteral(u"©") << QStringLiteral(u"© U+00A9");
    QTest::addRow("outside the basic plane: one code point")
        << QStringLiteral(u"\U0001F600") << QStringLiteral(u"\U0001F600 U+1F600");
    QTest::addRow("several, in order") << QStringLiteral(u"€\U0001F600©")
                                       << QStringLiteral(u"€ U+20AC, \U0001F600 U+1F600, © U+00A9");
    // What shows nothing is named by its code point alone.
    QTest::addRow("a control character") << QStringLiteral(u"\u0085") << QStringLiteral("U+0085");
    QTest::addRow("a direction mark") << QStringLiteral(u"\u202E") << QStringLiteral("U+202E");
    QTest::addRow("a lone surrogate") << QString(QChar(0xD83D)) << QStringLiteral("U+D83D");
    QTest::addRow("none") << QString() << QString();
}

void TestTextTables::codePointListNamesEachCharacter()
{
    QFETCH(QString, characters);
    QFETCH(QString, listed);
    QCOMPARE(codePointList(characters), listed);
}

// ---- shipped texts -----------------------------------------------------------

void TestTextTables::shippedLanguageFiles_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("minimum");
    for (const char *code : {"en", "ja"}) {
        QTest::addRow("hkmenuitems.%s", code) << QStringLiteral("hkmenuitems") << code << 14;
        QTest::addRow("hklabels.%s", code) << QStringLiteral("hklabels") << code << 15;
        QTest::addRow("hkmessages.%s", code) << QStringLiteral("hkmessages") << code << 12;
    }
}

static void verifyDecodes(const TextTable &table)
{
    for (int n = 0; n < table.count(); ++n) {
        const QString text = CodePage::decode(table.lineBytes(n));
        QVERIFY2(!text.contains(QChar::ReplacementCharacter),
                 qPrintable(QStringLiteral("line %1 of %2").arg(n).arg(table.source())));
        QVERIFY2(!text.trimmed().isEmpty(),
                 qPrintable(QStringLiteral("line %1 of %2 is blank").arg(n).arg(table.source())));
    }
}

void TestTextTables::shippedLanguageFiles()
{
    QFETCH(QString, baseName);
    QFETCH(QString, code);
    QFETCH(int, minimum);

    TextTable table;
    table.LoadFromFile(languageFilePath(ShippedProgramDir(), baseName, code));
    QVERIFY2(table.count() >= minimum, qPrintable(table.source()));
    verifyDecodes(table);
}

void TestTextTables::shippedLanguageList()
{
    const QString programDir = ShippedProgramDir();
    TextTable list;
    list.LoadFromFile(languageListPath(programDir));
    QVERIFY(list.count() >= 2);
    verifyDecodes(list);
    QCOMPARE(list.line(0), QStringLiteral("English en"));
    // Every listed code has its three files.
    for (int n = 0; n < list.count(); ++n) {
        const QString code = list.line(n).section(QLatin1Char(' '), -1);
        for (const char *base : {"hkmenuitems", "hklabels", "hkmessages"}) {
            const QString path = languageFilePath(programDir, QLatin1String(base), code);
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
    }
}

QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_text_tables.moc"
