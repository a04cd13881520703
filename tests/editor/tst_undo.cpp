// Undo and redo in the pack editor, and the treasure commands Duplicate,
// Delete and Move: every step taken back and done again to the exact bytes
// of the pack, with the signals the views follow, and the modified state as
// the clean state of the steps.
#include "art_files.h"
#include "art_sheet.h"
#include "english_texts.h"
#include "language_tables.h"
#include "language_texts.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_editor.h"
#include "pictures.h"
#include "pixel_canvas.h"
#include "program_folder.h"
#include "recorded_prompts.h"
#include "scratch_folder.h"
#include "settings_folder.h"
#include "settings_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

PackDocument ThreeEntries()
{
    PackDocument document;
    document.text(PackText::Detail) = "one\r\ntwo";
    // Bytes that do not decode: they must come back as they were.
    document.text(PackText::Comment) = "\x81\x40wide\xa0\x80";
    document.PackCode = {{'Q', 'X', '7', '2'}};
    document.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    document.appendEntry(entryOf("bad\x82", false, solidPicture(Green)));
    document.appendEntry(entryOf("Gamma", true, redOnBlack()));
    return document;
}

// Names e0, e1, ... of n new entries.
PackDocument numbered(int n)
{
    QList<QByteArray> names;
    for (int i = 0; i < n; ++i)
        names << "e" + QByteArray::number(i);
    return packOf(names);
}

QList<QByteArray> namesOf(const PackEditor &editor)
{
    QList<QByteArray> names;
    for (int slot = 0; slot < editor.entryCount(); ++slot)
        names << editor.entry(slot)->Name;
    return names;
}

// The signals the views follow, one line each, in order.
class SignalLog
{
public:
    explicit SignalLog(PackEditor &editor)
    {
        QObject::connect(&editor, &PackEditor::entryAdded, &m_context,
                         [this](int s) { lines << QStringLiteral("added %1").arg(s); });
        QObject::connect(&editor, &PackEditor::entryRemoved, &m_context,
                         [this](int s) { lines << QStringLiteral("removed %1").arg(s); });
        QObject::connect(&editor, &PackEditor::entryRestored, &m_context,
                         [this](int s) { lines << QStringLiteral("restored %1").arg(s); });
        QObject::connect(&editor, &PackEditor::entryMoved, &m_context, [this](int from, int to) {
            lines << QStringLiteral("moved %1 %2").arg(from).arg(to);
        });
        QObject::connect(&editor, &PackEditor::entryChanged, &m_context,
                         [this](int s) { lines << QStringLiteral("changed %1").arg(s); });
        QObject::connect(&editor, &PackEditor::packTextChanged, &m_context,
                         [this](PackText t) { lines << QStringLiteral("text %1").arg(int(t)); });
        QObject::connect(&editor, &PackEditor::currentIndexChanged, &m_context,
                         [this](int s) { lines << QStringLiteral("current %1").arg(s); });
    }
    // The lines so far, and a fresh start.
    QStringList take() { return std::exchange(lines, {}); }
    QStringList lines;

private:
    QObject m_context;
};

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyStepUndoesAndRedoes_data();
    void everyStepUndoesAndRedoes();
    void unchangedValuesMakeNoStep();
    void modifiedFollowsTheSavedStep();
    void replacingThePackLeavesNoStep_data();
    void replacingThePackLeavesNoStep();
    void typingIsOneStepUntilEnded();
    void typedNameIsOneStepUntilEnded();

    void treasureCommands_data();
    void treasureCommands();
    void fullPack();
    void deleteTheLastEntry();
    void deleteAsksFirst_data();
    void deleteAsksFirst();

private:
    PackEditor &open(const PackDocument &document, int current);

    std::unique_ptr<SettingsFolder> m_settings;
    std::unique_ptr<ScratchFolder> m_work;
    std::unique_ptr<PackEditor> m_editor;
};

void TestUndo::init()
{
    m_settings = std::make_unique<SettingsFolder>();
    m_work = std::make_unique<ScratchFolder>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_work->path(QStringLiteral("cache"))));
}

