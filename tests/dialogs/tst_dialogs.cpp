// The image editor dialog, the language dialog, the About box and the real
// file dialogs, each shown from the main window's commands (or, for the
// file dialogs, through the program's one way of showing them).
#include "about_box.h"
#include "chosen_file_dialog.h"
#include "code_page.h"
#include "default_images.h"
#include "ed_set_dlg.h"
#include "hoardwick_application.h"
#include "lang_set_dlg.h"
#include "language_file_path.h"
#include "main_form.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_editor.h"
#include "pack_io.h"
#include "settings_store.h"
#include "shipped_messages.h"
#include "test_window.h"
#include "text_table.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <utility>

using Lines = QList<QByteArray>;

// Qt Test keeps each data cell in a QVariant, so the enum must be known to the meta-type system
// before addColumn and QFETCH can carry it. The macro specialises a Qt template, which is why it
// stands at global scope and not inside the anonymous namespace below.
Q_DECLARE_METATYPE(FileToChoose)

namespace {

// The parts of a dialog, found by their layout names; complete is false
// when the window is not that dialog or a part is missing.
struct EditorDialog
{
    // Meant to be built at the start of a modal handler from whatever window came up. If that
    // window is of another class, the cast gives null, the part pointers keep their null
    // initialisers and complete stays false, so a handler has to check complete before it touches
    // a part.
    explicit EditorDialog(QWidget *modal)
        : dialog(qobject_cast<TEdSetDlg *>(modal))
    {
        if (!dialog)
            return;
        // The strings are object names, so renaming a control in the dialog breaks this look-up at
        // run time and not at compile time. findChild searches the children recursively and also
        // checks the type: a control that keeps its name but changes its class comes back as null
        // too.
        Editor = dialog->findChild<QLineEdit *>(QStringLiteral("Editor"));
        OpnBtn = dialog->findChild<QPushButton *>(QStringLiteral("OpnBtn"));
        OkBtn = dialog->findChild<QPushButton *>(QStringLiteral("OkBtn"));
        CancelBtn = dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"));
        complete = Editor && OpnBtn && OkBtn && CancelBtn;
    }
    // Borrowed, like the parts below. The program deletes the dialog once its showing ends, so
    // these pointers may be used inside the modal handler but not after the trigger that showed
    // the dialog has returned.
    TEdSetDlg *dialog;
    QLineEdit *Editor = nullptr;
    QPushButton *OpnBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    bool complete = false;
};

// The same look-up for the language dialog. Each row of LangList is one line of the language list
// file, shown whole with its code, such as "English en", so a row number in a test is the position
// of that line in the list given to makeProgramDir.
struct LanguageDialog
{
    explicit LanguageDialog(QWidget *modal)
        : dialog(qobject_cast<TLangSetDlg *>(modal))
    {
        if (!dialog)
            return;
        LangList = dialog->findChild<QListWidget *>(QStringLiteral("LangList"));
        OkBtn = dialog->findChild<QPushButton *>(QStringLiteral("OkBtn"));
        CancelBtn = dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"));
        complete = LangList && OkBtn && CancelBtn;
    }
    TLangSetDlg *dialog;
    QListWidget *LangList = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    bool complete = false;
};

// The same look-up for the About box. Bevel1 is asked for as a plain QWidget because the tests use
// its geometry alone, as the frame the labels have to stay inside. The labels are found as QLabel
// so that their text, font and pixmap can be read.
struct AboutBox
{
    explicit AboutBox(QWidget *modal)
        : box(qobject_cast<TAboutBox *>(modal))
    {
        if (!box)
            return;
        Button1 = box->findChild<QPushButton *>(QStringLiteral("Button1"));
        Bevel1 = box->findChild<QWidget *>(QStringLiteral("Bevel1"));
        ProgramIcon = box->findChild<QLabel *>(QStringLiteral("ProgramIcon"));
        ApName = box->findChild<QLabel *>(QStringLiteral("ApName"));
        Version = box->findChild<QLabel *>(QStringLiteral("Version"));
        VersinNo = box->findChild<QLabel *>(QStringLiteral("VersinNo"));
        Copyright = box->findChild<QLabel *>(QStringLiteral("Copyright"));
        complete = Button1 && Bevel1 && ProgramIcon && ApName && Version && VersinNo && Copyright;
    }
    TAboutBox *box;
    QPushButton *Button1 = nullptr;
    QWidget *Bevel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ApName = nullptr;
    QLabel *Version = nullptr;
    QLabel *VersinNo = nullptr;
    QLabel *Copyright = nullptr;
    bool complete = false;
};

// The lines of a shipped English language file.
Lines ShippedEnglishLines(const char *baseName)
{
    return TextTable::splitLines(
        ProgramFolder::shipped(QStringLiteral("ltexts/%1.en").arg(QLatin1String(baseName))));
}

// Turns lines back into the bytes of a language file, the counterpart of the split above. Every
// line gets its CR LF, the last one included, so "a" and "b" become "a\r\nb\r\n", and an empty
// list gives no bytes at all.
QByteArray Joined(const Lines &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The names a file dialog's list shows in its folder, sorted.
QStringList ListedNames(const QFileDialog &dialog)
{
    // Reads the model the view really shows, under the view's root index, so a proxy's filtering
    // counts. The file system model fills in the background, which means a call right after
    // setDirectory may see no rows yet: callers poll with QTRY. A missing view also gives an empty
    // list.
    QStringList names;
    const auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names.append(view->model()->index(row, 0, root).data().toString());
    // The view's own order is not what the tests are about. Sorting lets them compare with a plain
    // list of names, files and folders mixed, such as "painter" before "sub".
    names.sort();
    return names;
}

// Chooses the next filter of a file dialog as the user does: Down on its
// list of filters.
void ChooseNextFilter(QFileDialog &dialog)
{
    // "fileTypeCombo" is the object name inside Qt's own dialog, as are "listView" and
    // "fileNameEdit" elsewhere here. They exist only in the non-native dialog. The QVERIFY below
    // it ends this helper alone, not the handler that called it.
    auto *filters = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(filters);
    filters->setFocus();
    // A key press counts as the user's activation of an entry, and that signal is what makes the
    // dialog apply the filter. Setting the combo box's index from code would change the text shown
    // but leave the list of files as it was.
    QTest::keyClick(filters, Qt::Key_Down);
}

} // namespace

// Qt Test runs the private slots in the order declared, and pairs each with the slot of the same
// name ending in _data. Most tests follow one pattern: register a handler with onNext, trigger a
// command that blocks in the dialog's own event loop while the handler works in it, then check
// that the handler ran and that the driver did not have to close the window. A failed check inside
// a handler ends that handler only, so results needed later are copied into variables outside it.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorEmptyPathDoesNothing();
    void editorOkRewritesPath_data();
    void editorOkRewritesPath();
    void editorBrowse_data();
    void editorBrowse();
    void editorShowFailures_data();
    void editorShowFailures();
    void editorWriteFailureKeepsDialog();
    void editorAsksAboutAMissingProgram_data();
    void editorAsksAboutAMissingProgram();

    void languageLineRules_data();
    void languageLineRules();
    void languageSwitchChangesCaptions();
    void qtOwnTextsFollowTheLanguage();
    void languageCloseBoxRewritesAndReloads();
    void languageMissingListFile();
    void languageListKeepsOneLineSelected_data();
    void languageListKeepsOneLineSelected();
    void languageListOfManyLinesScrollsOnlyDown();
    void languageFailuresAfterDialog_data();
    void languageFailuresAfterDialog();
    void languageInUseIsSelected_data();
    void languageInUseIsSelected();
    void languageDialogFitsItsCaption_data();
    void languageDialogFitsItsCaption();

    void aboutBoxTexts_data();
    void aboutBoxTexts();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void aboutQtItem_data();
    void aboutQtItem();

    void keysLeaveTheSettingsDialogs_data();
    void keysLeaveTheSettingsDialogs();
    void dialogsCentredOverTheWindow_data();
    void dialogsCentredOverTheWindow();
    void dialogTextsInTheLanguage_data();
    void dialogTextsInTheLanguage();

    void screenReaderNames_data();
    void screenReaderNames();

    void realFileDialogs_data();
    void realFileDialogs();
    void saveAsAsksBeforeReplacing_data();
    void saveAsAsksBeforeReplacing();
    void paintProgramDialogListsFoldersAndPrograms();
    void fileDialogFiltersInTheLanguage_data();
    void fileDialogFiltersInTheLanguage();
    void openListsWhatSaveAsWrote();
    void fileDialogsLeaveNoPopupBehind_data();
    void fileDialogsLeaveNoPopupBehind();
    void typedFolderOpensIt_data();
    void typedFolderOpensIt();
    void fileDialogColumnsInTheLanguage_data();
    void fileDialogColumnsInTheLanguage();

private:
    // The window does not exist until this has run. Whatever start-up must find, such as LANG or
    // the files of a program folder, has to be in place before the call, and faults meant to hit a
    // later step are set up after it.
    void openWindow(const QString &programDir = ShippedProgramDir());
    // The test's own program folder with the shipped languages and, when
    // list is given, a language list of those lines (else none at all).
    QString makeProgramDir(const Lines &list);
    // Adds a language under code: the English files with title as the
    // program name.
    void addLanguage(const QString &code, const QByteArray &title);
    // Opens the window in a language of the English files whose label
    // lines are these.
    void openWindowWithLabels(const Lines &labels);

    // Owns the window and everything around it for the test function in progress. Handlers reach
    // the window through it, which works because it is replaced in init and cleared in cleanup,
    // never while a test function runs.
    std::unique_ptr<TestWindow> m_w;
};

