// The main window: start-up and its icon, captions and faces from the language files,
// the shortcuts, the commits of the editing fields, Add, Open, Save and
// Save As, and what the treasure list draws.
#include "code_page.h"
#include "default_images.h"
#include "editor_start.h"
#include "error_display.h"
#include "failure_report.h"
#include "file_size_limit.h"
#include "file_size_signal.h"
#include "hoardwick_application.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "palette_rgb.h"
#include "pictures.h"
#include "recorded_prompts.h"
#include "settings_store.h"
#include "test_window.h"
#include "text_table.h"
#include "treasure_list_box.h"
#include "treasure_list_delegate.h"
#include "treasure_list_model.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

#include <memory>

namespace {

// Types text key by key, also characters no key of QTest's names.
void TypeText(QWidget *widget, const QString &text)
{
    // The index counts UTF-16 units, while a key event should carry a whole character. A surrogate
    // pair is therefore sent as one piece: "x" followed by an emoji is three units but gives two
    // key events.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate at the very end of the text has no partner, so it is taken as a single
        // unit and the lookup does not run past the end.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // An ASCII character has a key that QTest can derive from it. Any other travels as the
        // text of an event without a known key, much as a keyboard layout or input method would
        // deliver it.
        if (character.at(0).unicode() < 0x80)
            QTest::keyClick(widget, character.at(0).toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
        // The loop's own increment counts one unit, so this adds 1 more after a surrogate pair and
        // 0 after a single unit.
        i += length - 1;
    }
}

} // namespace

// Tests of the main window through its real controls. A function whose name ends in _data fills
// the table for the function of the same name, which then runs once per row. Each row starts from
// a fresh TestWindow, so no row sees the entries, prompts or scratch files of another.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init() before and cleanup() after each test function, and for functions with a
    // table once per row.
    void init();
    void cleanup();

    void startUpShowsTheWindowAndWritesTheDefaultLanguage();
    void startUpWithoutLanguageFilesEndsWithoutWindow();
    void windowIconFromTheDesktopsTheme_data();
    void windowIconFromTheDesktopsTheme();
    void saveBeyondAFileSizeLimitIsReported();
    void captionsComeFromTheLanguageFiles();
    void faceNameRules_data();
    void faceNameRules();
    void missingLineKeepsWhatWasSetBefore();
    void unloadableLanguageAppliesNothing();

    void shortcutsWinOverTheFocusedControl_data();
    void shortcutsWinOverTheFocusedControl();
    void dialogsKeepTheirEditingKeys();

    void typedNameIsStoredAtOnce();
    void clickOnAnotherItemLeavesThePreviousEntryNamed();
    void savedValuesAreWhatTheFieldsShow_data();
    void savedValuesAreWhatTheFieldsShow();
    void typingStepEndsWhenTheFocusMovesOn_data();
    void typingStepEndsWhenTheFocusMovesOn();
    void typedNamesAreStoredAsCodePageBytes_data();
    void typedNamesAreStoredAsCodePageBytes();
    void unstorableCharactersAreNoticedWithoutABox_data();
    void unstorableCharactersAreNoticedWithoutABox();

    void addNumbersItemsAndSelectsTheNewEntry();
    void addAfterOpenContinuesTheNumbering();
    void addFromPopupKeepsFocus();
    void addIsDisabledWithEveryslotInUse();
    void pictureBoxPressSetsTagAndOpensItsPopup();

    void openShowsEntriesTextsAndPictures();
    void openOfPackWithoutEntriesEmptiesTheFields();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void letterSearchUsesItemTexts_data();
    void letterSearchUsesItemTexts();
    void memoEditsReachTheDocumentAtOnce();
    void savingUnchangedPackIsByteExact_data();
    void savingUnchangedPackIsByteExact();
    void dialogsProposeTheLastChosenName();
    void fileSaveWritesThePacksOwnFile_data();
    void fileSaveWritesThePacksOwnFile();
    void saveItemTextFollowsTheLanguage();
    void saveThroughTypedNameAddsSuffixAndReportsUnwritableFile();

    void listDrawsPicturesAndNames();
    void emptyListSaysHowToBegin_data();
    void emptyListSaysHowToBegin();

    void givenPromptsTakeWhatTheWindowAsks_data();
    void givenPromptsTakeWhatTheWindowAsks();

private:
    // Opens the window over the shipped program folder.
    TMainForm &openWindow();
    // Opens the window with language "tt" made of these menu and label files
    // and twelve message lines.
    TMainForm &openWindowInLanguage(const QByteArray &menus, const QByteArray &labels);
    // These short forms reach through m_w, so they may be used between init() and cleanup() but
    // not outside, where the pointer is null.
    WindowControls &ui() { return m_w->ui; }
    PackEditor &editor() { return m_w->editor(); }
    PackDocument threeEntryPack() const;
    PackDocument savedPack(const QString &path);
    void typeName(const QString &text) { m_w->typeName(text); }
    void clickItem(int row) { m_w->clickItem(row); }

    // Owns what one test works with: the window's controls, the recorded prompts with their queued
    // answers, the scratch folder and the program folder. init() replaces it and cleanup()
    // destroys it.
    std::unique_ptr<TestWindow> m_w;
};

// Creates the surroundings but opens no window. Tests can still store a language, add language
// files or run runEditor() themselves before a window exists.
void TestMainWindow::init()
{
    m_w = std::make_unique<TestWindow>();
}

// Runs after every row, also after one that failed, and turns whatever the test left behind into a
// failure of that same row.
void TestMainWindow::cleanup()
{
    // Compared before the reset, because the TestWindow itself has to be asked what is left over.
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

// Opens the window in a test language built from the given bytes and returns the form. The first
// label line is the face, the second the title, and the captions follow. QVERIFY cannot be used
// here, because it returns without a value and this function must return a reference.
TMainForm &TestMainWindow::openWindowInLanguage(const QByteArray &menus, const QByteArray &labels)
{
    // Nothing in a test can go on without the window.
    if (!m_w->openInLanguage(menus, labels))
        qFatal("the main window did not open in the test language");
    return m_w->form();
}

// Opens the window with whatever language is stored under LANG at that moment, so a test that
// wants another language must write the setting first.
TMainForm &TestMainWindow::openWindow()
{
    // Ends the whole run on failure, as there would be no form to return a reference to.
    if (!m_w->open())
        qFatal("the main window did not open");
    return m_w->form();
}

// The standard pack of these tests. Its entries differ in everything the tests look at: the names
// begin with different letters for the letter search, each picture has its own colour for the
// pixel checks, and Beta is the one entry switched off.
PackDocument TestMainWindow::threeEntryPack() const
{
    PackDocument document;
    // CR LF is what the pack stores. The memo shows the same text with a plain line feed, which
    // openShowsEntriesTextsAndPictures() checks.
    document.text(PackText::Detail) = "First line\r\nSecond line";
    document.text(PackText::Comment) = "A comment";
    document.text(PackText::Copyright) = "(c) \x93\xfa\x96\x7b"; // "日本" in CP932
    document.PackCode = {{'T', 'Z', '0', '1'}};
    document.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    document.appendEntry(entryOf("Beta", false, solidPicture(Green)));
    document.appendEntry(entryOf("Gamma", true, solidPicture(Blue)));
    return document;
}

// Reads a pack back from disk, so a test compares what was really written and not what the editor
// still holds in memory.
PackDocument TestMainWindow::savedPack(const QString &path)
{
    PackDocument document;
    const FileResult<void> status = ReadPack(path, document);
    // QVERIFY2 returns without a value, which this function cannot do, so the check sits in a
    // lambda. A failure is recorded for the running test and leaves just the lambda; the document
    // is then returned as far as it was read.
    [&] { QVERIFY2(status.ok(), qPrintable(status.problem().message())); }();
    return document;
}

// ---------------------------------------------------------------- start-up

void TestMainWindow::startUpShowsTheWindowAndWritesTheDefaultLanguage()
{
    // A precondition: with a language already stored, the check for "en" at the end would not show
    // that start-up wrote it.
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
    // What the test wants to know is copied into these variables while the window lives, since the
    // form no longer exists once runEditor() has returned.
    bool shown = false;
    QString caption, programDir;
    // runEditor() blocks in the event loop until the window closes. The zero timer is set
    // beforehand and fires once that loop runs, which is the one chance to look at the window.
    QTimer::singleShot(0, this, [&] {
        TMainForm *form = shownMainForm();
        if (!form) {
            QCoreApplication::quit(); // no window to close: end the loop
            return;
        }
        shown = form->isVisible();
        caption = form->windowTitle();
        programDir = form->editor().language().programDir();
        // Exit closes the window, which ends the event loop and lets runEditor() return below.
        form->findChild<QAction *>(QStringLiteral("Exit"))->trigger();
    });
    // Without a folder given, the program's own folder holds the languages.
    QCOMPARE(runEditor(*qApp, programDirectory(), QString(), &m_w->prompts), 0);
    // Still false if the timer found no main window, so this also covers the branch that just
    // quits the loop.
    QVERIFY(shown);
    QCOMPARE(caption, QStringLiteral("Hoardwick"));
    // Both sides must be in the platform's own notation, as programDir() gives its path with
    // native separators.
    QCOMPARE(programDir, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    // The window is gone with the event loop.
    QCOMPARE(shownMainForm(), nullptr);
    // A first start with no stored language is silent: no question, no warning and no error.
    QCOMPARE(m_w->prompts.events, QStringList());
}

// Start-up with a language whose files do not exist. It must report one error that names the file
// it failed on, show no window and return, still with code 0.
void TestMainWindow::startUpWithoutLanguageFilesEndsWithoutWindow()
{
    // Stored before runEditor(), which takes the language from the settings while it starts. No
    // language files exist for "zz".
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("zz"));
    bool windowShown = false;
    // Only fires if start-up wrongly reaches the event loop.
    QTimer guard;
    guard.setSingleShot(true);
    // If a window does come up, it is closed again, or the loop is ended. The test then fails on
    // windowShown below and does not hang.
    connect(&guard, &QTimer::timeout, this, [&] {
        windowShown = true;
        if (TMainForm *form = shownMainForm())
            form->close();
        else
            QCoreApplication::quit();
    });
    // Started before runEditor(), because that call would not return while a window stayed open.
    // If no event loop runs, the timer does not fire and ends with this function.
    guard.start(0);
    QCOMPARE(runEditor(*qApp, programDirectory(), QString(), &m_w->prompts), 0);
    QVERIFY(!windowShown);
    QCOMPARE(shownMainForm(), nullptr);
    const QStringList errors = m_w->prompts.errors();
    // One event in total and one error among the events: the error was the sole thing shown, with
    // no question or warning beside it.
    QCOMPARE(m_w->prompts.events.size(), 1);
    QCOMPARE(errors.size(), 1);
    // The message has to name the menu file with the language's suffix, so that the user can tell
    // which language is missing.
    QVERIFY2(errors.first().contains(QStringLiteral("hkmenuitems.zz")), qPrintable(errors.first()));
}

// A file-size limit (ulimit -f) makes Save As fail with the "cannot write"
// message; the signal it raises does not end the editor.
void TestMainWindow::saveBeyondAFileSizeLimitIsReported()
{
    // Skipped and not failed where the system offers no such limit, with the reason given in the
    // test log.
    if (!FileSizeLimit::available())
        QSKIP(FileSizeLimit::reason());
    const QString path = m_w->scratch.path(QStringLiteral("tzlbig.pac"));
    QString cannotWrite;
    bool limited = false;
    // Queued before the event loop starts. Save As takes the name from this queue when it asks for
    // a file.
    m_w->prompts.chosenFiles << path;
    QTimer::singleShot(0, this, [&] {
        TMainForm *form = shownMainForm();
        if (!form) {
            QCoreApplication::quit(); // no window to close: end the loop
            return;
        }
        form->AddTreasureClick(); // a pack of 3244 bytes
        // The text is fetched here because the language belongs to the form, which is gone when
        // the warning is compared.
        cannotWrite = form->editor().language().messageTexts().line(MessageLine::CannotWrite);
        {
            // 1000 bytes is well below the pack's 3244, so writing must fail part way. The inner
            // block ends the limit's life right after the save, before Exit and the question that
            // comes with it.
            const FileSizeLimit limit(1000);
            limited = limit.active();
            form->SaveTFileClick();
        }
        // The entry added is unsaved: leave it.
        m_w->prompts.answers << QStringLiteral("Discard");
        form->findChild<QAction *>(QStringLiteral("Exit"))->trigger();
    });
    QCOMPARE(runEditor(*qApp, programDirectory(), QString(), &m_w->prompts), 0);
    // Without this check, a limit that was not in force would show up just as a missing warning.
    QVERIFY(limited);
    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    // The warning must combine the "cannot write" line of the language, the path chosen and the
    // system's own reason for EFBIG.
    QVERIFY2(isFailureReport(warnings[0], cannotWrite, path, systemReason(EFBIG)),
             qPrintable(warnings[0]));
    // Neither the target nor a partly written helper file may remain. The folder listing includes
    // hidden files for that reason.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(m_w->scratch.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The full order of events: the file choice, the warning, then the question about the entry
    // that is still unsaved. A failed save must not count as saved.
    QCOMPARE(m_w->prompts.events,
             QStringList({QStringLiteral("choose save pack: tzlxxx"),
                          QStringLiteral("warning: ") + warnings.value(0),
                          QStringLiteral("save question")}));
}

void TestMainWindow::windowIconFromTheDesktopsTheme_data()
{
    QTest::addColumn<bool>("themeHasIt"); // the theme holds a "hoardwick" icon
    QTest::newRow("the theme's own") << true;
    QTest::newRow("the built-in one") << false;
}

// The window shows the desktop's installed icon of the editor, and its
// built-in one where the icon theme has none.
void TestMainWindow::windowIconFromTheDesktopsTheme()
{
    QFETCH(bool, themeHasIt);
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    // Search paths and theme name are global to the application. The guard puts them back on every
    // way out of the function, also when a check fails and returns early, so that later tests see
    // the usual icons.
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(oldPaths);
        QIcon::setThemeName(oldTheme);
    });
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    // A minimal icon theme in a temporary folder: an index file and one directory for 32-pixel
    // application icons.
    const QDir theme(icons.filePath(QStringLiteral("testtheme")));
    QVERIFY(theme.mkpath(QStringLiteral("32x32/apps")));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // Icon themes are read through their index.theme. A directory that is not listed under
    // Directories would not be searched.
    index.write("[Icon Theme]\nName=testtheme\nDirectories=32x32/apps\n\n"
                "[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    // A plain colour makes the theme's icon easy to tell from the built-in one.
    QImage installed(32, 32, QImage::Format_ARGB32);
    installed.fill(QColor(0x12, 0x34, 0x56));
    // In the other row the theme is valid and in use but holds no such icon, which is the case
    // where the built-in one must appear.
    if (themeHasIt)
        QVERIFY(installed.save(theme.filePath(QStringLiteral("32x32/apps/hoardwick.png"))));
    // Set before the window is opened, so that the window's icon is looked up in this theme.
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("testtheme"));

    TMainForm &form = openWindow();
    // QImage compares formats as well as pixels. Both sides are therefore brought to ARGB32, and
    // what remains to differ is the picture itself.
    const QImage shown =
        form.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = themeHasIt
        ? installed
        : QImage(QStringLiteral(":/icons/hoardwick.png")).convertToFormat(QImage::Format_ARGB32);
    // A built-in icon that cannot be loaded would give a null image. That is caught here with a
    // clearer failure than the comparison below.
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(shown, expected);
}