void TestUndo::cleanup()
{
    m_editor.reset();
    m_work.reset();
    m_settings.reset();
}

PackEditor &TestUndo::open(const PackDocument &document, int current)
{
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    m_editor->language().load();
    const FileResult<void> status =
        m_editor->openPack(writePack(*m_work, QStringLiteral("tzlundo.pac"), document));
    if (!status.ok())
        qFatal("cannot open the fixture pack: %s", qPrintable(status.problem().message()));
    m_editor->setCurrentIndex(current);
    return *m_editor;
}

void TestUndo::everyStepUndoesAndRedoes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("name");      // the step's MessageLine
    QTest::addColumn<int>("afterUndo"); // the current entry then
    QTest::addColumn<int>("afterRedo");

    using namespace MessageLine;
    QTest::addRow("rename undecodable") << "rename" << 1 << int(StepRename) << 1 << 1;
    QTest::addRow("name typed key by key") << "typed name" << 1 << int(StepRename) << 1 << 1;
    QTest::addRow("flag") << "flag" << 0 << int(StepEnabled) << 0 << 0;
    QTest::addRow("flag set") << "flag set" << 1 << int(StepEnabled) << 1 << 1;
    QTest::addRow("text") << "text" << 2 << int(StepTyping) << 2 << 2;
    QTest::addRow("add") << "add" << 1 << int(StepAdd) << 1 << 3;
    QTest::addRow("duplicate first") << "duplicate" << 0 << int(StepDuplicate) << 0 << 3;
    QTest::addRow("duplicate last") << "duplicate" << 2 << int(StepDuplicate) << 2 << 3;
    QTest::addRow("delete first") << "delete" << 0 << int(StepDelete) << 0 << 0;
    QTest::addRow("delete middle") << "delete" << 1 << int(StepDelete) << 1 << 1;
    QTest::addRow("delete last") << "delete" << 2 << int(StepDelete) << 2 << 1;
    QTest::addRow("move down") << "move 0 1" << 0 << int(StepMove) << 0 << 1;
    QTest::addRow("move up") << "move 2 1" << 2 << int(StepMove) << 2 << 1;
    QTest::addRow("move last to first") << "move 2 0" << 1 << int(StepMove) << 2 << 0;
    QTest::addRow("load picture") << "load picture" << 2 << int(StepPicture) << 2 << 2;
    QTest::addRow("load mask") << "load mask" << 0 << int(StepMask) << 0 << 0;
    QTest::addRow("convert picture") << "convert" << 1 << int(StepPicture) << 1 << 1;
    QTest::addRow("paint picture") << "paint" << 1 << int(StepPicture) << 1 << 1;
    QTest::addRow("make mask") << "make mask" << 2 << int(StepMakeMask) << 2 << 2;
    QTest::addRow("drawn picture") << "draw picture" << 2 << int(StepPicture) << 2 << 2;
    QTest::addRow("drawn mask") << "draw mask" << 1 << int(StepMask) << 1 << 1;
    // The drawing window with both: what changed, one step.
    QTest::addRow("drawn both") << "draw both" << 1 << int(StepDrawing) << 1 << 1;
    QTest::addRow("drawn both, picture changed")
        << "draw both picture" << 2 << int(StepPicture) << 2 << 2;
    QTest::addRow("drawn both, mask changed") << "draw both mask" << 0 << int(StepMask) << 0 << 0;
    QTest::addRow("PNG with alpha: picture and mask")
        << "image from file" << 2 << int(StepImageFromFile) << 2 << 2;
    QTest::addRow("sheet: a treasure changed, two added")
        << "import sheet" << 2 << int(StepImportSheet) << 2 << 0;
}

