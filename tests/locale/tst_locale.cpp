/*
 * Tests how the program loads its language texts, keeps its settings and shows its message boxes.
 * Around each test, and each data row, init() supplies a new temporary folder with QSettings
 * pointed into it, and cleanup() undoes that. Table and settings tests mostly run on files and
 * values they write themselves. Box tests call makeMainForm() first, which creates the real main
 * window and installs a recorder in place of the dialogs, so captions and texts come from that
 * window's own tables. Two tests take the recorder out again and click through genuine modal
 * boxes. The last group checks the language files found beside the test executable.
 */
#include "app/main_form.h"
#include "locale/language_file_path.h"
#include "locale/message_boxes.h"
#include "locale/settings_store.h"
#include "locale/text_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "tests/dialogs/modal_driver.h"

using Lines = QList<QByteArray>;

// Records what the boxes would show and answers the question.
class RecordingPresenter : public MessagePresenter
{
public:
    // One call to the presenter. Warnings and questions share one list, so a test can check their
    // order as well as their content; the flag tells which of the two was called.
    struct Shown
    {
        // Not owned, just compared with the main window's address.
        QWidget *owner;
        QString caption;
        QString text;
        bool question;
    };
    QList<Shown> shown;
    // Handed back for each question until a test changes it.
    bool answer = true;

    void warning(QWidget *owner, const QString &caption, const QString &text) override
    {
        shown.append({owner, caption, text, false});
    }
    bool question(QWidget *owner, const QString &caption, const QString &text) override
    {
        shown.append({owner, caption, text, true});
        return answer;
    }
};

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// for its namesake, and init() and cleanup() surround each row, so no row sees files or settings
// left by the one before.
class TestLocale : public QObject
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
    void languageFilePath();

    void firstStartWritesEn();
    void emptyLangStaysEmpty();
    void nonStringValueIsTypeError_data();
    void nonStringValueIsTypeError();
    void nulEndsString();
    void writeKeepsTextUnaltered();
    void failedWriteIsWriteError();

    void warningShowsTextAsItStands_data();
    void warningShowsTextAsItStands();
    void captionsLookedUpAtEachCall();
    void missingCaptionLineIsIndexError();
    void questionAnswer_data();
    void questionAnswer();
    void realWarningBox();
    void realQuestionBox_data();
    void realQuestionBox();

    void shippedLanguageFiles_data();
    void shippedLanguageFiles();
    void shippedLanguageList();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    void pointSettingsAt(const QString &dir);
    // The main window (over the shipped English texts) and a recording
    // presenter for the message boxes.
    void makeMainForm();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMainForm> m_form;
    // A plain member because its address is handed to SetMessagePresenter(); it outlives the form
    // and is emptied for reuse, not recreated.
    RecordingPresenter m_boxes;
};

void TestLocale::makeMainForm()
{
    m_form = std::make_unique<TMainForm>();
    // Creating the window must also set the global MainForm, which verifyBox() expects as the
    // parent of a real box.
    QCOMPARE(MainForm, m_form.get());
    // Assigning a new object clears the recorded calls and puts the answer back to true while the
    // address stays the same. A test that wants another answer must therefore set it after this
    // call.
    m_boxes = RecordingPresenter();
    SetMessagePresenter(&m_boxes);
}

// Writes a file into the test's folder and returns its full path. The name may hold a subfolder,
// which must already exist.
QString TestLocale::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The function returns a value, so QVERIFY, which uses
    // a plain return, does not fit here; qFatal ends the run instead of testing against a broken
    // fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    // The local QFile closes and flushes on return, so the caller can read the file at once.
    return path;
}

void TestLocale::pointSettingsAt(const QString &dir)
{
    // setPath() acts on QSettings objects created afterwards, not on existing ones, so it has to
    // run before a test touches the settings. Both formats are redirected to the same folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

void TestLocale::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The subfolder is just named here. It does not exist yet, so each test starts without stored
    // values.
    pointSettingsAt(m_dir->filePath(QStringLiteral("settings")));
}

void TestLocale::cleanup()
{
    // The presenter goes first so that nothing points at the recorder any more, then the window,
    // and the folder last, so that the window never outlives the folder its settings path lies in.
    // Resetting an empty pointer does nothing, which covers tests without a window.
    SetMessagePresenter(nullptr);
    m_form.reset();
    m_dir.reset();
}