// Qt Test calls this before each data row as well as before each plain test, so every row gets its
// own temporary settings and scratch folder. That is why a row can count on GEDIT and LANG being
// unset until it writes them.
void TestDialogs::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestDialogs::cleanup()
{
    // Asked for before the window goes, since the window keeps the record. This catches what the
    // test body may not look at: a second dialog nobody expected, a handler whose dialog never
    // came, or a file name queued in vain.
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

// Start-up takes the language from LANG and falls to English when a test stored none, which is why
// many tests compare with English texts without choosing a language first.
void TestDialogs::openWindow(const QString &programDir)
{
    QVERIFY(m_w->open(programDir));
}

QString TestDialogs::makeProgramDir(const Lines &list)
{
    // The folder is created at the first request and kept for the whole test, so this can be mixed
    // with addLanguage in either order: both work on the same folder.
    ProgramFolder &folder = m_w->programFolder();
    // An empty list stands for a missing file, not an empty one. Start-up does not need the file;
    // the language dialog reads it when it opens, and languageMissingListFile depends on the
    // failure appearing there.
    if (list.isEmpty())
        folder.remove(QStringLiteral("Hdwkllist.cfg"));
    else
        folder.setLanguageList(list);
    return folder.path();
}

void TestDialogs::addLanguage(const QString &code, const QByteArray &title)
{
    // Only the program name differs from English. As it becomes the main window's title, a test
    // can tell from the title alone whether the files of this code were loaded. Calling it for a
    // code that already exists replaces that language's files, which
    // languageCloseBoxRewritesAndReloads uses.
    Lines labels = ShippedEnglishLines("hklabels");
    labels[1] = title;
    m_w->programFolder().addLanguage(
        code, ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")), Joined(labels),
        ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en")));
}

// The language is the test's own "tt", and openInLanguage stores its code in LANG, so callers do
// not write it. Menus and messages are the complete English ones, which leaves the label lines as
// the single thing a test varies: shortened to drop lines, or edited to put its own texts in.
void TestDialogs::openWindowWithLabels(const Lines &labels)
{
    QVERIFY(m_w->openInLanguage(ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")),
                                Joined(labels),
                                ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en"))));
}

// ---- image editor dialog ---------------------------------------------------------

void TestDialogs::editorEmptyPathDoesNothing()
{
    openWindow();
    bool stayedOpen = false;
    // A QPointer turns null by itself when its object is deleted. A plain pointer could not show,
    // after the trigger returns, whether the dialog was destroyed or just hidden.
    QPointer<QWidget> shown;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        shown = d.dialog;
        QCOMPARE(d.dialog->parentWidget(), &m_w->form());
        QCOMPARE(d.dialog->windowTitle(), QStringLiteral("Image editor"));
        QCOMPARE(d.OpnBtn->text(), QStringLiteral("Browse"));
        QCOMPARE(d.Editor->text(), QString());
        // The click is handled before mouseClick returns, so the visibility read straight after it
        // tells whether OK ended the dialog. With an empty field it must not. The Cancel click
        // then ends the showing, which keeps the driver from having to force it.
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        stayedOpen = d.dialog->isVisible();
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    m_w->ui.ImageEditor->trigger();

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(stayedOpen);
    // Made for the one showing.
    QVERIFY(shown.isNull());
    // The key must not exist at all. Reading it as text could not tell a missing value from an
    // empty one that OK had stored.
    QVERIFY(!SettingsFolder::holds(QStringLiteral("GEDIT")));
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

void TestDialogs::editorOkRewritesPath_data()
{
    QTest::addColumn<QString>("typed"); // empty: keep what the dialog shows
    QTest::addColumn<QString>("stored");
    // Neither names a program: the user keeps it all the same.
    QTest::addRow("typed path kept with its blanks") << QStringLiteral(" /opt/My Paint/paint --x ")
                                                     << QStringLiteral(" /opt/My Paint/paint --x ");
    // The stored data end at a NUL; OK rewrites what the field shows.
    QTest::addRow("unchanged path rewritten") << QString() << QStringLiteral("/usr/bin/paint");
}

void TestDialogs::editorOkRewritesPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Written through raw() because the value must hold a NUL in its middle. The dialog is
    // expected to show the 14 characters before it, "/usr/bin/paint", and OK to store exactly
    // those, so the "old" after the NUL disappears from the settings.
    SettingsFolder::raw()->setValue(QStringLiteral("GEDIT"),
                                    QStringLiteral("/usr/bin/paint") + QChar(u'\0')
                                        + QStringLiteral("old"));
    openWindow();
    // One answer for one question. OK in the first showing asks because the program cannot be
    // found, and Yes keeps the path. The second showing is left by its close box, which stores
    // nothing and so asks nothing; the single event at the end confirms it.
    m_w->prompts.answers << QStringLiteral("Yes");

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        QCOMPARE(d.Editor->text(), QStringLiteral("/usr/bin/paint"));
        if (!typed.isEmpty()) {
            d.Editor->clear();
            QTest::keyClicks(d.Editor, typed);
        }
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.ImageEditor->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    // Compared through raw() again, as this gives the whole stored value. A tail left behind the
    // NUL would make the strings differ here.
    QCOMPARE(SettingsFolder::raw()->value(QStringLiteral("GEDIT")).toString(), stored);

    // The next showing reads the stored path again.
    const auto again = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        QCOMPARE(d.Editor->text(), stored);
        d.dialog->close();
    });
    m_w->ui.ImageEditor->trigger();
    QVERIFY(again->ran);
    QVERIFY(!again->forced);
    QCOMPARE(SettingsFolder::raw()->value(QStringLiteral("GEDIT")).toString(), stored);
    QCOMPARE(
        m_w->prompts.events,
        QStringList{
            QStringLiteral("question %1: %2").arg(MessageLine::PaintProgramMissing).arg(stored)});
}

void TestDialogs::editorBrowse_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("written");
    // A path is new in the settings only when a file was both chosen and confirmed. In the last
    // row OK does store, but it stores the field's old text again, so the old path is what must be
    // found.
    QTest::addRow("choose, then Cancel") << true << false << false;
    QTest::addRow("choose, then OK") << true << true << true;
    QTest::addRow("cancel the file dialog, then OK") << false << true << false;
}

// Browse asks for a program in the real file dialog, with the dialog as its
// owner; the chosen file shows in the field and is stored only by OK.
void TestDialogs::editorBrowse()
{
    QFETCH(bool, chosen);
    QFETCH(bool, confirm);
    QFETCH(bool, written);
    const QString painter = m_w->scratch.write(QStringLiteral("painter"), "#!/bin/sh\n");
    const QString oldPainter = m_w->scratch.write(QStringLiteral("oldpainter"), "#!/bin/sh\n");
    // Both files need the execute permission. OK asks about a program that cannot be run, and this
    // test expects no question at all, including in the row where OK confirms the old path.
    for (const QString &file : {painter, oldPainter})
        QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner));
    const QString old = QDir::toNativeSeparators(oldPainter);
    SettingsStore::WriteString(QStringLiteral("GEDIT"), old);
    const QString program = QDir::toNativeSeparators(painter);
    openWindow();

    QString shown;
    QWidget *browsing = nullptr;
    QWidget *fileDialogOwner = nullptr;
    bool programsListed = false;
    // Two handlers are queued, and the driver hands them out in the order the windows come up:
    // this one gets the editor dialog, the next one the file dialog. The file dialog opens inside
    // the click on OpnBtn below, so that click returns only after the second handler has finished,
    // and the field can then be read.
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        browsing = d.dialog;
        QTest::mouseClick(d.OpnBtn, Qt::LeftButton);
        shown = d.Editor->text();
        QTest::mouseClick(confirm ? d.OkBtn : d.CancelBtn, Qt::LeftButton);
    });
    const auto browse = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        fileDialogOwner = dialog->parentWidget();
        // The paint program's dialog: the files one may run, no suffix.
        programsListed = dialog->proxyModel() && dialog->defaultSuffix().isEmpty();
        if (!chosen) {
            dialog->reject();
            return;
        }
        // The typed name is relative, so the dialog must stand in the scratch folder before it is
        // confirmed. The field is cleared first because it may already hold a proposed name.
        dialog->setDirectory(m_w->scratch.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QStringLiteral("painter"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    m_w->ui.ImageEditor->trigger();

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(browse->ran);
    QVERIFY(!browse->forced);
    QVERIFY(browsing);
    // Both addresses were noted while the dialogs were up. The owner matters to the user: with the
    // main window as owner, the file dialog would not be tied to the dialog it was opened from.
    QCOMPARE(fileDialogOwner, browsing);
    QVERIFY(programsListed);
    // The window's prompts are not asked: the dialog has its own.
    QCOMPARE(m_w->prompts.events, QStringList());
    QCOMPARE(shown, chosen ? program : old);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), written ? program : old);
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

void TestDialogs::editorShowFailures_data()
{
    QTest::addColumn<int>("labelLines");
    QTest::addColumn<QVariant>("gedit");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    const QVariant path(QStringLiteral("/usr/bin/paint"));
    const QString caption = QStringLiteral("Editor [*] & co");
    QTest::addRow("GEDIT is not a text")
        << 15 << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
        << QStringLiteral("\"GEDIT\"") << caption << QStringLiteral("Pick...");
    QTest::addRow("button caption line missing")
        << 12 << path << QStringLiteral("Line 12 ") << caption << QStringLiteral("Browse");
    QTest::addRow("window caption line missing")
        << 11 << path << QStringLiteral("Line 11 ") << QStringLiteral("Image editor")
        << QStringLiteral("Browse");
}

// A step that fails while the dialog opens is shown; the dialog opens with
// the steps before it done, and the path field stays empty.
void TestDialogs::editorShowFailures()
{
    QFETCH(int, labelLines);
    QFETCH(QVariant, gedit);
    QFETCH(QString, error);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    // Stored raw because the first row needs a list of two strings under GEDIT, a value that is no
    // single text. The other rows store a proper path here, to show that the field stays empty
    // even though the path could have been read.
    SettingsFolder::raw()->setValue(QStringLiteral("GEDIT"), gedit);
    Lines labels = ShippedEnglishLines("hklabels").mid(0, labelLines);
    labels[0] = "Courier";
    if (labelLines > 11)
        labels[11] = "Editor [*] & co"; // shown literally
    if (labelLines > 12)
        labels[12] = "Pick...";
    openWindowWithLabels(labels);

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        // The errors are read inside the handler, while the dialog is up. One entry here shows
        // that the failure was reported during the opening, and that the steps after it were
        // skipped and not tried and reported in turn.
        const QStringList errors = m_w->prompts.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
        // Steps before the failure are done: the face name first of all.
        QCOMPARE(d.dialog->font().family(), QStringLiteral("Courier"));
        // In Qt, "[*]" in a window title is a placeholder for the mark of unsaved changes. The
        // title of the window handle is what the window system gets, after Qt has dealt with the
        // placeholder, so it shows what the user sees. windowTitle() would give the text before
        // that step.
        QCOMPARE(d.dialog->windowHandle()->title(), caption);
        QCOMPARE(d.OpnBtn->text(), button);
        QCOMPARE(d.Editor->text(), QString());
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    m_w->ui.ImageEditor->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestDialogs::editorWriteFailureKeepsDialog()
{
    openWindow();
    // Blocked only now, so that start-up can still read and write its settings. From here on a
    // store fails, and the test can place the failure at the OK click.
    m_w->settings.block();

    bool stayedOpen = false;
    QStringList errorsWhileOpen;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        // "sh" is found on the PATH, so OK asks no question and goes straight to storing. Any
        // other outcome than a failed write is kept out of this test.
        QTest::keyClicks(d.Editor, QStringLiteral("sh"));
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        stayedOpen = d.dialog->isVisible();
        // Counted before Cancel and again after the dialog has gone. Both counts must be one: OK
        // reports the failed write, and leaving by Cancel does not try to store again.
        errorsWhileOpen = m_w->prompts.errors();
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    m_w->ui.ImageEditor->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(stayedOpen);
    QCOMPARE(errorsWhileOpen.size(), 1);
    QVERIFY2(errorsWhileOpen.first().contains(QStringLiteral("\"GEDIT\"")),
             qPrintable(errorsWhileOpen.first()));
    QCOMPARE(m_w->prompts.errors().size(), 1);
}

void TestDialogs::editorAsksAboutAMissingProgram_data()
{
    // "Missing" covers more than a file that does not exist. A file without the execute
    // permission, a folder, and a bare name not found on the PATH lead to the same question. An
    // empty answer marks the rows where a question would be an error.
    QTest::addColumn<QString>("program"); // "<here>/": in the test's folder
    QTest::addColumn<QString>("answer");  // to the question; empty: none comes
    QTest::addColumn<bool>("stored");
    QTest::addRow("an executable file") << "<here>/painter" << QString() << true;
    QTest::addRow("a name on the PATH") << "sh" << QString() << true;
    QTest::addRow("no such file, kept all the same") << "<here>/gone"
                                                     << "Yes" << true;
    QTest::addRow("no such file, back to the field") << "<here>/gone"
                                                     << "No" << false;
    QTest::addRow("a file that may not be run") << "<here>/picture.bmp"
                                                << "No" << false;
    QTest::addRow("a folder") << "<here>/tools"
                              << "No" << false;
    QTest::addRow("a name nowhere on the PATH") << "no-such-paint-program"
                                                << "Yes" << true;
}

// OK on a program that cannot be started names it: Yes stores it all the
// same, No leaves the dialog open with the path selected in the field.
void TestDialogs::editorAsksAboutAMissingProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, answer);
    QFETCH(bool, stored);
    const QString painter = m_w->scratch.write(QStringLiteral("painter"), "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(painter, QFile::permissions(painter) | QFileDevice::ExeOwner));
    m_w->scratch.write(QStringLiteral("picture.bmp"), "BM");
    QVERIFY(QDir().mkpath(m_w->scratch.path(QStringLiteral("tools"))));
    // The scratch folder's path is not known when the rows are made, so they carry a marker.
    // "<here>/gone" becomes the folder's path with "/gone" after it, while "sh" and the other bare
    // name have no marker and pass unchanged.
    program.replace(QStringLiteral("<here>/"), m_w->scratch.path() + QLatin1Char('/'));
    openWindow();
    if (!answer.isEmpty())
        m_w->prompts.answers << answer;

    bool stayedOpen = false;
    bool fieldReady = false;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        EditorDialog d(modal);
        QVERIFY(d.complete);
        QTest::keyClicks(d.Editor, program);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        stayedOpen = d.dialog->isVisible();
        // After No the user should be able to type a better path at once. That takes two things:
        // the field has the focus, and its whole text is selected so that typing replaces it.
        fieldReady = d.dialog->focusWidget() == d.Editor && d.Editor->selectedText() == program;
        // When the path was stored the dialog has already ended, and only a dialog that stayed
        // needs Cancel to end it.
        if (stayedOpen)
            QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    m_w->ui.ImageEditor->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->prompts.events,
             answer.isEmpty() ? QStringList()
                              : QStringList{QStringLiteral("question %1: %2")
                                                .arg(MessageLine::PaintProgramMissing)
                                                .arg(program)});
    // OK has two outcomes and no third: it stores and closes, or it does neither. When it stays
    // open, Cancel must also leave GEDIT unset, which the last comparison checks as an empty text.
    QCOMPARE(stayedOpen, !stored);
    if (!stored)
        QVERIFY(fieldReady);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), stored ? program : QString());
}