// From a pack just opened: one command, then undo gives the very bytes of
// the pack before it and redo those after it, with the same signals the
// command sent; the modified state follows.
void TestUndo::everyStepUndoesAndRedoes()
{
    QFETCH(QString, command);
    QFETCH(int, current);
    QFETCH(int, name);
    QFETCH(int, afterUndo);
    QFETCH(int, afterRedo);
    PackEditor &editor = open(ThreeEntries(), current);
    const QByteArray before = serializePack(editor.document());
    QVERIFY(!editor.canUndo());
    RecordedPrompts prompts;
    prompts.palette = PaletteAnswer::Convert;
    SignalLog log(editor);

    if (command == QLatin1String("rename")) {
        editor.commitName(QStringLiteral("Ruby"));
    } else if (command == QLatin1String("typed name")) {
        // As the name field stores it: every key, into one step.
        const QString shown = editor.entryName(1);
        for (const QString &typed : {shown + QStringLiteral("x"), shown + QStringLiteral(u"x€"),
                                     QStringLiteral("R"), QStringLiteral("Ru")})
            editor.commitName(typed);
    } else if (command == QLatin1String("flag")) {
        editor.commitEnabled(false);
    } else if (command == QLatin1String("flag set")) {
        editor.commitEnabled(true);
    } else if (command == QLatin1String("text")) {
        editor.setPackText(PackText::Comment, QStringLiteral("edited"));
    } else if (command == QLatin1String("add")) {
        editor.addEntry();
    } else if (command == QLatin1String("duplicate")) {
        editor.duplicateEntry();
    } else if (command == QLatin1String("delete")) {
        prompts.answers << QStringLiteral("Yes");
        QVERIFY(editor.deleteEntry(prompts));
    } else if (command.startsWith(QLatin1String("move "))) {
        QVERIFY(editor.moveEntry(command.section(' ', 1, 1).toInt(),
                                 command.section(' ', 2, 2).toInt()));
    } else if (command == QLatin1String("load picture") || command == QLatin1String("load mask")) {
        editor.setImageTag(command.endsWith(QLatin1String("mask")) ? ImageKind::Mask
                                                                   : ImageKind::Picture);
        editor.loadImageFile(
            m_work->write(QStringLiteral("blue.bmp"), solidPicture(Blue).toBytes()), prompts, {});
    } else if (command == QLatin1String("convert")) {
        editor.setImageTag(ImageKind::Picture);
        editor.loadImageFile(
            m_work->write(QStringLiteral("foreign.bmp"), foreignPicture().toBytes()), prompts, {});
        QCOMPARE(prompts.paletteQuestions, 1);
    } else if (command == QLatin1String("paint")) {
        editor.setImageTag(ImageKind::Picture);
        SettingsStore::setPaintProgram(QStringLiteral("/opt/paint/painter"));
        editor.setPaintProgramRunner([](const QString &, const QString &file, const PaintWait &) {
            QFile paint(file);
            if (!paint.open(QIODevice::WriteOnly | QIODevice::Truncate))
                qWarning("cannot write %s", qPrintable(file));
            paint.write(solidPicture(White).toBytes());
            PaintProgramRun run;
            run.end = PaintProgramRun::End::Normal;
            return run;
        });
        editor.editImage(prompts, prompts.paintWait());
    } else if (command == QLatin1String("make mask")) {
        editor.makeMask();
    } else if (command.startsWith(QLatin1String("draw both"))) {
        // Both kinds from the drawing window, the one not named (if any)
        // given back as it came.
        std::optional<Bitmap> drawn[2];
        for (const ImageKind kind : ImageKinds) {
            auto canvas = PixelCanvas::fromBitmap(editor.currentEntry()->image(kind), kind);
            QVERIFY(canvas);
            const bool change = command == QLatin1String("draw both")
                || command.endsWith(kind == ImageKind::Mask ? QLatin1String("mask")
                                                            : QLatin1String("picture"));
            if (change)
                canvas->pencil(QPoint(5, 6), canvas->indexAt(QPoint(5, 6)) == 1 ? 0 : 1);
            drawn[int(kind)] = canvas->toBitmap();
        }
        editor.storeDrawnImages(drawn[0], drawn[1]);
    } else if (command == QLatin1String("image from file")) {
        editor.setImageTag(ImageKind::Picture);
        editor.loadImageFile(
            m_work->write(QStringLiteral("alpha.png"), encodedImage(twoColourImage(true))), prompts,
            [](const ArtToStore &) { return true; });
    } else if (command == QLatin1String("import sheet")) {
        QImage sheet = gameSheet(editor.document());
        for (const int slot : {0, 3, 4})
            for (int y = 0; y < SheetCellSide; ++y)
                for (int x = 0; x < SheetCellSide; ++x)
                    sheet.setPixel(slot * SheetCellSide + x, y, referenceRgb(Blue));
        prompts.answers << QStringLiteral("Yes");
        editor.importSheet(m_work->write(QStringLiteral("sheet.png"), encodedImage(sheet)),
                           prompts);
    } else if (command.startsWith(QLatin1String("draw "))) {
        // A cell drawn in the drawing window, and its result stored.
        const ImageKind kind =
            command.endsWith(QLatin1String("mask")) ? ImageKind::Mask : ImageKind::Picture;
        auto canvas = PixelCanvas::fromBitmap(editor.currentEntry()->image(kind), kind);
        QVERIFY(canvas);
        canvas->pencil(QPoint(5, 6), canvas->indexAt(QPoint(5, 6)) == 1 ? 0 : 1);
        editor.storeDrawnImage(kind, canvas->toBitmap());
    } else {
        QFAIL(qPrintable(command));
    }
    QCOMPARE(prompts.misplaced, QStringList());
    const QByteArray after = serializePack(editor.document());
    QVERIFY(after != before);
    QStringList done = log.take();
    QVERIFY(!done.isEmpty());
    // Keys merged into one step are heard once when it is done again.
    if (command == QLatin1String("typed name"))
        done.removeDuplicates();
    QVERIFY(editor.isModified());
    QCOMPARE(editor.undoStepName(), std::optional(MessageLine::Line(name)));
    QCOMPARE(editor.redoStepName(), std::nullopt);

    editor.undo();
    QCOMPARE(serializePack(editor.document()), before);
    QCOMPARE(editor.currentIndex(), afterUndo);
    QVERIFY(!editor.isModified());
    QVERIFY(!editor.canUndo());
    QCOMPARE(editor.redoStepName(), std::optional(MessageLine::Line(name)));
    QVERIFY(!log.take().isEmpty());

    editor.redo();
    QCOMPARE(serializePack(editor.document()), after);
    QCOMPARE(editor.currentIndex(), afterRedo);
    QVERIFY(editor.isModified());
    // The views hear what they heard when the command ran (the current
    // entry, already current then, may be told again).
    QStringList redone = log.take();
    if (redone.size() == done.size() + 1 && redone.last().startsWith(QLatin1String("current ")))
        redone.removeLast();
    QCOMPARE(redone, done);

    // Again and again: the steps keep their bytes.
    editor.undo();
    QCOMPARE(serializePack(editor.document()), before);
    editor.redo();
    QCOMPARE(serializePack(editor.document()), after);
}