// ---- text tables -----------------------------------------------------------

void TestLocale::loadFromFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Lines>("lines");

    const Lines abc{"a", "b", "c"};
    QTest::newRow("LF") << QByteArray("a\nb\nc\n") << abc;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << abc;
    QTest::newRow("mixed ends") << QByteArray("a\rb\r\nc\n") << abc;
    QTest::newRow("last line without end") << QByteArray("a\nb\nc") << abc;
    // The first CR LF ends "a" and the second ends an empty line, giving two lines. Counting CR
    // and LF separately would give four.
    QTest::newRow("CR LF CR LF ends in an empty line")
        << QByteArray("a\r\n\r\n") << Lines{"a", ""};
    // The two bytes form one line end in the order CR LF alone. Here LF ends "a", CR ends an empty
    // line, and "b" is closed by the end of the file.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
    QTest::newRow("empty lines count") << QByteArray("\n\nx\n") << Lines{"", "", "x"};
    QTest::newRow("blanks kept") << QByteArray("  a \n\t\n ") << Lines{"  a ", "\t", " "};
    // The length is given because a QByteArray made from a bare literal would stop at the NUL. The
    // 19 bytes are three lines of 3, "li", the NUL, "ne3" with its LF, and "l4" with its LF. Text
    // before the NUL still counts as a line, so "li" is kept.
    QTest::newRow("NUL in line 3 ends the text")
        << QByteArray("l0\nl1\nl2\nli\0ne3\nl4\n", 19) << Lines{"l0", "l1", "l2", "li"};
    // With no text before the NUL there is no line at all, not one empty line.
    QTest::newRow("NUL first") << QByteArray("\0abc\n", 5) << Lines{};
    // The literal is split because a hex escape takes as many hex digits as follow, and the "f" of
    // "first" would be read as part of \xBF.
    QTest::newRow("byte-order mark kept in line 0")
        << QByteArray("\xEF\xBB\xBF" "first\nsecond") << Lines{"\xEF\xBB\xBF" "first", "second"};
    QTest::newRow("empty file") << QByteArray() << Lines{};
    // One line end makes one empty line, whereas the empty file above has none.
    QTest::newRow("lone LF") << QByteArray("\n") << Lines{""};
}

void TestLocale::loadFromFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);

    TextTable table;
    // Six old lines are more than any row expects, so a load that appended, or overwrote without
    // shortening, would show up in the count.
    table.setLines({"old 0", "old 1", "old 2", "old 3", "old 4", "old 5"});
    table.LoadFromFile(writeFile(QStringLiteral("texts"), bytes));

    QCOMPARE(table.count(), int(lines.size()));
    for (int n = 0; n < lines.size(); ++n)
        QCOMPARE(table.lineBytes(n), lines.at(n));
    // Valid indexes run from 0 to count - 1, so the count itself must throw. For an empty table
    // that is index 0.
    QVERIFY_THROWS_EXCEPTION(IndexError, table.line(int(lines.size())));
}

void TestLocale::missingFileKeepsTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << QStringLiteral("missing.en");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestLocale::missingFileKeepsTable()
{
    QFETCH(QString, name);
    // The folder exists in both rows, but only the second row asks for it: a path that exists yet
    // cannot be read as a file must fail like a missing one.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QString path = m_dir->filePath(name);

    TextTable table;
    table.LoadFromFile(writeFile(QStringLiteral("good"), "one\ntwo\n"));
    try {
        table.LoadFromFile(path);
        QFAIL("no FileOpenError");
    } catch (const FileOpenError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(path)), e.what());
    }
    // A failed load must leave the earlier lines in place, so the file has to be opened before the
    // table is cleared.
    QCOMPARE(table.count(), 2);
    QCOMPARE(table.line(1), QStringLiteral("two"));
}

void TestLocale::lookupBeyondTableNamesLine_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << QString();
    // The path goes into the message as it is, never taken for placeholders.
    QTest::newRow("folder named like placeholders") << QStringLiteral("50%3 %2");
}