// ---------------------------------------------------------------- language

void TestMainWindow::captionsComeFromTheLanguageFiles()
{
    // Fourteen different texts, "Menu0 &x" to "Menu13 &x", so that a caption taken from the wrong
    // line is noticed.
    QByteArray menus;
    for (int i = 0; i < 14; ++i)
        menus += "Menu" + QByteArray::number(i) + " &x\r\n";
    const QByteArray labels = "DejaVu Serif\r\nProg &Name [*]\r\nL&ist\r\nPic\r\nMsk\r\n&Active\r\n"
                              "Nm\r\nDt\r\nCm\r\nA&&B\r\nAb\r\nEd\r\nBr\r\nWarn\r\nAsk\r\n";
    TMainForm &form = openWindowInLanguage(menus, labels);

    // In the order of the lines in the menu file: the item at index i must carry the text of line
    // i. A new entry in the middle would shift the ones behind it.
    QAction *const items[] = {
        ui().File1->menuAction(),
        ui().OpenTFile,
        ui().SaveTFile,
        ui().Exit,
        ui().Config->menuAction(),
        ui().ImageEditor,
        ui().LanguageSet,
        ui().Help->menuAction(),
        ui().About,
        ui().EditImage,
        ui().OpenBMP,
        ui().CreateMask,
        ui().AddTreasure,
        ui().DeleteTreasure,
    };
    for (int i = 0; i < 14; ++i)
        QCOMPARE(items[i]->text(), QStringLiteral("Menu%1 &x").arg(i));
    // A menu's title and the text of its menu action are the same property in Qt, so the caption
    // must also be readable here.
    QCOMPARE(ui().File1->title(), QStringLiteral("Menu0 &x"));
    // Window captions and the title show every character.
    QCOMPARE(form.windowHandle()->title(), QStringLiteral("Prog &Name [*]"));
    // Error messages appear under the program's title, so a change of language has to reach the
    // error display as well as the window.
    QCOMPARE(ErrorDisplay::title(), QStringLiteral("Prog &Name [*]"));
    // Labels hide the access-key marker; the check box keeps it as its key.
    QCOMPARE(ui().TListLabel->text(), QStringLiteral("List"));
    QCOMPARE(ui().ImageLabel->text(), QStringLiteral("Pic"));
    QCOMPARE(ui().MaskLabel->text(), QStringLiteral("Msk"));
    QCOMPARE(ui().TSCheck->text(), QStringLiteral("&Active"));
    QCOMPARE(ui().NameLabel->text(), QStringLiteral("Nm"));
    QCOMPARE(ui().DetailLabel->text(), QStringLiteral("Dt"));
    QCOMPARE(ui().ComLabel->text(), QStringLiteral("Cm"));
    // A doubled ampersand stands for one that is shown, unlike the single one in "L&ist", which
    // just marks a key and disappears.
    QCOMPARE(ui().CopyLabel->text(), QStringLiteral("A&B"));
    // The shortcuts stay whatever the captions say; the menu shows the keys
    // that work in a text field too.
    QCOMPARE(ui().SaveTFile->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // The action holds several shortcuts. shortcut() gives the first, the one the menu shows, and
    // the others have to be looked up in the list.
    QVERIFY(ui().SaveTFile->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+A"))));
    QCOMPARE(ui().Exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QVERIFY(ui().Exit->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+X"))));
    QVERIFY(ui().DeleteTreasure->isVisible());
}

void TestMainWindow::faceNameRules_data()
{
    QTest::addColumn<QByteArray>("faceLine");
    QTest::addColumn<QString>("expectedFace"); // empty: the layout's face stays

    QTest::newRow("a face") << QByteArray("DejaVu Serif") << QStringLiteral("DejaVu Serif");
    QTest::newRow("empty line keeps the face") << QByteArray() << QString();
    // The line has 36 bytes, 26 capitals and 10 small letters. The first 31 remain, which is the
    // capitals and "abcde".
    QTest::newRow("longer than 31 bytes is cut")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij")
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    // 29 single bytes and then a two-byte character that would be split.
    QTest::newRow("no character is split")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabc\x93\xfa\x96\x7b")
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabc") + QString::fromUtf8("日");
}

// Puts each row's text in the first label line and reads the face back from the controls. The last
// row has 29 single bytes, so the first Japanese character fills bytes 30 and 31 exactly and the
// second is dropped whole.
void TestMainWindow::faceNameRules()
{
    QFETCH(QByteArray, faceLine);
    QFETCH(QString, expectedFace);
    // The face line is followed by fourteen short lines, so no lookup of a caption fails and the
    // face is the one thing under test.
    const QByteArray labels = faceLine
        + "\r\nHoardwick\r\nL\r\nI\r\nM\r\nE\r\nN\r\nD\r\nC\r\nR\r\n"
          "A\r\nE\r\nB\r\nW\r\nQ\r\n";
    const QByteArray menus = QByteArray("m\r\n").repeated(14);
    TMainForm &form = openWindowInLanguage(menus, labels);

    // For the empty line the expected face is the one the layout gives the window, which has to
    // survive the change of language.
    const QString face =
        expectedFace.isEmpty() ? QString::fromUtf8("ＭＳ Ｐゴシック") : expectedFace;
    // The form is checked together with its labels, fields and list, since a control that kept its
    // old face would not show up on the form's font.
    QWidget *const controls[] = {
        &form,          ui().TListLabel,   ui().ImageLabel,   ui().MaskLabel,
        ui().TSCheck,   ui().NameLabel,    ui().DetailLabel,  ui().ComLabel,
        ui().CopyLabel, ui().ShortName,    ui().TreasureName, ui().Comments,
        ui().Copyright, ui().TreasureList,
    };
    for (QWidget *control : controls) {
        // family() is the face that was asked for. The check therefore holds even where the
        // machine has no such font and draws with another.
        QCOMPARE(control->font().family(), face);
        // Only the face changes: the character height stays 12 pixels.
        QCOMPARE(control->font().pixelSize(), 12);
    }
}

// Shows the order in which ApplyLanguage() works: menus first, then title and face, then the
// captions line by line. It throws at the first line that is missing and takes nothing back.
void TestMainWindow::missingLineKeepsWhatWasSetBefore()
{
    // Five label lines: the menus, the title, the face and lines 2 to 4 are
    // applied, the check box (line 5) is where the lookup fails.
    QByteArray menus;
    // Here the lines end in a plain LF, where other tests use CR LF. Both are accepted as line
    // ends.
    for (int i = 0; i < 14; ++i)
        menus += "T" + QByteArray::number(i) + "\n";
    ProgramFolder &folder = m_w->programFolder();
    folder.addLanguage(QStringLiteral("tt"), menus, "DejaVu Serif\nShort\nTL\nIL\nML\n",
                       QByteArray("m\n").repeated(12));
    // The window opens in its usual language, and the short one is chosen afterwards. The failure
    // thus meets a window that already has its captions.
    QVERIFY(m_w->open(folder.path()));
    TMainForm &form = m_w->form();
    editor().language().setLangCode(QStringLiteral("tt"));
    // Remembered before the change, to show that the check box keeps exactly this text.
    const QString checkCaption = ui().TSCheck->text();
    QVERIFY_THROWS_EXCEPTION(IndexError, form.ApplyLanguage());

    // "T13" is the last menu line, so the whole menu file was applied before the labels came to
    // their missing line.
    QCOMPARE(ui().DeleteTreasure->text(), QStringLiteral("T13"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Short"));
    QCOMPARE(form.font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(ui().MaskLabel->text(), QStringLiteral("ML"));
    QCOMPARE(ui().MaskLabel->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(ui().TSCheck->text(), checkCaption);
    // The window stands, with the language it was asked for.
    QVERIFY(form.isVisible());
    QCOMPARE(editor().language().langCode(), QStringLiteral("tt"));
}

// The counterpart to the test above. If a file of the language cannot be opened at all, the error
// comes before anything is applied, so menus, captions and title remain as they were.
void TestMainWindow::unloadableLanguageAppliesNothing()
{
    TMainForm &form = openWindow();
    const QString fileMenu = ui().File1->title();
    const QString listCaption = ui().TListLabel->text();
    editor().language().setLangCode(QStringLiteral("zz"));
    // No files exist for "zz", so loading fails with a FileOpenError and not with the IndexError
    // of a file that is too short.
    QVERIFY_THROWS_EXCEPTION(FileOpenError, form.ApplyLanguage());
    QCOMPARE(ui().File1->title(), fileMenu);
    QCOMPARE(ui().TListLabel->text(), listCaption);
    QCOMPARE(form.windowTitle(), QStringLiteral("Hoardwick"));
}

// ---------------------------------------------------------------- shortcuts

void TestMainWindow::shortcutsWinOverTheFocusedControl_data()
{
    // The object name in the layout, by which the test finds the control.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("effect"); // save, open, close or none

    // The editing keys of a text field are its own (tst_edit_menu); the
    // window's other keys win over it.
    const QKeySequence saveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("Ctrl+Shift+S in the name opens Save As") << "ShortName" << saveAs << "save";
    QTest::newRow("Ctrl+Shift+S in a memo opens Save As") << "TreasureName" << saveAs << "save";
    QTest::newRow("Ctrl+O in a memo opens Open")
        << "Comments" << QKeySequence(Qt::CTRL | Qt::Key_O) << "open";
    // The test's pack has an entry but has not been saved or opened, so Save has no file to write
    // to and turns into Save As.
    QTest::newRow("Ctrl+S in a memo saves (Save As: no file yet)")
        << "Comments" << QKeySequence(Qt::CTRL | Qt::Key_S) << "save";
    QTest::newRow("Ctrl+Q in the name ends the program")
        << "ShortName" << QKeySequence(Qt::CTRL | Qt::Key_Q) << "close";
    QTest::newRow("Ctrl+Q in a memo ends the program")
        << "Copyright" << QKeySequence(Qt::CTRL | Qt::Key_Q) << "close";
    // Expected here is no effect at all: no dialog, the same text, and a window that remains open.
    QTest::newRow("Ctrl+H in the name does nothing")
        << "ShortName" << QKeySequence(Qt::CTRL | Qt::Key_H) << "none";
    QTest::newRow("Ctrl+H in a memo does nothing")
        << "Copyright" << QKeySequence(Qt::CTRL | Qt::Key_H) << "none";
}

// Presses a key in a text field and checks two things: the window's command ran, and the field did
// nothing of its own with the key. Text and selection are compared for the second.
void TestMainWindow::shortcutsWinOverTheFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(QKeySequence, key);
    QFETCH(QString, effect);
    TMainForm &form = openWindow();
    // Gives the name field an entry to edit, and leaves an unsaved change for Open and Exit to ask
    // about.
    form.AddTreasureClick();

    auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus();
    QVERIFY(widget->hasFocus());
    // One of these two is null. The table names the name field, a QLineEdit, or one of the memos,
    // each a QPlainTextEdit, and the code below relies on that.
    auto *line = qobject_cast<QLineEdit *>(widget);
    auto *memo = qobject_cast<QPlainTextEdit *>(widget);
    if (line)
        line->setText(QStringLiteral("abc"));
    else
        memo->setPlainText(QStringLiteral("abc\ndef"));
    // Read through lambdas, so that the checks below need not know which kind of field is in use.
    const auto text = [&] { return line ? line->text() : memo->toPlainText(); };
    const auto selected = [&] {
        return line ? line->hasSelectedText() : memo->textCursor().hasSelection();
    };
    const QString before = text();

    // Open and Exit first ask about the entry added and the typed text: Discard.
    const bool leaves = effect == QLatin1String("open") || effect == QLatin1String("close");
    if (leaves)
        m_w->prompts.answers << QStringLiteral("Discard");
    // A file dialog that opens is cancelled.
    QTest::keySequence(widget, key);
    // The queued answer must be used exactly where a question is due, once for Open and Exit and
    // not at all otherwise.
    QCOMPARE(m_w->prompts.questions(), leaves ? 1 : 0);

    // Neither changed text nor a selection: the field did not treat the key as one of its own for
    // editing.
    QCOMPARE(text(), before);
    QVERIFY(!selected());
    if (effect == QLatin1String("save"))
        QCOMPARE(m_w->fileChoices(), QStringList{QStringLiteral("choose save pack")});
    else if (effect == QLatin1String("open"))
        QCOMPARE(m_w->fileChoices(), QStringList{QStringLiteral("choose open pack")});
    else
        QCOMPARE(m_w->fileChoices(), QStringList());
    // Just Exit may close the window. A cancelled dialog leaves it standing.
    QCOMPARE(form.isVisible(), effect != QLatin1String("close"));
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

// Ctrl+A is one of the shortcuts of Save As. Pressed in the list it opens the dialog, but pressed
// in the dialog's name field it must select the text there and not reach the window's command.
void TestMainWindow::dialogsKeepTheirEditingKeys()
{
    openWindow();
    // The recorded prompts answer without showing anything, and this test needs a real dialog with
    // a real text field.
    m_w->useRealFileDialogs();
    bool allSelected = false;
    bool saveDialog = false;
    // Registered before the key is pressed. The dialog is modal, so the key press returns after
    // the dialog has closed, and the handler has to act in between.
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        saveDialog = dialog->acceptMode() == QFileDialog::AcceptSave;
        // This is the object name that Qt's own file dialog gives its field for the file name.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->setText(QStringLiteral("tzlabc"));
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        // Read before the dialog is closed. A check that fails inside the handler leaves just the
        // handler, so the results go into variables that the test compares afterwards.
        allSelected = name->selectedText() == QLatin1String("tzlabc");
        dialog->reject();
    });
    // The list is no text field, so Ctrl+A there belongs to the window and opens Save As.
    ui().TreasureList->setFocus();
    QTest::keyClick(ui().TreasureList, Qt::Key_A, Qt::ControlModifier);
    // First make sure that the handler ran at all, as the two flags below mean nothing without it.
    QVERIFY(run->ran && !run->forced);
    QVERIFY(saveDialog);
    QVERIFY(allSelected);
}

// ---------------------------------------------------------------- commits

// Each key typed in the name reaches the entry at once; Enter keeps the
// focus and ends the step of typing, so what is typed after it is undone on
// its own.
void TestMainWindow::typedNameIsStoredAtOnce()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    // The first letters replace the name "New" that the added entry came with.
    typeName(QStringLiteral("Ru"));
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Ru"));
    QVERIFY(form.isWindowModified());
    // Typed on without leaving the field, so "Ru" and "by" belong to the same step for Undo.
    QTest::keyClicks(ui().ShortName, QStringLiteral("by"));
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Ruby"));
    QTest::keyClick(ui().ShortName, Qt::Key_Return);
    QVERIFY(ui().ShortName->hasFocus());
    QTest::keyClicks(ui().ShortName, QStringLiteral("!"));
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Ruby!"));
    // The first Undo takes back "!" alone, because Enter had ended the step before it.
    QTest::keyClick(ui().ShortName, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Ruby"));
    // The second Undo takes back the whole of "Ruby", from both runs of typing, and the name the
    // entry was added with returns.
    QTest::keyClick(ui().ShortName, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("New"));
    QCOMPARE(ui().ShortName->text(), QStringLiteral("New"));
    // The item keeps its own text.
    QCOMPARE(m_w->itemTexts().value(0), QStringLiteral("NewT0"));
}

// The name field shows the current entry, and a click in the list changes which one that is. The
// typed name must remain with the entry it was typed for and not move on to the one clicked.
void TestMainWindow::clickOnAnotherItemLeavesThePreviousEntryNamed()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    form.AddTreasureClick();
    // After two Adds the second entry, index 1, is the current one and so receives the name.
    typeName(QStringLiteral("Pearl"));
    clickItem(0);
    QCOMPARE(editor().document().entry(1)->Name, QByteArray("Pearl"));
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("New"));
    QCOMPARE(editor().currentIndex(), 0);
    QCOMPARE(ui().ShortName->text(), QStringLiteral("New"));
    QVERIFY(ui().TreasureList->hasFocus());
}

void TestMainWindow::savedValuesAreWhatTheFieldsShow_data()
{
    // Words separated by spaces, played in order: "name check" types a name and then clicks the
    // check box.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QByteArray>("savedName");
    QTest::addColumn<bool>("savedEnabled");

    QTest::newRow("name typed") << "name" << QByteArray("Opal") << true;
    QTest::newRow("name typed, Enter") << "name enter" << QByteArray("Opal") << true;
    QTest::newRow("name typed, Tab") << "name tab" << QByteArray("Opal") << true;
    QTest::newRow("box clicked") << "check" << QByteArray("New") << false;
    QTest::newRow("box clicked, Tab") << "check tab" << QByteArray("New") << false;
    // Two clicks cancel out, so the entry is saved switched on, as it was added.
    QTest::newRow("box clicked twice") << "check check" << QByteArray("New") << true;
    QTest::newRow("name typed, box clicked") << "name check" << QByteArray("Opal") << false;
}

// Save As writes what the fields show, whether or not they were left, and
// changes nothing in the window.
void TestMainWindow::savedValuesAreWhatTheFieldsShow()
{
    QFETCH(QString, steps);
    QFETCH(QByteArray, savedName);
    QFETCH(bool, savedEnabled);
    TMainForm &form = openWindow();
    form.AddTreasureClick();

    // Enter and Tab go to whatever has the focus at that moment, so each step begins where the one
    // before it ended.
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("name"))
            typeName(QStringLiteral("Opal"));
        else if (step == QLatin1String("enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (step == QLatin1String("tab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (step == QLatin1String("check"))
            QTest::mouseClick(ui().TSCheck, Qt::LeftButton);
    }
    // Focus and field contents are noted before saving, to show afterwards that the save changed
    // none of them.
    QWidget *focused = QApplication::focusWidget();
    const QString shownName = ui().ShortName->text();
    const bool shownCheck = ui().TSCheck->isChecked();
    // The fields are held against the table first. Together with the file below, this ties all
    // three: what was expected, what was shown and what was saved.
    QCOMPARE(CodePage::encode(shownName), savedName);
    QCOMPARE(shownCheck, savedEnabled);

    const QString path = m_w->scratch.path(QStringLiteral("tzlsave.pac"));
    m_w->prompts.chosenFiles << path;
    // Pressed at the control in focus, so a name just typed is saved without the field having been
    // left.
    QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    const PackDocument saved = savedPack(path);
    QCOMPARE(saved.entryCount(), 1);
    QCOMPARE(saved.entry(0)->Name, savedName);
    // The flag is a number in the pack, and any value other than zero counts as switched on.
    QCOMPARE(saved.entry(0)->Enabled != 0, savedEnabled);
    QVERIFY(!form.isWindowModified());
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(ui().ShortName->text(), shownName);
    QCOMPARE(ui().TSCheck->isChecked(), shownCheck);
    QCOMPARE(editor().currentIndex(), 0);
    QCOMPARE(m_w->selectedRow(), 0);
}

void TestMainWindow::typingStepEndsWhenTheFocusMovesOn_data()
{
    QTest::addColumn<QString>("interruption");
    // Whether the interruption ends the step of typing. If so, the focus is also expected in the
    // memo afterwards, and otherwise back in the name field.
    QTest::addColumn<bool>("ends");

    QTest::newRow("file dialog opened and cancelled") << "dialog" << false;
    QTest::newRow("menu opened and closed") << "menu" << false;
    QTest::newRow("list popup opened and closed") << "popup" << false;
    QTest::newRow("other window activated and back") << "deactivate" << false;
    QTest::newRow("memo clicked while inactive") << "inactive click" << true;
    QTest::newRow("memo clicked") << "click" << true;
}

// A name typed is in the entry at once, whatever comes next. Its step of
// typing goes on through a menu, a popup, a dialog or another window, and
// ends when the focus moves to another control of the window: what is
// typed after that is undone on its own.
void TestMainWindow::typingStepEndsWhenTheFocusMovesOn()
{
    QFETCH(QString, interruption);
    QFETCH(bool, ends);
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    // This is the typing whose step is tested. The "X" typed at the end either joins it or starts
    // a new one.
    typeName(QStringLiteral("Jade"));
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Jade"));

    if (interruption == QLatin1String("dialog")) {
        // The focus goes to a real dialog and back.
        m_w->useRealFileDialogs();
        const auto run = m_w->modals.onNext([](QWidget *modal) {
            QVERIFY(qobject_cast<QFileDialog *>(modal));
            QCOMPARE(QApplication::activeWindow(), modal);
            // Makes sure the focus really left the name field for the dialog, or the row would
            // show nothing about returning from one.
            QVERIFY(modal->isAncestorOf(QApplication::focusWidget()));
            static_cast<QFileDialog *>(modal)->reject();
        });
        // The unsaved-changes question comes first: Discard, then the dialog
        // is cancelled and the pack stays.
        m_w->prompts.answers << QStringLiteral("Discard");
        // Returns after the dialog has been rejected by the handler above, as the dialog is modal.
        QTest::keyClick(ui().ShortName, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(run->ran && !run->forced);
    } else if (interruption == QLatin1String("menu")) {
        QMenuBar *bar = ui().MainMenu1;
        // A real click on the place of "File" in the menu bar, so the focus changes as it does for
        // a user.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(ui().File1->menuAction()).center());
        QTRY_VERIFY(ui().File1->isVisible());
        QTest::keyClick(ui().File1, Qt::Key_Escape);
        // Closing the menu can leave the focus on the menu bar, and another Escape gives it back
        // to the field it came from.
        if (ui().MainMenu1->hasFocus())
            QTest::keyClick(ui().MainMenu1, Qt::Key_Escape);
    } else if (interruption == QLatin1String("popup")) {
        // A right click on the item opens the list's popup, and Escape then closes it without
        // choosing a command.
        m_w->clickItem(0, Qt::RightButton);
        QVERIFY(ui().PopupMenu2->isVisible());
        QTest::keyClick(ui().PopupMenu2, Qt::Key_Escape);
    } else {
        // The last three rows share this branch: another window becomes active and then the form
        // again. They differ in whether and when the memo is clicked.
        QWidget other;
        other.setWindowTitle(QStringLiteral("Other"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Clicked while the other window is still active, so the focus inside the form moves
        // before the form is active again.
        if (interruption == QLatin1String("inactive click"))
            QTest::mouseClick(ui().TreasureName, Qt::LeftButton);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    // In this row the form is active again, so this is an ordinary click in the window in use.
    if (interruption == QLatin1String("click"))
        QTest::mouseClick(ui().TreasureName, Qt::LeftButton);
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Jade"));
    // Waited for, because the focus returns through the event loop. The cast gives both branches
    // of the conditional a common pointer type.
    QTRY_VERIFY(QApplication::focusWidget()
                == (ends ? static_cast<QWidget *>(ui().TreasureName) : ui().ShortName));

    ui().ShortName->setFocus();
    // Puts the cursor behind the name without selecting it, so that "X" is added and does not
    // replace the text.
    ui().ShortName->end(false);
    QTest::keyClicks(ui().ShortName, QStringLiteral("X"));
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("JadeX"));
    QTest::keyClick(ui().ShortName, Qt::Key_Z, Qt::ControlModifier);
    // If the step had ended, Undo takes back just the "X" and "Jade" remains. If it went on,
    // "JadeX" is one step and Undo returns to "New".
    QCOMPARE(editor().document().entry(0)->Name, ends ? QByteArray("Jade") : QByteArray("New"));
    QCOMPARE(ui().ShortName->text(), QString::fromLatin1(editor().document().entry(0)->Name));
}

void TestMainWindow::typedNamesAreStoredAsCodePageBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("ASCII") << QStringLiteral("Ruby") << QByteArray("Ruby");
    // Each of these characters takes two bytes in the code page.
    QTest::newRow("Japanese") << QString::fromUtf8("宝石") << QByteArray("\x95\xf3\x90\xce");
    // Half-width katakana take one byte each, so two characters give two bytes.
    QTest::newRow("half-width katakana") << QString::fromUtf8("ｱｲ") << QByteArray("\xb1\xb2");
    // The euro sign has no place in the code page and is stored as "?", while its neighbours are
    // kept.
    QTest::newRow("not in the code page") << QString::fromUtf8("a€b") << QByteArray("a?b");
    // The emoji is two units in a QString but one character, and so becomes a single "?".
    QTest::newRow("outside the basic plane") << QString::fromUtf8("x😀") << QByteArray("x?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestMainWindow::typedNamesAreStoredAsCodePageBytes()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    // The whole text is set at once, which spares the test from finding keys for the characters.
    // Enter then follows in the field.
    ui().ShortName->setText(typed);
    QTest::keyClick(ui().ShortName, Qt::Key_Enter);
    QCOMPARE(editor().document().entry(0)->Name, stored);
}

void TestMainWindow::unstorableCharactersAreNoticedWithoutABox_data()
{
    QTest::addColumn<QString>("field"); // ShortName, or a memo's name
    QTest::addColumn<QString>("lang");  // tt: English files without the notice's line
    QTest::addColumn<QString>("place"); // typed into the empty field; "middle": at "x|y";
                                        // "paste": pasted there
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // the field afterwards
    QTest::addColumn<QString>("notice"); // in the status bar; empty: none
    QTest::addColumn<int>("cursor");     // in the field afterwards

    // %1 is the caption of the field in the language in use, and %2 lists the characters with
    // their code points.
    const QString english = QStringLiteral("%1: cannot be stored in the pack, kept as \"?\": %2");
    const QString euro = QStringLiteral(u"€ U+20AC");
    const QString cup = QStringLiteral(u"Cup €5");
    // With one character replaced by one "?", "Cup ?5" is six characters long, hence the cursor
    // position 6 in these rows.
    QTest::addRow("name") << "ShortName"
                          << "en"
                          << "" << cup << "Cup ?5" << english.arg("Name", euro) << 6;
    QTest::addRow("detail") << "TreasureName"
                            << "en"
                            << "" << cup << "Cup ?5" << english.arg("Detail", euro) << 6;
    QTest::addRow("detail in Japanese")
        << "TreasureName"
        << "ja"
        << "" << cup << "Cup ?5"
        << QStringLiteral(u"詳細: パックに保存できない文字を「?」にしました: € U+20AC") << 6;
    QTest::addRow("name, a language without the notice's line")
        << "ShortName"
        << "tt"
        << "" << cup << "Cup ?5" << english.arg("Name", euro) << 6;
    // Outside the basic plane: one character, one '?', one code point.
    QTest::addRow("name, an emoji")
        << "ShortName"
        << "en"
        << "" << QStringLiteral(u"x\U0001F600") << "x?"
        << english.arg("Name", QStringLiteral(u"\U0001F600 U+1F600")) << 2;
    QTest::addRow("detail, an emoji typed inside")
        << "TreasureName"
        << "en"
        << "middle" << QStringLiteral(u"\U0001F600") << "x?y"
        << english.arg("Detail", QStringLiteral(u"\U0001F600 U+1F600")) << 2;
    // One paste brings two characters that cannot be stored. Both are listed in one notice, and
    // the "1" between them is kept and not mentioned.
    QTest::addRow("comment, two characters pasted")
        << "Comments"
        << "en"
        << "paste" << QStringLiteral(u"€1©") << "?1?"
        << english.arg("Comment", QStringLiteral(u"€ U+20AC, © U+00A9")) << 3;
    // A notice longer than the window is wide.
    QString hangul;
    QStringList hangulListed;
    // Twenty Hangul syllables, U+AC00 to U+AC13, none of which the code page holds.
    for (char16_t syllable = 0xAC00; syllable < 0xAC00 + 20; ++syllable) {
        hangul += QChar(syllable);
        // The code point is written in upper-case hexadecimal. These all have four digits, so no
        // padding is needed.
        hangulListed << QString(QChar(syllable)) + QStringLiteral(" U+")
                + QString::number(syllable, 16).toUpper();
    }
    QTest::addRow("comment, twenty characters pasted")
        << "Comments"
        << "en"
        << "paste" << hangul << QString(20, '?')
        << english.arg("Comment", hangulListed.join(QStringLiteral(", "))) << 20;
    // A name holds 31 bytes, so the last nine of forty letters are dropped. Each letter could be
    // stored, and so there is no notice.
    QTest::addRow("name cut at its byte limit")
        << "ShortName"
        << "en"
        << "" << QString(40, 'n') << QString(31, 'n') << QString() << 31;
    // A text holds 255 bytes, so the last of the 256 letters is dropped, again without a notice.
    QTest::addRow("memo cut at its byte limit")
        << "Copyright"
        << "en"
        << "" << QString(256, 'c') << QString(255, 'c') << QString() << 255;
}

// Every key typed reaches the field and the pack: a character the code page
// cannot hold is stored, and shown, as '?', and a notice in the status bar
// names the field and the character with its code point. Nothing takes the
// focus from the field; what is saved is what is shown, and the question
// before Exit has nothing to ask about. Changing another field takes the
// notice away.
void TestMainWindow::unstorableCharactersAreNoticedWithoutABox()
{
    QFETCH(QString, field);
    QFETCH(QString, lang);
    QFETCH(QString, place);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, notice);
    QFETCH(int, cursor);
    if (lang == QLatin1String("tt")) {
        QByteArray messages = ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en"));
        // Split into lines so that the test language can be cut off just before the notice's line.
        // It has the lines before that one and must fall back to the English notice.
        QList<QByteArray> lines = TextTable::splitLines(messages);
        m_w->programFolder().addLanguage(
            QStringLiteral("tt"), ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")),
            ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en")),
            lines.mid(0, MessageLine::UnstorableInField).join("\r\n") + "\r\n");
        // Written before the window is opened, since the language is taken from the settings at
        // that point.
        SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("tt"));
        QVERIFY(m_w->open(m_w->programFolder().path()));
    } else {
        SettingsStore::WriteString(QStringLiteral("LANG"), lang);
        openWindow();
    }
    TMainForm &form = m_w->form();
    // An opened pack gives the fields an entry, the title a file name and Save a file to write to.
    const QString path = writePack(m_w->scratch, QStringLiteral("tzl3.pac"), threeEntryPack());
    m_w->prompts.chosenFiles << path;
    form.OpenTFileClick();

    // The notice of the row with twenty characters is wider than the window, and it must not push
    // the window wider.
    const QSize sizeBefore = form.size();
    auto *widget = form.findChild<QWidget *>(field);
    QVERIFY(widget);
    // Null for the name field. The two lambdas below use this to choose between the memo and the
    // name.
    auto *memo = qobject_cast<QPlainTextEdit *>(widget);
    const auto text = [&] { return memo ? memo->toPlainText() : ui().ShortName->text(); };
    const auto cursorAt = [&] {
        return memo ? memo->textCursor().position() : ui().ShortName->cursorPosition();
    };
    widget->setFocus();
    if (memo) {
        memo->setPlainText(place == QLatin1String("middle") ? QStringLiteral("xy") : QString());
        // textCursor() hands out a copy. Moving it has no effect on the memo until it is set
        // again, two steps further on.
        QTextCursor at = memo->textCursor();
        at.setPosition(place == QLatin1String("middle") ? 1 : 0);
        memo->setTextCursor(at);
    } else {
        // With the old name "Alpha" selected, the first character typed replaces it.
        ui().ShortName->selectAll();
    }
    // Pasting brings the characters in a single change, whereas typing brings them one after
    // another.
    if (place == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keySequence(widget, QKeySequence::Paste);
    } else {
        TypeText(widget, typed);
    }

    QCOMPARE(text(), shown);
    // Replacing a character in the field must not throw the cursor to the start or the end: in the
    // "middle" row it stands at 2, between "?" and "y".
    QCOMPARE(cursorAt(), cursor);
    auto *shownNotice = form.statusBar()->findChild<QLabel *>(QStringLiteral("Notice"));
    QVERIFY(shownNotice);
    QVERIFY(shownNotice->isVisible());
    QCOMPARE(shownNotice->text(), notice);
    QCOMPARE(form.size(), sizeBefore);
    QCOMPARE(m_w->prompts.events.mid(1), QStringList()); // after the file choice
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), widget);
    // The replaced character is still a change of the pack, which the asterisk in the window's
    // title shows too.
    QVERIFY(editor().isModified());
    QVERIFY(form.windowHandle()->title().startsWith(QStringLiteral("tzl3.pac*")));

    // A menu's item hovered over leaves the notice.
    QMenuBar *bar = ui().MainMenu1;
    // Hovering over a menu item makes Qt send the window a status tip, which can clear a passing
    // message in the status bar. The notice has to outlast that.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(ui().File1->menuAction()).center());
    // Menus open and close through the event loop, so the test waits for each change before it
    // goes on.
    QTRY_VERIFY(ui().File1->isVisible());
    QTest::mouseMove(ui().File1, ui().File1->actionGeometry(ui().OpenTFile).center());
    QTRY_COMPARE(ui().File1->activeAction(), ui().OpenTFile);
    QTest::keyClick(ui().File1, Qt::Key_Escape);
    QTRY_VERIFY(!ui().File1->isVisible());
    QCOMPARE(shownNotice->text(), notice);
    if (bar->hasFocus())
        QTest::keyClick(bar, Qt::Key_Escape);

    // Another field changed: the notice goes.
    QPlainTextEdit *other = memo == ui().Comments ? ui().Copyright : ui().Comments;
    other->setFocus();
    QTest::keyClicks(other, QStringLiteral("z"));
    QCOMPARE(shownNotice->text(), QString());

    // Saves to the file the pack was opened from, so no dialog comes and no further name has to be
    // queued.
    form.OverwriteTFileClick();
    QVERIFY(!editor().isModified());
    QVERIFY(form.windowHandle()->title().startsWith(QStringLiteral("tzl3.pac -")));
    const PackDocument saved = savedPack(path);
    // Picks the stored bytes that belong to the field. The last branch is the detail, the one
    // field in the table not named before it.
    const QByteArray bytes = field == QLatin1String("ShortName") ? saved.entry(0)->Name
        : field == QLatin1String("Comments")                     ? saved.text(PackText::Comment)
        : field == QLatin1String("Copyright")                    ? saved.text(PackText::Copyright)
                                                                 : saved.text(PackText::Detail);
    // The "?" the user saw is what the file holds, so the pack shows the same when it is opened
    // again.
    QCOMPARE(bytes, CodePage::encode(shown));
    // Nothing is left to ask about.
    ui().Exit->trigger();
    QCOMPARE(m_w->prompts.questions(), 0);
    QVERIFY(!form.isVisible());
}

// ---------------------------------------------------------------- Add

void TestMainWindow::addNumbersItemsAndSelectsTheNewEntry()
{
    TMainForm &form = openWindow();
    for (int i = 0; i < 3; ++i)
        form.AddTreasureClick();
    // The number is part of the item's text and not of the entry's name: all three entries are
    // simply called "New".
    QCOMPARE(
        m_w->itemTexts(),
        (QStringList{QStringLiteral("NewT0"), QStringLiteral("NewT1"), QStringLiteral("NewT2")}));
    QCOMPARE(editor().entryCount(), 3);
    QCOMPARE(m_w->selectedRow(), 2);
    QCOMPARE(editor().currentIndex(), 2);
    QCOMPARE(ui().ShortName->text(), QStringLiteral("New"));
    QVERIFY(ui().TSCheck->isChecked());
    QCOMPARE(ui().TreasureImage->bitmap(), defaultPicture());
    QCOMPARE(ui().TreasureMask->bitmap(), defaultMask());
    // A whole entry is compared, so flags, pictures and codes must also be those of a new entry
    // and must not be affected by the Adds that followed.
    const TreasureEntry expected = TreasureEntry::newEntry();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(*editor().document().entry(i), expected);
}

// The number in "NewT2" is the new entry's place in the pack and not the count of Adds: this is
// the first Add, after two entries came from a file.
void TestMainWindow::addAfterOpenContinuesTheNumbering()
{
    TMainForm &form = openWindow();
    PackDocument two;
    two.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    two.appendEntry(entryOf("Beta", true, solidPicture(Green)));
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl2.pac"), two);
    form.OpenTFileClick();
    form.AddTreasureClick();
    QCOMPARE(
        m_w->itemTexts(),
        (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("NewT2")}));
    QCOMPARE(editor().currentIndex(), 2);
}

// The popup's Add leaves the focus in the name, and the name typed in the
// entry it was typed for.
void TestMainWindow::addFromPopupKeepsFocus()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    typeName(QStringLiteral("Amber"));

    // The right click must open the popup while the focus stays in the name field, which is
    // checked next.
    m_w->clickItem(0, Qt::RightButton);
    QMenu *popup = ui().PopupMenu2;
    QVERIFY(popup->isVisible());
    QVERIFY(ui().ShortName->hasFocus());
    QVERIFY(ui().DeleteTreasure->isVisible());
    // Clicked at the item's place in the popup and not triggered directly, so the whole way of a
    // mouse click is tested, including what it does to the focus.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(ui().AddTreasure).center());

    QCOMPARE(editor().entryCount(), 2);
    // "Amber" remains with entry 0, although the field has moved on to the entry just added.
    QCOMPARE(editor().document().entry(0)->Name, QByteArray("Amber"));
    QCOMPARE(editor().currentIndex(), 1);
    QCOMPARE(ui().ShortName->text(), QStringLiteral("New"));
}

// Fills the pack to its limit of 256 entries and checks the limit in two places: in the popup,
// where Add is greyed out, and in the command itself.
void TestMainWindow::addIsDisabledWithEveryslotInUse()
{
    TMainForm &form = openWindow();
    for (int i = 0; i < PackDocument::MaxEntries; ++i)
        form.AddTreasureClick();
    QCOMPARE(editor().entryCount(), 256);
    QCOMPARE(m_w->itemTexts().value(255), QStringLiteral("NewT255"));

    // A list view receives its mouse events in its viewport, so the click is sent there and not to
    // the list.
    QTest::mouseClick(ui().TreasureList->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(ui().PopupMenu2->isVisible());
    QVERIFY(!ui().AddTreasure->isEnabled());
    // A direct call goes round the disabled menu item. The command has to refuse by itself,
    // leaving pack and list at 256.
    form.AddTreasureClick();
    QCOMPARE(editor().entryCount(), 256);
    QCOMPARE(m_w->itemTexts().size(), 256);
}

// Either mouse button on a box makes that box the target of the picture commands. The boxes do not
// take the focus by a click, so the name field has it at the end.
void TestMainWindow::pictureBoxPressSetsTagAndOpensItsPopup()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    QTest::mouseClick(ui().TreasureMask, Qt::RightButton);
    QCOMPARE(editor().imageTag(), std::optional(ImageKind::Mask));
    QVERIFY(ui().PopupMenu1->isVisible());
    // Closed first, so that the next click reaches the picture box and is not taken by the open
    // popup.
    QTest::keyClick(ui().PopupMenu1, Qt::Key_Escape);
    QTest::mouseClick(ui().TreasureImage, Qt::LeftButton);
    QCOMPARE(editor().imageTag(), std::optional(ImageKind::Picture));
    QVERIFY(ui().ShortName->hasFocus());
}

// ---------------------------------------------------------------- Open

void TestMainWindow::openShowsEntriesTextsAndPictures()
{
    openWindow();
    const PackDocument pack = threeEntryPack();
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl3.pac"), pack);
    QTest::keyClick(ui().ShortName, Qt::Key_O, Qt::ControlModifier);

    // Everything in the document is compared at once. The checks after it concern what the
    // controls show of it.
    QCOMPARE(editor().document(), pack);
    QCOMPARE(
        m_w->itemTexts(),
        (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    QCOMPARE(m_w->selectedRow(), 0);
    QCOMPARE(editor().currentIndex(), 0);
    QCOMPARE(ui().ShortName->text(), QStringLiteral("Alpha"));
    QVERIFY(ui().TSCheck->isChecked());
    QCOMPARE(ui().TreasureImage->bitmap(), pack.entry(0)->Image);
    QCOMPARE(ui().TreasureMask->bitmap(), pack.entry(0)->Mask);
    // The pack's CR LF becomes one line feed in the memo, not a blank line between the two.
    QCOMPARE(ui().TreasureName->toPlainText(), QStringLiteral("First line\nSecond line"));
    QCOMPARE(ui().Copyright->toPlainText(), QString::fromUtf8("(c) 日本"));

    // Each item shows its entry's picture at (15, 1) in a frame, on the
    // highlight for the selected item and on the list's background for the
    // others.
    const QImage shot = ui().TreasureList->viewport()->grab().toImage();
    const QPalette palette = ui().TreasureList->palette();
    // The picture is 32 pixels wide and begins at x = 15, so 15 + 16 lies near its middle. The
    // next item is 50 pixels further down.
    QCOMPARE(shot.pixel(15 + 16, 16), paletteRgb(Red));
    QCOMPARE(shot.pixel(15 + 16, 50 + 16), paletteRgb(Green));
    // Three neighbouring pixels in the top row of Beta's picture, y = 50 + 1: x = 15 is its first
    // pixel, 14 the frame and 13 the list's background.
    QCOMPARE(shot.pixel(15, 51), paletteRgb(Green));
    QCOMPARE(shot.pixel(14, 51), palette.color(QPalette::Active, QPalette::Mid).rgb());
    QCOMPARE(shot.pixel(13, 51), palette.color(QPalette::Active, QPalette::Base).rgb());
    // Left of the picture in the first item, which is selected and so lies on the highlight
    // colour.
    QCOMPARE(shot.pixel(8, 20), palette.color(QPalette::Active, QPalette::Highlight).rgb());

    // Clicking another item shows it.
    clickItem(1);
    QCOMPARE(editor().currentIndex(), 1);
    QCOMPARE(ui().ShortName->text(), QStringLiteral("Beta"));
    QVERIFY(!ui().TSCheck->isChecked());
    QCOMPARE(ui().TreasureImage->bitmap(), pack.entry(1)->Image);
}

// An empty pack is valid. It replaces the entries, empties the entry's fields and pictures, and
// still shows its own texts.
void TestMainWindow::openOfPackWithoutEntriesEmptiesTheFields()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    form.AddTreasureClick();
    PackDocument empty;
    empty.text(PackText::Comment) = "Nothing here";
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl0.pac"), empty);
    m_w->prompts.answers << QStringLiteral("Discard"); // the entries added are dropped
    form.OpenTFileClick();

    QCOMPARE(m_w->itemTexts(), QStringList());
    // -1 means that no row is selected.
    QCOMPARE(m_w->selectedRow(), -1);
    QCOMPARE(editor().entryCount(), 0);
    QVERIFY(ui().ShortName->text().isEmpty());
    QVERIFY(!ui().TSCheck->isChecked());
    QVERIFY(ui().TreasureImage->bitmap().isNull());
    QVERIFY(ui().TreasureMask->bitmap().isNull());
    QCOMPARE(ui().Comments->toPlainText(), QStringLiteral("Nothing here"));
    // No entry to act on: commits leave the document alone.
    typeName(QStringLiteral("Ghost"));
    QTest::keyClick(ui().ShortName, Qt::Key_Return);
    QTest::mouseClick(ui().TSCheck, Qt::LeftButton);
    QTest::keyClick(ui().TSCheck, Qt::Key_Tab);
    // Typing, Enter and the check box had no entry to act on and must not have created one.
    QCOMPARE(editor().entryCount(), 0);
    // The numbering starts at 0 again, as it follows the entries in the pack and not the earlier
    // Adds.
    form.AddTreasureClick();
    QCOMPARE(m_w->itemTexts(), QStringList{QStringLiteral("NewT0")});
}

void TestMainWindow::failedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("file");     // empty: the dialog is cancelled
    QTest::addColumn<QString>("damage");   // how tzlbroken.pac differs from a good pack
    QTest::addColumn<bool>("warns");       // MessageTexts line 8
    QTest::addColumn<QString>("errorHas"); // shown by the error display

    QTest::newRow("cancelled") << QString() << QString() << false << QString();
    QTest::newRow("missing file") << "tzlmissing.pac" << QString() << true << QString();
    // Each kind of damage also names its row. The file exists but cannot be read as a pack, so the
    // error display reports it, whereas a missing file gives a warning.
    for (const char *damage :
         {"fixed part cut", "records cut", "pictures cut", "size field below a header",
          "size field past the end", "bitmap without BM", "more than 256 entries"})
        QTest::newRow(damage) << "tzlbroken.pac" << damage << false << "tzlbroken.pac";
}

namespace {

// A good three-entry pack damaged in one way; its first picture starts
// behind the three records.
QByteArray Damaged(QByteArray pack, const QString &damage)
{
    // The fixed part has 896 bytes and each record 56, so the first picture begins at 896 + 3 * 56
    // = 1064.
    const int firstPicture = 896 + 3 * 56;
    // Changes the function's own copy of the bytes, in the little-endian order the pack uses. The
    // caller's good pack is not touched.
    auto putU32 = [&pack](int at, quint32 v) { qToLittleEndian(v, pack.data() + at); };
    // 500 bytes end inside the fixed part of 896.
    if (damage == QLatin1String("fixed part cut"))
        return pack.left(500);
    // Ten bytes before the first picture the third record is not yet complete.
    if (damage == QLatin1String("records cut"))
        return pack.left(firstPicture - 10);
    // 1200 bytes reach 136 bytes into the first picture, so the records are whole and the picture
    // data is not.
    if (damage == QLatin1String("pictures cut"))
        return pack.left(1000 + 200);
    // A bitmap file begins with the letters BM, followed by its size in four bytes, hence the
    // offset 2. A size of 10 is less than the 14 bytes of the file header itself.
    if (damage == QLatin1String("size field below a header"))
        putU32(firstPicture + 2, 10);
    else if (damage == QLatin1String("size field past the end"))
        putU32(firstPicture + 2, 0x7FFFFFFF);
    else if (damage == QLatin1String("bitmap without BM"))
        pack[firstPicture] = 'X';
    else if (damage == QLatin1String("more than 256 entries"))
        putU32(884, 514);
    // The rows with a cancelled dialog or a missing file give no damage, so the bytes come back as
    // they were. Those rows do not open the file anyway.
    return pack;
}

} // namespace

// Opens a good pack, edits it, then tries an Open that cannot succeed. The current pack with its
// unsaved edits, the list, the selection and the fields must all survive, even though the user
// agreed to discard the edits.
void TestMainWindow::failedOpenChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(bool, warns);
    QFETCH(QString, errorHas);
    TMainForm &form = openWindow();
    const QString good = writePack(m_w->scratch, QStringLiteral("tzl3.pac"), threeEntryPack());
    m_w->scratch.write(QStringLiteral("tzlbroken.pac"), Damaged(readFile(good), damage));
    m_w->prompts.chosenFiles << good;
    form.OpenTFileClick();
    // The last item is selected and not the first, so a reset of the selection to row 0 would be
    // noticed.
    clickItem(2);
    typeName(QStringLiteral("typed"));
    QTest::mouseClick(ui().Comments, Qt::LeftButton);
    QTest::keyClicks(ui().Comments, QStringLiteral("more"));

    // The document as bytes, which covers each part of the pack that would be saved, including the
    // edits made above.
    const QByteArray before = serializePack(editor().document());
    const QStringList items = m_w->itemTexts();
    const QString comments = ui().Comments->toPlainText();
    const QImage picture = ui().TreasureImage->image();

    // An empty name stands for a cancelled dialog.
    m_w->prompts.chosenFiles << (file.isEmpty() ? QString() : m_w->scratch.path(file));
    m_w->prompts.answers << QStringLiteral("Discard"); // the edits may be dropped
    QTest::keyClick(ui().Comments, Qt::Key_O, Qt::ControlModifier);

    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), warns ? 1 : 0);
    if (warns) {
        // The warning joins the language's "cannot open" line, the path and the system's reason
        // for a file that does not exist.
        QVERIFY2(isFailureReport(warnings[0],
                                 editor().language().messageTexts().line(MessageLine::CannotOpen),
                                 m_w->scratch.path(file), systemReason(ENOENT)),
                 qPrintable(warnings[0]));
    }
    const QStringList errors = m_w->prompts.errors();
    if (errorHas.isEmpty()) {
        QCOMPARE(errors, QStringList());
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(errorHas), qPrintable(errors.first()));
    }
    QCOMPARE(serializePack(editor().document()), before);
    QCOMPARE(m_w->itemTexts(), items);
    QCOMPARE(m_w->selectedRow(), 2);
    QCOMPARE(editor().currentIndex(), 2);
    QCOMPARE(ui().ShortName->text(), QStringLiteral("typed"));
    QCOMPARE(ui().Comments->toPlainText(), comments);
    QCOMPARE(ui().TreasureImage->image(), picture);
    QVERIFY(form.isVisible());
}

