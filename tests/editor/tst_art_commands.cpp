// The editor's commands on images of other formats and on sheets, without
// a widget: an image loaded into a picture or mask box, mapped and shown
// before it is stored; the exports as PNG; a sheet imported as one step.

#include "art_file_commands.h"
#include "art_files.h"
#include "art_render.h"
#include "art_sheet.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_editor.h"
#include "pack_file_commands.h"
#include "pack_io.h"
#include "pictures.h"
#include "program_folder.h"
#include "recorded_prompts.h"
#include "remembered_choices.h"
#include "scratch_folder.h"
#include "settings_folder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Builds the pack most tests open: slots 0, 1 and 2 are taken, so slot 3 is the first free one.
// Each call gives a new, equal document, which importSheet relies on when it builds a second one
// to compare bytes with.
PackDocument ThreeEntries()
{
    PackDocument document;
    document.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    document.appendEntry(entryOf("Beta", false, solidPicture(Green)));
    document.appendEntry(entryOf("Gamma", true, redOnBlack()));
    return document;
}

// What a sheet cell shows: an opaque cell of one reference colour.
void paintCell(QImage &sheet, int slot, QRgb colour)
{
    // Slots run row by row from the top left. With 16 columns of 32-pixel cells, slot 17 gives
    // left = 17 % 16 * 32 = 32 and top = 17 / 16 * 32 = 32.
    const int left = slot % SheetColumns * SheetCellSide;
    const int top = slot / SheetColumns * SheetCellSide;
    // The alpha byte is forced to 255 whatever the colour carries, because a cell left clear would
    // not count as a painted treasure.
    for (int y = top; y < top + SheetCellSide; ++y)
        for (int x = left; x < left + SheetCellSide; ++x)
            sheet.setPixel(x, y, colour | 0xFF000000u);
}

// An image read back from a file, in the format it is compared in.
QImage readBack(const QString &path, QImage::Format format)
{
    // QImage's comparison treats images of different formats as unequal even when their pixels
    // match, so both sides are brought to one format first. A file that cannot be read gives a
    // null image, which then fails the caller's comparison.
    return QImage(path).convertToFormat(format);
}

} // namespace

// Each test opens a fixture pack through open(), runs one command with scripted prompts, and then
// checks three things: the prompts recorded, the document's serialized bytes and the undo state.
// Comparing whole serialized packs also catches a change to an entry the test never looks at.
class TestArtCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after every test function, and for a function with data
    // once per row, so no row sees the files or the editor of the one before.
    void init();
    void cleanup();

    void loadOtherImage_data();
    void loadOtherImage();
    void cancelledPreviewStoresNothing();
    void takenBitmapIsNeverPreviewed();
    void refusedImagesWarnNamingTheFile_data();
    void refusedImagesWarnNamingTheFile();

    void importSheet_data();
    void importSheet();
    void sheetImportFillsThePackToItsLastSlot();

    void exports_data();
    void exports();
    void exportFailureNamesTheFile();

private:
    // Replaces the editor held in m_editor. The reference returned stays valid until the next
    // open() or cleanup().
    PackEditor &open(const PackDocument &document, int current);
    // The file written in the scratch folder.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return m_work->write(name, bytes);
    }

    // Declared in the order they are needed. Members are destroyed in reverse, so the editor goes
    // before the folders even if cleanup never ran.
    std::unique_ptr<SettingsFolder> m_settings;
    std::unique_ptr<ScratchFolder> m_work;
    std::unique_ptr<PackEditor> m_editor;
};

void TestArtCommands::init()
{
    // The settings folder must be in place before open() creates an editor, so it is made here and
    // not in the tests.
    m_settings = std::make_unique<SettingsFolder>();
    m_work = std::make_unique<ScratchFolder>();
}

void TestArtCommands::cleanup()
{
    // The editor goes first, while the folders it was opened with still exist.
    m_editor.reset();
    m_work.reset();
    m_settings.reset();
}

