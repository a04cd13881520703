// Unsaved changes in the main window: the question before Exit, Ctrl+X,
// Ctrl+Q, the title bar's close and Open throw them away (Save, Discard,
// Cancel), the caption that shows the pack's file and whether it was
// changed, and what each command that writes, replaces or leaves the pack
// saves of what the fields show while they are being edited.
#include "code_page.h"
#include "failure_report.h"
#include "hoardwick_application.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "settings_store.h"
#include "test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(SaveAnswer)

class TestUnsavedChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leavingAsksBeforeDroppingChanges_data();
    void leavingAsksBeforeDroppingChanges();
    void saveAnswerSavesBeforeGoingOn_data();
    void saveAnswerSavesBeforeGoingOn();
    void enterInTheRealQuestionSaves();
    void questionInEachLanguage_data();
    void questionInEachLanguage();
    void languageWithoutTheQuestionAsksNothing();

    void stateIsReadFromTheStatusBar_data();
    void stateIsReadFromTheStatusBar();
    void captionShowsFileAndMarker_data();
    void captionShowsFileAndMarker();
    void savedBytesHoldWhatTheFieldsShow_data();
    void savedBytesHoldWhatTheFieldsShow();

private:
    // Leaves the window the way the row names: Ctrl+X from the treasure
    // list (in a text field it cuts), Ctrl+Q from the control typed in.
    void leave(const QString &way, QWidget *typedIn);
    // A main window with its own prompts, shown and active: its boxes are
    // the real ones, driven by the test window's modal driver.
    std::unique_ptr<TMainForm> openWithRealBoxes();
    // The shown title, with Qt's marker placeholder resolved.
    QString shownCaption() { return m_w->form().windowHandle()->title(); }

    std::unique_ptr<TestWindow> m_w;
};