void TestLocale::lookupBeyondTableNamesLine()
{
    QFETCH(QString, folder);
    if (!folder.isEmpty())
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
    // The joined path stays relative, because writeFile() resolves it against the temporary
    // folder.
    const QString path = writeFile(QDir(folder).filePath(QStringLiteral("hklabels.xx")), "a\nb\nc\n");
    TextTable table;
    table.LoadFromFile(path);
    QCOMPARE(table.line(2), QStringLiteral("c"));
    // Three lines have indexes 0 to 2. The values tried are the first one past the end, one
    // further out with two digits, and a negative one.
    for (int n : {3, 13, -1}) {
        try {
            table.line(n);
            QFAIL("no IndexError");
        } catch (const IndexError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(QStringLiteral("Line %1 ").arg(n)), e.what());
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), e.what());
        }
    }
}

void TestLocale::lookupDecodesCp932()
{
    // "日本語 ja" and the half-width katakana "ｱ" in CP932; '\x5C' as the second
    // byte of 表 must not be taken for a backslash.
    TextTable table;
    // The second byte of a pair can lie in the ASCII range: 96 7B contains the code of "{" and 95
    // 5C that of a backslash. Bytes must be taken in pairs after a lead byte, while B1 is a
    // complete character by itself.
    table.setLines({"\x93\xFA\x96\x7B\x8C\xEA ja", "\xB1", "\x95\x5C"});
    QCOMPARE(table.line(0), QStringLiteral(u"日本語 ja"));
    QCOMPARE(table.line(1), QStringLiteral(u"ｱ"));
    QCOMPARE(table.line(2), QStringLiteral(u"表"));
}

