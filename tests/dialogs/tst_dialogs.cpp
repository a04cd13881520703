#include "app/hoardwick_application.h"
#include "app/main_form.h"
#include "code_page.h"
#include "locale/language_file_path.h"
#include "locale/settings_store.h"
#include "locale/t_about_box.h"
#include "locale/t_ed_set_dlg.h"
#include "locale/t_lang_set_dlg.h"
#include "modal_driver.h"
#include "ui_about.h"
#include "ui_edset.h"
#include "ui_langset.h"
#include "ui_main_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Lines = QList<QByteArray>;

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

    void languageLineRules_data();
    void languageLineRules();
    void languageSwitchChangesCaptions();
    void languageCloseBoxRewritesAndReloads();
    void languageMissingListFile();
    void languageFailuresAfterDialog_data();
    void languageFailuresAfterDialog();

    void aboutBoxTexts_data();
    void aboutBoxTexts();
    void aboutBoxCloses_data();
    void aboutBoxCloses();

private:
    void makeForm(const QString &programDir = QString());
    // A program folder with copies of the shipped language files and, when
    // list is given, a language list of those lines (CR LF ends).
    QString makeProgramDir(const Lines &list);
    // Adds a language under code: the English files with title as the
    // program name.
    void addLanguage(const QString &programDir, const QString &code, const QByteArray &title);
    void pointSettingsAt(const QString &dir);
    std::unique_ptr<QSettings> rawSettings();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMainForm> m_form;
    QStringList m_errors;
};

static QString shippedDir()
{
    return QCoreApplication::applicationDirPath();
}

static void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

void TestDialogs::pointSettingsAt(const QString &dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

std::unique_ptr<QSettings> TestDialogs::rawSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Orlund"), QStringLiteral("Vessmark"));
}

void TestDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    pointSettingsAt(m_dir->filePath(QStringLiteral("settings")));
    m_errors.clear();
    HoardwickApplication::SetErrorPresenter(
        [this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestDialogs::cleanup()
{
    m_form.reset();
    TMainForm::SetProgramDirOverride(QString());
    HoardwickApplication::SetErrorPresenter({});
    m_dir.reset();
}

void TestDialogs::makeForm(const QString &programDir)
{
    TMainForm::SetProgramDirOverride(programDir);
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

QString TestDialogs::makeProgramDir(const Lines &list)
{
    const QString dir = m_dir->filePath(QStringLiteral("program"));
    QDir().mkpath(dir + QStringLiteral("/ltexts"));
    for (const char *code : {"en", "ja"}) {
        for (const char *base : {"hkmenuitems", "hklabels", "hkmessages"}) {
            const QString from = LanguageFilePath(shippedDir(), QLatin1String(base), QLatin1String(code));
            const QString to = LanguageFilePath(dir, QLatin1String(base), QLatin1String(code));
            QFile::remove(to);
            if (!QFile::copy(from, to))
                qFatal("cannot copy %s", qPrintable(from));
        }
    }
    if (!list.isEmpty())
        writeBytes(LanguageListPath(dir), list.join("\r\n") + "\r\n");
    return dir;
}

void TestDialogs::addLanguage(const QString &programDir, const QString &code,
                              const QByteArray &title)
{
    for (const char *base : {"hkmenuitems", "hklabels", "hkmessages"}) {
        QFile from(LanguageFilePath(shippedDir(), QLatin1String(base), QStringLiteral("en")));
        QVERIFY(from.open(QIODevice::ReadOnly));
        QByteArray bytes = from.readAll();
        if (qstrcmp(base, "hklabels") == 0) {
            Lines lines = bytes.split('\n');
            lines[1] = title + '\r';
            bytes = lines.join('\n');
        }
        writeBytes(LanguageFilePath(programDir, QLatin1String(base), code), bytes);
    }
}

// ---- image editor dialog ---------------------------------------------------------

static TEdSetDlg *asEditorDialog(QWidget *modal)
{
    auto *dialog = qobject_cast<TEdSetDlg *>(modal);
    if (dialog && EdSetDlg != dialog)
        return nullptr;
    return dialog;
}

void TestDialogs::editorEmptyPathDoesNothing()
{
    makeForm();
    bool stayedOpen = false;
    const auto run = OnNextModal([&](QWidget *modal) {
        TEdSetDlg *dialog = asEditorDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Image editor"));
        QCOMPARE(dialog->ui->OpnBtn->text(), QStringLiteral("Browse"));
        QCOMPARE(dialog->ui->Editor->text(), QString());
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        QTest::mouseClick(dialog->ui->CancelBtn, Qt::LeftButton);
    });
    m_form->ui->ImageEditor->trigger();

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(stayedOpen);
    QCOMPARE(EdSetDlg, nullptr);
    QVERIFY(!SettingsStore::ValueExists(QStringLiteral("GEDIT")));
    QCOMPARE(m_errors, QStringList());
}

void TestDialogs::editorOkRewritesPath_data()
{
    QTest::addColumn<QString>("typed"); // empty: keep what the dialog shows
    QTest::addColumn<QString>("stored");
    QTest::addRow("typed path kept with its blanks")
        << QStringLiteral(" /opt/My Paint/paint --x ") << QStringLiteral(" /opt/My Paint/paint --x ");
    // The stored data end at a NUL; OK rewrites what the field shows.
    QTest::addRow("unchanged path rewritten") << QString() << QStringLiteral("/usr/bin/paint");
}

void TestDialogs::editorOkRewritesPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    rawSettings()->setValue(QStringLiteral("GEDIT"),
                            QStringLiteral("/usr/bin/paint") + QChar(u'\0') + QStringLiteral("old"));
    makeForm();

    const auto run = OnNextModal([&](QWidget *modal) {
        TEdSetDlg *dialog = asEditorDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->ui->Editor->text(), QStringLiteral("/usr/bin/paint"));
        if (!typed.isEmpty()) {
            dialog->ui->Editor->clear();
            QTest::keyClicks(dialog->ui->Editor, typed);
        }
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
    });
    m_form->ui->ImageEditor->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(rawSettings()->value(QStringLiteral("GEDIT")).toString(), stored);

    // The next showing reads the stored path again.
    const auto again = OnNextModal([&](QWidget *modal) {
        TEdSetDlg *dialog = asEditorDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->ui->Editor->text(), stored);
        dialog->close();
    });
    m_form->ui->ImageEditor->trigger();
    QVERIFY(again->ran);
    QVERIFY(!again->forced);
    QCOMPARE(rawSettings()->value(QStringLiteral("GEDIT")).toString(), stored);
    QCOMPARE(m_errors, QStringList());
}