void TestUnsavedChanges::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestUnsavedChanges::cleanup()
{
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

std::unique_ptr<TMainForm> TestUnsavedChanges::openWithRealBoxes()
{
    auto form = std::make_unique<TMainForm>(ShippedProgramDir());
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window does not become active");
    return form;
}

void TestUnsavedChanges::leave(const QString &way, QWidget *typedIn)
{
    if (way == QLatin1String("exit"))
        m_w->ui.Exit->trigger();
    else if (way == QLatin1String("ctrl+x")) {
        m_w->ui.TreasureList->setFocus();
        QTest::keyClick(m_w->ui.TreasureList, Qt::Key_X, Qt::ControlModifier);
    } else if (way == QLatin1String("ctrl+q"))
        QTest::keyClick(typedIn, Qt::Key_Q, Qt::ControlModifier);
    else if (way == QLatin1String("title bar"))
        m_w->form().windowHandle()->close();
    else
        QTest::keyClick(m_w->ui.ShortName, Qt::Key_O, Qt::ControlModifier);
}

void TestUnsavedChanges::leavingAsksBeforeDroppingChanges_data()
{
    QTest::addColumn<QString>("way");    // exit, ctrl+x, ctrl+q, title bar, open
    QTest::addColumn<QString>("change"); // none, name, memo, add; typed (no Enter), flag
    QTest::addColumn<bool>("yes");       // Discard, else Cancel, when asked

    for (const char *way : {"exit", "ctrl+x", "ctrl+q", "title bar", "open"}) {
        QTest::addRow("%s without changes", way) << way << "none" << true;
        QTest::addRow("%s after a committed name, Discard", way) << way << "name" << true;
        QTest::addRow("%s after a committed name, Cancel", way) << way << "name" << false;
    }
    QTest::addRow("ctrl+q in a memo after typing there, Cancel") << "ctrl+q"
                                                                 << "memo" << false;
    QTest::addRow("ctrl+x after typing in a memo, Cancel") << "ctrl+x"
                                                           << "memo" << false;
    QTest::addRow("title bar after Add, Cancel") << "title bar"
                                                 << "add" << false;
    QTest::addRow("open after Add, Discard") << "open"
                                             << "add" << true;
    // A name typed without Enter, or a flag ticked with the focus kept, is
    // in the document as it is shown.
    QTest::addRow("ctrl+q in the name field while typing, Cancel") << "ctrl+q"
                                                                   << "typed" << false;
    QTest::addRow("ctrl+q in the name field while typing, Discard") << "ctrl+q"
                                                                    << "typed" << true;
    QTest::addRow("title bar after ticking the flag, Cancel") << "title bar"
                                                              << "flag" << false;
    QTest::addRow("ctrl+q after ticking the flag, Cancel") << "ctrl+q"
                                                           << "flag" << false;
}

// With changes the same question box asks first: Discard goes on as before,
// Cancel ends the command with the window, the document and the fields as
// they were and no file dialog shown. Without changes nothing is asked.
void TestUnsavedChanges::leavingAsksBeforeDroppingChanges()
{
    QFETCH(QString, way);
    QFETCH(QString, change);
    QFETCH(bool, yes);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    WindowControls &ui = m_w->ui;
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl2.pac"), twoEntryPack());
    form.OpenTFileClick();
    QVERIFY(!m_w->editor().isModified());

    QWidget *typedIn = ui.ShortName;
    if (change == QLatin1String("name")) {
        m_w->typeName(QStringLiteral("Ruby"));
        QTest::keyClick(ui.ShortName, Qt::Key_Return);
    } else if (change == QLatin1String("memo")) {
        typedIn = ui.Comments;
        ui.Comments->setFocus();
        QTest::keyClicks(ui.Comments, QStringLiteral("more"));
    } else if (change == QLatin1String("add")) {
        form.AddTreasureClick();
    } else if (change == QLatin1String("typed")) {
        m_w->typeName(QStringLiteral("Ruby"));
    } else if (change == QLatin1String("flag")) {
        typedIn = ui.TSCheck;
        ui.TSCheck->setFocus();
        QTest::keyClick(ui.TSCheck, Qt::Key_Space);
    }
    const bool changed = change != QLatin1String("none");
    QCOMPARE(m_w->editor().isModified(), changed);
    const bool flagShown = ui.TSCheck->isChecked();
    const QByteArray before = serializePack(m_w->editor().document());
    const QString typedText = ui.ShortName->text();
    const QString memoText = ui.Comments->toPlainText();
    const bool goesOn = !changed || yes;
    if (changed)
        m_w->prompts.answers << (yes ? QStringLiteral("Discard") : QStringLiteral("Cancel"));
    const QString other = writePack(m_w->scratch, QStringLiteral("tzlother.pac"), PackDocument());
    if (way == QLatin1String("open") && goesOn)
        m_w->prompts.chosenFiles << other;

    leave(way, typedIn);

    QCOMPARE(m_w->prompts.questions(), changed ? 1 : 0);
    if (way == QLatin1String("open")) {
        const QStringList dialogs(goesOn ? 2 : 1, QStringLiteral("choose open pack"));
        QCOMPARE(m_w->fileChoices(), dialogs);
        QCOMPARE(m_w->editor().packPath(),
                 goesOn ? other : m_w->scratch.path(QStringLiteral("tzl2.pac")));
        QVERIFY(form.isVisible());
    } else {
        QCOMPARE(form.isVisible(), !goesOn);
    }
    if (goesOn)
        return;
    // No: nothing changed, the changes are still there and still marked.
    QCOMPARE(serializePack(m_w->editor().document()), before);
    QVERIFY(m_w->editor().isModified());
    QCOMPARE(ui.ShortName->text(), typedText);
    QCOMPARE(ui.TSCheck->isChecked(), flagShown);
    QCOMPARE(ui.Comments->toPlainText(), memoText);
    QCOMPARE(m_w->prompts.events.mid(1), QStringList{QStringLiteral("save question")});
}

void TestUnsavedChanges::saveAnswerSavesBeforeGoingOn_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("file");   // own: the pack opened; none: a new pack; folder: it
                                         // became a folder, which cannot be written
    QTest::addColumn<bool>("typed");     // the name is typed, not committed
    QTest::addColumn<QString>("chosen"); // Save As's answer when there is no file (empty: cancel)

    QTest::addRow("exit: the pack's own file") << "exit"
                                               << "own" << false << QString();
    QTest::addRow("ctrl+q: the pack's own file") << "ctrl+q"
                                                 << "own" << false << QString();
    QTest::addRow("open: saved, then the other pack opens") << "open"
                                                            << "own" << false << QString();
    QTest::addRow("ctrl+q while typing: the typed name is saved") << "ctrl+q"
                                                                  << "own" << true << QString();
    QTest::addRow("title bar, no file yet: Save As") << "title bar"
                                                     << "none" << false << "tzlchosen.pac";
    QTest::addRow("exit, no file yet, Save As cancelled: stays") << "exit"
                                                                 << "none" << false << QString();
    QTest::addRow("exit, the file cannot be written: stays") << "exit"
                                                             << "folder" << false << QString();
}

