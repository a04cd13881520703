// The language tables, the paths of the language files, the code points a
// notice names and the shipped language texts: the core of the locale
// layer, without a window.
#include "code_page.h"
#include "code_point_list.h"
#include "file_problem_text.h"
#include "file_read_limits.h"
#include "language_file_path.h"
#include "language_texts.h"
#include "message_line.h"
#include "program_folder.h"
#include "scratch_folder.h"
#include "settings_folder.h"
#include "special_files.h"
#include "text_table.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using Lines = QList<QByteArray>;

// Lets a reason be a column of test data, as in imageReasonsInEachLanguage_data(). The macro has
// to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(FileProblem::Reason)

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
    void imageReasonsInEachLanguage_data();
    void imageReasonsInEachLanguage();
    void languageFilePaths();

    void codePointListNamesEachCharacter_data();
    void codePointListNamesEachCharacter();

    void shippedLanguageFiles_data();
    void shippedLanguageFiles();
    void shippedLanguageList();

private:
    std::unique_ptr<ScratchFolder> m_dir;
    std::unique_ptr<SettingsFolder> m_settings;
};

// Each data row gets an empty scratch folder and settings of its own, so files written under the
// same name in different rows do not meet.
void TestTextTables::init()
{
    m_dir = std::make_unique<ScratchFolder>();
    m_settings = std::make_unique<SettingsFolder>();
}

// Released in the reverse order of init(), the same order in which the destructor would release
// the two members.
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
    // A line end closes a line and does not open another: two ends make two lines, the second one
    // empty, and no third.
    QTest::newRow("CR LF CR LF ends in an empty line") << QByteArray("a\r\n\r\n") << Lines{"a", ""};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
    QTest::newRow("empty lines count") << QByteArray("\n\nx\n") << Lines{"", "", "x"};
    QTest::newRow("blanks kept") << QByteArray("  a \n\t\n ") << Lines{"  a ", "\t", " "};
    QTest::newRow("NUL in line 3 ends the text")
        << QByteArray("l0\nl1\nl2\nli\0ne3\nl4\n", 19) << Lines{"l0", "l1", "l2", "li"};
    // With the NUL in front there is no line at all, unlike a lone line end, which makes one empty
    // line.
    QTest::newRow("NUL first") << QByteArray("\0abc\n", 5) << Lines{};
    // The literal is broken after \xBF because the "f" of "first" is a hex digit and would be read
    // as part of the escape.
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
    // Six old lines, more than any row loads, so that a load which just overwrote the first lines
    // would leave some behind and fail the count.
    table.setLines({"old 0", "old 1", "old 2", "old 3", "old 4", "old 5"});
    table.LoadFromFile(m_dir->write(QStringLiteral("texts"), bytes));

    QCOMPARE(table.count(), int(lines.size()));
    for (int n = 0; n < lines.size(); ++n) {
        QVERIFY(table.has(n));
        // Compares the bytes as they were read, before any decoding, so this test is about the
        // splitting into lines alone.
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
    // An empty text here asks for nothing beyond the file's name, since any message contains the
    // empty string.
    QTest::newRow("no such file") << QStringLiteral("missing.en") << QString();
    QTest::newRow("a folder") << QStringLiteral("folder") << "not a regular file";
    // A pipe would stall the start, /dev/zero fill the memory.
    QTest::newRow("a pipe nobody writes to") << QStringLiteral("pipe") << "not a regular file";
    QTest::newRow("a link to /dev/zero") << QStringLiteral("zero") << "not a regular file";
    // One byte above the limit is the smallest size that has to be refused.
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
        // Not each system or account can make a pipe or such a link; the row is then skipped with
        // the reason and not counted as failed.
        if (!makeEndlessFile(path, fifo ? EndlessFile::Fifo : EndlessFile::ZeroLink, &why))
            QSKIP(qPrintable(why));
    } else if (name == QLatin1String("large")) {
        QFile file(m_dir->write(name, "first line\n"));
        QVERIFY(file.resize(MaxLanguageFileBytes + 1)); // sparse: no disk space taken
    }

    TextTable table;
    // A good table comes first, so that there is something to lose when the second load fails.
    table.LoadFromFile(m_dir->write(QStringLiteral("good"), "one\ntwo\n"));
    try {
        table.LoadFromFile(path);
        QFAIL("no FileOpenError");
    } catch (const FileOpenError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), e.what());
        QVERIFY2(message.contains(problem), e.what());
    }
    // The failed load must have thrown before it touched the lines: both old lines are still there
    // and can be looked up.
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
    // The folder must exist before the file is written into it.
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
            // The path is filled in by the last arg() call. Filled in earlier, the "%3 %2" in the
            // folder's name would itself be taken for places to fill.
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
    // The old file is played by the first lines of the Japanese one, copied as bytes. A line that
    // falls back to English can thus be told from one the old file answers itself.
    Lines first;
    for (int n = 0; n < firstLines; ++n)
        first << japanese.lineBytes(n);
    TextTable old;
    old.setLines(first);
    // Each kind of file has its own lookup function with its own line numbers, so the base name
    // chooses the function and the type the number is cast to.
    const auto lookUp = [&](const TextTable &table, int n) {
        if (baseName == QLatin1String("hkmenuitems"))
            return menuText(table, MenuLine::Line(n));
        if (baseName == QLatin1String("hklabels"))
            return labelText(table, LabelLine::Line(n));
        return messageText(table, MessageLine::Line(n));
    };

    // Runs over the English file's lines, so the Japanese file must have as many: its line(n)
    // raises the index error where one is absent.
    for (int n = 0; n < english.count(); ++n) {
        QCOMPARE(lookUp(japanese, n), japanese.line(n));
        // Line 16 of the messages is shown no more.
        if (n < firstLines || (baseName == QLatin1String("hkmessages") && n == 16))
            continue;
        QString expected = english.line(n);
        // Two lines are answered by the old file itself and stay in its language: the caption for
        // information by the one for questions, and the message about writing by the one about
        // opening.
        if (baseName == QLatin1String("hklabels") && n == LabelLine::InformationCaption)
            expected = japanese.line(LabelLine::QuestionCaption);
        if (baseName == QLatin1String("hkmessages") && n == MessageLine::CannotWrite)
            expected = japanese.line(MessageLine::CannotOpen);
        // Not QCOMPARE, because a failure has to tell which line of the loop was wrong.
        QVERIFY2(lookUp(old, n) == expected, qPrintable(QStringLiteral("line %1").arg(n)));
    }
    old.setLines(first.mid(0, firstLines - 1));
    QVERIFY_THROWS_EXCEPTION(IndexError, lookUp(old, firstLines - 1));
}