PackEditor &TestArtCommands::open(const PackDocument &document, int current)
{
    // The document is written to a real file and opened from it, so the tests start from a pack as
    // read from disk, unmodified and with an empty undo history. Checks such as "one undo leaves
    // nothing to undo" depend on that.
    m_editor = std::make_unique<PackEditor>(ShippedProgramDir());
    m_editor->language().load();
    const FileResult<void> status =
        m_editor->openPack(writePack(*m_work, QStringLiteral("tzlart.pac"), document));
    // QVERIFY cannot be used here: on failure it returns without a value, and this function must
    // return a reference. qFatal ends the whole run instead.
    if (!status.ok())
        qFatal("cannot open the fixture pack: %s", qPrintable(status.problem().message()));
    m_editor->setCurrentIndex(current);
    return *m_editor;
}

// ---------------------------------------------------------------- loading

void TestArtCommands::loadOtherImage_data()
{
    // Qt Test checks the type of each streamed value against its column, which is why the step
    // enumerators below are cast to int.
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("scale");   // the cells' side in the image
    QTest::addColumn<int>("step");    // the step's MessageLine
    QTest::addColumn<bool>("alpha");  // the picture brings its mask
    QTest::addColumn<int>("changed"); // cells the mapping changed

    using namespace MessageLine;
    const ImageKind picture = ImageKind::Picture, mask = ImageKind::Mask;
    // Two images change here, picture and mask, and the step has a name of its own. The rows that
    // change one image expect StepPicture or StepMask.
    QTest::addRow("PNG with alpha: picture and mask")
        << picture << encodedImage(twoColourImage(true)) << 1 << int(StepImageFromFile) << true
        << 0;
    QTest::addRow("PNG without alpha: the mask stays")
        << picture << encodedImage(twoColourImage(false)) << 1 << int(StepPicture) << false << 0;
    // The alpha column is true because the mask is still made from the alpha, yet maskFromImage is
    // expected false: that flag is for a picture that brings its mask along.
    QTest::addRow("PNG with alpha into the mask")
        << mask << encodedImage(twoColourImage(true)) << 1 << int(StepMask) << true << 0;
    QTest::addRow("24-bit bitmap") << picture << encodedImage(twoColourImage(false), "BMP") << 1
                                   << int(StepPicture) << false << 0;
    QTest::addRow("PNG enlarged 3 times, with alpha")
        << picture << encodedImage(twoColourImage(true, 3)) << 3 << int(StepImageFromFile) << true
        << 0;
    // One cell, at column 3 and row 4, gets a colour outside the palette, so the mapping must
    // report exactly one changed cell. The test function knows this position and leaves the cell
    // out of its colour check.
    QImage offPalette = twoColourImage(false);
    offPalette.setPixel(3, 4, qRgb(0x12, 0x34, 0x57));
    QTest::addRow("a colour the palette lacks")
        << picture << encodedImage(offPalette) << 1 << int(StepPicture) << false << 1;
}