// What stores the bytes the entry holds already is no step.
void TestUndo::unchangedValuesMakeNoStep()
{
    PackEditor &editor = open(ThreeEntries(), 1);
    editor.commitName(editor.entryName(1));
    editor.commitEnabled(false);
    editor.setPackText(PackText::Comment, editor.packText(PackText::Comment));
    QVERIFY(!editor.moveEntry(1, 1));
    QVERIFY(!editor.moveEntry(2, 3));
    editor.setCurrentIndex(0);
    editor.makeMask(); // Alpha is all red: the mask is all black
    QVERIFY(editor.canUndo());
    editor.makeMask();
    // The drawing window's result when nothing was drawn: the bytes held.
    for (const ImageKind kind : {ImageKind::Picture, ImageKind::Mask}) {
        const Bitmap held = editor.currentEntry()->image(kind);
        editor.storeDrawnImage(kind, held);
        const auto canvas = PixelCanvas::fromBitmap(held, kind);
        QVERIFY(canvas);
        editor.storeDrawnImage(kind, canvas->toBitmap());
    }
    editor.storeDrawnImages(editor.currentEntry()->Image, editor.currentEntry()->Mask);
    editor.storeDrawnImages(std::nullopt, std::nullopt);
    editor.undo();
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.isModified());
}