void TestLocale::languageFilePath()
{
    const QString dir = QStringLiteral("/opt/hw");
    QCOMPARE(LanguageFilePath(dir, QStringLiteral("hkmenuitems"), QStringLiteral("en")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hkmenuitems.en")));
    // An empty code still leaves the dot, so the name ends in "hklabels.".
    QCOMPARE(LanguageFilePath(dir, QStringLiteral("hklabels"), QString()),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hklabels.")));
    QCOMPARE(LanguageFilePath(dir, QStringLiteral("hkmessages"), QStringLiteral("zh-TW")),
             QDir::toNativeSeparators(QStringLiteral("/opt/hw/ltexts/hkmessages.zh-TW")));
}

// ---- settings ----------------------------------------------------------------

static QSettings *openRaw()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orlund"),
                         QStringLiteral("Vessmark"));
}

void TestLocale::firstStartWritesEn()
{
    // Has to come before the start-up read, because that read stores the default when the value is
    // absent.
    QVERIFY(!SettingsStore::ValueExists(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadLanguageCodeAtStartup(), QStringLiteral("en"));
    QVERIFY(SettingsStore::ValueExists(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    // Reading the language creates that one value; an absent string reads as empty.
    QVERIFY(!SettingsStore::ValueExists(QStringLiteral("GEDIT")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QString());

    // A stored code is taken whole, never cut to two letters.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("pt_BR"));
    QCOMPARE(SettingsStore::ReadLanguageCodeAtStartup(), QStringLiteral("pt_BR"));
}

// A stored empty code is different from a missing one: the start-up read must return it and not
// replace it with "en". QString compares null and empty as equal, so either may come back.
void TestLocale::emptyLangStaysEmpty()
{
    SettingsStore::WriteString(QStringLiteral("LANG"), QString());
    QCOMPARE(SettingsStore::ReadLanguageCodeAtStartup(), QString());
    QVERIFY(SettingsStore::ValueExists(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QString());
}

void TestLocale::nonStringValueIsTypeError_data()
{
    // Types that QSettings can store but that are not a single string. They must be reported, not
    // converted: the bytes "en" would otherwise pass for a valid code.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("en"), QStringLiteral("ja")});
    QTest::newRow("bytes") << QVariant(QByteArray("en"));
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    QTest::newRow("size") << QVariant(QSize(2, 3));
}

void TestLocale::nonStringValueIsTypeError()
{
    QFETCH(QVariant, value);
    {
        std::unique_ptr<QSettings> raw(openRaw());
        raw->setValue(QStringLiteral("LANG"), value);
        // sync() writes the value out and brings status() up to date. The block then destroys the
        // raw object before the store reads.
        raw->sync();
        QCOMPARE(raw->status(), QSettings::NoError);
    }
    // A value of the wrong type still exists, so start-up must throw and not treat it as a first
    // start.
    QVERIFY(SettingsStore::ValueExists(QStringLiteral("LANG")));
    try {
        SettingsStore::ReadLanguageCodeAtStartup();
        QFAIL("no SettingsTypeError at start-up");
    } catch (const SettingsTypeError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("\"LANG\"")), e.what());
    }
    QVERIFY_THROWS_EXCEPTION(SettingsTypeError, SettingsStore::ReadString(QStringLiteral("LANG")));
    // Writing replaces a value of any type.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("ja"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("ja"));
}

void TestLocale::nulEndsString()
{
    {
        std::unique_ptr<QSettings> raw(openRaw());
        // The NUL is put in as a separate QChar, which keeps the text after it in the stored
        // value; reading must cut there and drop "--junk".
        raw->setValue(QStringLiteral("GEDIT"),
                      QStringLiteral("/usr/bin/paint") + QChar(u'\0') + QStringLiteral("--junk"));
        raw->sync();
    }
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QStringLiteral("/usr/bin/paint"));
}

void TestLocale::writeKeepsTextUnaltered()
{
    // Commas, quotes, backslashes, '@', blanks and non-ASCII must not turn the
    // value into a list or another type, nor be trimmed.
    const QString path = QStringLiteral(u" C:\\Program Files\\Paint, \"Neu\"\\ペイント.exe @ ");
    SettingsStore::WriteString(QStringLiteral("GEDIT"), path);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), path);
    // In its INI-style files QSettings marks a byte array with this very spelling. Stored without
    // escaping, the text would come back as a QByteArray and ReadString() would throw.
    SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("@ByteArray(x)"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QStringLiteral("@ByteArray(x)"));
}

void TestLocale::failedWriteIsWriteError()
{
    // Root ignores permissions: a settings folder below a regular file cannot
    // be created by anyone.
    const QString blocker = writeFile(QStringLiteral("blocker"), "x");
    // Replaces the path set by init(). The parent of the new folder is the file just written, so
    // the folder cannot be made, and the error must name that path.
    pointSettingsAt(blocker + QStringLiteral("/settings"));

    try {
        SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("/usr/bin/paint"));
        QFAIL("no SettingsWriteError");
    } catch (const SettingsWriteError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QStringLiteral("\"GEDIT\"")), e.what());
        QVERIFY2(message.contains(QDir::toNativeSeparators(blocker)), e.what());
    }
    // A first start that cannot store its default fails the same way.
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError, SettingsStore::ReadLanguageCodeAtStartup());
    // A default that could not be saved must not look saved afterwards, or the next start-up read
    // would take it for a stored choice.
    QVERIFY(!SettingsStore::ValueExists(QStringLiteral("LANG")));
}

// ---- message boxes -----------------------------------------------------------

void TestLocale::warningShowsTextAsItStands_data()
{
    // Each text would change if it were used as a format string, shown as rich text, trimmed or
    // searched for access keys. Even an empty text must still produce a box.
    QTest::addColumn<QString>("text");
    QTest::newRow("printf directive") << QStringLiteral("cannot open %s (%d%%)");
    QTest::newRow("markup") << QStringLiteral("<b>bold</b> &amp; <br>");
    QTest::newRow("access key and blanks") << QStringLiteral("  &Save  ");
    QTest::newRow("empty") << QString();
    QTest::newRow("Japanese") << QStringLiteral(u"ファイルを開けません。");
}

void TestLocale::warningShowsTextAsItStands()
{
    QFETCH(QString, text);
    makeMainForm();
    ShowWarning(text);
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].question, false);
    QCOMPARE(m_boxes.shown[0].owner, m_form.get());
    QCOMPARE(m_boxes.shown[0].caption, m_form->LabelTexts->line(13));
    QCOMPARE(m_boxes.shown[0].text, text);
}