void TestMainWindow::letterSearchUsesItemTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");

    // The entry is renamed to Zircon, but its item keeps the text "Beta", so "b" still finds it.
    QTest::newRow("old name of the renamed entry") << "b" << 1;
    // No item's text begins with "z", so the selection remains at row 0, where the test puts it.
    QTest::newRow("new name is no item text") << "z" << 0;
    QTest::newRow("another item") << "g" << 2;
}

void TestMainWindow::letterSearchUsesItemTexts()
{
    QFETCH(QString, typed);
    QFETCH(int, selected);
    TMainForm &form = openWindow();
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl3.pac"),
                                          threeEntryPack());
    form.OpenTFileClick();
    clickItem(1);
    typeName(QStringLiteral("Zircon"));
    QTest::keyClick(ui().ShortName, Qt::Key_Return);
    QCOMPARE(editor().document().entry(1)->Name, QByteArray("Zircon"));
    // Back to the first item, so that each search starts from the same place.
    clickItem(0);

    QTest::keyClicks(ui().TreasureList, typed);
    QCOMPARE(m_w->selectedRow(), selected);
    QCOMPARE(editor().currentIndex(), selected);
    // The name field shows the entry's name and not the item's text: after typing "b" it reads
    // "Zircon".
    QCOMPARE(ui().ShortName->text(),
             QString::fromLatin1(editor().document().entry(selected)->Name));
}