// Saving makes the state saved the clean one: undoing to it clears the
// mark, stepping away from it sets it, and once a new step replaces the
// steps undone after a save, no undo reaches the saved state again.
void TestUndo::modifiedFollowsTheSavedStep()
{
    PackEditor &editor = open(ThreeEntries(), 0);
    QSignalSpy marks(&editor, &PackEditor::modifiedChanged);
    const auto marked = [&] {
        QList<bool> values;
        for (const QList<QVariant> &signal : std::as_const(marks))
            values << signal.first().toBool();
        marks.clear();
        return values;
    };

    editor.commitName(QStringLiteral("One"));
    editor.endTypingStep();
    editor.commitName(QStringLiteral("Two"));
    QVERIFY(editor.savePackAs(m_work->path(QStringLiteral("tzlsaved.pac"))).ok());
    QCOMPARE(marked(), (QList<bool>{true, false}));
    const QByteArray saved = serializePack(editor.document());

    editor.undo();
    QVERIFY(editor.isModified());
    editor.redo();
    QVERIFY(!editor.isModified());
    QCOMPARE(marked(), (QList<bool>{true, false}));
    QCOMPARE(serializePack(editor.document()), saved);

    // A step in place of the saved one: the saved state is out of reach.
    editor.undo();
    editor.commitName(QStringLiteral("Three"));
    editor.undo();
    QCOMPARE(editor.entryName(0), QStringLiteral("One"));
    QVERIFY(editor.isModified());
    QCOMPARE(editor.redoStepName(), std::optional(MessageLine::StepRename));
    editor.undo();
    QVERIFY(editor.isModified());
    QCOMPARE(marked(), (QList<bool>{true}));

    // Opening clears the steps and the mark.
    QVERIFY(editor.openPack(m_work->path(QStringLiteral("tzlsaved.pac"))).ok());
    QVERIFY(!editor.isModified());
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.canRedo());
    QCOMPARE(marked(), (QList<bool>{false}));
}

// New and Open begin the steps afresh: a step of the pack before, taken
// back or done again on the next one, would change a pack that never had it.
void TestUndo::replacingThePackLeavesNoStep_data()
{
    QTest::addColumn<bool>("opens"); // else File > New
    QTest::addColumn<int>("undone"); // of the three steps taken before
    for (const bool opens : {false, true}) {
        for (const int undone : {0, 1, 3})
            QTest::addRow("%s, %d of 3 steps undone", opens ? "open" : "new", undone)
                << opens << undone;
    }
}

void TestUndo::replacingThePackLeavesNoStep()
{
    QFETCH(bool, opens);
    QFETCH(int, undone);
    const QString next = writePack(*m_work, QStringLiteral("tzlnext.pac"), numbered(3));
    PackEditor &editor = open(ThreeEntries(), 1);
    editor.commitName(QStringLiteral("Renamed"));
    editor.setPackText(PackText::Comment, QStringLiteral("typed"));
    editor.endTypingStep();
    editor.addEntry();
    for (int i = 0; i < undone; ++i)
        editor.undo();
    QCOMPARE(editor.canUndo(), undone < 3);
    QCOMPARE(editor.canRedo(), undone > 0);

    if (opens)
        QVERIFY(editor.openPack(next).ok());
    else
        editor.newPack();
    const QByteArray replaced = serializePack(editor.document());
    QCOMPARE(replaced, serializePack(opens ? numbered(3) : PackDocument()));
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.canRedo());
    QCOMPARE(editor.undoStepName(), std::nullopt);
    QCOMPARE(editor.redoStepName(), std::nullopt);
    QVERIFY(!editor.isModified());

    SignalLog log(editor);
    QSignalSpy marks(&editor, &PackEditor::modifiedChanged);
    editor.undo();
    editor.redo();
    QCOMPARE(serializePack(editor.document()), replaced);
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(marks.count(), 0);
    QVERIFY(!editor.isModified());
}