// Builds lines that carry their own index, for example "first 0" to "first 14" for a count of 15,
// so a recorded caption shows which line was looked up.
static Lines numberedLines(const char *prefix, int count)
{
    Lines lines;
    for (int n = 0; n < count; ++n)
        lines.append(QByteArray(prefix) + QByteArray::number(n));
    return lines;
}

// Changes both tables between two rounds of calls. A caption or question kept from the first round
// would show up as "first" or "question" in the second.
void TestLocale::captionsLookedUpAtEachCall()
{
    makeMainForm();
    m_form->LabelTexts->setLines(numberedLines("first ", 15));
    m_form->MessageTexts->setLines(numberedLines("question ", 12));
    ShowWarning(QStringLiteral("one"));
    AskQuestion();
    m_form->LabelTexts->setLines(numberedLines("second ", 15));
    m_form->MessageTexts->setLines(numberedLines("other question ", 12));
    ShowWarning(QStringLiteral("two"));
    AskQuestion();

    QCOMPARE(m_boxes.shown.size(), 4);
    QCOMPARE(m_boxes.shown[0].caption, QStringLiteral("first 13"));
    QCOMPARE(m_boxes.shown[1].caption, QStringLiteral("first 14"));
    QCOMPARE(m_boxes.shown[1].text, QStringLiteral("question 6"));
    QCOMPARE(m_boxes.shown[2].caption, QStringLiteral("second 13"));
    QCOMPARE(m_boxes.shown[3].caption, QStringLiteral("second 14"));
    QCOMPARE(m_boxes.shown[3].text, QStringLiteral("other question 6"));
}

void TestLocale::missingCaptionLineIsIndexError()
{
    makeMainForm();
    // 13 label lines: the warning caption is missing; 14: the question's.
    m_form->LabelTexts->setLines(numberedLines("label ", 13));
    // The caption must be looked up before the presenter is called, because the recorder is
    // expected to hold nothing from a call that throws.
    QVERIFY_THROWS_EXCEPTION(IndexError, ShowWarning(QStringLiteral("lost")));
    m_form->LabelTexts->setLines(numberedLines("label ", 14));
    ShowWarning(QStringLiteral("shown"));
    QVERIFY_THROWS_EXCEPTION(IndexError, AskQuestion());
    // A message file of 6 lines has no question.
    m_form->LabelTexts->setLines(numberedLines("label ", 15));
    m_form->MessageTexts->setLines(numberedLines("message ", 6));
    try {
        AskQuestion();
        QFAIL("no IndexError");
    } catch (const IndexError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("Line 6 ")), e.what());
    }
    // Of the four calls, the one that found its caption is the only one recorded.
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].text, QStringLiteral("shown"));
}

void TestLocale::questionAnswer_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes goes on") << true;
    QTest::newRow("No abandons") << false;
}

void TestLocale::questionAnswer()
{
    QFETCH(bool, yes);
    makeMainForm();
    m_boxes.answer = yes;
    QCOMPARE(AskQuestion(), yes);
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY(m_boxes.shown[0].question);
    QCOMPARE(m_boxes.shown[0].owner, m_form.get());
    QCOMPARE(m_boxes.shown[0].text, m_form->MessageTexts->line(6));
    QCOMPARE(m_boxes.shown[0].caption, m_form->LabelTexts->line(14));
}