// ---- language dialog --------------------------------------------------------

void TestDialogs::languageLineRules_data()
{
    // The rows describe one rule: the code is at most two characters, taken after the last space,
    // or from the start of the line when it has no space. "Chinese zh-TW" gives "zh", "Deutsch"
    // gives "De", and a line ending in a space leaves nothing, an empty code.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("code");
    QTest::addRow("name, one space, code") << QByteArray("Deutsch de") << QStringLiteral("de");
    QTest::addRow("two spaces before the code")
        << QByteArray("English  en") << QStringLiteral("en");
    QTest::addRow("spaces inside the name")
        << QByteArray("Brazilian Portuguese pt") << QStringLiteral("pt");
    QTest::addRow("no space") << QByteArray("Deutsch") << QStringLiteral("De");
    QTest::addRow("one letter after the last space") << QByteArray("Test x") << QStringLiteral("x");
    QTest::addRow("ending in a space") << QByteArray("Nothing ") << QString();
    QTest::addRow("longer code cut to two") << QByteArray("Chinese zh-TW") << QStringLiteral("zh");
    // The lines are bytes in the program's code page, where each of these Japanese characters
    // takes two bytes. The row without a space expects two whole characters, four bytes, so the
    // line must be decoded before the code is cut from it.
    QTest::addRow("Japanese name")
        << QByteArray("\x93\xFA\x96\x7B\x8C\xEA ja") << QStringLiteral("ja");
    QTest::addRow("Japanese name, no space")
        << QByteArray("\x93\xFA\x96\x7B\x8C\xEA") << QStringLiteral(u"日本");
}

// OK takes the code of the line chosen; LANG is written and the files named
// by the code are loaded.
void TestDialogs::languageLineRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, code);
    // "English en" comes second on purpose. It is the language in use, so the dialog opens on row
    // 1 and one press of Up reaches the line under test in row 0.
    const QString dir = makeProgramDir({line, "English en"});
    // The title carries the code, so each row ends with a window title of its own. It is encoded
    // because label files hold code page bytes, and one of the codes is Japanese.
    const QByteArray title = CodePage::encode(QStringLiteral("Program ") + code);
    addLanguage(code, title);
    openWindow(dir);
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("en"));

    QPointer<QWidget> shown;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        shown = d.dialog;
        QCOMPARE(d.dialog->parentWidget(), &m_w->form());
        QCOMPARE(d.LangList->count(), 2);
        QTest::keyClick(d.LangList, Qt::Key_Up);
        QCOMPARE(d.LangList->currentRow(), 0);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        // The code is taken before the dialog has closed.
        QCOMPARE(d.dialog->chosenCode(), std::optional<QString>(code));
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(m_w->prompts.errors(), QStringList());
    QCOMPARE(m_w->editor().language().langCode(), code);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), code);
    QCOMPARE(m_w->form().windowTitle(), QStringLiteral("Program ") + code);
    QVERIFY(shown.isNull());
}

void TestDialogs::languageSwitchChangesCaptions()
{
    openWindow();
    // The English texts are checked first so that the comparisons after the switch prove a change,
    // not just a state.
    QCOMPARE(m_w->form().windowTitle(), QStringLiteral("Hoardwick"));
    QCOMPARE(m_w->ui.TListLabel->text(), QStringLiteral("Treasures"));

    // Pick the second line, Japanese.
    auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        QCOMPARE(d.LangList->count(), 2);
        QCOMPARE(d.LangList->item(0)->text(), QStringLiteral("English en"));
        QCOMPARE(d.LangList->item(1)->text(), QStringLiteral(u"日本語 ja"));
        QListWidget *list = d.LangList;
        // An item view receives its mouse events in the viewport, and visualItemRect gives its
        // rectangle in the viewport's coordinates, so the click has to go there and not to the
        // list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->currentRow(), 1);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("ja"));
    // One text of each sort is compared: a label, a check box, a menu title and a menu item. Menu
    // texts and labels come from different files, and both have to be applied to controls that
    // already exist. The font face is checked as well, since it too is a line of the label file.
    QCOMPARE(m_w->ui.TListLabel->text(), QStringLiteral(u"宝物リスト"));
    QCOMPARE(m_w->ui.TSCheck->text(), QStringLiteral(u"有効"));
    QCOMPARE(m_w->ui.File1->title(), QStringLiteral(u"ファイル(&F)"));
    QCOMPARE(m_w->ui.About->text(), QStringLiteral(u"バージョン情報(&A)"));
    QCOMPARE(m_w->ui.TListLabel->font().family(), QStringLiteral("IPAPGothic"));

    // The dialog now speaks Japanese, in its face, with Japanese selected;
    // Home and OK go back to the first line, English.
    run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        QCOMPARE(d.dialog->windowTitle(), QStringLiteral(u"言語設定"));
        QCOMPARE(d.CancelBtn->text(), QStringLiteral(u"キャンセル"));
        QCOMPARE(d.dialog->font().family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(d.dialog->font().pixelSize(), 12);
        QCOMPARE(d.LangList->currentRow(), 1);
        // From row 1, Home selects row 0. The way back to English matters as much as the way out:
        // the captions, the stored LANG and the font must all return, with nothing of the Japanese
        // face left on the labels.
        QTest::keyClick(d.LangList, Qt::Key_Home);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("en"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    QCOMPARE(m_w->ui.TListLabel->text(), QStringLiteral("Treasures"));
    QCOMPARE(m_w->ui.File1->title(), QStringLiteral("&File"));
    QCOMPARE(m_w->ui.TListLabel->font().family(), QStringLiteral("DejaVu Sans Condensed"));
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

// Qt's own texts (the boxes' buttons, the file dialogs) come in the
// language chosen, or in English when Qt has no translation for it.
void TestDialogs::qtOwnTextsFollowTheLanguage()
{
    // A language the editor has files for but Qt has no translation for. It needs complete files,
    // or loading it would report an error and the test could not tell what became of Qt's own
    // texts.
    addLanguage(QStringLiteral("tt"), "Hoardwick tt");
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("ja"));
    openWindow(makeProgramDir({"English en", "\x93\xFA\x96\x7B\x8C\xEA ja", "Test tt"}));
    // The button box is made anew at each call because a button takes its text when it is created.
    // The second helper below asks the translator directly, so a failure shows whether the
    // translation or the button is at fault.
    const auto yesButton = [] {
        const QDialogButtonBox box(QDialogButtonBox::Yes);
        return box.button(QDialogButtonBox::Yes)->text();
    };
    const auto yesText = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    // Japanese from the start.
    QCOMPARE(yesText(), QStringLiteral(u"はい(&Y)"));

    // The order makes each step a change: Japanese at start-up, then "tt", where Qt's Japanese
    // texts must go away, then Japanese again, where they must come back, and at last English,
    // where they must go once more. Going down the list from "English en" would leave out the step
    // from Japanese to a language unknown to Qt.
    for (const int row : {2, 1, 0}) {
        const auto run = m_w->modals.onNext([&](QWidget *modal) {
            LanguageDialog d(modal);
            QVERIFY(d.complete);
            d.LangList->setCurrentRow(row);
            QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        });
        m_w->ui.LanguageSet->trigger();
        QVERIFY(run->ran && !run->forced);
        QCOMPARE(m_w->prompts.errors(), QStringList());
        if (row == 1) {
            QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("ja"));
            QCOMPARE(yesText(), QStringLiteral(u"はい(&Y)"));
            QCOMPARE(yesButton(), QStringLiteral(u"はい(&Y)"));
            QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                     QStringLiteral(u"アドレス:"));
        } else {
            QCOMPARE(yesText(), QStringLiteral("&Yes"));
            QCOMPARE(yesButton(), QStringLiteral("&Yes"));
        }
    }
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("en"));
}

void TestDialogs::languageCloseBoxRewritesAndReloads()
{
    const QString dir = makeProgramDir({"\x93\xFA\x96\x7B\x8C\xEA ja", "English en"});
    // The window starts with the shipped English files, so its title is "Hoardwick" at this point.
    // The changes below have to come after start-up; the title "Reloaded" at the end can then only
    // stem from a second reading.
    openWindow(dir);
    // Meanwhile another copy of the program stored another code, and the
    // English files changed on disk.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("xx"));
    addLanguage(QStringLiteral("en"), "Reloaded");

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        QCOMPARE(d.LangList->currentRow(), 1); // English, in use
        // Moves the selection to Japanese before closing. The close box must ignore that selection
        // and work with the language in use: "en" replaces the foreign "xx" in LANG, and the
        // English files are read again.
        QTest::keyClick(d.LangList, Qt::Key_Home);
        d.dialog->close();
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("en"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    QCOMPARE(m_w->form().windowTitle(), QStringLiteral("Reloaded"));
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

void TestDialogs::languageMissingListFile()
{
    const QString dir = makeProgramDir({});
    openWindow(dir);
    // Gives the final check something to find. The stored code differs from the one in use, so
    // "en" in LANG at the end proves that closing the dialog wrote it.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("xx"));

    QStringList errorsAtOpen;
    QStringList errorsAfterOk;
    bool stayedOpen = false;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        // Errors are copied at each stage so that they can be told apart later: one when the
        // dialog opens, which names the list file, and a second after OK.
        errorsAtOpen = m_w->prompts.errors();
        QCOMPARE(d.LangList->count(), 0);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        errorsAfterOk = m_w->prompts.errors();
        stayedOpen = d.dialog->isVisible();
        d.dialog->close();
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);

    QCOMPARE(errorsAtOpen.size(), 1);
    QVERIFY2(errorsAtOpen.first().contains(languageListPath(dir)),
             qPrintable(errorsAtOpen.first()));
    QCOMPARE(errorsAfterOk.size(), 2);
    // An empty list has no current row, and Qt's number for that is -1. OK reports the row it
    // could not take, stays open and takes no code.
    QVERIFY2(errorsAfterOk.last().contains(QStringLiteral("-1")), qPrintable(errorsAfterOk.last()));
    QVERIFY(stayedOpen);
    // The close box then rewrote LANG with the unchanged code and reloaded.
    QCOMPARE(m_w->prompts.errors().size(), 2);
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("en"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
}

// How a user tries to leave the list without a selected line.
enum class Unselect { ClickBelowTheLines, CtrlClickOnTheLine, CtrlSpace };
// Lets the enum travel in the test's data column, as for FileToChoose at the top. It is declared
// here because the enum itself is.
Q_DECLARE_METATYPE(Unselect)

void TestDialogs::languageListKeepsOneLineSelected_data()
{
    QTest::addColumn<Unselect>("how");
    QTest::addRow("click below the lines") << Unselect::ClickBelowTheLines;
    QTest::addRow("Ctrl+click on the selected line") << Unselect::CtrlClickOnTheLine;
    QTest::addRow("Ctrl+Space") << Unselect::CtrlSpace;
}

// While the list has lines one of them stays selected, so OK always has a
// language to take.
void TestDialogs::languageListKeepsOneLineSelected()
{
    QFETCH(Unselect, how);
    openWindow();
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        QListWidget *list = d.LangList;
        QCOMPARE(list->count(), 2);
        const QPoint second = list->visualItemRect(list->item(1)).center();
        // Selects Japanese, which is not the language the dialog opened on. If one of the gestures
        // put the selection back on the first line, the check on the selected items would catch
        // it, and so would the language at the end.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(1)});
        switch (how) {
        case Unselect::ClickBelowTheLines: {
            // Two pixels above the lower edge of the viewport, in the empty space under the two
            // lines. The check that no item lies there guards the test itself: on a line the click
            // would select it and prove nothing about the empty space.
            const QPoint below(second.x(), list->viewport()->height() - 2);
            QVERIFY(!list->itemAt(below));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
            break;
        }
        // With Ctrl held, a click on a selected line normally takes the selection away, even in a
        // list that allows one selected line. Ctrl+Space does the same for the current line from
        // the keyboard.
        case Unselect::CtrlClickOnTheLine:
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
            break;
        case Unselect::CtrlSpace:
            QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
            break;
        }
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(1)});
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->prompts.errors(), QStringList());
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("ja"));
}