void TestMainWindow::memoEditsReachTheDocumentAtOnce()
{
    TMainForm &form = openWindow();
    PackDocument pack = threeEntryPack();
    // A line feed without CR, which an untouched text keeps but an edited one does not, as the
    // expected bytes below show.
    pack.text(PackText::Comment) = "lone\nLF";
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl3.pac"), pack);
    form.OpenTFileClick();
    QCOMPARE(ui().Comments->toPlainText(), QStringLiteral("lone\nLF"));

    ui().Comments->setFocus();
    ui().Comments->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui().Comments, QStringLiteral("Z"));
    QTest::keyClick(ui().Comments, Qt::Key_Return);
    // Typed text outside Latin-1, as an input method delivers it.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("宝"));
    QApplication::sendEvent(ui().Comments, &typed);
    // An edited text is stored with CR LF throughout. The line end from Enter and the lone LF that
    // came with the pack both become "\r\n", and the typed character becomes its two code page
    // bytes.
    const QByteArray expected = "lone\r\nLFZ\r\n\x95\xf3";
    QCOMPARE(editor().document().text(PackText::Comment), expected);

    const QString path = m_w->scratch.path(QStringLiteral("tzlmemo.pac"));
    m_w->prompts.chosenFiles << path;
    QTest::keyClick(ui().Comments, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(savedPack(path).text(PackText::Comment), expected);
    // The detail was not edited and so has to be written with the very bytes it was read with.
    QCOMPARE(savedPack(path).text(PackText::Detail), pack.text(PackText::Detail));
}

