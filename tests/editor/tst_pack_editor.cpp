// The pack editor on its own, without any widget: the document it owns,
// the current entry, the commits, the pack texts, the image commands (Edit
// with a stand-in for the paint program) and the signals the views follow.
#include "code_page.h"
#include "default_images.h"
#include "language_file_path.h"
#include "longer_bitmap_header.h"
#include "memo_text.h"
#include "message_line.h"
#include "other_image_files.h"
#include "pack_builders.h"
#include "pack_editor.h"
#include "pack_failure_report.h"
#include "paint_program_run.h"
#include "pictures.h"
#include "program_folder.h"
#include "recorded_prompts.h"
#include "scratch_folder.h"
#include "settings_folder.h"
#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

Q_DECLARE_METATYPE(PackText)
Q_DECLARE_METATYPE(std::optional<ImageKind>)

namespace {

PackDocument ThreeEntries()
{
    PackDocument document;
    document.text(PackText::Detail) = "one\r\ntwo\rthree\nfour";
    document.text(PackText::Comment) = "\x81\x40wide space";
    document.text(PackText::Copyright) = "(c)\xa0\x80";
    document.PackCode = {{'Q', 'X', '7', '2'}};
    document.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    document.appendEntry(entryOf("bad\x82", false, solidPicture(Green)));
    document.appendEntry(entryOf("Gamma", true, redOnBlack()));
    return document;
}

// One run of the stand-in paint program: how it ends, and the fixture it
// writes over the file first (none: it leaves the file as it is).
struct PaintRun
{
    PaintProgramRun::End end = PaintProgramRun::End::Normal;
    int exitCode = 0;
    QString writes;
    PaintProgramRun::StartFailure startFailure = PaintProgramRun::StartFailure::NotFound;
};

PaintRun Ends(int exitCode, const QString &writes = QString())
{
    return {exitCode == 0 ? PaintProgramRun::End::Normal : PaintProgramRun::End::ExitCode, exitCode,
            writes};
}

PaintRun Crashes(const QString &writes = QString())
{
    return {PaintProgramRun::End::Crashed, 0, writes};
}

PaintRun NotStarted(PaintProgramRun::StartFailure failure = PaintProgramRun::StartFailure::NotFound)
{
    return {PaintProgramRun::End::NotStarted, 0, QString(), failure};
}

// Every signal of one editor.
struct Signals
{
    explicit Signals(const PackEditor &editor)
        : replaced(&editor, &PackEditor::documentReplaced)
        , added(&editor, &PackEditor::entryAdded)
        , changed(&editor, &PackEditor::entryChanged)
    {
    }
    int count() const { return int(replaced.size() + added.size() + changed.size()); }
    QSignalSpy replaced;
    QSignalSpy added;
    QSignalSpy changed;
};

// A tmpfs mounted on a folder for as long as this lives: a full disk or,
// once remounted, a read-only file system. Only root may mount one, and
// only where the system lets it (a container may not).
class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const char *options)
        : m_folder(QFile::encodeName(folder))
        , m_options(options)
    {
#ifdef Q_OS_LINUX
        m_mounted = ::geteuid() == 0
            && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, m_options.constData()) == 0;
#endif
    }
    ~TmpfsMount()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
#endif
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    bool mounted() const
    {
        return m_mounted;
    }
    bool remountReadOnly()
    {
#ifdef Q_OS_LINUX
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       m_options.constData())
            == 0;
#else
        return false;
#endif
    }

private:
    QByteArray m_folder;
    QByteArray m_options;
    bool m_mounted = false;
};

// Root opens and writes past permission bits: where a row needs them to
// refuse, root runs it as the user nobody (the effective user only, given
// back after). Anyone else is refused by the bits as they are.
class RefusedByPermissions
{
public:
    // Whether the bits can refuse here; else why not.
    explicit RefusedByPermissions(const QString &folder)
    {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0)
            return;
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody) {
            m_skip = QStringLiteral("root ignores permission bits, and there is no user nobody");
            return;
        }
        m_asNobody = ::seteuid(nobody->pw_uid) == 0;
        // As nobody, the folder must be reachable, or the refusal would be
        // for the way there.
        if (!m_asNobody
            || ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), X_OK, AT_EACCESS) != 0)
            m_skip = QStringLiteral("nobody cannot reach ") + folder;
#else
        Q_UNUSED(folder);
#endif
    }
    ~RefusedByPermissions()
    {
#ifdef Q_OS_UNIX
        if (m_asNobody && ::seteuid(0) != 0)
            qFatal("cannot become root again");
#endif
    }
    RefusedByPermissions(const RefusedByPermissions &) = delete;
    RefusedByPermissions &operator=(const RefusedByPermissions &) = delete;
    const QString &skip() const
    {
        return m_skip;
    }

private:
    bool m_asNobody = false;
    QString m_skip;
};

} // namespace

Q_DECLARE_METATYPE(PaintRun)

class TestPackEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyInTheStoredLanguage();
    void languageTables_data();
    void languageTables();

    void openReplacesTheDocument();
    void openWithoutEntriesLeavesNoCurrentEntry();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void saveWritesTheDocumentAsItIs();

    void addAppendsAndSelects();
    void addWhenFull();
    void currentIndexChangedFollowsTheCurrentEntry_data();
    void currentIndexChangedFollowsTheCurrentEntry();

    void commitName_data();
    void commitName();
    void commitEnabled_data();
    void commitEnabled();
    void withoutCurrentEntryNothingHappens();

    void packTextKeepsExactBytes_data();
    void packTextKeepsExactBytes();
    void storedTextIsWhatTheFieldShows_data();
    void storedTextIsWhatTheFieldShows();
    void failureReportNamesFileAndReason_data();
    void failureReportNamesFileAndReason();
    void failureReportGivesTheSystemsReason_data();
    void failureReportGivesTheSystemsReason();
    void failureReportSaysNoReasonTwice_data();
    void failureReportSaysNoReasonTwice();

    void makeMask();
    void loadImageFile_data();
    void loadImageFile();
    void editImage_data();
    void editImage();
    void editWithoutPaintProgram_data();
    void editWithoutPaintProgram();

    void changesMarkTheDocumentModified_data();
    void changesMarkTheDocumentModified();
    void openAndSaveClearTheMark();

private:
    // An editor over the shipped program folder with the three-entry pack
    // open and entry `current` current.
    PackEditor &openThree(int current = 0);

    // The picture fixtures a stand-in paint program writes, by name.
    static QByteArray paintFixture(const QString &name);

    std::unique_ptr<SettingsFolder> m_settings;
    std::unique_ptr<ScratchFolder> m_work;
    std::unique_ptr<PackEditor> m_editor;
};

void TestPackEditor::init()
{
    m_settings = std::make_unique<SettingsFolder>();
    m_work = std::make_unique<ScratchFolder>();
    // The paint program's folder lies in the cache folder: the test's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_work->path(QStringLiteral("cache"))));
}

void TestPackEditor::cleanup()
{
    m_editor.reset();
    m_work.reset();
    m_settings.reset();
}

PackEditor &TestPackEditor::openThree(int current)
{
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    const FileResult<void> status =
        m_editor->openPack(writePack(*m_work, QStringLiteral("tzl3.pac"), ThreeEntries()));
    if (!status.ok())
        qFatal("cannot open the fixture pack: %s", qPrintable(status.problem().message()));
    m_editor->setCurrentIndex(current);
    return *m_editor;
}

// ---- language ------------------------------------------------------------------

void TestPackEditor::startsEmptyInTheStoredLanguage()
{
    {
        PackEditor first(ShippedProgramDir());
        QCOMPARE(first.language().langCode(), QStringLiteral("en"));
        QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
        QCOMPARE(first.entryCount(), 0);
        QCOMPARE(first.currentEntry(), nullptr);
        QVERIFY(!first.imageTag());
        QCOMPARE(first.language().menuTexts().count(), 0);
        QCOMPARE(first.language().programDir(), ShippedProgramDir());
    }
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("ja"));
    QCOMPARE(PackEditor(ShippedProgramDir()).language().langCode(), QStringLiteral("ja"));
}

void TestPackEditor::languageTables_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("missing"); // the file that cannot be read, or empty
    QTest::addRow("all three") << QStringLiteral("en") << QString();
    QTest::addRow("no menus") << QStringLiteral("zz") << QStringLiteral("hkmenuitems");
    QTest::addRow("no labels") << QStringLiteral("tt") << QStringLiteral("hklabels");
    QTest::addRow("no messages") << QStringLiteral("tt") << QStringLiteral("hkmessages");
}

// The tables of LangCode, read in order; a file that cannot be read stops
// the loading there and names the file, the tables before it stay loaded.
void TestPackEditor::languageTables()
{
    QFETCH(QString, code);
    QFETCH(QString, missing);
    ProgramFolder folder;
    folder.addLanguage(QStringLiteral("tt"), "menu\r\n", "label\r\n", "message\r\n");
    if (!missing.isEmpty())
        folder.remove(QStringLiteral("ltexts/%1.%2").arg(missing, code));
    PackEditor editor(folder.path());
    editor.language().setLangCode(code);

    if (missing.isEmpty()) {
        editor.language().load();
    } else {
        try {
            editor.language().load();
            QFAIL("no FileOpenError");
        } catch (const FileOpenError &e) {
            const QString path = languageFilePath(folder.path(), missing, code);
            QVERIFY2(QString::fromUtf8(e.what()).contains(path), e.what());
        }
    }
    const bool menus = missing.isEmpty() || missing != QLatin1String("hkmenuitems");
    const bool labels = missing.isEmpty() || missing == QLatin1String("hkmessages");
    QCOMPARE(editor.language().menuTexts().count() > 0, menus);
    QCOMPARE(editor.language().labelTexts().count() > 0, labels);
    QCOMPARE(editor.language().messageTexts().count() > 0, missing.isEmpty());
    if (missing.isEmpty())
        QCOMPARE(editor.language().labelTexts().line(LabelLine::ProgramName),
                 QStringLiteral("Hoardwick"));
}