// What a real box must look like: the caption and text as given, shown as
// plain text, over the main window, application modal.
static void verifyBox(QMessageBox *box, const QString &caption, const QString &text,
                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    // Qt gives this object name to the label inside the box that displays the text. Checking it as
    // well shows that the plain-text format reached the visible widget.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), icon);
    QCOMPARE(box->standardButtons(), buttons);
    QCOMPARE(box->parentWidget(), MainForm);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TestLocale::realWarningBox()
{
    makeMainForm();
    // makeMainForm() has installed the recorder; a null presenter brings back the real boxes.
    SetMessagePresenter(nullptr);
    m_form->LabelTexts->setLines(numberedLines("caption ", 15));
    const QString text = QStringLiteral("<b>%s</b> cannot be opened");

    // Must be set up before ShowWarning(), which does not return until the box is closed. The
    // lambda captures by reference, so the text has to live until then.
    const auto run = OnNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        verifyBox(box, QStringLiteral("caption 13"), text, QMessageBox::Warning, QMessageBox::Ok);
        // The button is clicked even if a check above has failed, since the box would otherwise
        // stay open and block the test.
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    ShowWarning(text);
    // Without this check, a callback that never ran would skip its comparisons unnoticed.
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestLocale::realQuestionBox_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>("result");
    QTest::newRow("Yes") << QMessageBox::Yes << true;
    QTest::newRow("No") << QMessageBox::No << false;
}

void TestLocale::realQuestionBox()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, result);
    makeMainForm();
    SetMessagePresenter(nullptr);
    m_form->LabelTexts->setLines(numberedLines("caption ", 15));
    // Seven lines are just enough, as the question is at index 6. Its text mixes a printf
    // directive and markup, and both must appear literally.
    m_form->MessageTexts->setLines({"0", "1", "2", "3", "4", "5", "Use it? 100%s <i>x</i>"});

    const auto run = OnNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        verifyBox(box, QStringLiteral("caption 14"), QStringLiteral("Use it? 100%s <i>x</i>"),
                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (box)
            box->button(button)->click();
    });
    QCOMPARE(AskQuestion(), result);
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

// ---- shipped texts -----------------------------------------------------------

void TestLocale::shippedLanguageFiles_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("code");
    // The fewest lines a file may have; longer files pass. For labels, 15 lines reach index 14,
    // the question's caption.
    QTest::addColumn<int>("minimum");
    for (const char *code : {"en", "ja"}) {
        QTest::addRow("hkmenuitems.%s", code) << QStringLiteral("hkmenuitems") << code << 14;
        QTest::addRow("hklabels.%s", code) << QStringLiteral("hklabels") << code << 15;
        QTest::addRow("hkmessages.%s", code) << QStringLiteral("hkmessages") << code << 12;
    }
}

// Decodes the raw bytes itself instead of calling line(), because it needs the decoder's error
// state. The table's source goes into the message, so a failure names the file as well as the
// line.
static void verifyDecodes(const TextTable &table)
{
    for (int n = 0; n < table.count(); ++n) {
        // A new decoder for each line keeps one line's error from marking the next. Stateless
        // means that a lead byte cut off at the end of a line is an error and is not held back for
        // more input.
        QStringDecoder strict("windows-31j", QStringDecoder::Flag::Stateless);
        // The result must be a QString, not auto: decode() returns a lazy object, and the
        // conversion does the work that hasError() reports on.
        const QString text = strict.decode(table.lineBytes(n));
        QVERIFY2(!strict.hasError() && !text.contains(QChar::ReplacementCharacter),
                 qPrintable(QStringLiteral("line %1 of %2").arg(n).arg(table.source())));
        QVERIFY2(!text.trimmed().isEmpty(),
                 qPrintable(QStringLiteral("line %1 of %2 is blank").arg(n).arg(table.source())));
    }
}

void TestLocale::shippedLanguageFiles()
{
    QFETCH(QString, baseName);
    QFETCH(QString, code);
    QFETCH(int, minimum);

    TextTable table;
    // The files are looked up relative to the test executable, so the ltexts folder must lie
    // beside it.
    table.LoadFromFile(LanguageFilePath(QCoreApplication::applicationDirPath(), baseName, code));
    QVERIFY2(table.count() >= minimum, qPrintable(table.source()));
    verifyDecodes(table);
}

void TestLocale::shippedLanguageList()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    TextTable list;
    list.LoadFromFile(LanguageListPath(programDir));
    QVERIFY(list.count() >= 2);
    verifyDecodes(list);
    QCOMPARE(list.line(0), QStringLiteral("English en"));
    // Every listed code has its three files.
    for (int n = 0; n < list.count(); ++n) {
        // Takes the part after the last blank, so "English en" gives "en" and a language name may
        // itself contain blanks.
        const QString code = list.line(n).section(QLatin1Char(' '), -1);
        for (const char *base : {"hkmenuitems", "hklabels", "hkmessages"}) {
            const QString path = LanguageFilePath(programDir, QLatin1String(base), code);
            // For listed codes, existence is enough here; shippedLanguageFiles() checks the
            // contents for en and ja.
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
    }
}

// Supplies main() with the application object that the window and the boxes need. The moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