// Save writes the pack (what the fields show included) to its own file, or
// through Save As when it has none; only a save that worked goes on.
void TestUnsavedChanges::saveAnswerSavesBeforeGoingOn()
{
    QFETCH(QString, way);
    QFETCH(QString, file);
    QFETCH(bool, typed);
    QFETCH(QString, chosen);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    QString path;
    if (file == QLatin1String("none")) {
        form.AddTreasureClick();
    } else {
        path = writePack(m_w->scratch, QStringLiteral("tzl2.pac"), twoEntryPack());
        m_w->prompts.chosenFiles << path;
        form.OpenTFileClick();
    }
    m_w->typeName(QStringLiteral("Ruby"));
    if (!typed)
        QTest::keyClick(m_w->ui.ShortName, Qt::Key_Return);
    if (file == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    }
    const QString savedTo =
        file == QLatin1String("none") && !chosen.isEmpty() ? m_w->scratch.path(chosen) : path;
    if (file == QLatin1String("none"))
        m_w->prompts.chosenFiles << savedTo;
    const QString other = writePack(m_w->scratch, QStringLiteral("tzlother.pac"), PackDocument());
    const bool saves =
        file == QLatin1String("own") || (file == QLatin1String("none") && !chosen.isEmpty());
    if (way == QLatin1String("open") && saves)
        m_w->prompts.chosenFiles << other;
    m_w->prompts.answers << QStringLiteral("Save");

    leave(way, m_w->ui.ShortName);

    QCOMPARE(m_w->prompts.questions(), 1);
    QStringList dialogs;
    if (file == QLatin1String("none"))
        dialogs << QStringLiteral("choose save pack");
    if (way == QLatin1String("open") && saves)
        dialogs << QStringLiteral("choose open pack");
    QCOMPARE(m_w->fileChoices().mid(file == QLatin1String("none") ? 0 : 1), dialogs);
    if (saves) {
        PackDocument saved;
        QVERIFY(ReadPack(savedTo, saved).ok());
        QCOMPARE(saved.entry(0)->Name, QByteArray("Ruby"));
        if (way == QLatin1String("open"))
            QCOMPARE(m_w->editor().packPath(), other);
        else
            QVERIFY(!form.isVisible());
        QCOMPARE(m_w->prompts.warnings, QList<int>());
        QCOMPARE(m_w->prompts.texts(QStringLiteral("warning")), QStringList());
        return;
    }
    // Nothing written: the window stays with its changes.
    QVERIFY(form.isVisible());
    QVERIFY(m_w->editor().isModified());
    QCOMPARE(m_w->ui.ShortName->text(), QStringLiteral("Ruby"));
    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    if (file == QLatin1String("folder")) {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(
            isFailureReport(warnings[0],
                            m_w->editor().language().messageTexts().line(MessageLine::CannotWrite),
                            path, QStringLiteral("it is not a regular file")),
            qPrintable(warnings[0]));
    } else {
        QCOMPARE(warnings, QStringList());
    }
}

// The real question after Ctrl+Q: Enter answers Save, so the work is kept.
void TestUnsavedChanges::enterInTheRealQuestionSaves()
{
    const std::unique_ptr<TMainForm> form = openWithRealBoxes();
    const QString path = writePack(m_w->scratch, QStringLiteral("tzl2.pac"), twoEntryPack());
    form->openPackFile(path);
    auto *name = form->findChild<QLineEdit *>(QStringLiteral("ShortName"));
    QVERIFY(name);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Ruby"));
    QTest::keyClick(name, Qt::Key_Return);

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(),
                 form->editor().language().messageTexts().line(MessageLine::UnsavedChanges));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(name, Qt::Key_Q, Qt::ControlModifier);

    QVERIFY(run->ran && !run->forced);
    QVERIFY(!form->isVisible());
    PackDocument saved;
    QVERIFY(ReadPack(path, saved).ok());
    QCOMPARE(saved.entry(0)->Name, QByteArray("Ruby"));
}