// What the preview is given is what is stored, as one step: the opaque
// cells in their colours, the mask from the alpha; the other image of the
// treasure as it was. Undo gives back the exact bytes, redo the new ones.
void TestArtCommands::loadOtherImage()
{
    QFETCH(ImageKind, kind);
    QFETCH(QByteArray, file);
    QFETCH(int, scale);
    QFETCH(int, step);
    QFETCH(bool, alpha);
    QFETCH(int, changed);
    PackEditor &editor = open(ThreeEntries(), 1);
    editor.setImageTag(kind);
    // The extension names no image format, so PNG and BMP alike have to be recognised by their
    // content.
    const QString path = write(QStringLiteral("art.img"), file);
    const QByteArray before = serializePack(editor.document());
    // A copy, not a reference: the entry itself is about to change, and the untouched image is
    // compared with this later.
    const TreasureEntry held = *editor.currentEntry();
    RecordedPrompts prompts;
    // Created after open() and setImageTag(), so that signals from the setup are not counted.
    QSignalSpy changes(&editor, &PackEditor::entryChanged);

    // Stays empty if the preview is never called, which the QVERIFY below catches before the value
    // is dereferenced. Returning true from the callback accepts the image.
    std::optional<ArtToStore> shown;
    editor.loadImageFile(path, prompts, [&shown](const ArtToStore &art) {
        shown = art;
        return true;
    });

    QCOMPARE(prompts.events, QStringList());
    QVERIFY(shown);
    QCOMPARE(shown->path, path);
    QCOMPARE(shown->kind, kind);
    QCOMPARE(shown->reducedBy, scale);
    QCOMPARE(shown->changedCells, changed);
    QCOMPARE(shown->maskFromImage, alpha && kind == ImageKind::Picture);
    const TreasureEntry &entry = *editor.currentEntry();
    // Both images are compared whatever the kind, so the preview must also carry the one that is
    // not being replaced.
    QCOMPARE(entry.Image.toBytes(), shown->picture.toBytes());
    QCOMPARE(entry.Mask.toBytes(), shown->mask.toBytes());
    // One signal is expected even when picture and mask change together.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(editor.undoStepName(), std::optional(MessageLine::Line(step)));

    // Converting to ARGB32 gives an image without alpha the value 255 everywhere, so its cells all
    // count as opaque below.
    const QImage source = QImage::fromData(file).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The top left pixel stands for its whole block. At scale 3, cell (3, 4) is read from
            // pixel (9, 12).
            const QRgb cell = source.pixel(x * scale, y * scale);
            // The cut lies at half: an alpha of 127 is clear, 128 is opaque.
            const bool opaque = qAlpha(cell) >= 128;
            // Colours are checked for opaque cells alone, since a clear cell's colour is not
            // promised. The off-palette cell is skipped because its stored colour is whatever the
            // mapping chose.
            if (kind == ImageKind::Picture && opaque && !(changed && x == 3 && y == 4))
                QCOMPARE(entry.Image.pixelRgb(x, y) & 0xFFFFFF, std::uint32_t(cell & 0xFFFFFF));
            // In a mask, black marks an opaque cell and white a clear one.
            if (alpha)
                QCOMPARE(entry.Mask.pixelRgb(x, y) & 0xFFFFFF, opaque ? 0x000000u : 0xFFFFFFu);
        }
    if (kind == ImageKind::Mask)
        QCOMPARE(entry.Image.toBytes(), held.Image.toBytes());
    else if (!alpha)
        QCOMPARE(entry.Mask.toBytes(), held.Mask.toBytes());
    QCOMPARE(entry.Image.width(), 32);

    const QByteArray after = serializePack(editor.document());
    // A single undo must restore the bytes and empty the history. Had picture and mask been stored
    // as two steps, canUndo() would still be true here.
    editor.undo();
    QCOMPARE(serializePack(editor.document()), before);
    QVERIFY(!editor.canUndo());
    editor.redo();
    QCOMPARE(serializePack(editor.document()), after);
}

void TestArtCommands::cancelledPreviewStoresNothing()
{
    PackEditor &editor = open(ThreeEntries(), 0);
    editor.setImageTag(ImageKind::Picture);
    const QByteArray before = serializePack(editor.document());
    RecordedPrompts prompts;
    QSignalSpy changes(&editor, &PackEditor::entryChanged);
    int previews = 0;
    // The image has alpha, so accepting it would have replaced both picture and mask. Returning
    // false must leave both alone.
    editor.loadImageFile(write(QStringLiteral("a.png"), encodedImage(twoColourImage(true))),
                         prompts, [&previews](const ArtToStore &) {
                             ++previews;
                             return false;
                         });
    QCOMPARE(previews, 1);
    QCOMPARE(serializePack(editor.document()), before);
    QVERIFY(!editor.canUndo());
    // A cancelled load must not mark the pack as changed either, or the user would be asked to
    // save nothing.
    QVERIFY(!editor.isModified());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(prompts.events, QStringList());
}