// Edits of one pack text one after another are one step, until the typing
// is ended, another step comes or another text is typed in; typing back to
// the text the step began with leaves no step.
void TestUndo::typingIsOneStepUntilEnded()
{
    PackEditor &editor = open(ThreeEntries(), 0);
    const QByteArray comment = ThreeEntries().text(PackText::Comment);
    const QString shown = editor.packText(PackText::Comment);

    editor.setPackText(PackText::Comment, shown + QStringLiteral("a"));
    editor.setPackText(PackText::Comment, shown + QStringLiteral("ab"));
    editor.setPackText(PackText::Comment, shown);
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.isModified());
    QCOMPARE(editor.document().text(PackText::Comment), comment);

    editor.setPackText(PackText::Comment, QStringLiteral("x"));
    editor.setPackText(PackText::Comment, QStringLiteral("xy"));
    editor.setPackText(PackText::Detail, QStringLiteral("other"));
    editor.setPackText(PackText::Comment, QStringLiteral("xyz"));
    editor.endTypingStep();
    editor.setPackText(PackText::Comment, QStringLiteral("xyz!"));
    editor.commitName(QStringLiteral("Named"));
    editor.setPackText(PackText::Comment, QStringLiteral("xyz!?"));

    const QStringList comments{QStringLiteral("xyz!"), QStringLiteral("xyz!"),
                               QStringLiteral("xyz"),  QStringLiteral("xy"),
                               QStringLiteral("xy"),   shown};
    for (const QString &expected : comments) {
        editor.undo();
        QCOMPARE(editor.packText(PackText::Comment), expected);
    }
    QCOMPARE(editor.document().text(PackText::Comment), comment);
    QCOMPARE(editor.document().text(PackText::Detail), ThreeEntries().text(PackText::Detail));
    QVERIFY(!editor.canUndo());

    // After an undo, typing is a step of its own again.
    editor.redo();
    editor.setPackText(PackText::Comment, QStringLiteral("xyq"));
    editor.undo();
    QCOMPARE(editor.packText(PackText::Comment), QStringLiteral("xy"));
}

// The renames of one entry one after another are one step, until the typing
// is ended, another step comes, the pack is saved or another entry is
// renamed; typing back to the name the step began with leaves no step.
void TestUndo::typedNameIsOneStepUntilEnded()
{
    PackEditor &editor = open(ThreeEntries(), 0);
    editor.commitName(QStringLiteral("Alphax"));
    editor.commitName(QStringLiteral("Alpha"));
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.isModified());

    editor.commitName(QStringLiteral("A1"));
    editor.commitName(QStringLiteral("A12"));
    editor.endTypingStep();
    editor.commitName(QStringLiteral("A123"));
    editor.commitEnabled(false);
    editor.commitName(QStringLiteral("A1234"));
    QVERIFY(editor.savePackAs(m_work->path(QStringLiteral("tzlnamed.pac"))).ok());
    editor.commitName(QStringLiteral("A12345"));
    editor.setCurrentIndex(2);
    editor.commitName(QStringLiteral("G"));
    editor.setCurrentIndex(0);
    editor.commitName(QStringLiteral("A123456"));

    const QList<QByteArray> names{"A12345", "A12345", "A1234", "A123", "A123", "A12", "Alpha"};
    for (const QByteArray &expected : names) {
        editor.undo();
        QCOMPARE(editor.entry(0)->Name, expected);
    }
    QVERIFY(!editor.canUndo());
    QCOMPARE(serializePack(editor.document()), serializePack(ThreeEntries()));
}