void TestDialogs::editorBrowse_data()
{
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("written");
    QTest::addRow("choose, then Cancel") << true << false << false;
    QTest::addRow("choose, then OK") << true << true << true;
    QTest::addRow("cancel the file dialog, then OK") << false << true << false;
}

void TestDialogs::editorBrowse()
{
    QFETCH(bool, chooseFile);
    QFETCH(bool, confirm);
    QFETCH(bool, written);
    const QString old = QStringLiteral("/old/paint");
    SettingsStore::WriteString(QStringLiteral("GEDIT"), old);
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    makeForm();

    QString shown;
    std::shared_ptr<ModalRun> fileRun;
    const auto run = OnNextModal([&](QWidget *modal) {
        TEdSetDlg *dialog = asEditorDialog(modal);
        QVERIFY(dialog);
        fileRun = OnNextModal(
            [&](QWidget *files) {
                auto *fileDialog = qobject_cast<QFileDialog *>(files);
                QVERIFY(fileDialog);
                QCOMPARE(fileDialog, dialog->OpenDialog);
                if (chooseFile) {
                    // Type the program's full name and press Enter.
                    auto *name = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->setText(QCoreApplication::applicationFilePath());
                    QTest::keyClick(name, Qt::Key_Return);
                } else {
                    fileDialog->reject();
                }
            },
            dialog);
        QTest::mouseClick(dialog->ui->OpnBtn, Qt::LeftButton);
        shown = dialog->ui->Editor->text();
        QTest::mouseClick(confirm ? dialog->ui->OkBtn : dialog->ui->CancelBtn, Qt::LeftButton);
    });
    m_form->ui->ImageEditor->trigger();

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(fileRun && fileRun->ran && !fileRun->forced);
    QCOMPARE(shown, chooseFile ? program : old);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), written ? program : old);
    QCOMPARE(m_errors, QStringList());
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
    rawSettings()->setValue(QStringLiteral("GEDIT"), gedit);
    makeForm();
    Lines labels;
    for (int n = 0; n < labelLines; ++n)
        labels.append(m_form->LabelTexts->lineBytes(n));
    labels[0] = "Courier";
    if (labelLines > 11)
        labels[11] = "Editor [*] & co"; // shown literally
    if (labelLines > 12)
        labels[12] = "Pick...";
    m_form->LabelTexts->setLines(labels);

    const auto run = OnNextModal([&](QWidget *modal) {
        TEdSetDlg *dialog = asEditorDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(error), qPrintable(m_errors.first()));
        // Steps before the failure are done: the face name first of all.
        QCOMPARE(dialog->font().family(), QStringLiteral("Courier"));
        QCOMPARE(dialog->windowHandle()->title(), caption);
        QCOMPARE(dialog->ui->OpnBtn->text(), button);
        QCOMPARE(dialog->ui->Editor->text(), QString());
        QTest::mouseClick(dialog->ui->CancelBtn, Qt::LeftButton);
    });
    m_form->ui->ImageEditor->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestDialogs::editorWriteFailureKeepsDialog()
{
    makeForm();
    // Root ignores permissions: a settings folder below a regular file
    // cannot be created by anyone.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    writeBytes(blocker, "x");
    pointSettingsAt(blocker + QStringLiteral("/settings"));

    bool stayedOpen = false;
    QStringList errorsWhileOpen;
    const auto run = OnNextModal([&](QWidget *modal) {
        TEdSetDlg *dialog = asEditorDialog(modal);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->ui->Editor, QStringLiteral("/usr/bin/paint"));
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        errorsWhileOpen = m_errors;
        QTest::mouseClick(dialog->ui->CancelBtn, Qt::LeftButton);
    });
    m_form->ui->ImageEditor->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(stayedOpen);
    QCOMPARE(errorsWhileOpen.size(), 1);
    QVERIFY2(errorsWhileOpen.first().contains(QStringLiteral("\"GEDIT\"")),
             qPrintable(errorsWhileOpen.first()));
    QCOMPARE(m_errors.size(), 1);
}