void TestTextTables::imageReasonsInEachLanguage_data()
{
    QTest::addColumn<FileProblem::Reason>("reason");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");
    using Reason = FileProblem::Reason;
    QTest::newRow("unreadable") << Reason::ImageUnreadable << "Unsupported image format"
                                << "The image cannot be read: Unsupported image format"
                                << QStringLiteral(
                                       u"画像を読み込めません（Unsupported image format）");
    // 33 is not a multiple of 32, so the size alone rules the image out.
    QTest::newRow("size") << Reason::ImageSize << "33x32"
                          << "The image is 33x32 pixels; a treasure's picture is 32x32 or an "
                             "exact enlargement of it"
                          << QStringLiteral(u"画像が 33x32 ピクセルです。宝物の画像は 32x32 "
                                            u"か、それをちょうど整数倍に拡大したものです");
    // 64x64 is exactly twice 32x32, so the size is no reason to refuse it; the text has to speak
    // of the blocks of pixels instead.
    QTest::newRow("not enlarged")
        << Reason::ImageNotEnlarged << "64x64"
        << "The image is 64x64 pixels and not an enlargement of a 32x32 picture: its blocks are "
           "not each one colour"
        << QStringLiteral(u"画像が 64x64 ピクセルで、32x32 "
                          u"の画像を拡大したものではありません（一色でないブロックがあります）");
    // The height of 64 is two whole rows of 32, so the width, 500 where 512 is needed, is what is
    // wrong with this sheet.
    QTest::newRow("sheet size")
        << Reason::SheetSize << "500x64"
        << "The sheet is 500x64 pixels; a sheet is 512 pixels wide and a whole number of 32-pixel "
           "rows high, at most 16 rows"
        << QStringLiteral(u"シートが 500x64 ピクセルです。シートは幅 512 ピクセル、高さは 32 "
                          u"ピクセルの行の整数倍で最大 16 行です");
}

// A refused image or sheet is told in the language in use, with what was
// found in it; the English text stands where a file lacks the line.
void TestTextTables::imageReasonsInEachLanguage()
{
    QFETCH(FileProblem::Reason, reason);
    QFETCH(QString, value);
    QFETCH(QString, english);
    QFETCH(QString, japanese);

    // The detail is filled in to show that it is not used: once a reason is set, the text comes
    // from the reason and its value, and the word "detail" is in none of the expected texts.
    FileProblem problem{FileProblem::Kind::Damaged, QString(), QStringLiteral("detail")};
    problem.reason = reason;
    problem.value = value;
    TextTable table;
    table.LoadFromFile(
        languageFilePath(ShippedProgramDir(), QStringLiteral("hkmessages"), QStringLiteral("en")));
    QCOMPARE(problemReasonText(table, problem), english);
    // Loading again replaces the English lines, so the same problem is now told in Japanese.
    table.LoadFromFile(
        languageFilePath(ShippedProgramDir(), QStringLiteral("hkmessages"), QStringLiteral("ja")));
    QCOMPARE(problemReasonText(table, problem), japanese);
    Lines older;
    // Keeps the Japanese lines up to and including PackSaved. The lines for the reasons come after
    // it, so the lookup has to fall back to the built-in English text although the table is
    // Japanese.
    for (int n = 0; n <= MessageLine::PackSaved; ++n)
        older << table.lineBytes(n);
    table.setLines(older);
    QCOMPARE(problemReasonText(table, problem), english);
}