// More lines than the list shows: a vertical scroll bar, and no horizontal
// one for lines that fit beside it.
void TestDialogs::languageListOfManyLinesScrollsOnlyDown()
{
    // All ten lines carry the code "en", so whichever is chosen leaves the language as it is and
    // loading cannot fail. Only the list's layout is under test.
    Lines lines;
    for (int n = 0; n < 10; ++n)
        lines.append("Language " + QByteArray::number(n) + " en");
    openWindow(makeProgramDir(lines));
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        QListWidget *list = d.LangList;
        QCOMPARE(list->count(), 10);
        // Scroll bars are laid out after the window is shown, so their state is waited for. Once
        // the vertical bar is there, the horizontal one can be judged, because the vertical bar is
        // what takes width away from the lines.
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // A maximum of 0 means there is nothing to scroll sideways. A hidden bar alone would not
        // show that, since a list can hide its bar and still have lines wider than the viewport.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        // Each line is 13 pixels high and spans the list beside the bar.
        for (int row = 0; row < list->count(); ++row) {
            const QRect line = list->visualItemRect(list->item(row));
            QCOMPARE(line.height(), 13);
            QCOMPARE(line.width(), list->viewport()->width());
        }
        // The line under the cursor is the one clicked.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 9);
        const QRect last = list->visualItemRect(list->item(9));
        QVERIFY(list->viewport()->rect().contains(last));
        QCOMPARE(list->itemAt(last.center()), list->item(9));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
}

void TestDialogs::languageFailuresAfterDialog_data()
{
    // The program folder has no files for "de" in either row. In the first row the write of LANG
    // fails, and still just one error is expected: the sequence ends there, for loading the
    // missing files would bring a second one. In the second row the write succeeds and the loading
    // fails at the menu file.
    QTest::addColumn<bool>("settingsBroken");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("storedLang");
    QTest::addRow("LANG cannot be written") << true << QStringLiteral("\"LANG\"") << QString();
    QTest::addRow("language files missing")
        << false << QStringLiteral("hkmenuitems.de") << QStringLiteral("de");
}

// The code chosen stays in use, the screen keeps its texts, and the program
// goes on.
void TestDialogs::languageFailuresAfterDialog()
{
    QFETCH(bool, settingsBroken);
    QFETCH(QString, error);
    QFETCH(QString, storedLang);
    const QString dir = makeProgramDir({"Deutsch de", "English en"});
    openWindow(dir);
    // After start-up, so that the one write that fails is the one made for the language chosen.
    if (settingsBroken)
        m_w->settings.block();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        d.LangList->setCurrentRow(0);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    const QStringList errors = m_w->prompts.errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
    // The code in use and the texts on the screen part ways here: the code is already "de" while
    // every caption is still English. LANG follows the write alone, unset in the first row and
    // "de" in the second.
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("de"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), storedLang);
    QCOMPARE(m_w->form().windowTitle(), QStringLiteral("Hoardwick"));
    QCOMPARE(m_w->ui.TListLabel->text(), QStringLiteral("Treasures"));
    QVERIFY(m_w->form().isVisible());
}

void TestDialogs::languageInUseIsSelected_data()
{
    QTest::addColumn<QString>("lang"); // at start
    QTest::addColumn<QByteArrayList>("list");
    QTest::addColumn<int>("row");
    // What an immediate OK leads to. It equals the language at start in every row but the last:
    // there "en" is not in the list, the dialog opens on row 0, and OK switches to the Japanese
    // line found there.
    QTest::addColumn<QString>("afterOk"); // the language OK at once leaves in use
    const QByteArray japanese("\x93\xFA\x96\x7B\x8C\xEA ja");
    QTest::addRow("English, the second line")
        << "en" << QByteArrayList{japanese, "English en"} << 1 << "en";
    QTest::addRow("Japanese, the second line")
        << "ja" << QByteArrayList{"English en", japanese} << 1 << "ja";
    QTest::addRow("listed twice: the first")
        << "en" << QByteArrayList{japanese, "English en", "English again en"} << 1 << "en";
    QTest::addRow("not listed: the first line")
        << "en" << QByteArrayList{japanese, "Deutsch de"} << 0 << "ja";
}

// The dialog opens on the language in use, so OK at once keeps it; when the
// list does not have it, on the first line.
void TestDialogs::languageInUseIsSelected()
{
    QFETCH(QString, lang);
    QFETCH(QByteArrayList, list);
    QFETCH(int, row);
    QFETCH(QString, afterOk);
    // Has to precede the opening of the window, which reads LANG once at start-up. The list is
    // read later, by the dialog, so its order has no part in which language the window starts in.
    SettingsStore::WriteString(QStringLiteral("LANG"), lang);
    openWindow(makeProgramDir(list));
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        QCOMPARE(d.LangList->currentRow(), row);
        // The current row and the selection are separate things in Qt's item views. The current
        // row alone could be right with no line shown as selected, so both are compared.
        QCOMPARE(d.LangList->selectedItems(), QList<QListWidgetItem *>{d.LangList->item(row)});
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->prompts.errors(), QStringList());
    QCOMPARE(m_w->editor().language().langCode(), afterOk);
}

void TestDialogs::languageDialogFitsItsCaption_data()
{
    QTest::addColumn<QString>("lang"); // tt: the English labels with the caption below
    QTest::addColumn<QByteArray>("caption");
    QTest::addRow("en") << "en" << QByteArray();
    QTest::addRow("ja") << "ja" << QByteArray();
    QTest::addRow("a long caption")
        << "tt" << QByteArray("Choose the language of the menus, the labels and the messages");
}