// ---- language dialog --------------------------------------------------------

static TLangSetDlg *asLanguageDialog(QWidget *modal)
{
    auto *dialog = qobject_cast<TLangSetDlg *>(modal);
    if (dialog && LangSetDlg != dialog)
        return nullptr;
    return dialog;
}

void TestDialogs::languageLineRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("code");
    QTest::addRow("name, one space, code") << QByteArray("Deutsch de") << QStringLiteral("de");
    QTest::addRow("two spaces before the code") << QByteArray("English  en") << QStringLiteral("en");
    QTest::addRow("spaces inside the name") << QByteArray("Brazilian Portuguese pt")
                                            << QStringLiteral("pt");
    QTest::addRow("no space") << QByteArray("Deutsch") << QStringLiteral("De");
    QTest::addRow("one letter after the last space") << QByteArray("Test x") << QStringLiteral("x");
    QTest::addRow("ending in a space") << QByteArray("Nothing ") << QString();
    QTest::addRow("longer code cut to two") << QByteArray("Chinese zh-TW") << QStringLiteral("zh");
    QTest::addRow("Japanese name") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA ja")
                                   << QStringLiteral("ja");
    QTest::addRow("Japanese name, no space") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA")
                                             << QStringLiteral(u"日本");
}

// OK at once takes the first line, whatever language is in use; LANG is
// written and the files named by the code are loaded.
void TestDialogs::languageLineRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, code);
    const QString dir = makeProgramDir({line, "English en"});
    const QByteArray title = CodePage::encode(QStringLiteral("Program ") + code);
    addLanguage(dir, code, title);
    makeForm(dir);
    QCOMPARE(m_form->LangCode, QStringLiteral("en"));

    const auto run = OnNextModal([&](QWidget *modal) {
        TLangSetDlg *dialog = asLanguageDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->ui->LangList->count(), 2);
        QCOMPARE(dialog->ui->LangList->currentRow(), 0);
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
        // The code is taken before the dialog has closed.
        QCOMPARE(m_form->LangCode, code);
    });
    m_form->ui->LanguageSet->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(m_form->LangCode, code);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), code);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Program ") + code);
    QCOMPARE(LangSetDlg, nullptr);
}