// A bitmap the rules take keeps the way it always came in, palette
// question and all, its bytes stored as they are: never mapped.
void TestArtCommands::takenBitmapIsNeverPreviewed()
{
    PackEditor &editor = open(ThreeEntries(), 0);
    editor.setImageTag(ImageKind::Picture);
    RecordedPrompts prompts;
    // The scripted answer to the palette question: keep the bitmap's own palette.
    prompts.palette = PaletteAnswer::Keep;
    int previews = 0;
    // The comma counts the call and then returns true, so a preview shown by mistake would go on
    // to store its image and not be hidden by a cancel.
    const auto count = [&previews](const ArtToStore &) { return ++previews, true; };
    const QByteArray blue = solidPicture(Blue).toBytes();
    editor.loadImageFile(write(QStringLiteral("blue.bmp"), blue), prompts, count);
    QCOMPARE(editor.currentEntry()->Image.toBytes(), blue);
    // This bitmap raises the palette question. With Keep as the answer, its bytes must arrive
    // unaltered.
    const QByteArray foreign = foreignPicture().toBytes();
    editor.loadImageFile(write(QStringLiteral("foreign.bmp"), foreign), prompts, count);
    // The count covers both loads, so the blue bitmap must have passed without a question.
    QCOMPARE(prompts.paletteQuestions, 1);
    QCOMPARE(editor.currentEntry()->Image.toBytes(), foreign);
    QCOMPARE(previews, 0);
}

void TestArtCommands::refusedImagesWarnNamingTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason"); // what the warning says after the file's name

    // One column too wide, so the size is neither 32x32 nor a whole multiple of it.
    QImage notSquare(33, 32, QImage::Format_RGB32);
    notSquare.fill(referenceRgb(Red));
    // The size is a valid enlargement by 2, so the size check passes. Pixel (1, 0) lies in the
    // first 2x2 block, and recolouring it leaves that block with two colours.
    QImage mixedBlocks = twoColourImage(false, 2);
    mixedBlocks.setPixel(1, 0, referenceRgb(Blue));
    const QByteArray png = encodedImage(twoColourImage(true));
    // Just the start of the message; what follows depends on the image reader, so the test
    // compares by prefix.
    const QString unreadable = QStringLiteral("The image cannot be read: ");
    QTest::addRow("33x32") << encodedImage(notSquare)
                           << QStringLiteral("The image is 33x32 pixels; a treasure's picture is "
                                             "32x32 or an exact enlargement of it");
    QTest::addRow("64x64 of mixed blocks")
        << encodedImage(mixedBlocks)
        << QStringLiteral("The image is 64x64 pixels and not an enlargement of a 32x32 picture: "
                          "its blocks are not each one colour");
    QTest::addRow("a 16x16 bitmap")
        << solidPicture(Blue, 16).toBytes()
        << QStringLiteral("The image is 16x16 pixels; a treasure's picture is 32x32 or an exact "
                          "enlargement of it");
    QTest::addRow("a text") << QByteArray("not a picture\n") << unreadable;
    // Half the file still begins like a PNG, so the failure comes while reading the data and not
    // from an unknown format.
    QTest::addRow("a PNG cut short") << png.left(png.size() / 2) << unreadable;
    QTest::addRow("an empty file") << QByteArray() << unreadable;
}

// Nothing is previewed or stored; the warning names the file and why.
void TestArtCommands::refusedImagesWarnNamingTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    PackEditor &editor = open(ThreeEntries(), 2);
    editor.setImageTag(ImageKind::Picture);
    const QByteArray before = serializePack(editor.document());
    const QString path = write(QStringLiteral("refused.png"), file);
    RecordedPrompts prompts;
    int previews = 0;
    editor.loadImageFile(path, prompts, [&previews](const ArtToStore &) {
        ++previews;
        return true;
    });
    QCOMPARE(previews, 0);
    const QStringList warnings = prompts.texts(QStringLiteral("warning"));
    // The total is checked beside the warnings, so that a question or an information message next
    // to the warning fails too.
    QCOMPARE(prompts.events.size(), 1);
    QCOMPARE(warnings.size(), 1);
    // Messages show paths with the platform's separators, so the expected text has to convert the
    // path as well.
    const QString start =
        QStringLiteral("The image \"%1\" cannot be used: ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(warnings.first().startsWith(start + reason), qPrintable(warnings.first()));
    QCOMPARE(serializePack(editor.document()), before);
    QVERIFY(!editor.canUndo());
}

// ---------------------------------------------------------------- sheets