// The title bar has room for the caption beside its icon and close box (in
// a bold face of the application's font, as most desktops draw it); a
// longer caption widens the dialog, its controls staying in the middle.
void TestDialogs::languageDialogFitsItsCaption()
{
    QFETCH(QString, lang);
    QFETCH(QByteArray, caption);
    if (caption.isEmpty()) {
        SettingsStore::WriteString(QStringLiteral("LANG"), lang);
        openWindow();
    } else {
        // Takes the English labels whole and replaces one line, so the dialog differs from the
        // shipped English one in its caption and nothing else.
        Lines labels = ShippedEnglishLines("hklabels");
        labels[LabelLine::LanguageSettingsCaption] = caption;
        openWindowWithLabels(labels);
    }
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        LanguageDialog d(modal);
        QVERIFY(d.complete);
        // The test cannot measure the real title bar, which the window manager draws, so it
        // estimates: the caption in bold, plus twice the font's height for the icon and the close
        // box, must fit in the dialog's width.
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        const int width = d.dialog->width();
        QVERIFY2(title.horizontalAdvance(d.dialog->windowTitle()) + 2 * title.height() <= width,
                 qPrintable(d.dialog->windowTitle()));
        // Equal minimum and maximum widths mean that the user cannot resize the dialog sideways.
        // The controls placed for this width therefore stay in the middle.
        QCOMPARE(d.dialog->minimumWidth(), width);
        QCOMPARE(d.dialog->maximumWidth(), width);
        // The list and the pair of buttons in the middle.
        QVERIFY(qAbs(d.LangList->geometry().center().x() - width / 2) <= 1);
        // The middle of the pair lies halfway between the left edge of OK and the right edge of
        // Cancel. One pixel of tolerance, here and for the list, allows for the halves lost in
        // integer division.
        QVERIFY(qAbs((d.OkBtn->geometry().left() + d.CancelBtn->geometry().right()) / 2 - width / 2)
                <= 1);
        QVERIFY(d.OkBtn->geometry().right() < d.CancelBtn->geometry().left());
        // The long caption must really have widened the dialog. Without this bound the row would
        // also pass if the caption happened to fit the usual width.
        if (!caption.isEmpty())
            QVERIFY(width > 300);
        d.dialog->reject();
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

// ---- About box -----------------------------------------------------------------

void TestDialogs::aboutBoxTexts_data()
{
    QTest::addColumn<bool>("ownLabels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("face");
    QTest::addRow("shipped English")
        << false << QStringLiteral("About") << QStringLiteral("Hoardwick")
        << QStringLiteral("DejaVu Sans Condensed");
    // '&' marks an access key in a label, never in a window caption.
    QTest::addRow("own labels") << true << QStringLiteral("About [*] & more")
                                << QStringLiteral("Hoard & Wick") << QStringLiteral("Courier");
}

void TestDialogs::aboutBoxTexts()
{
    QFETCH(bool, ownLabels);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, face);
    if (ownLabels) {
        Lines labels = ShippedEnglishLines("hklabels").mid(0, 15);
        labels[0] = "Courier";
        // In a label, "&&" stands for one ampersand and a single "&" marks the access key and is
        // not shown. "Hoard && &Wick" therefore reads "Hoard & Wick", the name the row expects.
        labels[1] = "Hoard && &Wick";
        labels[10] = "About [*] & more";
        openWindowWithLabels(labels);
    } else {
        openWindow();
    }

    QPointer<QWidget> shown;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        AboutBox b(modal);
        QVERIFY(b.complete);
        shown = b.box;
        QCOMPARE(b.box->parentWidget(), &m_w->form());
        QCOMPARE(b.box->windowHandle()->title(), caption);
        QCOMPARE(b.ApName->text(), name);
        QCOMPARE(b.ApName->font().family(), face);
        QCOMPARE(b.ApName->font().pixelSize(), 16);
        QCOMPARE(b.box->font().family(), face);
        QCOMPARE(b.Version->text(), QStringLiteral("Version"));
        QCOMPARE(b.VersinNo->text(), QStringLiteral(HOARDWICK_VERSION));
        QCOMPARE(b.Copyright->font().family(), face);
        QVERIFY(!b.Copyright->text().isEmpty());
        // The geometry is checked with the shipped labels and their font. The other row swaps in
        // another face, whose widths the layout is not measured against.
        if (!ownLabels) {
            // The self-sizing labels stay inside the frame.
            for (QLabel *label : {b.Version, b.VersinNo, b.Copyright}) {
                // A label narrower than its size hint would cut its text off. The frame is
                // compared afterwards, as a label can be wide enough and still stick out of it.
                QVERIFY(label->width() >= label->sizeHint().width());
                QVERIFY2(b.Bevel1->geometry().contains(label->geometry()),
                         qPrintable(label->objectName()));
            }
            // The word, then the number.
            QVERIFY(b.Version->geometry().right() < b.VersinNo->geometry().left());
        }
        QCOMPARE(b.Button1->font().pixelSize(), 16);
        // The face of the language applies to the labels and the box, but not to the button, which
        // keeps its own face at the same 16 pixels as the program's name.
        QVERIFY(b.Button1->font().family() != face);
        QVERIFY(!b.ProgramIcon->pixmap().isNull());
        // The box has no close button and no system menu, so OK and Escape are the ways out that
        // aboutBoxCloses goes through. OK holds the focus from the start, which lets Return work
        // at once.
        QVERIFY(!b.box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!b.box->windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(b.box->focusWidget(), b.Button1);
        QTest::keyClick(b.box->focusWidget(), Qt::Key_Return);
    });
    m_w->ui.About->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(shown.isNull());
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

void TestDialogs::aboutBoxCloses_data()
{
    // Key code 0 is no key the test needs, so it can stand for the mouse. Every way through the OK
    // button must give Accepted, and Escape alone gives Rejected.
    QTest::addColumn<int>("key"); // 0: a mouse click on OK
    QTest::addColumn<int>("result");
    QTest::addRow("Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::addRow("Return") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::addRow("Space") << int(Qt::Key_Space) << int(QDialog::Accepted);
    QTest::addRow("click on OK") << 0 << int(QDialog::Accepted);
    QTest::addRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestDialogs::aboutBoxCloses()
{
    QFETCH(int, key);
    QFETCH(int, result);
    openWindow();
    int shown = -1;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        AboutBox b(modal);
        QVERIFY(b.complete);
        if (key == 0)
            QTest::mouseClick(b.Button1, Qt::LeftButton);
        else
            QTest::keyClick(b.box->focusWidget(), Qt::Key(key));
        // Read while the box still exists, since it is deleted when the command returns. Rejected
        // is 0 and Accepted is 1, so -1 is free to mean that the box did not close.
        shown = b.box->isVisible() ? -1 : b.box->result();
    });
    m_w->ui.About->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(shown, result);
}

void TestDialogs::aboutQtItem_data()
{
    // For "en" and "ja" the shipped files are used and the columns for lines and own text are
    // ignored. For "tt" the menu file is cut just before the line of this item, which then either
    // gets a text of its own or is absent and falls back to English.
    QTest::addColumn<QString>("lang");
    // The menu file of the test's own language: the shipped English lines
    // up to this one, then the given text, if any.
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("ownText");
    QTest::addColumn<QString>("shown");
    QTest::addRow("en") << "en" << 0 << QByteArray() << QStringLiteral("About &Qt");
    QTest::addRow("ja") << "ja" << 0 << QByteArray() << QStringLiteral(u"Qt について(&Q)");
    QTest::addRow("a language without the line")
        << "tt" << int(MenuLine::AboutQt) << QByteArray() << QStringLiteral("About &Qt");
    QTest::addRow("a language of its own text")
        << "tt" << int(MenuLine::AboutQt) << QByteArray("Qt &info") << QStringLiteral("Qt &info");
}

// Help > About Qt follows About, in the language in use, and shows Qt's
// own box over the window.
void TestDialogs::aboutQtItem()
{
    QFETCH(QString, lang);
    QFETCH(int, lines);
    QFETCH(QByteArray, ownText);
    QFETCH(QString, shown);
    if (lang == QLatin1String("tt")) {
        Lines menus = ShippedEnglishLines("hkmenuitems").mid(0, lines);
        // mid() returns fewer lines without complaint when the file is too short. An own text
        // appended to such a list would land on an earlier menu line, so the count is checked
        // first: with exactly that many lines kept, the appended one gets the index
        // MenuLine::AboutQt.
        QCOMPARE(menus.size(), lines);
        if (!ownText.isEmpty())
            menus.append(ownText);
        QVERIFY(
            m_w->openInLanguage(Joined(menus), Joined(ShippedEnglishLines("hklabels")),
                                ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en"))));
    } else {
        SettingsStore::WriteString(QStringLiteral("LANG"), lang);
        openWindow();
    }
    auto *item = m_w->form().findChild<QAction *>(QStringLiteral("AboutQt"));
    QVERIFY(item);
    // After Help > Manual and About.
    auto *manual = m_w->form().findChild<QAction *>(QStringLiteral("Manual"));
    QVERIFY(manual);
    // The whole list is compared, in order, so an item or separator added to the Help menu fails
    // here even when the three items themselves are right.
    QCOMPARE(m_w->ui.Help->actions(), (QList<QAction *>{manual, m_w->ui.About, item}));
    QCOMPARE(item->text(), shown);
    QVERIFY(item->isEnabled() && item->isVisible());

    QPointer<QWidget> box;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *message = qobject_cast<QMessageBox *>(modal);
        QVERIFY(message);
        box = message;
        QCOMPARE(message->parentWidget(), &m_w->form());
        QVERIFY2(message->text().contains(QLatin1String(qVersion())), qPrintable(message->text()));
        QAbstractButton *ok = message->button(QMessageBox::Ok);
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    item->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    // Qt may delete its own box or just hide it when it is done. Both count as closed; the test
    // does not depend on which it is.
    QVERIFY(box.isNull() || !box->isVisible());
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

// ---- what every settings dialog and the About box share --------------------------

void TestDialogs::keysLeaveTheSettingsDialogs_data()
{
    QTest::addColumn<QString>("command"); // its menu item
    QTest::addColumn<QString>("control"); // the one with the focus
    QTest::addColumn<int>("key");         // 0: a click on Cancel
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("accepted");
    // Six rows for each of the two dialogs. The control in the first three and in the Cancel row
    // is the one a user works in, the path field or the list. The OkBtn and CancelBtn rows show
    // what a key does when a button has the focus.
    for (const char *command : {"ImageEditor", "LanguageSet"}) {
        const char *control = qstrcmp(command, "ImageEditor") == 0 ? "Editor" : "LangList";
        QTest::addRow("%s: Return in %s", command, control)
            << command << control << int(Qt::Key_Return) << false << true;
        QTest::addRow("%s: keypad Enter in %s", command, control)
            << command << control << int(Qt::Key_Enter) << true << true;
        QTest::addRow("%s: Escape in %s", command, control)
            << command << control << int(Qt::Key_Escape) << false << false;
        QTest::addRow("%s: Escape on OK", command)
            << command << "OkBtn" << int(Qt::Key_Escape) << false << false;
        // Return would accept the dialog from anywhere else, as OK is the default button. With the
        // focus on Cancel it presses Cancel, so the row expects nothing to be stored.
        QTest::addRow("%s: Return on Cancel", command)
            << command << "CancelBtn" << int(Qt::Key_Return) << false << false;
        QTest::addRow("%s: Cancel", command) << command << control << 0 << false << false;
    }
}

// With a path typed in the image editor dialog, or another line chosen in
// the language list: Enter accepts it (OK is the default button), Escape and
// Cancel leave everything as it was. A focused button answers Enter itself.
void TestDialogs::keysLeaveTheSettingsDialogs()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, accepted);
    // An executable file, so that accepting the path raises no question. The last check, that no
    // prompt was recorded, holds for all rows because of this.
    const QString painter = m_w->scratch.write(QStringLiteral("painter"), "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(painter, QFile::permissions(painter) | QFileDevice::ExeOwner));
    openWindow();
    const bool editor = command == QLatin1String("ImageEditor");

    int result = -1;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        QVERIFY(dialog);
        // Every row makes a change first, so that leaving without accepting has something to throw
        // away. The language dialog opens on English in row 0, and Down moves to Japanese.
        if (editor)
            QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("Editor")), painter);
        else
            QTest::keyClick(modal->findChild<QListWidget *>(QStringLiteral("LangList")),
                            Qt::Key_Down);
        auto *focused = modal->findChild<QWidget *>(control);
        QVERIFY(focused);
        // The focus is moved after the change was made, because typing goes to the field named
        // above whatever the row's control is.
        focused->setFocus();
        if (key == 0)
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CancelBtn")),
                              Qt::LeftButton);
        else
            QTest::keyClick(focused, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        result = dialog->isVisible() ? -1 : dialog->result();
    });
    // The command column holds the action's object name, which lets one test body serve both
    // dialogs.
    m_w->form().findChild<QAction *>(command)->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(result, int(accepted ? QDialog::Accepted : QDialog::Rejected));
    if (editor) {
        QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")),
                 accepted ? painter : QString());
    } else {
        QCOMPARE(m_w->editor().language().langCode(),
                 accepted ? QStringLiteral("ja") : QStringLiteral("en"));
    }
    QCOMPARE(m_w->prompts.events, QStringList());
}

// The language is varied because the language dialog sizes itself to its caption. A dialog centred
// before it takes its final width would be off by half the difference.
void TestDialogs::dialogsCentredOverTheWindow_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("command");
    for (const char *lang : {"en", "ja"}) {
        for (const char *command : {"ImageEditor", "LanguageSet", "About"})
            QTest::addRow("%s %s", lang, command) << lang << command;
    }
}

// Wherever the window is, a dialog comes up over its middle, at the size it
// shows (the language dialog sizes itself to its caption).
void TestDialogs::dialogsCentredOverTheWindow()
{
    QFETCH(QString, lang);
    QFETCH(QString, command);
    SettingsStore::WriteString(QStringLiteral("LANG"), lang);
    openWindow();
    TMainForm &form = m_w->form();
    const QRect screen = form.screen()->availableGeometry();
    // The window goes to the corner of the usable screen area, so that its middle and the screen's
    // middle are clearly different points. Moving a window is a request to the window system,
    // which may act on it later, hence the wait for the new position.
    form.move(screen.topLeft());
    QTRY_COMPARE(form.frameGeometry().topLeft(), screen.topLeft());
    const QPoint middle = form.frameGeometry().center();
    // Away from the middle of the screen, where a dialog centred on the
    // screen would be.
    QVERIFY((middle - screen.center()).manhattanLength() > 40);

    QPoint dialogMiddle;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        // Frame geometries are used for both windows, title bars and borders included, as that is
        // what the user sees as the middle. It is read when the dialog is already visible, after
        // all sizing is done.
        dialogMiddle = modal->frameGeometry().center();
        modal->close();
    });
    form.findChild<QAction *>(command)->trigger();
    QVERIFY(run->ran && !run->forced);
    // The distance is the sum of the horizontal and vertical offsets. Up to 4 pixels are allowed,
    // which leaves room for halving odd sizes and for frames of different thickness.
    QVERIFY2((dialogMiddle - middle).manhattanLength() <= 4,
             qPrintable(QStringLiteral("dialog middle %1,%2, window middle %3,%4")
                            .arg(dialogMiddle.x())
                            .arg(dialogMiddle.y())
                            .arg(middle.x())
                            .arg(middle.y())));
}

void TestDialogs::dialogTextsInTheLanguage_data()
{
    // The "tt" rows use a label file that ends just before the language dialog's caption. That
    // caption and the word "Version" are then missing from the file, and the dialogs must show the
    // built-in English without reporting an error.
    QTest::addColumn<QString>("lang"); // tt: the English labels before the dialogs' later lines
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control"); // empty: the window's caption
    QTest::addColumn<QString>("text");
    QTest::addRow("en image editor, Cancel") << "en"
                                             << "ImageEditor"
                                             << "CancelBtn"
                                             << "Cancel";
    QTest::addRow("ja image editor, Cancel") << "ja"
                                             << "ImageEditor"
                                             << "CancelBtn" << QStringLiteral(u"キャンセル");
    QTest::addRow("ja image editor, OK") << "ja"
                                         << "ImageEditor"
                                         << "OkBtn"
                                         << "OK";
    QTest::addRow("en language, caption") << "en"
                                          << "LanguageSet" << QString() << "Language Settings";
    QTest::addRow("ja language, caption")
        << "ja"
        << "LanguageSet" << QString() << QStringLiteral(u"言語設定");
    QTest::addRow("without the line, language caption")
        << "tt"
        << "LanguageSet" << QString() << "Language Settings";
    QTest::addRow("en language, Cancel") << "en"
                                         << "LanguageSet"
                                         << "CancelBtn"
                                         << "Cancel";
    QTest::addRow("ja language, Cancel") << "ja"
                                         << "LanguageSet"
                                         << "CancelBtn" << QStringLiteral(u"キャンセル");
    QTest::addRow("en About, version") << "en"
                                       << "About"
                                       << "Version"
                                       << "Version";
    QTest::addRow("ja About, version") << "ja"
                                       << "About"
                                       << "Version" << QStringLiteral(u"バージョン");
    QTest::addRow("without the line, About version") << "tt"
                                                     << "About"
                                                     << "Version"
                                                     << "Version";
}