void TestUndo::treasureCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QStringList>("heard");

    using Names = QList<QByteArray>;
    QTest::addRow("duplicate first") << "duplicate" << 0 << Names{"a", "b", "c", "a"} << 3
                                     << QStringList{"added 3", "current 3"};
    QTest::addRow("duplicate middle") << "duplicate" << 1 << Names{"a", "b", "c", "b"} << 3
                                      << QStringList{"added 3", "current 3"};
    QTest::addRow("delete first") << "delete" << 0 << Names{"b", "c"} << 0
                                  << QStringList{"removed 0", "current 0"};
    QTest::addRow("delete middle")
        << "delete" << 1 << Names{"a", "c"} << 1 << QStringList{"removed 1", "current 1"};
    QTest::addRow("delete last") << "delete" << 2 << Names{"a", "b"} << 1
                                 << QStringList{"removed 2", "current 1"};
    QTest::addRow("move first down")
        << "down" << 0 << Names{"b", "a", "c"} << 1 << QStringList{"moved 0 1", "current 1"};
    QTest::addRow("move middle up")
        << "up" << 1 << Names{"b", "a", "c"} << 0 << QStringList{"moved 1 0", "current 0"};
    QTest::addRow("move last up") << "up" << 2 << Names{"a", "c", "b"} << 1
                                  << QStringList{"moved 2 1", "current 1"};
    QTest::addRow("move first up") << "up" << 0 << Names{"a", "b", "c"} << 0 << QStringList{};
    QTest::addRow("move last down") << "down" << 2 << Names{"a", "b", "c"} << 2 << QStringList{};
}

// Duplicate, Delete and Move at the first, middle and last slot: the
// entries after, the current entry and the signals; undone, the pack is as
// it was with its entry current again.
void TestUndo::treasureCommands()
{
    QFETCH(QString, command);
    QFETCH(int, current);
    QFETCH(QList<QByteArray>, names);
    QFETCH(int, currentAfter);
    QFETCH(QStringList, heard);
    PackEditor &editor = open(packOf({"a", "b", "c"}), current);
    const QByteArray before = serializePack(editor.document());
    SignalLog log(editor);
    RecordedPrompts prompts;
    prompts.answers << QStringLiteral("Yes");

    if (command == QLatin1String("duplicate"))
        QCOMPARE(editor.duplicateEntry(), 3);
    else if (command == QLatin1String("delete"))
        QVERIFY(editor.deleteEntry(prompts));
    else
        editor.moveEntry(current, command == QLatin1String("up") ? current - 1 : current + 1);

    QCOMPARE(namesOf(editor), names);
    QCOMPARE(editor.currentIndex(), currentAfter);
    QCOMPARE(log.take(), heard);
    if (heard.isEmpty()) {
        QVERIFY(!editor.canUndo());
        return;
    }
    // A copy is an entry of its own: renaming it leaves its source as it is.
    if (command == QLatin1String("duplicate")) {
        editor.commitName(QStringLiteral("copy"));
        QCOMPARE(editor.entry(current)->Name, names.at(current));
        editor.undo();
        log.take();
    }
    editor.undo();
    QCOMPARE(serializePack(editor.document()), before);
    QCOMPARE(editor.currentIndex(), current);
    QCOMPARE(log.take().size(), 2);
}

// At 256 entries Add and Duplicate store nothing; Delete and Move work at
// either end, and an undone delete makes room for nothing new.
void TestUndo::fullPack()
{
    PackEditor &editor = open(numbered(PackDocument::MaxEntries), 255);
    const QByteArray full = serializePack(editor.document());
    QCOMPARE(editor.addEntry(), -1);
    QCOMPARE(editor.duplicateEntry(), -1);
    QVERIFY(!editor.canUndo());

    QVERIFY(editor.moveEntry(255, 0));
    QCOMPARE(editor.entry(0)->Name, QByteArray("e255"));
    QCOMPARE(editor.entry(1)->Name, QByteArray("e0"));
    QCOMPARE(editor.entry(255)->Name, QByteArray("e254"));
    editor.undo();
    QCOMPARE(serializePack(editor.document()), full);

    RecordedPrompts prompts;
    prompts.answers << QStringLiteral("Yes") << QStringLiteral("Yes");
    QVERIFY(editor.deleteEntry(prompts));
    QCOMPARE(editor.entryCount(), 255);
    QCOMPARE(editor.currentIndex(), 254);
    editor.setCurrentIndex(0);
    QVERIFY(editor.deleteEntry(prompts));
    QCOMPARE(editor.entry(0)->Name, QByteArray("e1"));
    QCOMPARE(editor.entry(253)->Name, QByteArray("e254"));
    QCOMPARE(editor.duplicateEntry(), 254);
    QCOMPARE(editor.addEntry(), 255);
    QCOMPARE(editor.addEntry(), -1);
    for (int i = 0; i < 4; ++i)
        editor.undo();
    QCOMPARE(serializePack(editor.document()), full);
    QCOMPARE(editor.currentIndex(), 255);
    QVERIFY(!editor.isModified());
}