// ---- open and save -----------------------------------------------------------

void TestPackEditor::openReplacesTheDocument()
{
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    m_editor->addEntry();
    m_editor->addEntry();
    Signals spies(*m_editor);

    const FileResult<void> status =
        m_editor->openPack(writePack(*m_work, QStringLiteral("tzl3.pac"), ThreeEntries()));
    QVERIFY(status.ok());
    QCOMPARE(spies.replaced.size(), 1);
    QCOMPARE(spies.count(), 1);
    QCOMPARE(m_editor->document(), ThreeEntries());
    QCOMPARE(m_editor->currentIndex(), 0);
    QCOMPARE(m_editor->currentEntry()->Name, QByteArray("Alpha"));
    QCOMPARE(m_editor->packText(PackText::Detail), QStringLiteral("one\ntwo\nthree\nfour"));

    // Opened again from entry 2, the first entry is the current one again.
    m_editor->setCurrentIndex(2);
    QCOMPARE(m_editor->currentIndex(), 2);
    QVERIFY(m_editor->openPack(m_work->path(QStringLiteral("tzl3.pac"))).ok());
    QCOMPARE(m_editor->currentIndex(), 0);
    QCOMPARE(spies.replaced.size(), 2);
    // An empty slot is never made current.
    m_editor->setCurrentIndex(3);
    QCOMPARE(m_editor->currentIndex(), 0);
    QCOMPARE(spies.count(), 2);
}

void TestPackEditor::openWithoutEntriesLeavesNoCurrentEntry()
{
    PackEditor &editor = openThree(2);
    PackDocument empty;
    empty.text(PackText::Comment) = "Nothing here";
    QVERIFY(editor.openPack(writePack(*m_work, QStringLiteral("tzl0.pac"), empty)).ok());
    QCOMPARE(editor.entryCount(), 0);
    QCOMPARE(editor.currentEntry(), nullptr);
    QCOMPARE(editor.packText(PackText::Comment), QStringLiteral("Nothing here"));
}

void TestPackEditor::failedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to file unless empty
    QTest::addColumn<int>("code");         // FileProblem::Kind
    QTest::addColumn<bool>("warning");     // else the standard error display

    QTest::addRow("missing file") << QStringLiteral("tzlmissing.pac") << QByteArray()
                                  << int(FileProblem::Kind::CannotOpen) << true;
    QTest::addRow("a folder") << QString() << QByteArray() << int(FileProblem::Kind::CannotOpen)
                              << true;
    QTest::addRow("cut short") << QStringLiteral("tzlcut.pac")
                               << serializePack(ThreeEntries()).left(500)
                               << int(FileProblem::Kind::Damaged) << false;
}

void TestPackEditor::failedOpenChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(bool, warning);
    PackEditor &editor = openThree(2);
    editor.language().load();
    editor.setPackText(PackText::Comment, QStringLiteral("edited"));
    editor.commitName(QStringLiteral("Typed"));
    const PackDocument before = editor.document();
    const QString path = file.isEmpty() ? m_work->path()
        : bytes.isEmpty()               ? m_work->path(file)
                                        : m_work->write(file, bytes);
    Signals spies(editor);

    const FileResult<void> status = editor.openPack(path);
    QCOMPARE(int(status.problem().kind), code);
    QCOMPARE(packFailureReport(status.problem(), PackOperation::Read, path,
                               editor.language().messageTexts())
                 .warning,
             warning);
    QCOMPARE(spies.count(), 0);
    QCOMPARE(editor.document(), before);
    QCOMPARE(editor.currentIndex(), 2);
    QCOMPARE(editor.packText(PackText::Comment), QStringLiteral("edited"));
    // What the memos were filled with at the last open still counts.
    editor.setPackText(PackText::Comment,
                       memoTextFromBytes(ThreeEntries().text(PackText::Comment)));
    QCOMPARE(editor.document().text(PackText::Comment), ThreeEntries().text(PackText::Comment));
}

void TestPackEditor::saveWritesTheDocumentAsItIs()
{
    PackEditor &editor = openThree(1);
    editor.language().load();
    editor.commitName(QStringLiteral("Beta"));
    const PackDocument before = editor.document();
    Signals spies(editor);
    const QString path = m_work->path(QStringLiteral("tzlsaved.pac"));
    QVERIFY(editor.savePackAs(path).ok());
    PackDocument saved;
    QVERIFY(ReadPack(path, saved).ok());
    QCOMPARE(saved, before);
    QCOMPARE(editor.document(), before);
    QCOMPARE(spies.count(), 0);
    // A file that cannot be made is reported with the save failure's line.
    const QString unmade = m_work->path(QStringLiteral("no/such/folder.pac"));
    const FileResult<void> failed = editor.savePackAs(unmade);
    QVERIFY(packFailureReport(failed.problem(), PackOperation::Write, unmade,
                              editor.language().messageTexts())
                .text.startsWith(editor.language().messageTexts().line(MessageLine::CannotWrite)
                                 + '\n'));
    QCOMPARE(editor.packPath(), path);
}

// ---- add -----------------------------------------------------------------------

void TestPackEditor::addAppendsAndSelects()
{
    PackEditor &editor = openThree(0);
    Signals spies(editor);
    QCOMPARE(editor.addEntry(), 3);
    QCOMPARE(editor.addEntry(), 4);
    QCOMPARE(spies.added.size(), 2);
    QCOMPARE(spies.added.at(0).at(0).toInt(), 3);
    QCOMPARE(spies.added.at(1).at(0).toInt(), 4);
    QCOMPARE(spies.count(), 2);
    QCOMPARE(editor.currentIndex(), 4);
    QCOMPARE(*editor.entry(3), TreasureEntry::newEntry());
    QCOMPARE(*editor.entry(4), TreasureEntry::newEntry());
    QCOMPARE(*editor.entry(2), *ThreeEntries().entry(2));
}

void TestPackEditor::addWhenFull()
{
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    for (int slot = 0; slot < PackDocument::MaxEntries; ++slot)
        QCOMPARE(m_editor->addEntry(), slot);
    m_editor->setCurrentIndex(7);
    Signals spies(*m_editor);
    QCOMPARE(m_editor->addEntry(), -1);
    QCOMPARE(m_editor->entryCount(), PackDocument::MaxEntries);
    QCOMPARE(m_editor->currentIndex(), 7);
    QCOMPARE(spies.count(), 0);
}

// What the views are told when a command runs, in order.
enum class SelectionStep { OpenThree, OpenEmpty, OpenMissing, Add, Select };
Q_DECLARE_METATYPE(SelectionStep)

void TestPackEditor::currentIndexChangedFollowsTheCurrentEntry_data()
{
    QTest::addColumn<int>("start"); // the current slot of the three-entry pack;
                                    // -1: a fresh editor, -2: every slot in use
    QTest::addColumn<SelectionStep>("step");
    QTest::addColumn<int>("slot"); // for Select
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("current"); // currentIndex() afterwards

    const auto told = [](std::initializer_list<const char *> events) {
        QStringList list;
        for (const char *event : events)
            list.append(QString::fromLatin1(event));
        return list;
    };
    QTest::addRow("open from slot 2")
        << 2 << SelectionStep::OpenThree << 0 << told({"replaced", "current 0"}) << 0;
    QTest::addRow("open with slot 0 current")
        << 0 << SelectionStep::OpenThree << 0 << told({"replaced", "current 0"}) << 0;
    QTest::addRow("open in a fresh editor")
        << -1 << SelectionStep::OpenThree << 0 << told({"replaced", "current 0"}) << 0;
    QTest::addRow("open without entries")
        << 2 << SelectionStep::OpenEmpty << 0 << told({"replaced"}) << 2;
    QTest::addRow("failed open") << 1 << SelectionStep::OpenMissing << 0 << told({}) << 1;
    QTest::addRow("add") << 1 << SelectionStep::Add << 0 << told({"added 3", "current 3"}) << 3;
    QTest::addRow("add to a fresh editor")
        << -1 << SelectionStep::Add << 0 << told({"added 0", "current 0"}) << 0;
    QTest::addRow("add with every slot in use") << -2 << SelectionStep::Add << 0 << told({}) << 7;
    QTest::addRow("another entry") << 0 << SelectionStep::Select << 2 << told({"current 2"}) << 2;
    QTest::addRow("back to slot 0") << 2 << SelectionStep::Select << 0 << told({"current 0"}) << 0;
    QTest::addRow("the current entry") << 1 << SelectionStep::Select << 1 << told({}) << 1;
    QTest::addRow("an empty slot") << 0 << SelectionStep::Select << 3 << told({}) << 0;
    QTest::addRow("no slot") << 2 << SelectionStep::Select << -1 << told({}) << 2;
}

void TestPackEditor::currentIndexChangedFollowsTheCurrentEntry()
{
    QFETCH(int, start);
    QFETCH(SelectionStep, step);
    QFETCH(int, slot);
    QFETCH(QStringList, told);
    QFETCH(int, current);
    PackEditor *editor = nullptr;
    if (start >= 0) {
        editor = &openThree(start);
    } else {
        m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
        editor = m_editor.get();
        if (start == -2) {
            for (int n = 0; n < PackDocument::MaxEntries; ++n)
                editor->addEntry();
            editor->setCurrentIndex(7);
        }
    }
    const QString three = writePack(*m_work, QStringLiteral("tzl3.pac"), ThreeEntries());
    const QString empty = writePack(*m_work, QStringLiteral("tzl0.pac"), PackDocument());

    // Each view is told after the document it reads has changed: the entry
    // named current is there and is the current one.
    QStringList events;
    connect(editor, &PackEditor::documentReplaced, editor,
            [&] { events.append(QStringLiteral("replaced")); });
    connect(editor, &PackEditor::entryAdded, editor,
            [&](int added) { events.append(QStringLiteral("added %1").arg(added)); });
    connect(editor, &PackEditor::currentIndexChanged, editor, [&](int changed) {
        const bool holds = editor->currentIndex() == changed && editor->currentEntry()
            && editor->currentEntry() == editor->entry(changed);
        events.append(QStringLiteral("current %1").arg(changed)
                      + (holds ? QString() : QStringLiteral(" (not current)")));
    });

    switch (step) {
    case SelectionStep::OpenThree:
        QVERIFY(editor->openPack(three).ok());
        break;
    case SelectionStep::OpenEmpty:
        QVERIFY(editor->openPack(empty).ok());
        break;
    case SelectionStep::OpenMissing:
        QVERIFY(!editor->openPack(m_work->path(QStringLiteral("tzlmissing.pac"))).ok());
        break;
    case SelectionStep::Add:
        editor->addEntry();
        break;
    case SelectionStep::Select:
        editor->setCurrentIndex(slot);
        break;
    }
    QCOMPARE(events, told);
    QCOMPARE(editor->currentIndex(), current);
}