// Every word of the dialogs is in the language in use; a language file
// made before a word's line gives the English word.
void TestDialogs::dialogTextsInTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, text);
    if (lang == QLatin1String("tt")) {
        openWindowWithLabels(
            ShippedEnglishLines("hklabels").mid(0, LabelLine::LanguageSettingsCaption));
    } else {
        SettingsStore::WriteString(QStringLiteral("LANG"), lang);
        openWindow();
    }
    QString shown;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        // The kind of control decides how its text is read. Buttons are tried first, through their
        // common base class; a control that is no button has to be a label, or the handler fails.
        if (control.isEmpty()) {
            shown = modal->windowTitle();
        } else if (auto *button = modal->findChild<QAbstractButton *>(control)) {
            shown = button->text();
        } else {
            auto *label = modal->findChild<QLabel *>(control);
            QVERIFY(label);
            shown = label->text();
        }
        modal->close();
    });
    m_w->form().findChild<QAction *>(command)->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(shown, text);
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

// ---- the real file dialogs ----------------------------------------------------

// ---- what a screen reader reads ----------------------------------------------

void TestDialogs::screenReaderNames_data()
{
    // The description column is empty where a control has a name only. The comparison then also
    // requires that no description is read out.
    QTest::addColumn<QString>("lang");   // tt: English labels without the later lines
    QTest::addColumn<QString>("dialog"); // its command
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const QString field = QStringLiteral("The paint program that opens a picture for editing.");
    QTest::newRow("en image editor") << "en"
                                     << "ImageEditor"
                                     << "Editor"
                                     << "Image editor" << field;
    QTest::newRow("ja image editor") << "ja"
                                     << "ImageEditor"
                                     << "Editor" << QStringLiteral("画像エディタ")
                                     << QStringLiteral("画像の編集に使うペイントプログラムです。");
    QTest::newRow("without the lines, image editor") << "tt"
                                                     << "ImageEditor"
                                                     << "Editor"
                                                     << "Image editor" << field;
    QTest::newRow("en language") << "en"
                                 << "LanguageSet"
                                 << "LangList"
                                 << "Languages"
                                 << "";
    QTest::newRow("ja language") << "ja"
                                 << "LanguageSet"
                                 << "LangList" << QStringLiteral("言語一覧") << "";
    QTest::newRow("without the lines, language") << "tt"
                                                 << "LanguageSet"
                                                 << "LangList"
                                                 << "Languages"
                                                 << "";
    QTest::newRow("en about") << "en"
                              << "About"
                              << "ProgramIcon"
                              << "Hoardwick"
                              << "";
}

// The fields without a label of their own are named (and described) for a
// screen reader in the language in use; a language file made before those
// lines gives the English texts.
void TestDialogs::screenReaderNames()
{
    QFETCH(QString, lang);
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    if (lang == QLatin1String("tt")) {
        // Every label line before the screen reader's.
        openWindowWithLabels(
            ShippedEnglishLines("hklabels").mid(0, LabelLine::PictureBoxDescription));
    } else {
        SettingsStore::WriteString(QStringLiteral("LANG"), lang);
        openWindow();
    }
    QString shownName;
    QString shownDescription;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *named = modal->findChild<QWidget *>(control);
        QVERIFY(named);
        // Gives the same interface that assistive software would use, and works without a screen
        // reader running. Asking it, and not the widget's own properties, also covers names that
        // Qt derives from the control's content.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(named);
        QVERIFY(accessible);
        shownName = accessible->text(QAccessible::Name);
        shownDescription = accessible->text(QAccessible::Description);
        modal->close();
    });
    m_w->form().findChild<QAction *>(dialog)->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(shownName, name);
    QCOMPARE(shownDescription, description);
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

// The filter of the images Qt reads here: each format's suffix, bitmaps
// always among them.
static QString imagesFilter(const QString &description)
{
    // Starts with the bitmap pattern and adds the others as they come. Suffixes are put in lower
    // case before the look-up, so two spellings of one format count once. Given the formats "png"
    // and "BMP" the result for "Images" is "Images (*.bmp *.png)".
    QStringList patterns{QStringLiteral("*.bmp")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    // Qt promises the tests no particular order after the bitmaps were put in front, so the
    // patterns are sorted; the dialog's filter has to be in the same order for the texts to be
    // equal.
    patterns.sort();
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void TestDialogs::realFileDialogs_data()
{
    QTest::addColumn<FileToChoose>("kind");
    QTest::addColumn<QString>("proposed");  // a name in the test's folder, or empty
    QTest::addColumn<QString>("shownName"); // the name the dialog then shows
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("typed");  // typed into the name field; empty: cancel
    QTest::addColumn<QString>("chosen"); // the file name given back

    // The first filter of each list is also the one the dialog must start with. The packs' list is
    // shared by Open and Save As, so both show the same files.
    const QStringList packs{QStringLiteral("All packs (*.pac)"),
                            QStringLiteral("Treasure packs (tzl*.pac)"),
                            QStringLiteral("All files (*)")};
    QTest::addRow("Open: a typed name of no file is taken, with the suffix")
        << FileToChoose::OpenPack << QStringLiteral("tzl3.pac") << QStringLiteral("tzl3.pac")
        << false << packs << QStringLiteral("pac") << QStringLiteral("tzlnew")
        << QStringLiteral("tzlnew.pac");
    QTest::addRow("Open cancelled") << FileToChoose::OpenPack << QString() << QString() << false
                                    << packs << QStringLiteral("pac") << QString() << QString();
    // The proposal "tzlxxx" has no suffix, and the dialog is expected to show "tzlxxx.pac"
    // already, before the user types anything. The typed "tzlnew" gets the suffix in the same way
    // when it is confirmed.
    QTest::addRow("Save As: the first proposal gets the suffix")
        << FileToChoose::SavePack << QStringLiteral("tzlxxx") << QStringLiteral("tzlxxx.pac")
        << true << packs << QStringLiteral("pac") << QStringLiteral("tzlnew")
        << QStringLiteral("tzlnew.pac");
    QTest::addRow("picture") << FileToChoose::OpenPicture << QStringLiteral("red.bmp")
                             << QStringLiteral("red.bmp") << false
                             << QStringList{imagesFilter(QStringLiteral("Images")),
                                            QStringLiteral("Bitmaps (*.bmp)"),
                                            QStringLiteral("All files (*)")}
                             << QStringLiteral("bmp") << QStringLiteral("new")
                             << QStringLiteral("new.bmp");
    QTest::addRow("paint program: no suffix added")
        << FileToChoose::PaintProgram << QString() << QString() << false
        << QStringList{QStringLiteral("Programs (*)"), QStringLiteral("All files (*)")} << QString()
        << QStringLiteral("painter") << QStringLiteral("painter");
}

// Each showing makes its own dialog, owned by the caller's window, set up
// for its kind and proposing the name last chosen.
void TestDialogs::realFileDialogs()
{
    QFETCH(FileToChoose, kind);
    QFETCH(QString, proposed);
    QFETCH(QString, shownName);
    QFETCH(bool, saves);
    QFETCH(QStringList, filters);
    QFETCH(QString, suffix);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    const ScratchFolder &folder = m_w->scratch;
    folder.write(QStringLiteral("tzlold.pac"), QByteArray());
    // A bare widget serves as owner and the main window is never opened here. chooseFile gets
    // everything it needs as arguments: the owner, the setup made from the labels, and the
    // proposed path.
    QWidget owner;
    owner.show();

    QPointer<QFileDialog> shown;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        shown = dialog;
        QCOMPARE(dialog->parentWidget(), &owner);
        // The other tests find the name field, the lists and the filter box by the names of Qt's
        // own widgets. A native dialog of the platform has no such children, so this option has to
        // stay set.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->acceptMode(), saves ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile holds for opening too. In the mode for existing files Qt would refuse a typed
        // name that no file has, and the first row expects such a name back, with its suffix.
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        // Save As asks before replacing a file.
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->nameFilters(), filters);
        QCOMPARE(dialog->selectedNameFilter(), filters.first());
        QCOMPARE(dialog->defaultSuffix(), suffix);
        // value(0) gives an empty string when nothing is selected, where first() would fail on the
        // empty list. Only the file name is compared, as the folder is the scratch folder in each
        // case.
        if (!shownName.isEmpty())
            QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), shownName);
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        // No file has any of the typed names, so Save As has nothing to ask about replacing and
        // one handler is enough. Replacing has its own test further down.
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString proposal = proposed.isEmpty() ? QString() : folder.path(proposed);
    const QString result =
        chooseFile(&owner, fileDialogSetup(kind, ShippedLabels(QStringLiteral("en"))), proposal);
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(result, chosen.isEmpty() ? QString() : folder.path(chosen));
    QVERIFY(shown.isNull());
}

void TestDialogs::saveAsAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("replace"); // the answer
    QTest::addRow("en, replace") << "en" << true;
    QTest::addRow("en, keep the file") << "en" << false;
    QTest::addRow("ja, replace") << "ja" << true;
    QTest::addRow("ja, keep the file") << "ja" << false;
}

// Save As to a file that exists: Qt's own question, in the program's
// language, comes first; No goes back to the dialog and writes nothing.
void TestDialogs::saveAsAsksBeforeReplacing()
{
    QFETCH(QString, code);
    QFETCH(bool, replace);
    const ScratchFolder &folder = m_w->scratch;
    // The content "old" is the mark for the end of the test: the file still reads "old" exactly
    // when it was not replaced.
    const QString old = folder.write(QStringLiteral("tzlold.pac"), "old");
    SettingsStore::WriteString(QStringLiteral("LANG"), code);
    openWindow();
    TMainForm &form = m_w->form();
    form.AddTreasureClick();
    m_w->useRealFileDialogs();

    bool dialogStayed = false;
    // The handlers are used in turn: the file dialog first, then Qt's question, which comes up
    // inside the Return key press below. When that press returns the question has been answered,
    // so the dialog's visibility shows the effect of the answer.
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(folder.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QStringLiteral("tzlold"));
        QTest::keyClick(name, Qt::Key_Return);
        dialogStayed = dialog->isVisible();
        // After No the dialog is still up and would otherwise be closed by force. Rejecting it
        // makes the whole Save As a cancelled one, which is why the pack keeps an empty path.
        if (dialogStayed)
            dialog->reject();
    });
    QString asked;
    const auto question = m_w->modals.onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // The text is copied because the box is gone when it is compared. It must name the file
        // with its suffix, "tzlold.pac", although only "tzlold" was typed.
        asked = box->text();
        QVERIFY(box->button(QMessageBox::Yes) && box->button(QMessageBox::No));
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    form.SaveTFileClick();

    QVERIFY(run->ran && !run->forced);
    QVERIFY(question->ran && !question->forced);
    QVERIFY2(asked.contains(QStringLiteral("tzlold.pac")), qPrintable(asked));
    // Qt's English text, or its translation.
    QCOMPARE(asked.contains(QStringLiteral("already exists")), code == QLatin1String("en"));
    QCOMPARE(dialogStayed, !replace);
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Two results have to agree with the answer: the bytes on disk and the path the editor holds
    // for its pack. After a refusal neither may have changed.
    QCOMPARE(file.readAll() == "old", !replace);
    QCOMPARE(m_w->editor().packPath(), replace ? old : QString());
}