void TestArtCommands::importSheet_data()
{
    // Slots 0 to 2 belong to the three treasures of the pack; 3 and above lie after the last one.
    QTest::addColumn<QList<int>>("painted"); // the cells painted blue
    // An empty answer means that no question is expected at all.
    QTest::addColumn<QString>("answer");     // to the question, when it comes
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("added");

    QTest::addRow("as exported") << QList<int>() << "" << 0 << 0;
    QTest::addRow("one changed") << QList<int>{1} << "" << 1 << 0;
    QTest::addRow("two changed") << QList<int>{0, 2} << "" << 2 << 0;
    QTest::addRow("one more, Yes") << QList<int>{3} << "Yes" << 0 << 1;
    QTest::addRow("one more, No") << QList<int>{3} << "No" << 0 << 0;
    // Slots 4 to 16 stay clear between the two new cells. Clear cells add nothing, so two
    // treasures are added, not fifteen.
    QTest::addRow("changed and two more, Yes") << QList<int>{2, 3, 17} << "Yes" << 1 << 2;
    // Refusing the new treasures drops the whole import: the painted cell 2 is not applied either,
    // hence 0 changed.
    QTest::addRow("changed and more, No") << QList<int>{2, 3} << "No" << 0 << 0;
}

// The sheet as exported changes nothing; painted cells change their
// treasures, cells after the last add treasures once the user agrees: all
// of it one step, undone to the very bytes before, and told in numbers.
void TestArtCommands::importSheet()
{
    QFETCH(QList<int>, painted);
    QFETCH(QString, answer);
    QFETCH(int, changed);
    QFETCH(int, added);
    PackEditor &editor = open(ThreeEntries(), 0);
    QImage sheet = gameSheet(editor.document());
    // Three treasures fill one row of 16 cells, and slot 17 lies in the second, outside the
    // exported image.
    if (painted.contains(17)) {
        // A second row: the sheet grows, transparent.
        QImage taller(sheet.width(), 2 * SheetCellSide, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels. Without the fill, stray opaque ones could pass
        // for treasures.
        taller.fill(Qt::transparent);
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                taller.setPixel(x, y, sheet.pixel(x, y));
        sheet = taller;
    }
    for (int slot : painted)
        paintCell(sheet, slot, referenceRgb(Blue));
    const QString path = write(QStringLiteral("sheet.png"), encodedImage(sheet));
    const QByteArray before = serializePack(editor.document());
    RecordedPrompts prompts;
    // An answer is queued just for the rows that expect the question.
    if (!answer.isEmpty())
        prompts.answers << answer;

    editor.importSheet(path, prompts);

    // Counts the painted slots after the last treasure: {2, 3, 17} gives 2, the number the
    // question must name.
    const int more =
        int(std::count_if(painted.begin(), painted.end(), [](int slot) { return slot >= 3; }));
    // Events are compared in order: the question first, then the outcome. After "No" the question
    // stands alone, with no message that nothing changed.
    QStringList expected;
    if (!answer.isEmpty())
        expected
            << QStringLiteral("question %1: %2").arg(int(MessageLine::AddSheetEntries)).arg(more);
    if (changed + added > 0)
        expected << QStringLiteral("information %1: %2 | %3")
                        .arg(int(MessageLine::SheetImported))
                        .arg(changed)
                        .arg(added);
    else if (answer != QLatin1String("No"))
        expected << QStringLiteral("information %1").arg(int(MessageLine::SheetChangesNothing));
    QCOMPARE(prompts.events, expected);
    QCOMPARE(editor.entryCount(), 3 + added);
    // An import without effect must leave no empty step behind. There is then nothing to undo, so
    // the rest of the checks is skipped.
    if (changed + added == 0) {
        QCOMPARE(serializePack(editor.document()), before);
        QVERIFY(!editor.canUndo());
        return;
    }
    for (int slot : painted) {
        // Slot 17 is beyond the five entries the pack ends with, as new treasures are appended
        // without gaps, so it cannot be looked up by its cell number.
        if (slot < editor.entryCount())
            QCOMPARE(editor.entry(slot)->Image.pixelRgb(5, 5) & 0xFFFFFF,
                     std::uint32_t(referenceRgb(Blue) & 0xFFFFFF));
    }
    // Those not painted keep their bytes.
    const PackDocument original = ThreeEntries();
    // The exported sheet holds these treasures too, so this shows that a cell equal to its
    // treasure is not stored again from the sheet's pixels.
    for (int slot = 0; slot < 3; ++slot) {
        if (!painted.contains(slot))
            QCOMPARE(editor.entry(slot)->Image.toBytes(), original.entry(slot)->Image.toBytes());
    }
    QCOMPARE(editor.undoStepName(), std::optional(MessageLine::StepImportSheet));
    const QByteArray after = serializePack(editor.document());
    editor.undo();
    QCOMPARE(serializePack(editor.document()), before);
    QVERIFY(!editor.canUndo());
    // Going back to the opened state also clears the modified mark.
    QVERIFY(!editor.isModified());
    editor.redo();
    QCOMPARE(serializePack(editor.document()), after);
}

// A pack of 255 treasures takes one more from a full sheet, no further: the
// sheet holds no more cells than the pack has slots.
void TestArtCommands::sheetImportFillsThePackToItsLastSlot()
{
    PackDocument nearlyFull;
    // One short of the limit, so exactly one slot is left.
    for (int i = 0; i < PackDocument::MaxEntries - 1; ++i)
        nearlyFull.appendEntry(entryOf("T", true, solidPicture(Red)));
    PackEditor &editor = open(nearlyFull, 0);
    QImage sheet = gameSheet(editor.document());
    // The last slot, 255, lies at column 15 and row 15, its top left corner at (480, 480) in a
    // 512x512 sheet.
    paintCell(sheet, PackDocument::MaxEntries - 1, referenceRgb(Blue));
    RecordedPrompts prompts;
    prompts.answers << QStringLiteral("Yes");
    editor.importSheet(write(QStringLiteral("full.png"), encodedImage(sheet)), prompts);
    QCOMPARE(editor.entryCount(), PackDocument::MaxEntries);
    QVERIFY(editor.document().isFull());

    // A sheet a row taller than any pack is refused, naming the file.
    QImage tooTall(SheetColumns * SheetCellSide, 17 * SheetCellSide, QImage::Format_ARGB32);
    tooTall.fill(Qt::transparent);
    const QString path = write(QStringLiteral("tall.png"), encodedImage(tooTall));
    // New prompts, so the events of the first import are not counted with this one.
    RecordedPrompts refused;
    editor.importSheet(path, refused);
    QCOMPARE(refused.events.size(), 1);
    QVERIFY2(refused.events.first().startsWith(
                 QStringLiteral("warning: The image \"%1\" cannot be used: The sheet is 512x544")
                     .arg(QDir::toNativeSeparators(path))),
             qPrintable(refused.events.first()));
}

// ---------------------------------------------------------------- exports

void TestArtCommands::exports_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<ImageKind>("tag");
    QTest::addColumn<QString>("answer"); // to the masks' question, when it comes

    QTest::addRow("picture") << "image" << ImageKind::Picture << "";
    QTest::addRow("mask") << "image" << ImageKind::Mask << "";
    // The tag is set to the mask on purpose: the game's look is made from both images, so the tag
    // must not affect it.
    QTest::addRow("as the game shows it") << "game" << ImageKind::Mask << "";
    QTest::addRow("sheet alone") << "sheet" << ImageKind::Picture << "No";
    QTest::addRow("sheet and masks") << "sheet" << ImageKind::Picture << "Yes";
}