// ---- commits -------------------------------------------------------------------

void TestPackEditor::commitName_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("changes");

    QTest::addRow("unchanged") << 0 << QStringLiteral("Alpha") << QByteArray("Alpha") << false;
    QTest::addRow("bytes that do not decode, shown unchanged")
        << 1 << CodePage::decode("bad\x82") << QByteArray("bad\x82") << false;
    QTest::addRow("bytes that do not decode, replaced")
        << 1 << QStringLiteral("good") << QByteArray("good") << true;
    QTest::addRow("typed") << 0 << QStringLiteral("Ruby") << QByteArray("Ruby") << true;
    QTest::addRow("Japanese") << 2 << QString::fromUtf8("宝石") << QByteArray("\x95\xf3\x90\xce")
                              << true;
    QTest::addRow("not in the code page")
        << 2 << QString::fromUtf8("a€b") << QByteArray("a?b") << true;
    QTest::addRow("emptied") << 0 << QString() << QByteArray() << true;
}

// The name goes into the current entry only, and only a change is signalled.
void TestPackEditor::commitName()
{
    QFETCH(int, slot);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    QFETCH(bool, changes);
    PackEditor &editor = openThree(slot);
    Signals spies(editor);
    // What the window counts as a name not committed yet.
    QCOMPARE(editor.nameDiffers(shown), changes);

    editor.commitName(shown);
    QVERIFY(!editor.nameDiffers(editor.entryName(editor.currentIndex())));
    QCOMPARE(editor.entry(slot)->Name, stored);
    QCOMPARE(spies.changed.size(), changes ? 1 : 0);
    if (changes)
        QCOMPARE(spies.changed.first().at(0).toInt(), slot);
    QCOMPARE(spies.count(), spies.changed.size());
    for (int other = 0; other < 3; ++other) {
        if (other != slot)
            QCOMPARE(*editor.entry(other), *ThreeEntries().entry(other));
    }
}

void TestPackEditor::commitEnabled_data()
{
    QTest::addColumn<int>("slot"); // entry 0 is enabled, entry 1 not
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("changes");
    QTest::addRow("cleared") << 0 << false << true;
    QTest::addRow("set") << 1 << true << true;
    QTest::addRow("set as it was") << 0 << true << false;
    QTest::addRow("cleared as it was") << 1 << false << false;
}

void TestPackEditor::commitEnabled()
{
    QFETCH(int, slot);
    QFETCH(bool, enabled);
    QFETCH(bool, changes);
    PackEditor &editor = openThree(slot);
    Signals spies(editor);
    QCOMPARE(editor.enabledDiffers(enabled), changes);
    editor.commitEnabled(enabled);
    QVERIFY(!editor.enabledDiffers(enabled));
    QCOMPARE(editor.entry(slot)->Enabled, std::uint8_t(enabled ? 1 : 0));
    QCOMPARE(spies.changed.size(), changes ? 1 : 0);
    QCOMPARE(spies.count(), spies.changed.size());
}

// No entry, no current entry: the commits and the image commands change
// nothing and ask nothing.
void TestPackEditor::withoutCurrentEntryNothingHappens()
{
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    const QString picture = m_work->write(QStringLiteral("red.bmp"), solidPicture(Red).toBytes());
    SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("/bin/true"));
    Signals spies(*m_editor);
    RecordedPrompts prompted;

    QVERIFY(!m_editor->nameDiffers(QStringLiteral("Ghost")));
    QVERIFY(!m_editor->enabledDiffers(false));
    QVERIFY(!m_editor->enabledDiffers(true));
    m_editor->commitName(QStringLiteral("Ghost"));
    m_editor->commitEnabled(false);
    m_editor->makeMask();
    m_editor->setImageTag(ImageKind::Picture);
    m_editor->loadImageFile(picture, prompted, [](const ArtToStore &) { return true; });
    m_editor->editImage(prompted, prompted.paintWait());
    m_editor->storeDrawnImage(ImageKind::Picture, solidPicture(Red));
    m_editor->storeDrawnImage(ImageKind::Mask, defaultMask());

    QCOMPARE(spies.count(), 0);
    // No box, and no paint program ran.
    QCOMPARE(prompted.events, QStringList());
    QCOMPARE(m_editor->entryCount(), 0);
}

// ---- pack texts ----------------------------------------------------------------

void TestPackEditor::packTextKeepsExactBytes_data()
{
    QTest::addColumn<PackText>("which");
    QTest::addColumn<QStringList>("shown"); // the memo's texts, one after the other
    QTest::addColumn<QByteArray>("stored");

    const PackDocument three = ThreeEntries();
    const QString detail = memoTextFromBytes(three.text(PackText::Detail));
    QTest::addRow("mixed line ends shown unchanged")
        << PackText::Detail << QStringList{detail} << three.text(PackText::Detail);
    QTest::addRow("edited: CR LF throughout")
        << PackText::Detail << QStringList{detail + QStringLiteral("!")}
        << QByteArray("one\r\ntwo\r\nthree\r\nfour!");
    QTest::addRow("edited and back")
        << PackText::Detail << QStringList{detail + QStringLiteral("!"), detail}
        << three.text(PackText::Detail);
    QTest::addRow("a double-byte space")
        << PackText::Comment << QStringList{memoTextFromBytes(three.text(PackText::Comment))}
        << three.text(PackText::Comment);
    // The memo shows a no-break space as a space, and 0x80 as no character.
    QTest::addRow("bytes the memo cannot give back")
        << PackText::Copyright << QStringList{memoTextFromBytes(three.text(PackText::Copyright))}
        << three.text(PackText::Copyright);
    QTest::addRow("emptied") << PackText::Copyright << QStringList{QString()} << QByteArray();
}

void TestPackEditor::packTextKeepsExactBytes()
{
    QFETCH(PackText, which);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, stored);
    PackEditor &editor = openThree();
    Signals spies(editor);
    for (const QString &text : std::as_const(shown))
        editor.setPackText(which, text);
    const PackDocument &document = editor.document();
    QCOMPARE(document.text(which), stored);
    QCOMPARE(editor.packText(which), shown.last());
    QCOMPARE(spies.count(), 0);
    // The other texts stay as they were read.
    if (which != PackText::Detail)
        QCOMPARE(document.text(PackText::Detail), ThreeEntries().text(PackText::Detail));
    if (which != PackText::Copyright)
        QCOMPARE(document.text(PackText::Copyright), ThreeEntries().text(PackText::Copyright));
}

// What a field or memo shows once committed is what the pack stores and
// saves: characters the code page cannot hold become '?' and are named, a
// text too long for its field is cut at whole characters (what is cut off
// is not named). Only a change of the stored bytes marks the document.
void TestPackEditor::storedTextIsWhatTheFieldShows_data()
{
    QTest::addColumn<QString>("field"); // name, detail, comment, copyright
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("unstorable");
    QTest::addColumn<QString>("shown"); // the field once committed

    const QString e = QStringLiteral(u"\u00E9"), euro = QStringLiteral(u"€");
    const QString treasure = QStringLiteral(u"宝");
    QTest::addRow("name with a euro sign")
        << "name" << QStringLiteral(u"Cup €5") << QByteArray("Cup ?5") << euro << "Cup ?5";
    QTest::addRow("name: each character once, a pair whole")
        << "name" << e + euro + e + QStringLiteral(u"\U0001F600x") + euro << QByteArray("????x?")
        << e + euro + QStringLiteral(u"\U0001F600") << "????x?";
    QTest::addRow("name: a typed '?' is no loss")
        << "name"
        << "Why?" << QByteArray("Why?") << QString() << "Why?";
    QTest::addRow("name cut at 31 bytes")
        << "name" << QString(40, 'n') << QByteArray(31, 'n') << QString() << QString(31, 'n');
    QTest::addRow("name: a double-byte character that does not fit")
        << "name" << QString(30, 'n') + treasure << QByteArray(30, 'n') << QString()
        << QString(30, 'n');
    QTest::addRow("name: 16 double-byte characters keep 15")
        << "name" << treasure.repeated(16) << QByteArray("\x95\xf3").repeated(15) << QString()
        << treasure.repeated(15);
    QTest::addRow("name: what is cut off is not named")
        << "name" << QString(31, 'n') + euro << QByteArray(31, 'n') << QString()
        << QString(31, 'n');
    QTest::addRow("detail with a euro sign")
        << "detail" << QStringLiteral(u"line€\nnext") << QByteArray("line?\r\nnext") << euro
        << QStringLiteral("line?\nnext");
    QTest::addRow("comment cut at 255 bytes")
        << "comment" << QString(300, 'c') << QByteArray(255, 'c') << QString() << QString(255, 'c');
    QTest::addRow("comment: 128 double-byte characters keep 127")
        << "comment" << treasure.repeated(128) << QByteArray("\x95\xf3").repeated(127) << QString()
        << treasure.repeated(127);
    // CR LF takes two bytes: only the CR fits, and shows as the line break.
    QTest::addRow("copyright cut inside a line break")
        << "copyright" << QString(254, 'c') + QStringLiteral("\nd") << QByteArray(254, 'c') + '\r'
        << QString() << QString(254, 'c') + '\n';
}