void TestDialogs::languageSwitchChangesCaptions()
{
    makeForm();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Hoardwick"));
    QCOMPARE(m_form->ui->TListLabel->text(), QStringLiteral("TreasureList"));

    // Pick the second line, Japanese.
    auto run = OnNextModal([&](QWidget *modal) {
        TLangSetDlg *dialog = asLanguageDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->ui->LangList->count(), 2);
        QCOMPARE(dialog->ui->LangList->item(0)->text(), QStringLiteral("English en"));
        QCOMPARE(dialog->ui->LangList->item(1)->text(), QStringLiteral(u"日本語 ja"));
        QListWidget *list = dialog->ui->LangList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->currentRow(), 1);
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
    });
    m_form->ui->LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_form->LangCode, QStringLiteral("ja"));
    QCOMPARE(m_form->ui->TListLabel->text(), QStringLiteral(u"宝物リスト"));
    QCOMPARE(m_form->ui->TSCheck->text(), QStringLiteral(u"有効"));
    QCOMPARE(m_form->ui->File1->title(), QStringLiteral(u"ファイル(&F)"));
    QCOMPARE(m_form->ui->About->text(), QStringLiteral(u"バージョン情報(&A)"));
    QCOMPARE(m_form->ui->TListLabel->font().family(), QStringLiteral("Noto Sans CJK JP"));

    // The dialog keeps its own caption, button and font in every language;
    // OK at once goes back to the first line, English.
    run = OnNextModal([&](QWidget *modal) {
        TLangSetDlg *dialog = asLanguageDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Language Settings"));
        QCOMPARE(dialog->ui->OkBtn->text(), QStringLiteral("OK"));
        QCOMPARE(dialog->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(dialog->font().pixelSize(), 12);
        QCOMPARE(dialog->ui->LangList->currentRow(), 0);
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
    });
    m_form->ui->LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_form->LangCode, QStringLiteral("en"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    QCOMPARE(m_form->ui->TListLabel->text(), QStringLiteral("TreasureList"));
    QCOMPARE(m_form->ui->File1->title(), QStringLiteral("&File"));
    QCOMPARE(m_form->ui->TListLabel->font().family(), QStringLiteral("DejaVu Sans Condensed"));
    QCOMPARE(m_errors, QStringList());
}

void TestDialogs::languageCloseBoxRewritesAndReloads()
{
    const QString dir = makeProgramDir({"\x93\xFA\x96\x7B\x8C\xEA ja", "English en"});
    makeForm(dir);
    // Meanwhile another copy of the program stored another code, and the
    // English files changed on disk.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("xx"));
    addLanguage(dir, QStringLiteral("en"), "Reloaded");

    const auto run = OnNextModal([&](QWidget *modal) {
        TLangSetDlg *dialog = asLanguageDialog(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->ui->LangList->currentRow(), 0); // Japanese, not in use
        dialog->close();
    });
    m_form->ui->LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_form->LangCode, QStringLiteral("en"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Reloaded"));
    QCOMPARE(m_errors, QStringList());
}

void TestDialogs::languageMissingListFile()
{
    const QString dir = makeProgramDir({});
    makeForm(dir);
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("xx"));

    QStringList errorsAtOpen;
    QStringList errorsAfterOk;
    bool stayedOpen = false;
    const auto run = OnNextModal([&](QWidget *modal) {
        TLangSetDlg *dialog = asLanguageDialog(modal);
        QVERIFY(dialog);
        errorsAtOpen = m_errors;
        QCOMPARE(dialog->ui->LangList->count(), 0);
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
        errorsAfterOk = m_errors;
        stayedOpen = dialog->isVisible();
        dialog->close();
    });
    m_form->ui->LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);

    QCOMPARE(errorsAtOpen.size(), 1);
    QVERIFY2(errorsAtOpen.first().contains(LanguageListPath(dir)), qPrintable(errorsAtOpen.first()));
    QCOMPARE(errorsAfterOk.size(), 2);
    QVERIFY2(errorsAfterOk.last().contains(QStringLiteral("-1")), qPrintable(errorsAfterOk.last()));
    QVERIFY(stayedOpen);
    // The close box then rewrote LANG with the unchanged code and reloaded.
    QCOMPARE(m_errors.size(), 2);
    QCOMPARE(m_form->LangCode, QStringLiteral("en"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
}

void TestDialogs::languageFailuresAfterDialog_data()
{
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
    makeForm(dir);
    if (settingsBroken) {
        const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
        writeBytes(blocker, "x");
        pointSettingsAt(blocker + QStringLiteral("/settings"));
    }

    const auto run = OnNextModal([&](QWidget *modal) {
        TLangSetDlg *dialog = asLanguageDialog(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->ui->OkBtn, Qt::LeftButton);
    });
    m_form->ui->LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(error), qPrintable(m_errors.first()));
    QCOMPARE(m_form->LangCode, QStringLiteral("de"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), storedLang);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Hoardwick"));
    QCOMPARE(m_form->ui->TListLabel->text(), QStringLiteral("TreasureList"));
    QVERIFY(m_form->isVisible());
}

// ---- About box -----------------------------------------------------------------

static TAboutBox *asAboutBox(QWidget *modal)
{
    auto *box = qobject_cast<TAboutBox *>(modal);
    if (box && AboutBox != box)
        return nullptr;
    return box;
}

void TestDialogs::aboutBoxTexts_data()
{
    QTest::addColumn<bool>("ownLabels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("face");
    QTest::addRow("shipped English") << false << QStringLiteral("About")
                                     << QStringLiteral("Hoardwick")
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
    makeForm();
    if (ownLabels) {
        Lines labels;
        for (int n = 0; n < 15; ++n)
            labels.append(m_form->LabelTexts->lineBytes(n));
        labels[0] = "Courier";
        labels[1] = "Hoard && &Wick";
        labels[10] = "About [*] & more";
        m_form->LabelTexts->setLines(labels);
    }

    const auto run = OnNextModal([&](QWidget *modal) {
        TAboutBox *box = asAboutBox(modal);
        QVERIFY(box);
        QCOMPARE(box->windowHandle()->title(), caption);
        QCOMPARE(box->ui->ApName->text(), name);
        QCOMPARE(box->ui->ApName->font().family(), face);
        QCOMPARE(box->ui->ApName->font().pixelSize(), 16);
        QCOMPARE(box->font().family(), face);
        QCOMPARE(box->ui->Version->text(), QStringLiteral("Version."));
        QCOMPARE(box->ui->VersinNo->text(), QStringLiteral("2.60"));
        QCOMPARE(box->ui->Copyright->font().family(), face);
        QVERIFY(!box->ui->Copyright->text().isEmpty());
        if (!ownLabels) {
            // The self-sizing labels stay inside the frame.
            for (QLabel *label : {box->ui->Version, box->ui->VersinNo, box->ui->Copyright}) {
                QVERIFY(label->width() >= label->sizeHint().width());
                QVERIFY2(box->ui->Bevel1->geometry().contains(label->geometry()),
                         qPrintable(label->objectName()));
            }
        }
        QCOMPARE(box->ui->Button1->font().pixelSize(), 16);
        QVERIFY(box->ui->Button1->font().family() != face);
        QVERIFY(!box->ui->ProgramIcon->pixmap().isNull());
        QVERIFY(!box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!box->windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(box->focusWidget(), box->ui->Button1);
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    });
    m_form->ui->About->trigger();
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(AboutBox, nullptr);
    QCOMPARE(m_errors, QStringList());
}

void TestDialogs::aboutBoxCloses_data()
{
    QTest::addColumn<int>("key"); // 0: a mouse click on OK
    QTest::addColumn<bool>("closes");
    QTest::addRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::addRow("Return") << int(Qt::Key_Return) << true;
    QTest::addRow("Space") << int(Qt::Key_Space) << true;
    QTest::addRow("click on OK") << 0 << true;
    QTest::addRow("Escape does not") << int(Qt::Key_Escape) << false;
}

void TestDialogs::aboutBoxCloses()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    makeForm();
    int result = -1;
    const auto run = OnNextModal([&](QWidget *modal) {
        TAboutBox *box = asAboutBox(modal);
        QVERIFY(box);
        if (key == 0)
            QTest::mouseClick(box->ui->Button1, Qt::LeftButton);
        else
            QTest::keyClick(box->focusWidget(), Qt::Key(key));
        result = box->isVisible() ? -1 : box->result();
    });
    m_form->ui->About->trigger();
    QVERIFY(run->ran);
    QCOMPARE(run->forced, !closes);
    if (closes)
        QCOMPARE(result, int(QDialog::Accepted));
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestDialogs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