// The only entry may go: the pack has none, and none is current; undone,
// it is back and current.
void TestUndo::deleteTheLastEntry()
{
    PackEditor &editor = open(packOf({"only"}), 0);
    SignalLog log(editor);
    RecordedPrompts prompts;
    prompts.answers << QStringLiteral("Yes");
    QVERIFY(editor.deleteEntry(prompts));
    QCOMPARE(editor.entryCount(), 0);
    QCOMPARE(editor.currentEntry(), nullptr);
    QCOMPARE(log.take(), QStringList{QStringLiteral("removed 0")});
    QVERIFY(!editor.deleteEntry(prompts));
    QCOMPARE(editor.duplicateEntry(), -1);
    editor.undo();
    QCOMPARE(namesOf(editor), QList<QByteArray>{"only"});
    QCOMPARE(log.take(), (QStringList{QStringLiteral("restored 0"), QStringLiteral("current 0")}));
    editor.redo();
    // Added to the empty pack and undone: nothing current again.
    editor.addEntry();
    editor.undo();
    QCOMPARE(editor.entryCount(), 0);
    QCOMPARE(editor.currentEntry(), nullptr);
}

void TestUndo::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("withLine"); // the language file has the question
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("entries");
    QTest::addRow("yes") << true << "Yes" << 2;
    QTest::addRow("no") << true << "No" << 3;
    QTest::addRow("closed") << true << QString() << 3;
    QTest::addRow("language without the line, yes") << false << "Yes" << 2;
}

// Delete asks DeleteQuestion first, in the language's text, in English
// where the language file lacks it; only Yes deletes.
void TestUndo::deleteAsksFirst()
{
    QFETCH(bool, withLine);
    QFETCH(QString, answer);
    QFETCH(int, entries);
    ProgramFolder folder;
    QList<QByteArray> lines =
        TextTable::splitLines(ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en")));
    QVERIFY(lines.size() > MessageLine::DeleteQuestion);
    const QString shipped = QString::fromLatin1(lines.at(MessageLine::DeleteQuestion));
    if (!withLine)
        lines = lines.mid(0, MessageLine::DeleteQuestion);
    folder.addLanguage(
        QStringLiteral("tt"), ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")),
        ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en")), lines.join("\r\n") + "\r\n");
    m_editor = std::make_unique<PackEditor>(folder.path());
    PackEditor &editor = *m_editor;
    editor.language().setLangCode(QStringLiteral("tt"));
    editor.language().load();
    QCOMPARE(editor.language().messageTexts().has(MessageLine::DeleteQuestion), withLine);
    // The English text stands in for the line, word for word.
    QCOMPARE(messageText(editor.language().messageTexts(), MessageLine::DeleteQuestion), shipped);
    QCOMPARE(englishMessage(MessageLine::DeleteQuestion), shipped);
    QVERIFY(editor.openPack(writePack(*m_work, QStringLiteral("tzl.pac"), packOf({"a", "b", "c"})))
                .ok());
    editor.setCurrentIndex(1);

    RecordedPrompts prompts;
    if (!answer.isEmpty())
        prompts.answers << answer;
    QCOMPARE(editor.deleteEntry(prompts), entries == 2);
    QCOMPARE(prompts.events,
             QStringList{QStringLiteral("question %1").arg(MessageLine::DeleteQuestion)});
    QCOMPARE(editor.entryCount(), entries);
    QCOMPARE(editor.canUndo(), entries == 2);
    QCOMPARE(editor.isModified(), entries == 2);
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