void TestPackEditor::storedTextIsWhatTheFieldShows()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, unstorable);
    QFETCH(QString, shown);
    PackEditor &editor = openThree(0);
    const bool name = field == QLatin1String("name");
    const PackText which = field == QLatin1String("detail") ? PackText::Detail
        : field == QLatin1String("comment")                 ? PackText::Comment
                                                            : PackText::Copyright;
    const auto commit = [&](const QString &text) {
        return name ? editor.commitName(text) : editor.setPackText(which, text);
    };
    const auto storedBytes = [&](const PackDocument &document) {
        return name ? document.entry(0)->Name : document.text(which);
    };
    const auto fieldText = [&] {
        return name ? editor.entryName(editor.currentIndex()) : editor.packText(which);
    };

    QCOMPARE(commit(typed), unstorable);
    QCOMPARE(storedBytes(editor.document()).toHex(), stored.toHex());
    QCOMPARE(fieldText(), shown);
    QVERIFY(editor.isModified());

    // Saved, the file holds those bytes.
    const QString path = m_work->path(QStringLiteral("tzlsaved.pac"));
    QVERIFY(editor.savePackAs(path).ok());
    PackDocument saved;
    QVERIFY(ReadPack(path, saved).ok());
    QCOMPARE(storedBytes(saved).toHex(), stored.toHex());

    // Committed again, the same text stores the same bytes: nothing is
    // changed, but the characters are named again, for the field shows them.
    Signals spies(editor);
    QSignalSpy modified(&editor, &PackEditor::modifiedChanged);
    QCOMPARE(commit(typed), unstorable);
    QCOMPARE(commit(shown), QString());
    QVERIFY(!editor.isModified());
    QCOMPARE(modified.size(), 0);
    QCOMPARE(spies.count(), 0);
    QCOMPARE(fieldText(), shown);
}

void TestPackEditor::failureReportNamesFileAndReason_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("language"); // "en", "ja", or "en before" the save line
    QTest::addColumn<int>("line");         // MessageLine, -1: the error display
    QTest::addColumn<QString>("reason");   // the reason line; the whole text for the error display

    const auto both = [](const char *name, const char *situation, int line, const QString &english,
                         const QString &japanese) {
        QTest::addRow("%s, en", name) << situation << "en" << line << english;
        QTest::addRow("%s, ja", name) << situation << "ja" << line << japanese;
    };
    // The system's words, whatever the language (tests run in the C locale).
    const QString noSuchFile = QString::fromLocal8Bit(std::strerror(ENOENT));
    both("open a missing file", "open missing", MessageLine::CannotOpen, noSuchFile, noSuchFile);
    both("open a folder", "open folder", MessageLine::CannotOpen,
         QStringLiteral("it is not a regular file (a folder, pipe or device)"),
         QStringLiteral("通常のファイルではありません（フォルダ、パイプまたはデバイスです）"));
    both(
        "open a cut pack", "open cut", -1,
        QStringLiteral("The pack \"<file>\" cannot be read: the file ends before the pack does"),
        QStringLiteral("パック「<file>」を読み込めません: パックの途中でファイルが終わっています"));
    both("open a pack with a damaged mask", "open damaged mask", -1,
         QStringLiteral("The pack \"<file>\" cannot be read: the mask of treasure 2 is not a "
                        "readable bitmap"),
         QStringLiteral("パック「<file>」を読み込めません: 宝物 2 "
                        "のマスクが読み込めるビットマップではありません"));
    both("save into a missing folder", "save missing", MessageLine::CannotWrite, noSuchFile,
         noSuchFile);
    both("save over a folder", "save folder", MessageLine::CannotWrite,
         QStringLiteral("it is not a regular file (a folder, pipe or device)"),
         QStringLiteral("通常のファイルではありません（フォルダ、パイプまたはデバイスです）"));
    QTest::addRow("save, a language without the save line")
        << "save missing"
        << "en before" << int(MessageLine::CannotOpen) << noSuchFile;
}

// The warning: the message line, the file with the system's separators and
// the reason, each on a line of its own, in the language in use. A damaged
// pack goes to the error display with its own line, the file (a "%1" in its
// name left as it stands) and the reason.
void TestPackEditor::failureReportNamesFileAndReason()
{
    QFETCH(QString, situation);
    QFETCH(QString, language);
    QFETCH(int, line);
    QFETCH(QString, reason);
    PackEditor &editor = openThree(0);
    editor.language().load();
    TextTable messages = editor.language().messageTexts();
    if (language == QLatin1String("ja")) {
        messages.LoadFromFile(
            languageFilePath(ShippedProgramDir(), QStringLiteral("hkmessages"), language));
    } else if (language == QLatin1String("en before")) {
        QList<QByteArray> lines;
        for (int n = 0; n < MessageLine::CannotWrite; ++n)
            lines.append(editor.language().messageTexts().line(n).toUtf8());
        messages.setLines(lines);
    }
    const bool saves = situation.startsWith(QLatin1String("save"));
    QString path;
    if (situation.endsWith(QLatin1String("missing"))) {
        path = m_work->path(QStringLiteral("gone/tzl1.pac"));
    } else if (situation.endsWith(QLatin1String("folder"))) {
        path = m_work->path();
    } else if (situation.endsWith(QLatin1String("cut"))) {
        path = m_work->write(QStringLiteral("tzl %1 cut.pac"),
                             serializePack(ThreeEntries()).left(packHeadSize(3) + 10));
    } else {
        // The last bitmap, entry 2's mask, loses its "BM".
        const PackDocument three = ThreeEntries();
        QByteArray bytes = serializePack(three);
        const qsizetype lastMask = bytes.size() - three.entry(2)->Mask.toBytes().size();
        bytes[lastMask] = 'X';
        path = m_work->write(QStringLiteral("tzl %1 mask.pac"), bytes);
    }
    const FileResult<void> status = saves ? editor.savePackAs(path) : editor.openPack(path);
    QVERIFY(!status.ok());

    const PackFailureReport report = packFailureReport(
        status.problem(), saves ? PackOperation::Write : PackOperation::Read, path, messages);
    QCOMPARE(report.warning, line >= 0);
    if (line < 0) {
        QCOMPARE(report.text,
                 reason.replace(QStringLiteral("<file>"), QDir::toNativeSeparators(path)));
        return;
    }
    const QStringList lines = report.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], messages.line(line));
    QCOMPARE(lines[1], QDir::toNativeSeparators(path));
    QCOMPARE(lines[2], reason);
}

// Where the system refused to open or write a pack, the warning gives its
// reason, not a line of ours that only says that it failed: the message
// line, the file, the system's words, each once. A save that fails leaves
// the folder and the file there as they were.
void TestPackEditor::failureReportGivesTheSystemsReason_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("error"); // the errno whose words the system gives
    for (const char *language : {"en", "ja"}) {
        QTest::addRow("save into a read-only folder, %s", language)
            << "read-only folder" << language << EACCES;
        QTest::addRow("save over a write-protected file, %s", language)
            << "write-protected file" << language << EACCES;
        QTest::addRow("save onto a read-only file system, %s", language)
            << "read-only file system" << language << EROFS;
        QTest::addRow("save into a missing folder, %s", language)
            << "missing folder" << language << ENOENT;
        QTest::addRow("save onto a full disk, %s", language) << "full disk" << language << ENOSPC;
        QTest::addRow("open a file without read permission, %s", language)
            << "unreadable file" << language << EACCES;
        QTest::addRow("open a missing file, %s", language) << "missing file" << language << ENOENT;
    }
}

void TestPackEditor::failureReportGivesTheSystemsReason()
{
    QFETCH(QString, situation);
    QFETCH(QString, language);
    QFETCH(int, error);
    using P = QFileDevice;
    PackEditor &editor = openThree(0);
    editor.language().load();
    TextTable messages = editor.language().messageTexts();
    if (language == QLatin1String("ja")) {
        messages.LoadFromFile(
            languageFilePath(ShippedProgramDir(), QStringLiteral("hkmessages"), language));
    }
    const auto is = [&situation](const char *name) { return situation == QLatin1String(name); };
    const bool saves = !is("unreadable file") && !is("missing file");
    const bool needsPermissionBits =
        is("read-only folder") || is("write-protected file") || is("unreadable file");

    // The file is place/tzlold.pac (old contents), unless it is missing.
    const QString folder = m_work->path(QStringLiteral("place"));
    const QString old = QDir(folder).filePath(QStringLiteral("tzlold.pac"));
    QVERIFY(QDir().mkdir(folder));
    std::optional<TmpfsMount> mount;
    if (is("read-only file system") || is("full disk")) {
        mount.emplace(folder, "size=200k");
        if (!mount->mounted())
            QSKIP("only root may mount a tmpfs, and only where the system lets it");
    }
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(old, P::ReadOwner | P::WriteOwner);
        QFile::setPermissions(folder, P::ReadOwner | P::WriteOwner | P::ExeOwner);
    });
    QString path = old;
    if (is("missing folder"))
        path = m_work->path(QStringLiteral("gone/tzlnew.pac"));
    else if (is("missing file"))
        path = QDir(folder).filePath(QStringLiteral("tzlgone.pac"));
    else
        m_work->write(QStringLiteral("place/tzlold.pac"), "old contents");
    if (is("read-only file system"))
        QVERIFY(mount->remountReadOnly());
    if (is("full disk")) {
        // More than the 200 KiB the disk holds.
        QVERIFY(editor
                    .openPack(writePack(*m_work, QStringLiteral("tzlbig.pac"),
                                        packOf(QList<QByteArray>(120, "big"))))
                    .ok());
    }
    if (is("unreadable file"))
        QVERIFY(QFile::setPermissions(old, {}));
    if (is("write-protected file")) {
        // The folder lets anyone make a file: only the file's bits refuse.
        QVERIFY(QFile::setPermissions(old, P::ReadOwner | P::ReadGroup | P::ReadOther));
        QVERIFY(QFile::setPermissions(folder,
                                      P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup
                                          | P::WriteGroup | P::ExeGroup | P::ReadOther
                                          | P::WriteOther | P::ExeOther));
    }
    if (is("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder,
                                      P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup
                                          | P::ReadOther | P::ExeOther));
    }
    // As root, nobody (still in root's group) must reach the folder through
    // the scratch folder.
    QVERIFY(QFile::setPermissions(
        m_work->path(), P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ExeGroup | P::ExeOther));
    const auto entries = [&folder] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                      | QDir::System);
    };
    const QStringList before = entries();

    FileResult<void> status;
    {
        std::optional<RefusedByPermissions> asRefused;
        if (needsPermissionBits) {
            asRefused.emplace(folder);
            if (!asRefused->skip().isEmpty())
                QSKIP(qPrintable(asRefused->skip()));
        }
        status = saves ? editor.savePackAs(path) : editor.openPack(path);
    }
    QVERIFY(!status.ok());

    const PackFailureReport report = packFailureReport(
        status.problem(), saves ? PackOperation::Write : PackOperation::Read, path, messages);
    QVERIFY(report.warning);
    const QStringList lines = report.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], messages.line(saves ? MessageLine::CannotWrite : MessageLine::CannotOpen));
    QCOMPARE(lines[1], QDir::toNativeSeparators(path));
    QCOMPARE(lines[2], QString::fromLocal8Bit(std::strerror(error)));
    QCOMPARE(report.text.count(QDir::toNativeSeparators(path)), 1);

    QCOMPARE(entries(), before);
    if (before.contains(QStringLiteral("tzlold.pac"))) {
        QFile::setPermissions(old, P::ReadOwner);
        QCOMPARE(readFile(old), QByteArray("old contents"));
    }
}