void TestTextTables::lookupDecodesCp932()
{
    // "日本語 ja" and the half-width katakana "ｱ" in CP932; '\x5C' as the second
    // byte of 表 must not be taken for a backslash.
    TextTable table;
    // The table takes bytes in CP932 and line() decodes them. B1 is a whole character by itself,
    // while 93, 96 and 8C each begin a pair, so the decoding has to follow the lead bytes.
    table.setLines({"\x93\xFA\x96\x7B\x8C\xEA ja", "\xB1", "\x95\x5C"});
    QCOMPARE(table.line(0), QStringLiteral(u"日本語 ja"));
    QCOMPARE(table.line(1), QStringLiteral(u"ｱ"));
    QCOMPARE(table.line(2), QStringLiteral(u"表"));
}

void TestTextTables::languageFilePaths()
{
    // The test creates no such folder, so the paths have to be put together from the strings
    // alone, without a look at the disk.
    const QString dir = QStringLiteral("/opt/hw");
    QCOMPARE(languageFilePath(dir, QStringLiteral("hkmenuitems"), QStringLiteral("en")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hkmenuitems.en")));
    // An empty code, which the settings may hold, keeps the dot and gives a name without an
    // ending, not the English file.
    QCOMPARE(languageFilePath(dir, QStringLiteral("hklabels"), QString()),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hklabels.")));
    // The code goes into the name whole; it is not cut at the hyphen to "zh".
    QCOMPARE(languageFilePath(dir, QStringLiteral("hkmessages"), QStringLiteral("zh-TW")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hkmessages.zh-TW")));
}

// ---- the characters a notice names ---------------------------------------------

void TestTextTables::codePointListNamesEachCharacter_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("listed");

    QTest::addRow("one") << QStringLiteral(u"€") << QStringLiteral(u"€ U+20AC");
    // A9 is padded with zeros to four digits.
    QTest::addRow("below U+1000, four digits")
        << QStringLiteral(u"©") << QStringLiteral(u"© U+00A9");
    // Two QChars in the string but one character: the surrogate pair has to be joined before it is
    // named, or the list would show two entries.
    QTest::addRow("outside the basic plane: one code point")
        << QStringLiteral(u"\U0001F600") << QStringLiteral(u"\U0001F600 U+1F600");
    QTest::addRow("several, in order") << QStringLiteral(u"€\U0001F600©")
                                       << QStringLiteral(u"€ U+20AC, \U0001F600 U+1F600, © U+00A9");
    // What shows nothing is named by its code point alone.
    QTest::addRow("a control character") << QStringLiteral(u"\u0085") << QStringLiteral("U+0085");
    QTest::addRow("a direction mark") << QStringLiteral(u"\u202E") << QStringLiteral("U+202E");
    // The first half of such a pair without its second half. It cannot be shown or joined, so it
    // is named by its own value.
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
    // The same numbers as the first language files' lines in lookupOfLinesAFileLacks_data(). Below
    // them a lookup raises the index error, while later lines have a fallback.
    QTest::addColumn<int>("minimum");
    for (const char *code : {"en", "ja"}) {
        QTest::addRow("hkmenuitems.%s", code) << QStringLiteral("hkmenuitems") << code << 14;
        QTest::addRow("hklabels.%s", code) << QStringLiteral("hklabels") << code << 15;
        QTest::addRow("hkmessages.%s", code) << QStringLiteral("hkmessages") << code << 12;
    }
}

// Decodes each line from its bytes and refuses replacement characters, which the decoder leaves
// where bytes are not valid in the code page, and lines that would show as blank. A failed check
// leaves just this function; the failure is recorded and the caller goes on.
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
    // The path of the file is the message, so a failure tells which of the shipped files is too
    // short.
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
    // English has to be the first entry, in this exact spelling with the code as its last word.
    QCOMPARE(list.line(0), QStringLiteral("English en"));
    // Every listed code has its three files.
    for (int n = 0; n < list.count(); ++n) {
        // The code is the last word of the line, so a language name may itself contain blanks:
        // "English en" gives "en".
        const QString code = list.line(n).section(QLatin1Char(' '), -1);
        for (const char *base : {"hkmenuitems", "hklabels", "hkmessages"}) {
            const QString path = languageFilePath(programDir, QLatin1String(base), code);
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
    }
}

// No window is needed for these tests either, so a core application is enough; the moc file
// follows for the class declared above.
QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_text_tables.moc"