// What is written reads back as the treasure shows it: the picture's
// colours, the mask's black and white, the game's look with the mask's
// white cells clear; the sheet and, when asked for, the masks' sheet.
void TestArtCommands::exports()
{
    QFETCH(QString, command);
    QFETCH(ImageKind, tag);
    QFETCH(QString, answer);
    PackEditor &editor = open(ThreeEntries(), 2);
    editor.setImageTag(tag);
    RecordedPrompts prompts;
    RememberedChoices remembered;
    // The pack's file commands come first because the art commands are constructed with them.
    PackFileCommands files(editor, prompts, remembered);
    ArtFileCommands art(editor, prompts, files);
    const QString path = m_work->path(QStringLiteral("out.png"));
    // Queued as the user's choice in the file dialog, which never opens here.
    prompts.chosenFiles << path;
    if (!answer.isEmpty())
        prompts.answers << answer;
    const TreasureEntry &entry = *editor.currentEntry();

    if (command == QLatin1String("image")) {
        art.exportImage();
        const QImage written = readBack(path, QImage::Format_RGB32);
        // Checked before the loop, as reading pixels outside a smaller image would not be valid.
        QCOMPARE(written.size(), QSize(32, 32));
        const Bitmap &shown = entry.image(tag);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(written.pixel(x, y) & 0xFFFFFF, QRgb(shown.pixelRgb(x, y) & 0xFFFFFF));
    } else if (command == QLatin1String("game")) {
        art.exportGameImage();
        const QImage written = readBack(path, QImage::Format_ARGB32);
        // The first comparison trusts gameImage for the expected look. The loop then checks the
        // alpha against the mask itself, so an error inside gameImage would not go unnoticed.
        QCOMPARE(written,
                 gameImage(entry.Image, entry.Mask).convertToFormat(QImage::Format_ARGB32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(qAlpha(written.pixel(x, y)),
                         (entry.Mask.pixelRgb(x, y) & 0xFFFFFF) == 0 ? 255 : 0);
    } else {
        art.exportSheet();
        // The masks' file name comes from the chosen one: out.png gives out-masks.png in the same
        // folder. The question must show this path.
        const QString masks = m_work->path(QStringLiteral("out-masks.png"));
        QCOMPARE(prompts.events.last(),
                 QStringLiteral("question %1: %2")
                     .arg(int(MessageLine::WriteMaskSheet))
                     .arg(QDir::toNativeSeparators(masks)));
        QCOMPARE(readBack(path, QImage::Format_ARGB32),
                 gameSheet(editor.document()).convertToFormat(QImage::Format_ARGB32));
        // Holds in both directions: "Yes" must write the file and "No" must leave none.
        QCOMPARE(QFile::exists(masks), answer == QLatin1String("Yes"));
        if (QFile::exists(masks))
            QCOMPARE(readBack(masks, QImage::Format_RGB32),
                     maskSheet(editor.document()).convertToFormat(QImage::Format_RGB32));
        // Read back, the sheet changes nothing.
        editor.importSheet(path, prompts);
        QCOMPARE(prompts.events.last(),
                 QStringLiteral("information %1").arg(int(MessageLine::SheetChangesNothing)));
    }
    QCOMPARE(prompts.texts(QStringLiteral("warning")), QStringList());
    // Exporting must not mark the pack as changed, nor may the import that found nothing to
    // change.
    QVERIFY(!editor.isModified());
}

// A file that cannot be written is named with the reason; an empty pack
// exports no sheet and says so, asking for no file.
void TestArtCommands::exportFailureNamesTheFile()
{
    PackEditor &editor = open(ThreeEntries(), 0);
    RecordedPrompts prompts;
    RememberedChoices remembered;
    PackFileCommands files(editor, prompts, remembered);
    ArtFileCommands art(editor, prompts, files);
    // The parent folder is missing, so the file cannot be created and the write fails on any
    // platform.
    const QString path = m_work->path(QStringLiteral("no such folder/out.png"));
    prompts.chosenFiles << path;
    art.exportGameImage();
    const QStringList warnings = prompts.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    // Compared by prefix because the reason after the colon comes from the system.
    QVERIFY2(warnings.first().startsWith(
                 QStringLiteral("\"%1\" cannot be written: ").arg(QDir::toNativeSeparators(path))),
             qPrintable(warnings.first()));
    QVERIFY(!QFile::exists(path));

    // The same editor is emptied, so the existing art commands now meet a pack without entries.
    // The recorded events are cleared to leave the earlier warning out of the next comparison.
    editor.newPack();
    prompts.events.clear();
    art.exportSheet();
    QCOMPARE(prompts.events,
             QStringList{QStringLiteral("information %1").arg(int(MessageLine::EmptyPackNoSheet))});
}

// Supplies main(). The moc file is included after it because a class with Q_OBJECT defined in a
// .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestArtCommands)
#include "tst_art_commands.moc"