void TestMainWindow::savingUnchangedPackIsByteExact_data()
{
    QTest::addColumn<QString>("handling");

    QTest::newRow("opened and saved") << "none";
    QTest::newRow("focus taken round every control") << "tab";
    QTest::newRow("memo edited back to its text") << "undo";
    QTest::newRow("name typed in, then undone") << "name undone";
}

// Opens a pack full of values an editor could easily tidy up, handles it without a lasting change,
// and saves it under another name. The two files must be equal byte for byte.
void TestMainWindow::savingUnchangedPackIsByteExact()
{
    QFETCH(QString, handling);
    TMainForm &form = openWindow();
    PackDocument pack;
    // CR LF, a lone CR and a lone LF in one text. The memo shows them all as line breaks, so it
    // cannot give the original bytes back by itself.
    pack.text(PackText::Detail) = "one\r\ntwo\rthree\nfour";
    pack.text(PackText::Comment) = "\x81\x40wide space";
    // Two bytes that are no characters in the code page. They show as replacement characters and
    // must still be saved unchanged.
    pack.text(PackText::Copyright) = "(c)\xa0\x80";
    pack.PackCode = {{'Q', 'X', '7', '2'}};
    // A name that does not decode cleanly comes first, so that it is the
    // one shown in the name field.
    TreasureEntry odd = entryOf("bad\x82", true, solidPicture(Red));
    // Unusual values in the fields that the window has no control for. If one were dropped or set
    // to its default, the files would differ.
    odd.Value0 = -7;
    odd.EntryCode = {{'A', 'B', 'C', 'D'}};
    odd.Value1 = 123456;
    odd.Value2 = 0;
    odd.Value3 = 99;
    // Moved into the pack, so odd is not to be used after this.
    pack.appendEntry(std::move(odd));
    pack.appendEntry(entryOf("\xb1\xb2\xb3", false, solidPicture(Blue)));
    const QString original = writePack(m_w->scratch, QStringLiteral("tzlodd.pac"), pack);
    m_w->prompts.chosenFiles << original;
    form.OpenTFileClick();
    // Each byte that is no character shows as U+FFFD.
    QCOMPARE(ui().ShortName->text(), QStringLiteral(u"bad\uFFFD"));
    QCOMPARE(ui().Copyright->toPlainText(), QStringLiteral(u"(c)\uFFFD\uFFFD"));

    if (handling == QLatin1String("tab")) {
        // Once round the eight controls that take the focus, and on to the
        // detail.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Confirms that the focus did go all the way round and one further, so every field was
        // entered and left.
        QVERIFY(ui().TreasureName->hasFocus());
    } else if (handling == QLatin1String("undo")) {
        // The detail's mixed line ends come back. (An edit of the copyright
        // would store its bytes that are no character as '?', and show them
        // so: those could not come back.)
        ui().TreasureName->setFocus();
        ui().TreasureName->moveCursor(QTextCursor::End);
        QTest::keyClicks(ui().TreasureName, QStringLiteral("x"));
        // The edit must really have reached the document. Otherwise the Backspace that follows
        // would have nothing to restore.
        QVERIFY(editor().document().text(PackText::Detail) != pack.text(PackText::Detail));
        QTest::keyClick(ui().TreasureName, Qt::Key_Backspace);
    } else if (handling == QLatin1String("name undone")) {
        // The name's bytes that are no character are stored as '?' once it is
        // typed in; Undo takes back what was typed as one step and gives the
        // bytes back.
        ui().ShortName->setFocus();
        ui().ShortName->end(false);
        QTest::keyClicks(ui().ShortName, QStringLiteral("xy"));
        // The lone byte \x82 was shown as a replacement character, and typing in the field turned
        // it into "?".
        QCOMPARE(editor().document().entry(0)->Name, QByteArray("bad?xy"));
        // One Undo must take back both letters and also the "?" that came with them.
        QTest::keyClick(ui().ShortName, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui().ShortName->text(), QStringLiteral(u"bad\uFFFD"));
        // With the original bytes back, the pack no longer counts as changed.
        QVERIFY(!editor().isModified());
    }

    const QString copy = m_w->scratch.path(QStringLiteral("tzlcopy.pac"));
    m_w->prompts.chosenFiles << copy;
    // Save As is used because it writes even an unchanged pack, and to another file, so the
    // original is there to compare with.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(readFile(copy), readFile(original));
}