void TestUnsavedChanges::questionInEachLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons"); // Save, Discard, Cancel
    QTest::addColumn<char>("key");            // pressed with Alt
    QTest::addColumn<bool>("goesOn");         // the window closes

    const QString en = QStringLiteral("There are unsaved changes. Save them before going on?");
    const QStringList enButtons{QStringLiteral("&Save"), QStringLiteral("&Discard"),
                                QStringLiteral("&Cancel")};
    const QString ja = QStringLiteral(u"保存されていない変更があります。続ける前に保存しますか？");
    const QStringList jaButtons{QStringLiteral(u"保存(&S)"), QStringLiteral(u"破棄(&D)"),
                                QStringLiteral(u"キャンセル(&C)")};
    QTest::addRow("en, Alt+C") << "en" << en << "Question" << enButtons << 'c' << false;
    QTest::addRow("en, Alt+D") << "en" << en << "Question" << enButtons << 'd' << true;
    QTest::addRow("ja, Alt+C") << "ja" << ja << QStringLiteral(u"確認") << jaButtons << 'c'
                               << false;
    QTest::addRow("ja, Alt+D") << "ja" << ja << QStringLiteral(u"確認") << jaButtons << 'd' << true;
}

// MessageTexts line 12 in the real question box: question caption, owned
// by the main window, each button with its access key.
void TestUnsavedChanges::questionInEachLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(char, key);
    QFETCH(bool, goesOn);
    SettingsStore::WriteString(QStringLiteral("LANG"), code);
    const std::unique_ptr<TMainForm> form = openWithRealBoxes();
    form->AddTreasureClick();
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->windowTitle(), caption);
        QCOMPARE(box->parentWidget(), form.get());
        QCOMPARE((QStringList{box->button(QMessageBox::Save)->text(),
                              box->button(QMessageBox::Discard)->text(),
                              box->button(QMessageBox::Cancel)->text()}),
                 buttons);
        QTest::keyClick(box, key, Qt::AltModifier);
        QTRY_VERIFY(!box->isVisible());
    });
    form->findChild<QAction *>(QStringLiteral("Exit"))->trigger();

    QVERIFY(run->ran && !run->forced);
    QCOMPARE(form->isVisible(), !goesOn);
}

// A language whose message file ends before the question's line: nothing is
// asked, and every way out goes on as it always did.
void TestUnsavedChanges::languageWithoutTheQuestionAsksNothing()
{
    const QByteArray menus = QByteArray("m\r\n").repeated(14);
    const QByteArray labels = "DejaVu Sans\r\nTitle\r\n" + QByteArray("l\r\n").repeated(13);
    QVERIFY(m_w->openInLanguage(menus, labels, QByteArray("m\r\n").repeated(12)));
    TMainForm &form = m_w->form();
    form.AddTreasureClick();
    QVERIFY(m_w->editor().isModified());

    const QString other = writePack(m_w->scratch, QStringLiteral("tzlother.pac"), PackDocument());
    m_w->prompts.chosenFiles << other;
    form.OpenTFileClick();
    QCOMPARE(m_w->editor().packPath(), other);
    form.AddTreasureClick();
    QVERIFY(form.windowHandle()->close());
    QVERIFY(!form.isVisible());
    QCOMPARE(m_w->prompts.questions(), 0);
}

void TestUnsavedChanges::stateIsReadFromTheStatusBar_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("saved");

    QTest::addRow("en") << "en"
                        << "Modified"
                        << "Saved";
    QTest::addRow("ja") << "ja" << QString::fromUtf8("変更あり")
                        << QString::fromUtf8("保存しました");
}