// Where the system gave no words of its own, a reason of ours that only
// repeats the message line ("the file cannot be opened" under "The file
// cannot be opened.") is left out: the line and the file say it all.
void TestPackEditor::failureReportSaysNoReasonTwice_data()
{
    QTest::addColumn<int>("code");      // FileProblem::Kind
    QTest::addColumn<int>("reason");    // FileProblem::Reason
    QTest::addColumn<bool>("writes");   // else reads
    QTest::addColumn<QString>("words"); // the system's, or none
    QTest::addColumn<QString>("shown"); // the third line, or none

    using R = FileProblem::Reason;
    const int cannotOpen = int(FileProblem::Kind::CannotOpen);
    QTest::addRow("open, no words")
        << cannotOpen << int(R::CannotOpen) << false << QString() << QString();
    QTest::addRow("save, no words")
        << cannotOpen << int(R::CannotWrite) << true << QString() << QString();
    QTest::addRow("no memory") << int(FileProblem::Kind::NoMemory) << int(R::NoMemory) << false
                               << QString() << QString();
    QTest::addRow("open, the system's words")
        << cannotOpen << int(R::CannotOpen) << false << QStringLiteral("Input/output error")
        << QStringLiteral("Input/output error");
    QTest::addRow("save, a reason of ours that says more")
        << cannotOpen << int(R::NotRegularFile) << true << QString()
        << QStringLiteral("it is not a regular file (a folder, pipe or device)");
}

void TestPackEditor::failureReportSaysNoReasonTwice()
{
    QFETCH(int, code);
    QFETCH(int, reason);
    QFETCH(bool, writes);
    QFETCH(QString, words);
    QFETCH(QString, shown);
    PackEditor &editor = openThree(0);
    editor.language().load();
    FileProblem problem;
    problem.kind = FileProblem::Kind(code);
    problem.reason = FileProblem::Reason(reason);
    problem.systemReason = words;
    const QString path = m_work->path(QStringLiteral("tzl1.pac"));
    problem.path = path;

    const TextTable &messages = editor.language().messageTexts();
    const PackFailureReport report = packFailureReport(
        problem, writes ? PackOperation::Write : PackOperation::Read, path, messages);
    const MessageLine::Line line = code == int(FileProblem::Kind::NoMemory) ? MessageLine::NoMemory
        : writes ? MessageLine::CannotWrite
                 : MessageLine::CannotOpen;
    QStringList expected{messages.line(line), QDir::toNativeSeparators(path)};
    if (!shown.isEmpty())
        expected << shown;
    QCOMPARE(report.text.split(QLatin1Char('\n')), expected);
}

// ---- image commands ----------------------------------------------------------

// White where the picture is black, black elsewhere, into the current
// entry's mask; the picture stays.
void TestPackEditor::makeMask()
{
    PackEditor &editor = openThree(2);
    Signals spies(editor);
    editor.makeMask();
    const Bitmap &mask = editor.currentEntry()->Mask;
    QCOMPARE(mask.width(), 32);
    QCOMPARE(mask.bitsPerPixel(), 1);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inSquare = x >= 8 && x < 24 && y >= 8 && y < 24;
            QCOMPARE(mask.pixelRgb(x, y) & 0xFFFFFF, inSquare ? 0x000000u : 0xFFFFFFu);
        }
    }
    QCOMPARE(editor.currentEntry()->Image, redOnBlack());
    QCOMPARE(spies.changed.size(), 1);
    QCOMPARE(spies.changed.first().at(0).toInt(), 2);
    QCOMPARE(*editor.entry(0), *ThreeEntries().entry(0));
}

void TestPackEditor::loadImageFile_data()
{
    QTest::addColumn<std::optional<ImageKind>>("tag");
    QTest::addColumn<QByteArray>("file"); // empty: no such file
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QList<MessageLine::Line>>("warnings");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("error"); // what the error display says after the file's name

    ColorTable reversed = defaultPalette();
    std::reverse(reversed.begin(), reversed.end());
    const QByteArray foreign =
        Bitmap::fromParts(32, 32, 8, reversed, QByteArray(32 * 32, char(3))).toBytes();
    const QByteArray blue = solidPicture(Blue).toBytes();
    using Lines = QList<MessageLine::Line>;
    const std::optional<ImageKind> picture = ImageKind::Picture, mask = ImageKind::Mask, noBox;
    QTest::addRow("picture") << picture << blue << true << Lines() << 0 << true << "";
    QTest::addRow("foreign palette, Yes")
        << picture << foreign << true << Lines() << 1 << true << "";
    QTest::addRow("foreign palette, No")
        << picture << foreign << false << Lines() << 1 << false << "";
    QTest::addRow("no such file") << picture << QByteArray() << true
                                  << Lines{MessageLine::CannotOpen} << 0 << false << "";
    QTest::addRow("mask, palette not judged")
        << mask << foreign << false << Lines() << 0 << true << "";
    QTest::addRow("no box pressed: the mask")
        << noBox << blue << false << Lines() << 0 << true << "";
    // The rules accept its header; the codec finds the pixels cut short.
    QTest::addRow("cut inside the pixels")
        << picture << blue.left(blue.size() - 100) << true << Lines() << 0 << false
        << QStringLiteral(" is not a usable bitmap: the file ends before the bitmap does");
}