// Each dialog proposes the name last chosen in it. Save As proposes the
// pack's own file once it has one; before that "tzlxxx" (its dialog adds
// the suffix), or the name of a Save As that failed.
void TestMainWindow::dialogsProposeTheLastChosenName()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    QVERIFY(QDir(m_w->scratch.path()).mkdir(QStringLiteral("x")));
    // Lies in a subfolder of its own, so the proposals of Open and Save As differ in the folder as
    // well as in the name.
    const QString opened = writePack(m_w->scratch, QStringLiteral("x/tzl01.pac"), threeEntryPack());
    const QString saved = m_w->scratch.path(QStringLiteral("tzlsaved.pac"));
    // The folder "elsewhere" is not created, so both a save to this path and an open of it fail.
    const QString missing = m_w->scratch.path(QStringLiteral("elsewhere/tzlnone.pac"));

    const struct
    {
        // The command is a pointer to a member function, which lets Open and Save As be mixed in
        // one list of steps.
        void (TMainForm::*command)();
        QString answer; // empty: cancelled
        QString proposed;
    } steps[] = {
        {&TMainForm::SaveTFileClick, QString(), QStringLiteral("tzlxxx")},
        {&TMainForm::SaveTFileClick, missing, QStringLiteral("tzlxxx")},
        {&TMainForm::SaveTFileClick, QString(), missing},
        {&TMainForm::OpenTFileClick, opened, QString()},
        {&TMainForm::OpenTFileClick, QString(), opened},
        {&TMainForm::SaveTFileClick, QString(), opened},
        // A save elsewhere: its name from then on.
        {&TMainForm::SaveTFileClick, saved, opened},
        {&TMainForm::SaveTFileClick, QString(), saved},
        // An open that fails leaves the pack and its file as they were.
        {&TMainForm::OpenTFileClick, missing, opened},
        {&TMainForm::SaveTFileClick, QString(), saved},
    };
    // The first Open drops the entry added: Discard.
    m_w->prompts.answers << QStringLiteral("Discard");
    // Filled while the steps are played. The order matters, since each proposal depends on the
    // steps before it.
    QStringList expected;
    for (const auto &step : steps) {
        m_w->prompts.chosenFiles << step.answer;
        (form.*step.command)();
        expected << (step.command == &TMainForm::OpenTFileClick ? QStringLiteral("open pack: ")
                                                                : QStringLiteral("save pack: "))
                + step.proposed;
    }
    QStringList choices;
    // Warnings and the save question are recorded among the same events and are left out here.
    // "choose " has seven characters, which mid(7) removes.
    for (const QString &event : m_w->prompts.events) {
        if (event.startsWith(QLatin1String("choose ")))
            choices << event.mid(7);
    }
    QCOMPARE(choices, expected);
    QVERIFY(QFile::exists(saved));
    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    // Two steps fail, the Save As and the Open with the missing folder, and their warnings come in
    // that order.
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(
        warnings[0].startsWith(editor().language().messageTexts().line(MessageLine::CannotWrite)),
        qPrintable(warnings[0]));
    QVERIFY2(
        warnings[1].startsWith(editor().language().messageTexts().line(MessageLine::CannotOpen)),
        qPrintable(warnings[1]));
}