// Browse in the image editor dialog lists the folders to move through and
// the files one may run, and no other file until All files is chosen.
void TestDialogs::paintProgramDialogListsFoldersAndPrograms()
{
#ifdef Q_OS_WIN
    QSKIP("the permission to run a file is a POSIX file mode here");
#endif
    const ScratchFolder &folder = m_w->scratch;
    const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Both files get the same content and the same read and write permissions, and "painter" alone
    // may then be run. The execute permission is thus the one thing that can explain why one is
    // listed and the other is not.
    for (const char *name : {"painter", "notes.txt"})
        QVERIFY(QFile::setPermissions(folder.write(QLatin1String(name), "#!/bin/sh\n"), readWrite));
    QVERIFY(QFile::setPermissions(folder.path(QStringLiteral("painter")),
                                  readWrite | QFileDevice::ExeOwner));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QWidget owner;
    owner.show();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // The folder shows up with the programs in the first list because a user has to be able to
        // move into it, although it is no program.
        dialog->setDirectory(folder.path());
        // The folder is read in the background.
        QTRY_COMPARE(ListedNames(*dialog),
                     (QStringList{QStringLiteral("painter"), QStringLiteral("sub")}));
        // All files lists the others too.
        ChooseNextFilter(*dialog);
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("All files (*)"));
        QTRY_COMPARE(ListedNames(*dialog),
                     (QStringList{QStringLiteral("notes.txt"), QStringLiteral("painter"),
                                  QStringLiteral("sub")}));
        dialog->reject();
    });
    // A rejected dialog gives an empty name, which is how callers of chooseFile recognise a
    // cancel.
    QCOMPARE(
        chooseFile(&owner,
                   fileDialogSetup(FileToChoose::PaintProgram, ShippedLabels(QStringLiteral("en"))),
                   QString()),
        QString());
    QVERIFY(run->ran && !run->forced);
}

void TestDialogs::fileDialogFiltersInTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("labelsCut"); // the labels without the filters' lines
    QTest::addColumn<FileToChoose>("kind");
    QTest::addColumn<QStringList>("filters");

    const QStringList englishPacks{QStringLiteral("All packs (*.pac)"),
                                   QStringLiteral("Treasure packs (tzl*.pac)"),
                                   QStringLiteral("All files (*)")};
    QTest::newRow("en, Open") << "en" << false << FileToChoose::OpenPack << englishPacks;
    QTest::newRow("ja, Open") << "ja" << false << FileToChoose::OpenPack
                              << QStringList{QStringLiteral(u"すべてのパック (*.pac)"),
                                             QStringLiteral(u"宝物パック (tzl*.pac)"),
                                             QStringLiteral(u"すべてのファイル (*)")};
    QTest::newRow("ja, Save As") << "ja" << false << FileToChoose::SavePack
                                 << QStringList{QStringLiteral(u"すべてのパック (*.pac)"),
                                                QStringLiteral(u"宝物パック (tzl*.pac)"),
                                                QStringLiteral(u"すべてのファイル (*)")};
    QTest::newRow("ja, bitmap") << "ja" << false << FileToChoose::OpenPicture
                                << QStringList{imagesFilter(QStringLiteral(u"画像")),
                                               QStringLiteral(u"ビットマップ (*.bmp)"),
                                               QStringLiteral(u"すべてのファイル (*)")};
    QTest::newRow("ja, sheet to import")
        << "ja" << false << FileToChoose::OpenSheet
        << QStringList{QStringLiteral(u"PNG 画像 (*.png)"), imagesFilter(QStringLiteral(u"画像")),
                       QStringLiteral(u"すべてのファイル (*)")};
    QTest::newRow("ja, export") << "ja" << false << FileToChoose::SaveImage
                                << QStringList{QStringLiteral(u"PNG 画像 (*.png)"),
                                               QStringLiteral(u"すべてのファイル (*)")};
    QTest::newRow("en, sheet export")
        << "en" << false << FileToChoose::SaveSheet
        << QStringList{QStringLiteral("PNG images (*.png)"), QStringLiteral("All files (*)")};
    QTest::newRow("ja, paint program")
        << "ja" << false << FileToChoose::PaintProgram
        << QStringList{QStringLiteral(u"プログラム (*)"), QStringLiteral(u"すべてのファイル (*)")};
    QTest::newRow("ja without the filters' lines, Open")
        << "ja" << true << FileToChoose::OpenPack << englishPacks;
}

// Every file dialog offers its filters described in the language; a
// language file made before their lines describes them in English.
void TestDialogs::fileDialogFiltersInTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, labelsCut);
    QFETCH(FileToChoose, kind);
    QFETCH(QStringList, filters);
    TextTable labels = ShippedLabels(code);
    if (labelsCut) {
        Lines first;
        for (int n = 0; n < LabelLine::TreasurePacksFilter; ++n)
            first.append(labels.lineBytes(n));
        labels.setLines(first);
    }
    QWidget owner;
    owner.show();
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), filters);
        QCOMPARE(dialog->selectedNameFilter(), filters.first());
        dialog->reject();
    });
    // Whatever else Qt reads here, the images' filter lists the formats
    // art comes in.
    if (kind == FileToChoose::OpenPicture) {
        // The expected filter in the data comes from the same list of formats that the program can
        // ask Qt for, so both would shrink together if an image plug-in were absent. These five
        // are named outright to catch that.
        for (const char *pattern : {"*.bmp", "*.gif", "*.jpeg", "*.jpg", "*.png"})
            QVERIFY2(filters.first().contains(QLatin1String(pattern)), pattern);
    }
    QCOMPARE(chooseFile(&owner, fileDialogSetup(kind, labels), QString()), QString());
    QVERIFY(run->ran && !run->forced);
}

// A name typed in Save As without a suffix is saved as a pack that Open
// lists as it opens, whatever the name begins with; the other filters
// narrow the list to the packs named as treasure packs, or widen it to
// every file.
void TestDialogs::openListsWhatSaveAsWrote()
{
    const ScratchFolder &folder = m_w->scratch;
    // The three files fall into three groups: this one matches both pack filters, "mypack.pac"
    // will match the wider one only, and "notes.txt" neither. Each filter therefore gives a list
    // of its own.
    folder.write(QStringLiteral("tzl1.pac"), QByteArray());
    folder.write(QStringLiteral("notes.txt"), QByteArray());
    const TextTable labels = ShippedLabels(QStringLiteral("en"));
    QWidget owner;
    owner.show();

    const auto save = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QStringLiteral("mypack"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString saved = chooseFile(&owner, fileDialogSetup(FileToChoose::SavePack, labels),
                                     folder.path(QStringLiteral("tzlxxx")));
    QVERIFY(save->ran && !save->forced);
    QCOMPARE(saved, folder.path(QStringLiteral("mypack.pac")));
    // chooseFile returns a name and writes nothing, so the test creates the file itself before it
    // lists the folder.
    folder.write(QStringLiteral("mypack.pac"), QByteArray());

    QStringList listed[3];
    const auto open = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(folder.path());
        // The folder is read in the background.
        QTRY_VERIFY(!ListedNames(*dialog).isEmpty());
        listed[0] = ListedNames(*dialog);
        for (int filter = 1; filter < 3; ++filter) {
            ChooseNextFilter(*dialog);
            // Waits until the list is no longer the one of the filter before. This works because
            // neighbouring filters give different lists: two packs, then one, then all three
            // files. The contents are compared after the dialog, outside the handler.
            QTRY_VERIFY(ListedNames(*dialog) != listed[filter - 1]);
            listed[filter] = ListedNames(*dialog);
        }
        dialog->reject();
    });
    QCOMPARE(chooseFile(&owner, fileDialogSetup(FileToChoose::OpenPack, labels), QString()),
             QString());
    QVERIFY(open->ran && !open->forced);
    QCOMPARE(listed[0], (QStringList{QStringLiteral("mypack.pac"), QStringLiteral("tzl1.pac")}));
    QCOMPARE(listed[1], QStringList{QStringLiteral("tzl1.pac")});
    QCOMPARE(listed[2],
             (QStringList{QStringLiteral("mypack.pac"), QStringLiteral("notes.txt"),
                          QStringLiteral("tzl1.pac")}));
}

// Popup windows still shown: the completion list of a file dialog's name
// field among them.
QStringList ShownPopups()
{
    // Looks at all top-level windows, not at the dialog's children, since a popup can outlive what
    // opened it. The active popup is reported separately: it is the one Qt sends keys and clicks
    // to.
    QStringList shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // windowType() is compared for equality because the type values share bits. A bit test for
        // Popup would also count other kinds of windows, such as tool tips.
        if (window->isVisible() && window->windowType() == Qt::Popup)
            shown.append(QString::fromLatin1(window->metaObject()->className()));
    }
    if (QApplication::activePopupWidget())
        shown.append(QStringLiteral("active popup"));
    return shown;
}

void TestDialogs::fileDialogsLeaveNoPopupBehind_data()
{
    QTest::addColumn<FileToChoose>("kind");
    QTest::addColumn<QString>("typed"); // the name of a file in the folder
    QTest::addRow("Open") << FileToChoose::OpenPack << QStringLiteral("tzl01.pac");
    QTest::addRow("Save As over a file") << FileToChoose::SavePack << QStringLiteral("tzl01.pac");
    QTest::addRow("Load from bitmap file")
        << FileToChoose::OpenPicture << QStringLiteral("red.bmp");
    QTest::addRow("Browse for the paint program")
        << FileToChoose::PaintProgram << QStringLiteral("painter");
}

// A name typed into a real file dialog opens its completion list; the
// dialog taken with Enter leaves no popup behind, and the next shortcut
// reaches the window.
void TestDialogs::fileDialogsLeaveNoPopupBehind()
{
    QFETCH(FileToChoose, kind);
    QFETCH(QString, typed);
    const ScratchFolder &folder = m_w->scratch;
    // A well-formed pack, because the Open row goes on to load the file it chose. With unreadable
    // bytes an error would be recorded and the test would no longer be about popups.
    const QByteArray pack = serializePack(packOf({QByteArray()}));
    for (const auto &[name, bytes] :
         {std::pair{"tzl01.pac", pack}, std::pair{"red.bmp", defaultPicture().toBytes()},
          std::pair{"painter", QByteArray("#!/bin/sh\n")}}) {
        const QString path = folder.write(QLatin1String(name), bytes);
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
    }
    openWindow();
    TMainForm &form = m_w->form();
    // The pack now has an entry that is not saved. In the Open row this brings up the question
    // answered with Discard below, and it gives the picture command an entry to load into.
    form.AddTreasureClick();

    QStringList popupsInDialog;
    // Shared by all four commands, as each ends in the same sort of file dialog. For Save As the
    // question about replacing comes up inside the Return key press and has its own handler, so
    // the checks after that press see the dialog in its final state in every row.
    const auto typeAndEnter = [&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(folder.path());
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(view && name && name->completer());
        // The folder is read in the background; its names complete.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, typed);
        QVERIFY(name->completer()->popup()->isVisible());
        QTest::keyClick(name, Qt::Key_Return);
        // The dialog has ended: nothing of it may hold the input any more.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(ShownPopups(), QStringList());
    };
    {
        m_w->useRealFileDialogs();
        if (kind == FileToChoose::PaintProgram) {
            // Here the file dialog is the second modal window. The popups are noted once it has
            // ended and while the editor dialog is still up, because a popup left over at that
            // moment would take the input meant for that dialog.
            const auto run = m_w->modals.onNext([&](QWidget *modal) {
                EditorDialog d(modal);
                QVERIFY(d.complete);
                QTest::mouseClick(d.OpnBtn, Qt::LeftButton);
                popupsInDialog = ShownPopups();
                QCOMPARE(d.Editor->text(), QDir::toNativeSeparators(folder.path(typed)));
                QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
            });
            const auto browse = m_w->modals.onNext(typeAndEnter);
            form.ImageEditorClick();
            QVERIFY(run->ran && !run->forced);
            QVERIFY(browse->ran && !browse->forced);
        } else {
            const auto run = m_w->modals.onNext(typeAndEnter);
            // Save As over the file asks first: replace it.
            std::shared_ptr<const ModalRun> replace;
            if (kind == FileToChoose::SavePack) {
                replace = m_w->modals.onNext([](QWidget *modal) {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    QVERIFY(box);
                    box->button(QMessageBox::Yes)->click();
                });
            }
            // Open first asks about the entry added: the user discards it.
            if (kind == FileToChoose::OpenPack)
                m_w->prompts.answers << QStringLiteral("Discard");
            // The keys go to the window handle, so they pass through Qt's handling of window
            // system events, where shortcuts are matched and an open popup takes priority. Keys
            // sent straight to a widget would skip that.
            if (kind == FileToChoose::OpenPack)
                QTest::keyClick(form.windowHandle(), Qt::Key_O, Qt::ControlModifier);
            else if (kind == FileToChoose::SavePack)
                QTest::keyClick(form.windowHandle(), Qt::Key_S,
                                Qt::ControlModifier | Qt::ShiftModifier);
            else
                m_w->ui.OpenBMP->trigger();
            QVERIFY(run->ran && !run->forced);
            if (replace)
                QVERIFY(replace->ran && !replace->forced);
        }
        // The shortcut at the end must only be recorded. With the real dialogs still on, it would
        // open another one that has no handler.
        m_w->prompts.chooser = nullptr; // the queued names again
    }
    QCOMPARE(popupsInDialog, QStringList());
    QCOMPARE(ShownPopups(), QStringList());
    // One entry for Open, the question about unsaved changes. The question about replacing a file
    // is missing for Save As because Qt's file dialog asks it, not the window's prompts.
    QCOMPARE(m_w->boxes(),
             kind == FileToChoose::OpenPack ? QStringList{QStringLiteral("save question")}
                                            : QStringList());
    // Counts the choices made so far, so that mid() below leaves just those the shortcut caused.
    // The real dialogs were recorded in the same list.
    const int choicesBefore = int(m_w->fileChoices().size());

    // Save As's Ctrl+Shift+S, as the window system delivers it, reaches the
    // window.
    QTest::keyClick(form.windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_w->fileChoices().mid(choicesBefore),
             QStringList{QStringLiteral("choose save pack")});
}