// Into the current entry's picture or mask, as the tag says, when the rules
// accept the file; only a stored bitmap is signalled. (Other images, and
// bitmaps the rules refuse, are mapped as art: tst_art_commands.)
void TestPackEditor::loadImageFile()
{
    QFETCH(std::optional<ImageKind>, tag);
    QFETCH(QByteArray, file);
    QFETCH(bool, answer);
    QFETCH(QList<MessageLine::Line>, warnings);
    QFETCH(int, questions);
    QFETCH(bool, stored);
    QFETCH(QString, error);
    PackEditor &editor = openThree(1);
    editor.setImageTag(tag);
    const QString path = file.isEmpty() ? m_work->path(QStringLiteral("missing.bmp"))
                                        : m_work->write(QStringLiteral("chosen.bmp"), file);
    const TreasureEntry before = *editor.currentEntry();
    Signals spies(editor);
    RecordedPrompts prompted;
    prompted.palette = answer ? PaletteAnswer::Keep : PaletteAnswer::Refuse;

    int previews = 0;
    editor.loadImageFile(path, prompted, [&previews](const ArtToStore &) {
        ++previews;
        return true;
    });

    // The bitmaps the rules take, and a missing file, are never mapped.
    QCOMPARE(previews, 0);
    QCOMPARE(prompted.warnings, QList<int>(warnings.begin(), warnings.end()));
    QCOMPARE(prompted.paletteQuestions, questions);
    const QStringList errors = error.isEmpty()
        ? QStringList()
        : QStringList{QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"') + error};
    QCOMPARE(prompted.errors(), errors);
    QCOMPARE(spies.changed.size(), stored ? 1 : 0);
    QCOMPARE(spies.count(), spies.changed.size());
    const ImageKind kind = tag == ImageKind::Picture ? ImageKind::Picture : ImageKind::Mask;
    const ImageKind other = kind == ImageKind::Picture ? ImageKind::Mask : ImageKind::Picture;
    const Bitmap loaded = stored ? *Bitmap::fromBytes(file) : Bitmap();
    const TreasureEntry &entry = *editor.currentEntry();
    QCOMPARE(entry.image(kind), stored ? loaded : before.image(kind));
    QCOMPARE(entry.image(other), before.image(other));
    QCOMPARE(editor.imageTag(), tag);
}

QByteArray TestPackEditor::paintFixture(const QString &name)
{
    if (name == QLatin1String("blue"))
        return solidPicture(Blue).toBytes();
    if (name == QLatin1String("rgb"))
        return trueColour().toBytes();
    if (name == QLatin1String("64 x 64"))
        return solidPicture(Blue, 64).toBytes();
    if (name == QLatin1String("blue, longer header"))
        return WithHeaderSize(solidPicture(Blue), 124);
    // A picture in a palette of its own.
    if (name == QLatin1String("foreign"))
        return foreignPicture().toBytes();
    // Masks: one of 1 bit, and one whose file lacks the "BM" only.
    if (name == QLatin1String("1-bit mask"))
        return redOnBlack().mask(0x000000).toBytes();
    if (name == QLatin1String("no BM"))
        return withoutSignature(redOnBlack().mask(0x000000));
    // Entry 0's own picture, as it is and with a longer header.
    if (name == QLatin1String("red"))
        return solidPicture(Red).toBytes();
    if (name == QLatin1String("red, longer header"))
        return WithHeaderSize(solidPicture(Red), 124);
    // Saved in another format, or not a picture at all.
    if (name == QLatin1String("png"))
        return pngPicture();
    if (name == QLatin1String("jpeg"))
        return jpegPicture();
    if (name == QLatin1String("gif"))
        return gifPicture();
    if (name == QLatin1String("text"))
        return QByteArrayLiteral("a note, not a picture\n");
    if (name == QLatin1String("empty"))
        return QByteArray();
    qFatal("no paint fixture %s", qPrintable(name));
}

void TestPackEditor::editImage_data()
{
    QTest::addColumn<int>("messageLines"); // of the shipped ones; -1 for all
    QTest::addColumn<QList<PaintRun>>("runs");
    // The user's answers, in order: "OK", "Cancel", "Yes", "No"; "OK after
    // <fixture>" when the copy already running saves it while the box is up.
    QTest::addColumn<QStringList>("answers");
    // The events; <file> stands for the paint program's file, <kept> for
    // the kept copy.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("taken"); // the fixture that becomes the image, if any
    // The fixture kept as the refused drawing, if any, and the extension of
    // the copy.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("extension");
    // What is edited: entry 0's "picture" or "mask", or its picture made a
    // "foreign picture" (a palette of its own) first.
    QTest::addColumn<QString>("image");

    using Runs = QList<PaintRun>;
    const QString picture = QStringLiteral("picture");
    const QString program = QStringLiteral("/opt/paint/fake painter");
    const QString run = QStringLiteral("run");
    const QString handOff =
        QStringLiteral("OK box %1").arg(int(MessageLine::PaintProgramEndedFileUnchanged));
    const QString waitAgain =
        QStringLiteral("question %1").arg(int(MessageLine::FileStillUnchanged));
    const QString reopen = QStringLiteral("question %1").arg(int(MessageLine::ReopenPaintProgram));
    // A warning naming a message line and its arguments.
    const auto warning = [](MessageLine::Line line, const QStringList &args) {
        return QStringLiteral("warning %1: ").arg(int(line)) + args.join(QStringLiteral(" | "));
    };
    // The rules' refusals name the file and what they found.
    const QString depth24 = warning(MessageLine::PictureDepthFound, {"<file>", "24"});
    const QString size64 = warning(MessageLine::WrongSizeFound, {"<file>", "64", "64"});
    const QString notBitmap =
        QStringLiteral("error: \"<file>\" is not a usable bitmap: it is not a bitmap file (it does "
                       "not begin with \"BM\")");
    const QString keptInfo =
        QStringLiteral("information %1: <kept>").arg(int(MessageLine::RefusedDrawingKept));
    const int all = -1;

    QTest::addRow("not started")
        << all << Runs{NotStarted()} << QStringList()
        << QStringList{run,
                       warning(MessageLine::PaintProgramNotStarted,
                               {program, QStringLiteral("it was not found, or it may not be run")})}
        << QString() << QString() << QString() << picture;
    // Each way of not starting is told in words of its own.
    QTest::addRow("not started in time")
        << all << Runs{NotStarted(PaintProgramRun::StartFailure::TimedOut)} << QStringList()
        << QStringList{run,
                       warning(MessageLine::PaintProgramNotStarted,
                               {program, QStringLiteral("it did not start in time")})}
        << QString() << QString() << QString() << picture;
    QTest::addRow("failed while starting")
        << all << Runs{NotStarted(PaintProgramRun::StartFailure::Failed)} << QStringList()
        << QStringList{run,
                       warning(MessageLine::PaintProgramNotStarted,
                               {program, QStringLiteral("it failed while starting")})}
        << QString() << QString() << QString() << picture;
    // A failed program that left the file as it was: nothing to judge, and
    // no box asks for a save.
    QTest::addRow("crashed") << all << Runs{Crashes()} << QStringList()
                             << QStringList{run,
                                            warning(MessageLine::PaintProgramCrashed, {program})}
                             << QString() << QString() << QString() << picture;
    QTest::addRow("exit code 1") << all << Runs{Ends(1)} << QStringList()
                                 << QStringList{run,
                                                warning(MessageLine::PaintProgramExitCode,
                                                        {program, QStringLiteral("1")})}
                                 << QString() << QString() << QString() << picture;
    // One that changed the file may have saved the drawing first: the file
    // is judged as usual, the user told that the program failed.
    QTest::addRow("saved, then crashed")
        << all << Runs{Crashes("blue")} << QStringList()
        << QStringList{run, warning(MessageLine::PaintProgramCrashedFileChanged, {program})}
        << "blue" << QString() << QString() << picture;
    QTest::addRow("saved, then exit code 1")
        << all << Runs{Ends(1, "blue")} << QStringList()
        << QStringList{run,
                       warning(MessageLine::PaintProgramExitCodeFileChanged,
                               {program, QStringLiteral("1")})}
        << "blue" << QString() << QString() << picture;
    QTest::addRow("saved 64 x 64, then exit code 127, not sent back")
        << all << Runs{Ends(127, "64 x 64")} << QStringList{"No"}
        << QStringList{run,
                       warning(MessageLine::PaintProgramExitCodeFileChanged,
                               {program, QStringLiteral("127")}),
                       size64, reopen, keptInfo}
        << QString() << "64 x 64"
        << "bmp" << picture;
    QTest::addRow("saved 24-bit, then crashed, sent back, put right")
        << all << Runs{Crashes("rgb"), Ends(0, "blue")} << QStringList{"Yes"}
        << QStringList{run, warning(MessageLine::PaintProgramCrashedFileChanged, {program}),
                       depth24, reopen, run}
        << "blue" << QString() << QString() << picture;
    QTest::addRow("wrote a text, then crashed, not sent back")
        << all << Runs{Crashes("text")} << QStringList{"No"}
        << QStringList{run, warning(MessageLine::PaintProgramCrashedFileChanged, {program}),
                       notBitmap, reopen, keptInfo}
        << QString() << "text"
        << "bin" << picture;

    QTest::addRow("saved, ended") << all << Runs{Ends(0, "blue")} << QStringList()
                                  << QStringList{run} << "blue" << QString() << QString()
                                  << picture;
    QTest::addRow("saved with a longer header")
        << all << Runs{Ends(0, "blue, longer header")} << QStringList() << QStringList{run}
        << "blue, longer header" << QString() << QString() << picture;
    // The mask goes out and comes back by the mask's rules.
    QTest::addRow("mask saved, ended")
        << all << Runs{Ends(0, "1-bit mask")} << QStringList() << QStringList{run} << "1-bit mask"
        << QString() << QString() << "mask";
    QTest::addRow("mask without \"BM\" saved, not sent back")
        << all << Runs{Ends(0, "no BM")} << QStringList{"No"}
        << QStringList{run, notBitmap, reopen, keptInfo} << QString() << "no BM"
        << "bin"
        << "mask";
    // Nothing left to judge.
    QTest::addRow("file deleted")
        << all << Runs{Ends(0, "(deleted)")} << QStringList()
        << QStringList{run, QStringLiteral("warning %1").arg(int(MessageLine::EditedFileGone))}
        << QString() << QString() << QString() << picture;
    // Ended, the file as it was: handed to a copy already running, or quit
    // without saving.
    QTest::addRow("hand-off, saved while the box is up")
        << all << Runs{Ends(0)} << QStringList{"OK after blue"} << QStringList{run, handOff}
        << "blue" << QString() << QString() << picture;
    QTest::addRow("hand-off, Cancel")
        << all << Runs{Ends(0)} << QStringList{"Cancel"} << QStringList{run, handOff} << QString()
        << QString() << QString() << picture;
    QTest::addRow("unchanged at OK, wait again, then saved")
        << all << Runs{Ends(0)} << QStringList{"OK", "Yes", "OK after blue"}
        << QStringList{run, handOff, waitAgain, handOff} << "blue" << QString() << QString()
        << picture;
    QTest::addRow("unchanged at OK, no more waiting")
        << all << Runs{Ends(0)} << QStringList{"OK", "Yes", "OK", "No"}
        << QStringList{run, handOff, waitAgain, handOff, waitAgain} << QString() << QString()
        << QString() << picture;
    // A file not changed is not judged: a picture of a palette of its own
    // brings no palette question.
    QTest::addRow("foreign picture unchanged at OK, no more waiting")
        << all << Runs{Ends(0)} << QStringList{"OK", "No"} << QStringList{run, handOff, waitAgain}
        << QString() << QString() << QString() << "foreign picture";
    QTest::addRow("unchanged at OK, Cancel on the second box")
        << all << Runs{Ends(0)} << QStringList{"OK", "Yes", "Cancel"}
        << QStringList{run, handOff, waitAgain, handOff} << QString() << QString() << QString()
        << picture;
    // Cancelled while the copy still running saves: its drawing is kept.
    QTest::addRow("hand-off, saved, then Cancel")
        << all << Runs{Ends(0)} << QStringList{"Cancel after rgb"}
        << QStringList{run, handOff, keptInfo} << QString() << "rgb"
        << "bmp" << picture;

    QTest::addRow("refused, sent back, put right")
        << all << Runs{Ends(0, "rgb"), Ends(0, "blue")} << QStringList{"Yes"}
        << QStringList{run, depth24, reopen, run} << "blue" << QString() << QString() << picture;
    QTest::addRow("palette refused, sent back, put right")
        << all << Runs{Ends(0, "foreign"), Ends(0, "blue")} << QStringList{"Yes"}
        << QStringList{run, QStringLiteral("palette"), reopen, run} << "blue" << QString()
        << QString() << picture;
    // The refused file is the one the second run gets: left as it was, the
    // box comes as after the first run.
    QTest::addRow("refused, sent back, left as it was")
        << all << Runs{Ends(0, "rgb"), Ends(0)} << QStringList{"Yes", "OK after blue"}
        << QStringList{run, depth24, reopen, run, handOff} << "blue" << QString() << QString()
        << picture;
    QTest::addRow("refused, not sent back: the drawing is kept")
        << all << Runs{Ends(0, "rgb")} << QStringList{"No"}
        << QStringList{run, depth24, reopen, keptInfo} << QString() << "rgb"
        << "bmp" << picture;
    // However the command ends after a refusal, the refused drawing is kept
    // and named, as when it is not sent back.
    QTest::addRow("refused, sent back, quit without saving, Cancel")
        << all << Runs{Ends(0, "rgb"), Ends(0)} << QStringList{"Yes", "Cancel"}
        << QStringList{run, depth24, reopen, run, handOff, keptInfo} << QString() << "rgb"
        << "bmp" << picture;
    QTest::addRow("refused, sent back, quit without saving, OK, no more waiting")
        << all << Runs{Ends(0, "64 x 64"), Ends(0)} << QStringList{"Yes", "OK", "No"}
        << QStringList{run, size64, reopen, run, handOff, waitAgain, keptInfo} << QString()
        << "64 x 64"
        << "bmp" << picture;
    QTest::addRow("refused, sent back, a failed run")
        << all << Runs{Ends(0, "rgb"), Ends(2)} << QStringList{"Yes"}
        << QStringList{run,
                       depth24,
                       reopen,
                       run,
                       warning(MessageLine::PaintProgramExitCode, {program, "2"}),
                       keptInfo}
        << QString() << "rgb"
        << "bmp" << picture;
    QTest::addRow("refused, sent back, crashed")
        << all << Runs{Ends(0, "rgb"), Crashes()} << QStringList{"Yes"}
        << QStringList{run,
                       depth24,
                       reopen,
                       run,
                       warning(MessageLine::PaintProgramCrashed, {program}),
                       keptInfo}
        << QString() << "rgb"
        << "bmp" << picture;
    QTest::addRow("refused, sent back, not started")
        << all << Runs{Ends(0, "rgb"), NotStarted()} << QStringList{"Yes"}
        << QStringList{run,
                       depth24,
                       reopen,
                       run,
                       warning(MessageLine::PaintProgramNotStarted,
                               {program, QStringLiteral("it was not found, or it may not be run")}),
                       keptInfo}
        << QString() << "rgb"
        << "bmp" << picture;
    // Refused again after the second run: what is kept is the last drawing.
    QTest::addRow("refused, sent back, refused again, No")
        << all << Runs{Ends(0, "rgb"), Ends(0, "64 x 64")} << QStringList{"Yes", "No"}
        << QStringList{run, depth24, reopen, run, size64, reopen, keptInfo} << QString()
        << "64 x 64"
        << "bmp" << picture;

    // Saved in another format: said to be no bitmap, and kept as what it is.
    for (const char *format : {"png", "jpeg", "gif", "text"}) {
        const QString extension = format == QByteArray("jpeg") ? QStringLiteral("jpg")
            : format == QByteArray("text")                     ? QStringLiteral("bin")
                                                               : QString::fromLatin1(format);
        QTest::addRow("%s saved, not sent back", format)
            << all << Runs{Ends(0, format)} << QStringList{"No"}
            << QStringList{run, notBitmap, reopen, keptInfo} << QString() << format << extension
            << picture;
    }
    QTest::addRow("png saved, sent back, put right")
        << all << Runs{Ends(0, "png"), Ends(0, "blue")} << QStringList{"Yes"}
        << QStringList{run, notBitmap, reopen, run} << "blue" << QString() << QString() << picture;
    // An empty file holds no drawing to keep.
    QTest::addRow("emptied, not sent back")
        << all << Runs{Ends(0, "empty")} << QStringList{"No"} << QStringList{run, notBitmap, reopen}
        << QString() << QString() << QString() << picture;

    // A result the entry holds already changes nothing.
    QTest::addRow("refused, sent back, drawn back as it was")
        << all << Runs{Ends(0, "rgb"), Ends(0, "red")} << QStringList{"Yes"}
        << QStringList{run, depth24, reopen, run} << QString() << QString() << QString() << picture;
    QTest::addRow("the same picture with a longer header")
        << all << Runs{Ends(0, "red, longer header")} << QStringList() << QStringList{run}
        << QString() << QString() << QString() << picture;

    // Languages made before a message existed go on as they did then: the
    // file is judged.
    // Not started: the window still goes out of the way and comes back.
    QTest::addRow("language before the not-started warning")
        << int(MessageLine::PaintProgramNotStarted) << Runs{NotStarted()} << QStringList()
        << QStringList{run, QStringLiteral("wait begins"), QStringLiteral("wait ends")} << QString()
        << QString() << QString() << picture;
    QTest::addRow("language before the exit-code warning")
        << int(MessageLine::PaintProgramExitCode) << Runs{Ends(1, "blue")} << QStringList()
        << QStringList{run} << "blue" << QString() << QString() << picture;
    QTest::addRow("language before the crash warning")
        << int(MessageLine::PaintProgramCrashed) << Runs{Crashes("blue")} << QStringList()
        << QStringList{run} << "blue" << QString() << QString() << picture;
    QTest::addRow("language before the wait-again question")
        << int(MessageLine::FileStillUnchanged) << Runs{Ends(0)} << QStringList{"OK"}
        << QStringList{run, handOff} << QString() << QString() << QString() << picture;
    QTest::addRow("language before the kept-drawing message")
        << int(MessageLine::RefusedDrawingKept) << Runs{Ends(0, "rgb")} << QStringList{"No"}
        << QStringList{run, depth24, reopen} << QString() << QString() << QString() << picture;
    QTest::addRow("language before the send-back question")
        << int(MessageLine::ReopenPaintProgram) << Runs{Ends(0, "rgb")} << QStringList()
        << QStringList{run, depth24} << QString() << QString() << QString() << picture;
    QTest::addRow("language before the OK box")
        << int(MessageLine::SaveThenPressOk) << Runs{Ends(0)} << QStringList() << QStringList{run}
        << QString() << QString() << QString() << picture;
}

// Edit on entry 0's picture or mask with a stand-in for the paint program:
// what the user is shown after each run, what becomes of the image, of the
// undo steps and of the modified mark, what is kept of a refused drawing,
// and that the paint program's file lives exactly as long as the command,
// every run on the same file.
void TestPackEditor::editImage()
{
    QFETCH(int, messageLines);
    QFETCH(QList<PaintRun>, runs);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shown);
    QFETCH(QString, taken);
    QFETCH(QString, kept);
    QFETCH(QString, extension);
    QFETCH(QString, image);

    ProgramFolder folder;
    QString programDir = ShippedProgramDir();
    if (messageLines >= 0) {
        const QList<QByteArray> lines =
            TextTable::splitLines(ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en")));
        folder.addLanguage(QStringLiteral("tt"),
                           ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")),
                           ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en")),
                           lines.mid(0, messageLines).join("\r\n") + "\r\n");
        programDir = folder.path();
    }
    m_editor = std::make_unique<PackEditor>(programDir);
    PackEditor &editor = *m_editor;
    if (messageLines >= 0)
        editor.language().setLangCode(QStringLiteral("tt"));
    editor.language().load();
    QCOMPARE(editor.language().messageTexts().count() > MessageLine::RefusedDrawingKept,
             messageLines < 0);
    PackDocument pack = ThreeEntries();
    if (image == QLatin1String("foreign picture"))
        pack.entry(0)->Image = foreignPicture();
    QVERIFY(editor.openPack(writePack(*m_work, QStringLiteral("tzl3.pac"), pack)).ok());
    const ImageKind kind = image == QLatin1String("mask") ? ImageKind::Mask : ImageKind::Picture;
    editor.setImageTag(kind);
    const TreasureEntry before = *editor.currentEntry();
    const QString program = QStringLiteral("/opt/paint/fake painter");
    SettingsStore::setPaintProgram(program);
    const QString paintFolder = m_work->path(QStringLiteral("cache/hoardwick"));
    const auto keptFiles = [&] {
        return QDir(paintFolder).entryList({QStringLiteral("refused-*")}, QDir::Files);
    };

    // The boxes and the runs, in order.
    RecordedPrompts prompts;
    QStringList files;      // the file each run was given
    QList<QByteArray> seen; // what it held then
    // What the file was last left holding: the image sent, then what a run
    // or the copy still running saved. Each run must get it so.
    QByteArray left = before.image(kind).toBytes();
    bool eachRunGetsTheFileAsLeft = true;
    // Only the owner may enter the file's folder while the program runs.
    bool privateFolder = true;
    int nextRun = 0;
    editor.setPaintProgramRunner([&](const QString &name, const QString &file, const PaintWait &) {
        prompts.events << QStringLiteral("run");
        PaintProgramRun result;
        if (name != program || nextRun >= runs.size()) {
            qWarning("an unexpected run of %s", qPrintable(name));
            return result;
        }
        const PaintRun step = runs.at(nextRun++);
        files << file;
        QFile paint(file);
        seen << (paint.open(QIODevice::ReadOnly) ? paint.readAll() : QByteArray("(no file)"));
        paint.close();
        eachRunGetsTheFileAsLeft = eachRunGetsTheFileAsLeft && seen.last() == left;
#ifdef Q_OS_UNIX
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        privateFolder =
            privateFolder && !(QFileInfo(QFileInfo(file).absolutePath()).permissions() & others);
#endif
        if (step.writes == QLatin1String("(deleted)")) {
            if (!paint.remove())
                qWarning("cannot remove %s", qPrintable(file));
            left = QByteArray("(no file)");
        } else if (!step.writes.isEmpty()) {
            const QByteArray bytes = paintFixture(step.writes);
            if (!paint.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || paint.write(bytes) != bytes.size())
                qWarning("cannot write %s", qPrintable(file));
            left = bytes;
        }
        result.end = step.end;
        result.exitCode = step.exitCode;
        result.startFailure = step.startFailure;
        return result;
    });
    bool fileThroughout = true;
    prompts.answers = answers;
    prompts.palette = PaletteAnswer::Refuse;
    prompts.whileAsked = [&](const QString &given) {
        // The file stays while a box is up, for a copy still editing it.
        fileThroughout = fileThroughout && !files.isEmpty() && QFile::exists(files.last());
        const QString after = QStringLiteral(" after ");
        if (given.contains(after) && !files.isEmpty()) {
            QFile paint(files.last());
            const QByteArray bytes = paintFixture(given.section(after, 1));
            if (!paint.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || paint.write(bytes) != bytes.size())
                qWarning("cannot write %s", qPrintable(files.last()));
            left = bytes;
        }
    };
    Signals spies(editor);
    QSignalSpy marks(&editor, &PackEditor::modifiedChanged);

    editor.editImage(prompts, prompts.paintWait());

    // The names of the paint program's file and of the kept copy are made
    // from the time.
    QStringList events = prompts.events;
    const QStringList copies = keptFiles();
    if (copies.size() == 1)
        events.replaceInStrings(
            QDir::toNativeSeparators(QDir(paintFolder).filePath(copies.first())),
            QStringLiteral("<kept>"));
    if (!files.isEmpty())
        events.replaceInStrings(QDir::toNativeSeparators(files.first()), QStringLiteral("<file>"));
    QCOMPARE(events, shown);
    QCOMPARE(prompts.answers, QStringList());
    QCOMPARE(prompts.misplaced, QStringList());
    QCOMPARE(nextRun, runs.size());
    QVERIFY(fileThroughout);
    // Every run on one file in the paint program's folder, which only its
    // owner may enter, holding the image as the entry has it for the first
    // run and as it was left for each later one.
    QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), files.isEmpty() ? 0 : 1);
    if (!files.isEmpty()) {
        QCOMPARE(QFileInfo(files.first()).absolutePath(), paintFolder);
        QCOMPARE(seen.first(), before.image(kind).toBytes());
        QVERIFY(eachRunGetsTheFileAsLeft);
        QVERIFY(privateFolder);
        QVERIFY2(!QFile::exists(files.first()), "the paint program's file is left behind");
    }

    // Only an image taken is a step, of that image; the other stays.
    TreasureEntry expected = before;
    if (!taken.isEmpty())
        (kind == ImageKind::Picture ? expected.Image : expected.Mask) =
            *Bitmap::fromBytes(paintFixture(taken));
    QCOMPARE(*editor.currentEntry(), expected);
    QCOMPARE(editor.undoStepName(),
             taken.isEmpty() ? std::nullopt
                             : std::optional(kind == ImageKind::Picture ? MessageLine::StepPicture
                                                                        : MessageLine::StepMask));
    QCOMPARE(editor.isModified(), !taken.isEmpty());
    QCOMPARE(marks.size(), taken.isEmpty() ? 0 : 1);
    QCOMPARE(spies.changed.size(), taken.isEmpty() ? 0 : 1);
    QCOMPARE(spies.count(), spies.changed.size());

    // The refused drawing, kept in a file of its own that only its owner
    // may read, named for what it holds.
    QCOMPARE(copies.size(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty()) {
        QVERIFY2(QRegularExpression(QStringLiteral("^refused-\\d{8}-\\d{6}\\.") + extension + '$')
                     .match(copies.first())
                     .hasMatch(),
                 qPrintable(copies.first()));
        QFile copy(QDir(paintFolder).filePath(copies.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), paintFixture(kept));
        QCOMPARE(copy.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
    QCOMPARE(QDir(paintFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             copies);
}

void TestPackEditor::editWithoutPaintProgram_data()
{
    QTest::addColumn<bool>("stored"); // an empty path stored, else none at all
    QTest::newRow("none stored") << false;
    QTest::newRow("empty") << true;
}

// Without a paint program set, Edit says so and nothing runs: no file is
// made, the entry stays.
void TestPackEditor::editWithoutPaintProgram()
{
    QFETCH(bool, stored);
    if (stored)
        SettingsStore::setPaintProgram(QString());
    PackEditor &editor = openThree(0);
    editor.setImageTag(ImageKind::Picture);
    const TreasureEntry before = *editor.currentEntry();
    int runs = 0;
    editor.setPaintProgramRunner([&runs](const QString &, const QString &, const PaintWait &) {
        ++runs;
        return PaintProgramRun();
    });
    RecordedPrompts prompts;

    editor.editImage(prompts, prompts.paintWait());

    QCOMPARE(prompts.events,
             QStringList{QStringLiteral("warning %1").arg(int(MessageLine::NoPaintProgram))});
    QCOMPARE(runs, 0);
    QVERIFY(!QFileInfo::exists(m_work->path(QStringLiteral("cache/hoardwick"))));
    QCOMPARE(*editor.currentEntry(), before);
    QVERIFY(!editor.isModified());
}

// ---- unsaved changes -----------------------------------------------------------

void TestPackEditor::changesMarkTheDocumentModified_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");

    QTest::addRow("name committed unchanged") << QStringLiteral("name Alpha") << false;
    QTest::addRow("name committed") << QStringLiteral("name Ruby") << true;
    QTest::addRow("flag committed unchanged") << QStringLiteral("flag on") << false;
    QTest::addRow("flag committed") << QStringLiteral("flag off") << true;
    QTest::addRow("memo shown unchanged") << QStringLiteral("memo same") << false;
    QTest::addRow("memo edited") << QStringLiteral("memo edited") << true;
    QTest::addRow("entry added") << QStringLiteral("add") << true;
    QTest::addRow("mask made") << QStringLiteral("make mask") << true;
    QTest::addRow("picture loaded") << QStringLiteral("load good") << true;
    QTest::addRow("picture refused") << QStringLiteral("load small") << false;
}

// Starting from a freshly opened pack: only a change of the document marks
// it, and the mark is signalled once.
void TestPackEditor::changesMarkTheDocumentModified()
{
    QFETCH(QString, change);
    QFETCH(bool, modified);
    PackEditor &editor = openThree(0);
    QVERIFY(!editor.isModified());
    QSignalSpy marks(&editor, &PackEditor::modifiedChanged);
    RecordedPrompts prompted;
    editor.setImageTag(ImageKind::Picture);

    if (change.startsWith(QLatin1String("name ")))
        editor.commitName(change.mid(5));
    else if (change.startsWith(QLatin1String("flag ")))
        editor.commitEnabled(change.endsWith(QLatin1String("on")));
    else if (change == QLatin1String("memo same"))
        editor.setPackText(PackText::Detail, editor.packText(PackText::Detail));
    else if (change == QLatin1String("memo edited"))
        editor.setPackText(PackText::Detail, QStringLiteral("new text"));
    else if (change == QLatin1String("add"))
        editor.addEntry();
    else if (change == QLatin1String("make mask"))
        editor.makeMask();
    else if (change == QLatin1String("load good"))
        editor.loadImageFile(
            m_work->write(QStringLiteral("blue.bmp"), solidPicture(Blue).toBytes()), prompted, {});
    else if (change == QLatin1String("load small"))
        editor.loadImageFile(
            m_work->write(QStringLiteral("small.bmp"), solidPicture(Blue, 16).toBytes()), prompted,
            [](const ArtToStore &) { return false; });
    else
        QFAIL(qPrintable(change));

    QCOMPARE(editor.isModified(), modified);
    QCOMPARE(marks.size(), modified ? 1 : 0);
    if (modified)
        QCOMPARE(marks.first().first().toBool(), true);
    // A second change does not signal again.
    editor.addEntry();
    QVERIFY(editor.isModified());
    QCOMPARE(marks.size(), 1);
}

// Open and a successful Save As clear the mark and name the file; a failed
// open or save changes neither.
void TestPackEditor::openAndSaveClearTheMark()
{
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    PackEditor &editor = *m_editor;
    QCOMPARE(editor.packPath(), QString());
    QVERIFY(!editor.isModified());
    QSignalSpy marks(&editor, &PackEditor::modifiedChanged);
    QSignalSpy paths(&editor, &PackEditor::packPathChanged);

    editor.addEntry();
    QVERIFY(editor.isModified());
    const QString unwritable = m_work->path(QStringLiteral("no/such/folder/tzl.pac"));
    QVERIFY(!editor.savePackAs(unwritable).ok());
    QVERIFY(editor.isModified());
    QCOMPARE(editor.packPath(), QString());

    const QString saved = m_work->path(QStringLiteral("tzlsaved.pac"));
    QVERIFY(editor.savePackAs(saved).ok());
    QVERIFY(!editor.isModified());
    QCOMPARE(editor.packPath(), saved);

    editor.commitName(QStringLiteral("Ruby"));
    QVERIFY(editor.isModified());
    QVERIFY(!editor.openPack(m_work->path(QStringLiteral("tzlmissing.pac"))).ok());
    QVERIFY(editor.isModified());
    QCOMPARE(editor.packPath(), saved);

    const QString three = writePack(*m_work, QStringLiteral("tzl3.pac"), ThreeEntries());
    QVERIFY(editor.openPack(three).ok());
    QVERIFY(!editor.isModified());
    QCOMPARE(editor.packPath(), three);

    QCOMPARE(marks.size(), 4);
    const QList<bool> expectedMarks{true, false, true, false};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(marks.at(i).first().toBool(), expectedMarks.at(i));
    QCOMPARE(paths.size(), 2);
    QCOMPARE(paths.at(0).first().toString(), saved);
    QCOMPARE(paths.at(1).first().toString(), three);
}

QTEST_GUILESS_MAIN(TestPackEditor)
#include "tst_pack_editor.moc"