void TestMainWindow::fileSaveWritesThePacksOwnFile_data()
{
    QTest::addColumn<QString>("file"); // own, none, folder (the file became one)
    QTest::addRow("the pack's own file, no dialog") << "own";
    QTest::addRow("no file yet: Save As") << "none";
    QTest::addRow("the file cannot be written") << "folder";
}

// File > Save (the platform's Save key) writes the pack to the file it was
// opened from or saved to, through no dialog; without one it is Save As.
void TestMainWindow::fileSaveWritesThePacksOwnFile()
{
    QFETCH(QString, file);
    TMainForm &form = openWindow();
    // The name for Save As in the row without a file. The other rows replace it with the pack they
    // open.
    QString path = m_w->scratch.path(QStringLiteral("tzlchosen.pac"));
    if (file == QLatin1String("none")) {
        form.AddTreasureClick();
        m_w->prompts.chosenFiles << path;
    } else {
        path = writePack(m_w->scratch, QStringLiteral("tzl3.pac"), threeEntryPack());
        m_w->prompts.chosenFiles << path;
        form.OpenTFileClick();
    }
    // Gives Save a change to write, which is looked for in the saved file at the end.
    typeName(QStringLiteral("Saved"));
    QTest::keyClick(ui().ShortName, Qt::Key_Return);
    if (file == QLatin1String("folder")) {
        // The file is replaced by a folder of the same name after the pack was opened. This makes
        // writing fail without relying on file permissions, which do not stop every user.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    }
    // Events from opening the pack are left out, so that just those of the Save are judged.
    const int eventsBefore = int(m_w->prompts.events.size());

    // The platform's standard key for Save, which need not be the same everywhere.
    QTest::keySequence(ui().ShortName, QKeySequence::Save);

    const QStringList events = m_w->prompts.events.mid(eventsBefore);
    if (file == QLatin1String("none"))
        QCOMPARE(events, QStringList{QStringLiteral("choose save pack: tzlxxx")});
    if (file == QLatin1String("folder")) {
        const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
        // One warning and no file dialog: a failed Save does not turn into Save As by itself.
        QCOMPARE(events, QStringList{QStringLiteral("warning: ") + warnings.value(0)});
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(isFailureReport(warnings[0],
                                 editor().language().messageTexts().line(MessageLine::CannotWrite),
                                 path, QStringLiteral("it is not a regular file")),
                 qPrintable(warnings[0]));
        // A pack that could not be written still counts as changed, in the editor as well as by
        // the asterisk in the title.
        QVERIFY(editor().isModified());
        QVERIFY(form.windowHandle()->title().startsWith(QStringLiteral("tzl3.pac*")));
        return;
    }
    if (file == QLatin1String("own"))
        QCOMPARE(events, QStringList());
    // After the Save As of the "none" row, the chosen file is the pack's own from then on.
    QCOMPARE(editor().packPath(), path);
    QVERIFY(!editor().isModified());
    QCOMPARE(savedPack(path), editor().document());
    QCOMPARE(savedPack(path).entry(editor().currentIndex())->Name, QByteArray("Saved"));
}

// File > Save's text is a line the language files gained later: one without
// it shows the layout's English text, also after a language that has it.
void TestMainWindow::saveItemTextFollowsTheLanguage()
{
    const QByteArray menus = ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en"));
    const QByteArray labels = ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en"));
    const QByteArray messages = ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en"));
    const QList<QByteArray> menuLines = TextTable::splitLines(menus);
    // The shipped file must contain the line for Save. Otherwise cutting the lines there would not
    // make a file without it.
    QVERIFY(menuLines.size() > MenuLine::Save);
    // mid(0, n) takes the lines before the one for Save, and the test's own text follows in its
    // place. The second language ends where the first goes on.
    QByteArray withSave = menuLines.mid(0, MenuLine::Save).join("\r\n") + "\r\nOver&write\r\n";
    QByteArray withoutSave = menuLines.mid(0, MenuLine::Save).join("\r\n") + "\r\n";
    // Prepared before the window opens, so that the test can change to it later in the same
    // window.
    m_w->programFolder().addLanguage(QStringLiteral("uu"), withoutSave, labels, messages);
    QVERIFY(m_w->openInLanguage(withSave, labels, messages));
    QAction *const save = m_w->form().findChild<QAction *>(QStringLiteral("OverwriteTFile"));
    QVERIFY(ui().File1->actions().contains(save));
    QCOMPARE(save->text(), QStringLiteral("Over&write"));

    // From a language with the line to one without it. The text has to return to "&Save" and must
    // not remain "Over&write" from the language before.
    editor().language().setLangCode(QStringLiteral("uu"));
    m_w->form().ApplyLanguage();
    QCOMPARE(save->text(), QStringLiteral("&Save"));
    // The texts come from the language, but the keys do not and are the platform's own for Save.
    QCOMPARE(save->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));
    QVERIFY(ui().Exit->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+X"))));
    QVERIFY(ui().Exit->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Q"))));
}

// First a name typed into a real Save As dialog, where the suffix is added, then a path that
// cannot be written, given through the queued names.
void TestMainWindow::saveThroughTypedNameAddsSuffixAndReportsUnwritableFile()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    {
        m_w->useRealFileDialogs();
        const auto run = m_w->modals.onNext([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // Makes the typed name, which has no folder, end up in the scratch folder.
            dialog->setDirectory(m_w->scratch.path());
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setFocus();
            // The field holds the proposed name, and without this the typed letters could be added
            // to it.
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("tzlnew"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::keyClick(ui().ShortName, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(run->ran && !run->forced);
        m_w->prompts.chooser = nullptr; // the queued names again
    }
    const QString written = m_w->scratch.path(QStringLiteral("tzlnew.pac"));
    QVERIFY(QFile::exists(written));
    QCOMPARE(savedPack(written).entryCount(), 1);
    QCOMPARE(m_w->prompts.events, QStringList{QStringLiteral("choose save pack: tzlxxx")});

    // A folder below a regular file cannot exist, so nothing can be written.
    const QString blocked = m_w->scratch.path(QStringLiteral("plainfile/tzlx.pac"));
    // A regular file where the path needs a folder. The system refuses with ENOTDIR, whatever the
    // user's rights.
    m_w->scratch.write(QStringLiteral("plainfile"), "x");
    m_w->prompts.chosenFiles << blocked;
    QTest::keyClick(ui().ShortName, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(isFailureReport(warnings[0],
                             editor().language().messageTexts().line(MessageLine::CannotWrite),
                             blocked, systemReason(ENOTDIR)),
             qPrintable(warnings[0]));
    QCOMPARE(m_w->prompts.events.size(), 3); // two choices and the warning
}

// ---------------------------------------------------------------- drawing

// Each item shows its entry's picture at (15, 0) at its own size on the
// item's background, and the entry's current name (not the item's own text)
// below it; an empty name draws nothing.
void TestMainWindow::givenPromptsTakeWhatTheWindowAsks_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");    // a scratch file; empty: cancelled
    QTest::addColumn<QStringList>("asked"); // the events up to the file choice
    QTest::addColumn<int>("entries");       // after the command
    QTest::addColumn<QString>("reported");  // the event after the choice; empty: none

    // Open drops the added entry first: the save question is answered Discard.
    const QStringList open = {QStringLiteral("save question"),
                              QStringLiteral("choose open pack: ")};
    // Save As loses nothing, so no question comes before the file choice.
    const QStringList saveAs = {QStringLiteral("choose save pack: tzlxxx")};
    QTest::newRow("open a pack") << "open"
                                 << "tzl3.pac" << open << 3 << "";
    // The question was answered Discard, but the cancelled dialog still leaves the added entry in
    // the pack, hence one entry.
    QTest::newRow("open cancelled") << "open"
                                    << "" << open << 1 << "";
    // The missing pack is chosen and then reported. The entry added before is still there, because
    // a failed open replaces nothing.
    QTest::newRow("open a missing pack") << "open"
                                         << "tzlnone.pac" << open << 1 << "warning: ";
    QTest::newRow("save as cancelled") << "save as"
                                       << "" << saveAs << 1 << "";
    QTest::newRow("save as into a missing folder")
        << "save as"
        << "none/tzlsaved.pac" << saveAs << 1 << "warning: ";
    // The dialog for a bitmap proposes no name, hence nothing before the comma, and is asked to
    // show a preview.
    QTest::newRow("bitmap with its preview")
        << "bitmap"
        << "" << QStringList{QStringLiteral("choose open picture: , with preview")} << 1 << "";
}

// A window given its prompts asks them, and only them: no box, dialog or
// error display of its own comes.
void TestMainWindow::givenPromptsTakeWhatTheWindowAsks()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QStringList, asked);
    QFETCH(int, entries);
    QFETCH(QString, reported);
    writePack(m_w->scratch, QStringLiteral("tzl3.pac"), threeEntryPack());
    // Separate from the prompts of m_w, which here just provides the scratch folder and the watch
    // for dialogs. Declared before the form, which is given its address, so it is destroyed after
    // it.
    RecordedPrompts prompts;
    prompts.answers << QStringLiteral("Discard");
    TMainForm form(ShippedProgramDir(), nullptr, &prompts);
    form.AddTreasureClick();
    // With no name queued, the file choice counts as cancelled.
    if (!answer.isEmpty())
        prompts.chosenFiles << m_w->scratch.path(answer);

    if (command == QLatin1String("open"))
        form.OpenTFileClick();
    else if (command == QLatin1String("save as"))
        form.SaveTFileClick();
    else
        form.OpenBMPClick();

    QCOMPARE(prompts.events.mid(0, asked.size()), asked);
    // At most one event may follow the expected ones, the report of a failure. Together with the
    // check above, this rules out anything extra.
    QCOMPARE(prompts.events.size(), asked.size() + (reported.isEmpty() ? 0 : 1));
    if (!reported.isEmpty()) {
        const QString report = prompts.events.last();
        QVERIFY2(report.startsWith(reported), qPrintable(report));
        QVERIFY2(report.contains(QDir::toNativeSeparators(m_w->scratch.path(answer))),
                 qPrintable(report));
    }
    // A queued name must have been used up, which shows that the window did ask these prompts for
    // its file.
    QCOMPARE(prompts.chosenFiles, QStringList());
    QCOMPARE(form.editor().document().entryCount(), entries);
    // No box or dialog of the window's own came up.
    QCOMPARE(m_w->modals.unexpected(), QStringList());
}

// Compares the list pixel by pixel with the pack. The picture, its frame and the background are
// checked exactly. For names it is enough that they are drawn and differ, since their pixels
// depend on the font.
void TestMainWindow::listDrawsPicturesAndNames()
{
    TMainForm &form = openWindow();
    // Alpha, Beta switched off, Gamma; then an empty name, and Beta again
    // switched on.
    PackDocument pack = threeEntryPack();
    pack.appendEntry(entryOf("", true, solidPicture(White)));
    pack.appendEntry(entryOf("Beta", true, solidPicture(White)));
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl5.pac"), pack);
    form.OpenTFileClick();
    // The list grows with the window until it shows all five items.
    form.resize(form.width(), form.height() + 60);
    // The new size reaches the list through the event loop, so the test waits until five items of
    // 50 pixels fit.
    QTRY_VERIFY(ui().TreasureList->viewport()->height() >= 5 * TreasureListDelegate::ItemHeight);
    // The selected item is compared with the active highlight colour, which belongs to a list that
    // has the focus.
    ui().TreasureList->setFocus();
    QCOMPARE(m_w->selectedRow(), 0);

    const QPalette palette = ui().TreasureList->palette();
    const QRgb base = palette.color(QPalette::Active, QPalette::Base).rgb();
    const QRgb highlight = palette.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb frame = palette.color(QPalette::Active, QPalette::Mid).rgb();
    // If the frame had the colour of the background or of the white picture, the checks below
    // could not tell them apart.
    QVERIFY(frame != base && frame != paletteRgb(White));
    QImage shot = ui().TreasureList->viewport()->grab().toImage();
    const int colours[] = {Red, Green, Blue, White, White};
    for (int row = 0; row < 5; ++row) {
        const QRect item = m_w->itemRect(row);
        QCOMPARE(item.height(), 50);
        // Row 0 is the selected one, and the others lie on the list's own background.
        const QRgb background = row == 0 ? highlight : base;
        // The picture fills (15, 1) to (46, 32) inside a frame one pixel
        // round it, so a white picture shows on the white background. The
        // focus frame runs along the edges of the current item (row 0).
        for (int y = 1; y < 33; ++y) {
            QCOMPARE(shot.pixel(item.left() + 13, item.top() + y), background);
            QCOMPARE(shot.pixel(item.left() + 14, item.top() + y), frame);
            for (int x = 15; x < 15 + 32; ++x)
                QCOMPARE(shot.pixel(item.left() + x, item.top() + y), paletteRgb(colours[row]));
            QCOMPARE(shot.pixel(item.left() + 47, item.top() + y), frame);
            QCOMPARE(shot.pixel(item.left() + 48, item.top() + y), background);
        }
        // The frame's top and bottom run from x = 14 to 47, one pixel past the picture on either
        // side, at y = 0 and y = 33.
        for (int x = 14; x < 48; ++x) {
            // The focus frame runs along the current item's top edge.
            if (row != 0)
                QCOMPARE(shot.pixel(item.left() + x, item.top()), frame);
            QCOMPARE(shot.pixel(item.left() + x, item.top() + 33), frame);
        }
    }
    // True as soon as one pixel has another colour, which means that something is drawn in the
    // strip.
    const auto differsFrom = [](const QImage &strip, QRgb background) {
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                if (strip.pixel(x, y) != background)
                    return true;
        return false;
    };
    // Below the picture the name is drawn: not for an empty name, and never
    // the same for two different names, nor for the same name switched off
    // and on.
    const auto nameStrip = [&](int row) {
        const QRect item = m_w->itemRect(row);
        // The strip begins below the frame and ends with the item: 35 + 15 = 50.
        return shot.copy(item.left(), item.top() + 35, item.width(), 15);
    };
    // Row 0 is selected, so its empty background is the highlight and not the list's base colour.
    QVERIFY(differsFrom(nameStrip(0), highlight));
    QVERIFY(differsFrom(nameStrip(1), base));
    QVERIFY(!differsFrom(nameStrip(3), base));
    QVERIFY(nameStrip(1) != nameStrip(2));
    QVERIFY(differsFrom(nameStrip(4), base));
    QVERIFY(nameStrip(1) != nameStrip(4));
    // Right of the picture, an entry switched off has its mark.
    const auto marked = [&](int row) {
        // The mark's rectangle is given relative to the item, so it is moved to the item's place
        // in the list.
        const QRect mark =
            TreasureListDelegate::DisabledMark.translated(m_w->itemRect(row).topLeft());
        // Compared with the base colour, so this is meaningful for unselected rows. Row 0 is not
        // asked.
        return differsFrom(shot.copy(mark), base);
    };
    QCOMPARE((QList<bool>{marked(1), marked(2), marked(3), marked(4)}),
             (QList<bool>{true, false, false, false}));

    // Renamed "Gamma" and switched on, item 1 draws what item 2 draws,
    // though its own text stays "Beta".
    clickItem(1);
    typeName(QStringLiteral("Gamma"));
    QTest::keyClick(ui().ShortName, Qt::Key_Return);
    ui().TSCheck->click();
    // Item 1 must be unselected again before it is compared with item 2, or the two would differ
    // by the highlight alone.
    clickItem(0);
    QCOMPARE(m_w->itemTexts().value(1), QStringLiteral("Beta"));
    shot = ui().TreasureList->viewport()->grab().toImage();
    QCOMPARE(nameStrip(1), nameStrip(2));
    QVERIFY(!marked(1));
}

void TestMainWindow::emptyListSaysHowToBegin_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("hint");
    QTest::newRow("en") << "en"
                        << "No treasures yet. To begin, open a pack with File > Open, add a "
                           "treasure with Edit > Add, or drop a pack here.";
    QTest::newRow("ja") << "ja"
                        << QStringLiteral(
                               u"宝物はまだありません。ファイル(F) > 開く(O) "
                               u"でパックを開くか、編集(E) > 追加 "
                               u"で宝物を追加するか、ここにパックをドロップしてください。");
}

// While the list is empty it says how to begin, naming the menu items as
// the menus show them; once an entry is there, only the entry is drawn.
void TestMainWindow::emptyListSaysHowToBegin()
{
    QFETCH(QString, code);
    QFETCH(QString, hint);
    // Stored before the window opens, since both the hint and the menu names in it come from the
    // language.
    SettingsStore::WriteString(QStringLiteral("LANG"), code);
    TMainForm &form = openWindow();
    QCOMPARE(editor().entryCount(), 0);
    QCOMPARE(ui().TreasureList->emptyHint(), hint);

    QWidget *viewport = ui().TreasureList->viewport();
    const QRgb base = ui().TreasureList->palette().color(QPalette::Active, QPalette::Base).rgb();
    // Looks from the given height down to the end for any pixel that is not background. From 0 it
    // covers the whole list, and from one item's height everything below the first entry.
    const auto drawnBelow = [&](int top) {
        const QImage shot = viewport->grab().toImage();
        for (int y = top; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != base)
                    return true;
        return false;
    };
    QVERIFY(drawnBelow(0));
    form.AddTreasureClick();
    // With one entry the space below it must be empty, which shows that the hint is no longer
    // drawn.
    QVERIFY(!drawnBelow(TreasureListDelegate::ItemHeight));
    // Deleted again, the list says it once more.
    m_w->prompts.answers << QStringLiteral("Yes");
    // Deleting asks for confirmation, and the queued "Yes" answers it.
    QVERIFY(editor().deleteEntry(m_w->prompts));
    QVERIFY(drawnBelow(0));
}

// Written out in place of QTEST_MAIN so that the tests run under the editor's own application
// class. That same object is what the start-up tests hand to runEditor() as qApp.
int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