void TestDialogs::typedFolderOpensIt_data()
{
    QTest::addColumn<FileToChoose>("kind");
    QTest::addColumn<QString>("typed");  // a folder, from the folder shown
    QTest::addColumn<QString>("opened"); // the folder then shown, in the test's folder
    QTest::addColumn<QString>("chosen"); // after "tzlnew" is typed there
    QTest::addRow("Open, a folder inside")
        << FileToChoose::OpenPack << QStringLiteral("sub") << QStringLiteral("sub")
        << QStringLiteral("sub/tzlnew.pac");
    QTest::addRow("Save As, a folder with a slash")
        << FileToChoose::SavePack << QStringLiteral("sub/") << QStringLiteral("sub")
        << QStringLiteral("sub/tzlnew.pac");
    QTest::addRow("picture, the folder above") << FileToChoose::OpenPicture << QStringLiteral("../")
                                               << QString() << QStringLiteral("tzlnew.bmp");
    // The star stands for the full path of the folder shown, which is not known yet when the rows
    // are made. The paint program has no default suffix, so the name comes back as "tzlnew".
    QTest::addRow("paint program, a whole path")
        << FileToChoose::PaintProgram << QStringLiteral("*sub") << QStringLiteral("sub")
        << QStringLiteral("sub/tzlnew");
}

// A typed name of a folder, confirmed with Enter, opens that folder, as a
// click on it would; it is never taken as the file chosen (nor given the
// default suffix), wherever the program was started.
void TestDialogs::typedFolderOpensIt()
{
    QFETCH(FileToChoose, kind);
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QFETCH(QString, chosen);
    const ScratchFolder &folder = m_w->scratch;
    const QDir top(folder.path());
    // The folders are nested as the scratch folder, "shown" and "sub". The dialog starts in the
    // middle one, so a typed "sub" goes down and "../" goes up, and both stay inside the test's
    // own folder.
    QVERIFY(top.mkpath(QStringLiteral("shown/sub")));
    const QDir shown(top.filePath(QStringLiteral("shown")));
    if (typed.startsWith(QLatin1Char('*')))
        typed = shown.filePath(typed.mid(1));
    QWidget owner;
    owner.show();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(shown.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        // Enter on a folder's name must leave the dialog up, with the completion list closed. If
        // the name had been taken as a file, the dialog would have ended here.
        QVERIFY(dialog->isVisible());
        QVERIFY(!name->completer()->popup()->isVisible());
        // Canonical paths are compared because the dialog may keep a ".." in its folder, and
        // because temporary folders can lie behind symbolic links. An empty "opened" means the
        // folder above the one shown.
        QCOMPARE(
            dialog->directory().canonicalPath(),
            QDir(shown.filePath(opened.isEmpty() ? QStringLiteral("..") : opened)).canonicalPath());
        name->clear();
        QTest::keyClicks(name, QStringLiteral("tzlnew"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString result =
        chooseFile(&owner, fileDialogSetup(kind, ShippedLabels(QStringLiteral("en"))), QString());
    QVERIFY(run->ran && !run->forced);
    // The chosen column is relative to one of two folders. For "sub/tzlnew.pac" it is the folder
    // shown first; for "tzlnew.bmp", typed after going up, it is the scratch folder itself.
    const QString base = opened.isEmpty() ? top.path() : shown.path();
    QVERIFY(!result.isEmpty());
    // The folder and the name are compared apart. No file called "tzlnew" exists, and Qt gives an
    // empty canonical path for a missing file, so two wrong paths could otherwise look equal.
    QCOMPARE(QFileInfo(result).absoluteDir().canonicalPath(),
             QFileInfo(QDir(base).filePath(chosen)).absoluteDir().canonicalPath());
    QCOMPARE(QFileInfo(result).fileName(), QFileInfo(chosen).fileName());
}

void TestDialogs::fileDialogColumnsInTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("labelsCut"); // the labels without the folder's line
    QTest::addColumn<QString>("folderType");
    QTest::addColumn<QString>("bitmapType");
    QTest::addColumn<QString>("bitmapSize");
    QTest::addColumn<QString>("datePattern");
    QTest::addColumn<QString>("largerSize");
    // A file's date is the moment the test wrote it, so only its form can be checked. English puts
    // the two-digit year last and ends in AM or PM; Japanese begins with a four-digit year and
    // uses no such ending.
    const QString english = QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2} \\d{1,2}:\\d{2}\\s[AP]M$");
    const QString japanese = QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$");
    QTest::newRow("en") << "en" << false << "Folder"
                        << "Windows BMP image"
                        << "9 bytes" << english << "10.35 KiB";
    QTest::newRow("ja") << "ja" << false << QStringLiteral(u"フォルダ")
                        << QStringLiteral(u"Windows BMP 画像") << QStringLiteral(u"9 バイト")
                        << japanese << "10.35 KiB";
    QTest::newRow("ja without the folder's line")
        << "ja" << true << "Folder" << QStringLiteral(u"Windows BMP 画像")
        << QStringLiteral(u"9 バイト") << japanese << "10.35 KiB";
}

// Load from bitmap file: the type column names a folder by the language's
// line and a bitmap by the MIME database in the language; the size and
// date are written as the language writes them, whatever the system's
// language.
void TestDialogs::fileDialogColumnsInTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, labelsCut);
    QFETCH(QString, folderType);
    QFETCH(QString, bitmapType);
    QFETCH(QString, bitmapSize);
    QFETCH(QString, datePattern);
    QFETCH(QString, largerSize);
    const ScratchFolder &folder = m_w->scratch;
    const QString bitmap = folder.write(QStringLiteral("broken.bmp"), "BM broken");
    // "BM broken" is 9 bytes long, which gives the "9 bytes" of the data. This one has 10600
    // bytes, and 10600 / 1024 is 10.3515..., shown as "10.35 KiB", so both a plain count and a
    // scaled size are covered.
    const QString larger = folder.write(QStringLiteral("larger.bmp"), QByteArray(10600, 'x'));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    ProgramFolder &program = m_w->programFolder();
    // Cuts the label file in the test's own program folder, before the window is opened and reads
    // it. The lines up to FolderType stay Japanese, so the row mixes an English folder type with
    // Japanese types, sizes and dates.
    if (labelsCut) {
        TextTable labels;
        labels.LoadFromFile(QDir(program.path()).filePath(QStringLiteral("ltexts/hklabels.ja")));
        Lines first;
        for (int n = 0; n < LabelLine::FolderType; ++n)
            first.append(labels.lineBytes(n));
        program.write(QStringLiteral("ltexts/hklabels.ja"), Joined(first));
    }
    SettingsStore::WriteString(QStringLiteral("LANG"), code);
    openWindow(program.path());
    TMainForm &form = m_w->form();
    form.AddTreasureClick();
    m_w->useRealFileDialogs();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // Rejects the dialog on every way out of the handler. A failed check returns early, and
        // without the guard the dialog would stay open until the driver forces it shut.
        const auto reject = qScopeGuard([dialog] { dialog->reject(); });
        dialog->setDirectory(folder.path());
        auto *model = dialog->findChild<QFileSystemModel *>();
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(model && view);
        // What the detail view shows, through the dialog's proxy if any.
        const auto shown = [&](const QString &path, int column) {
            // The columns of Qt's file system model are fixed: 0 is the name, 1 the size, 2 the
            // type and 3 the date. The path is looked up in the source model, since a proxy cannot
            // find an index by path.
            const QModelIndex source = model->index(path, column);
            const QModelIndex index =
                dialog->proxyModel() ? dialog->proxyModel()->mapFromSource(source) : source;
            // An index from another model than the view's would show a text the user does not see,
            // so it counts as nothing. An item the proxy filters out gives an empty text as well.
            return index.model() == view->model() ? index.data().toString() : QString();
        };
        const QString sub = QDir(folder.path()).filePath(QStringLiteral("sub"));
        QTRY_COMPARE(shown(sub, 2), folderType);
        // Once the bitmap's type is there its details have been read, so the size and the date of
        // the same file can be compared without waiting.
        QTRY_COMPARE(shown(bitmap, 2), bitmapType);
        QCOMPARE(shown(bitmap, 1), bitmapSize);
        const QString date = shown(bitmap, 3);
        QVERIFY2(QRegularExpression(datePattern).match(date).hasMatch(), qPrintable(date));
        // The size and date columns are as wide as what they show, a size
        // of kibibytes too.
        QTRY_COMPARE(shown(larger, 1), largerSize);
        // The list view shows names only, and the header with its columns belongs to the detail
        // view, so the dialog is switched before widths are measured.
        dialog->setViewMode(QFileDialog::Detail);
        for (const int column : {1, 3}) {
            // What the view's items need (public in the view's base only).
            const int needed = static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column);
            QVERIFY(needed > 0);
            // The header adjusts its columns after the data arrive, so the width is waited for.
            // The message gives the column, its width and the width needed, as a bare failure
            // would not tell which column is too narrow.
            QTRY_VERIFY2(view->header()->sectionSize(column) >= needed,
                         qPrintable(QStringLiteral("column %1: %2 of %3 pixels")
                                        .arg(column)
                                        .arg(view->header()->sectionSize(column))
                                        .arg(needed)));
        }
    });
    form.OpenBMPClick();
    QVERIFY(run->ran && !run->forced);
}

int main(int argc, char *argv[])
{
    // The program's own application class is used in place of the one a Qt Test macro would
    // create, so the dialogs run under the same application as in the editor. It has to exist
    // before any widget is made, and it outlives the test object because it is declared first.
    HoardwickApplication app(argc, argv);
    TestDialogs test;
    // The usual Qt Test main macros do this themselves: it tells Qt Test where this source lies,
    // for finding test data. A main written by hand has to include it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