// The caption's mark is not read by a screen reader as it changes: the
// status bar says the same in words, and that a save went through.
void TestUnsavedChanges::stateIsReadFromTheStatusBar()
{
    QFETCH(QString, code);
    QFETCH(QString, modified);
    QFETCH(QString, saved);
    SettingsStore::WriteString(QStringLiteral("LANG"), code);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    auto *state = form.statusBar()->findChild<QLabel *>(QStringLiteral("PackState"));
    QVERIFY(state);
    // What a screen reader reads of it.
    const auto read = [state] {
        return QAccessible::queryAccessibleInterface(state)->text(QAccessible::Name);
    };
    form.openPackFile(writePack(m_w->scratch, QStringLiteral("tzl01.pac"), twoEntryPack()));
    QCOMPARE(read(), QString());

    m_w->typeName(QStringLiteral("Ruby"));
    QCOMPARE(read(), modified);
    QVERIFY(state->isVisible());
    QTest::keyClick(m_w->ui.ShortName, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(read(), saved);
    QVERIFY(!m_w->editor().isModified());

    form.AddTreasureClick();
    QCOMPARE(read(), modified);
    // Back to what was saved: nothing to say.
    form.UndoStepClick();
    QCOMPARE(read(), QString());
    form.AddTreasureClick();
    // A save that fails leaves the changes unsaved.
    const QString folder = m_w->scratch.path(QStringLiteral("folder.pac"));
    QVERIFY(QDir().mkpath(folder));
    m_w->prompts.chosenFiles << folder;
    form.SaveTFileClick();
    QCOMPARE(read(), modified);
    // Another pack: nothing said of it yet.
    m_w->prompts.answers << QStringLiteral("Discard");
    form.NewTFileClick();
    QCOMPARE(read(), QString());
}

void TestUnsavedChanges::captionShowsFileAndMarker_data()
{
    QTest::addColumn<QByteArray>("title"); // LabelTexts line 1
    QTest::addColumn<QString>("fileName"); // the pack opened, then saved as "copy-" + it

    QTest::addRow("plain") << QByteArray("Hoardwick") << QStringLiteral("tzl01.pac");
    // Qt's marker placeholder in a title or a file name is shown as it is.
    QTest::addRow("placeholder in the title")
        << QByteArray("Prog [*]") << QStringLiteral("tzl01.pac");
    QTest::addRow("placeholder ending the file name")
        << QByteArray("Hoardwick") << QStringLiteral("tzl[*]");
}

// The program name alone until a pack is opened or saved; then the file's
// name, "*" while it has unsaved changes, and the program name.
void TestUnsavedChanges::captionShowsFileAndMarker()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, fileName);
    const QByteArray menus = QByteArray("m\r\n").repeated(14);
    const QByteArray labels = "DejaVu Sans\r\n" + title + "\r\n" + QByteArray("l\r\n").repeated(13);
    const QByteArray messages = QByteArray("m\r\n").repeated(13);
    QVERIFY(m_w->openInLanguage(menus, labels, messages));
    TMainForm &form = m_w->form();
    const QString name = QString::fromLatin1(title);

    QCOMPARE(shownCaption(), name);
    form.AddTreasureClick();
    QCOMPARE(shownCaption(), name + QStringLiteral("*"));

    const QString opened = writePack(m_w->scratch, fileName, twoEntryPack());
    m_w->prompts.chosenFiles << opened;
    m_w->prompts.answers << QStringLiteral("Discard"); // the entry added is dropped
    form.OpenTFileClick();
    QCOMPARE(shownCaption(), fileName + QStringLiteral(" - ") + name);
    QCOMPARE(form.windowFilePath(), opened);

    m_w->typeName(QStringLiteral("Ruby"));
    QTest::keyClick(m_w->ui.ShortName, Qt::Key_Return);
    QCOMPARE(shownCaption(), fileName + QStringLiteral("* - ") + name);

    const QString copy = m_w->scratch.path(QStringLiteral("copy-") + fileName);
    m_w->prompts.chosenFiles << copy;
    form.SaveTFileClick();
    QCOMPARE(shownCaption(), QStringLiteral("copy-") + fileName + QStringLiteral(" - ") + name);
    QCOMPARE(form.windowFilePath(), copy);
}

void TestUnsavedChanges::savedBytesHoldWhatTheFieldsShow_data()
{
    QTest::addColumn<QString>("edit"); // name typed, flag toggled, text typed: the focus kept
    QTest::addColumn<QString>("command");

    for (const char *edit : {"name", "flag", "text"}) {
        for (const char *command :
             {"ctrl+s", "menu save", "save as", "new", "open recent", "undo", "exit, save"})
            QTest::addRow("%s, %s", edit, command) << edit << command;
    }
}

// A field being edited is the document: the caption's mark comes with the
// first key, and whatever command writes, replaces or leaves the pack
// before the field is left saves what it shows (Undo takes it back, and
// Save then writes what the field shows again). No key is pressed to leave
// the field first.
void TestUnsavedChanges::savedBytesHoldWhatTheFieldsShow()
{
    QFETCH(QString, edit);
    QFETCH(QString, command);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    WindowControls &ui = m_w->ui;
    const QString other = writePack(m_w->scratch, QStringLiteral("tzlother.pac"), PackDocument());
    const QString path = writePack(m_w->scratch, QStringLiteral("tzl2.pac"), twoEntryPack());
    form.openPackFile(other);
    form.openPackFile(path); // Open Recent lists it first, the other pack second
    QCOMPARE(m_w->editor().packPath(), path);

    QWidget *typedIn = nullptr;
    if (edit == QLatin1String("name")) {
        typedIn = ui.ShortName;
        m_w->typeName(QStringLiteral("Ruby"));
    } else if (edit == QLatin1String("flag")) {
        typedIn = ui.TSCheck;
        ui.TSCheck->setFocus();
        QTest::keyClick(ui.TSCheck, Qt::Key_Space);
        QVERIFY(!ui.TSCheck->isChecked());
    } else {
        typedIn = ui.TreasureName;
        ui.TreasureName->setFocus();
        QTest::keyClicks(ui.TreasureName, QStringLiteral("Gold"));
    }
    QCOMPARE(QApplication::focusWidget(), typedIn);
    QVERIFY(form.isWindowModified());
    QCOMPARE(shownCaption(), QStringLiteral("tzl2.pac* - Hoardwick"));

    // What the fields show, as the pack stores it.
    const auto shown = [&] {
        PackDocument document = twoEntryPack();
        document.entry(0)->Name = CodePage::encode(ui.ShortName->text());
        document.entry(0)->Enabled = ui.TSCheck->isChecked() ? 1 : 0;
        document.text(PackText::Detail) = CodePage::encode(ui.TreasureName->toPlainText());
        return serializePack(document);
    };
    QByteArray expected = shown();
    QVERIFY(expected != serializePack(twoEntryPack()));
    QString savedTo = path;
    bool asked = false;
    if (command == QLatin1String("ctrl+s")) {
        QTest::keyClick(typedIn, Qt::Key_S, Qt::ControlModifier);
    } else if (command == QLatin1String("menu save")) {
        QMenuBar *bar = ui.MainMenu1;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(ui.File1->menuAction()).center());
        QTRY_VERIFY(ui.File1->isVisible());
        QAction *save = form.findChild<QAction *>(QStringLiteral("OverwriteTFile"));
        QVERIFY(save);
        QTest::mouseClick(ui.File1, Qt::LeftButton, {}, ui.File1->actionGeometry(save).center());
        QTRY_VERIFY(!ui.File1->isVisible());
    } else if (command == QLatin1String("save as")) {
        savedTo = m_w->scratch.path(QStringLiteral("tzlcopy.pac"));
        m_w->prompts.chosenFiles << savedTo;
        QTest::keyClick(typedIn, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (command == QLatin1String("new")) {
        asked = true;
        m_w->prompts.answers << QStringLiteral("Save");
        QTest::keyClick(typedIn, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_w->editor().packPath(), QString());
    } else if (command == QLatin1String("open recent")) {
        asked = true;
        m_w->prompts.answers << QStringLiteral("Save");
        auto *recent = form.findChild<QMenu *>(QStringLiteral("OpenRecent"));
        QVERIFY(recent);
        const QList<QAction *> items = recent->actions();
        const auto item = std::find_if(items.begin(), items.end(), [&](const QAction *action) {
            return action->toolTip() == QDir::toNativeSeparators(other);
        });
        QVERIFY(item != items.end());
        (*item)->trigger();
        QCOMPARE(m_w->editor().packPath(), other);
    } else if (command == QLatin1String("undo")) {
        QTest::keyClick(typedIn, Qt::Key_Z, Qt::ControlModifier);
        // Back where the pack was saved: no mark, and the field shows it.
        QVERIFY(!form.isWindowModified());
        QCOMPARE(shown(), serializePack(twoEntryPack()));
        QCOMPARE(QApplication::focusWidget(), typedIn);
        expected = shown();
        QVERIFY(QFile::remove(path));
        QTest::keyClick(typedIn, Qt::Key_S, Qt::ControlModifier);
    } else {
        asked = true;
        m_w->prompts.answers << QStringLiteral("Save");
        QTest::keyClick(typedIn, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    }

    QFile saved(savedTo);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected);
    QCOMPARE(m_w->prompts.questions(), asked ? 1 : 0);
    QCOMPARE(m_w->prompts.texts(QStringLiteral("warning")), QStringList());
    if (form.isVisible()) {
        QVERIFY(!form.isWindowModified());
        QVERIFY(!shownCaption().contains(QLatin1Char('*')));
    }
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestUnsavedChanges test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved_changes.moc"
