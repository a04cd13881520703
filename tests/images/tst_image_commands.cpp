// The picture popup and its commands, run through the real window: mouse
// presses on the boxes, the popup's items, the picture dialog, real paint
// programs (small shell scripts) and the standard error display.

#include "art_files.h"
#include "art_import.h"
#include "art_preview_dlg.h"
#include "art_render.h"
#include "art_sheet.h"
#include "default_images.h"
#include "file_drag.h"
#include "file_read_limits.h"
#include "hoardwick_application.h"
#include "language_texts.h"
#include "longer_bitmap_header.h"
#include "message_boxes.h"
#include "message_line.h"
#include "other_image_files.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "palette_rgb.h"
#include "picture_preview.h"
#include "pictures.h"
#include "recorded_prompts.h"
#include "settings_store.h"
#include "test_window.h"
#include "text_table.h"
#include "treasure_list_model.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

// Records every window state the main window passes through.
class StateRecorder : public QObject
{
public:
    QList<Qt::WindowStates> states;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            states << static_cast<QWidget *>(watched)->windowState();
        return false;
    }
    bool wasMinimised() const
    {
        for (Qt::WindowStates s : states)
            if (s & Qt::WindowMinimized)
                return true;
        return false;
    }
};

// Counts the paint events that reach a widget.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A 1-bit mask with its left half white.
Bitmap HalfMask()
{
    QByteArray rows(4 * 32, '\0');
    for (int y = 0; y < 32; ++y)
        rows[y * 4] = rows[y * 4 + 1] = char(0xFF);
    return Bitmap::fromParts(32, 32, 1, {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}, rows);
}

// A picture in the 216 colours of the web-safe palette, all its colour table
// holds, as KolourPaint saves one: every colour is in the reference
// palette, at another index.
ColorTable WebSafePalette()
{
    ColorTable palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(
                    {std::uint8_t(b * 0x33), std::uint8_t(g * 0x33), std::uint8_t(r * 0x33), 0});
    return palette;
}

QByteArray WebSafeRows()
{
    QByteArray rows(32 * 32, '\0');
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char(i % 216);
    return rows;
}

Bitmap WebSafePicture()
{
    return Bitmap::fromParts(32, 32, 8, WebSafePalette(), WebSafeRows());
}

// The web-safe picture converted: the reference palette, each pixel at the
// reference's index of its colour.
Bitmap WebSafeConverted()
{
    const ColorTable reference = defaultPalette();
    const ColorTable webSafe = WebSafePalette();
    QByteArray rows = WebSafeRows();
    for (char &pixel : rows) {
        const auto at = std::find(reference.begin(), reference.end(), webSafe[std::uint8_t(pixel)]);
        pixel = char(at - reference.begin());
    }
    return Bitmap::fromParts(32, 32, 8, reference, rows);
}

} // namespace

Q_DECLARE_METATYPE(Bitmap)
Q_DECLARE_METATYPE(ImageKind)
Q_DECLARE_METATYPE(QuestionAnswer)

class TestImageCommands : public QObject
{
    Q_OBJECT

public:
    // tempFolder is the folder TMPDIR names, paintFolder the one the edit
    // command puts its file in; root holds everything else.
    TestImageCommands(QString root, QString tempFolder, QString paintFolder)
        : m_root(std::move(root))
        , m_tempFolder(std::move(tempFolder))
        , m_paintFolder(std::move(paintFolder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void popupEnabling_data();
    void popupEnabling();
    void popupBeforeAnyPress();

    void loadAccepted_data();
    void loadAccepted();
    void loadRefused_data();
    void loadRefused();
    void loadPreviewed_data();
    void loadPreviewed();
    void previewKeys_data();
    void previewKeys();
    void exportsFromThePopup_data();
    void exportsFromThePopup();
    void sheetsFromTheFileMenu();

    void editRoundTrip_data();
    void editRoundTrip();
    void editWaitKeepsTheWindowAlive();
    void editProgramNotStarted_data();
    void editProgramNotStarted();
    void editProgramFailed_data();
    void editProgramFailed();
    void editHandedToARunningCopy();
    void editRefusedGoesBackToThePaintProgram();
    void editLeavesTheWindowAsItWas_data();
    void editLeavesTheWindowAsItWas();
    void editWaitIsTheWindowsWithEitherPrompts_data();
    void editWaitIsTheWindowsWithEitherPrompts();

    void makeMask_data();
    void makeMask();

    void paletteQuestionFollowsTheLanguage();
    void paletteQuestionLineMissing();
    void paletteAnswers_data();
    void paletteAnswers();
    void paletteQuestionWithoutConvertLine();

    void pictureDialogPreviewsWithoutLoading();

private:
    TMainForm &openWindow(const QString &programDir = ShippedProgramDir());
    // Opens the window in language "tt" of the test's program folder: the
    // English menus, labels whose question caption is "Ask tt" (the first
    // labelLines of them, when given) and these message lines.
    TMainForm &openWindowInLanguage(const QByteArray &messages, int labelLines = -1);
    WindowControls &ui() { return m_w->ui; }
    PackEditor &editor() { return m_w->editor(); }
    PictureBox *box(const QString &which);
    // Opens the popup with a right click on the box and clicks the item.
    void runFromPopup(PictureBox *target, QAction *item);
    // Adds a treasure whose picture is `picture` and shows it.
    void addTreasureShowing(const Bitmap &picture);
    // A paint program: a shell script that records its arguments and the
    // file it was given (args.txt, seen.bmp; every run's file in runs.txt,
    // seen<n>.bmp for run n), then runs body, where $n is the run's number.
    QString writePaintProgram(const QString &name, const QString &body);
    // What is in the temporary folder and the paint program's folder.
    QStringList leftBehind() const;

    const QString m_root;
    const QString m_tempFolder;
    const QString m_paintFolder;
    std::unique_ptr<TestWindow> m_w;
    StateRecorder m_states;
};

void TestImageCommands::initTestCase()
{
#ifndef Q_OS_UNIX
    // The stand-in paint programs are shell scripts, and the fixtures make
    // pipes and read permission bits.
    QSKIP("the stand-in paint programs need /bin/sh and a POSIX file system");
#endif
}

void TestImageCommands::init()
{
    m_w = std::make_unique<TestWindow>(m_root);
    m_states.states.clear();
    QCOMPARE(leftBehind(), QStringList());
}

void TestImageCommands::cleanup()
{
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
    // Whatever a test left in the temporary folder must not reach the next.
    for (const QString &path : leftBehind())
        QFile::remove(path);
}

TMainForm &TestImageCommands::openWindow(const QString &programDir)
{
    // Nothing in a test can go on without the window.
    if (!m_w->open(programDir))
        qFatal("the main window did not open");
    m_w->form().installEventFilter(&m_states);
    return m_w->form();
}

TMainForm &TestImageCommands::openWindowInLanguage(const QByteArray &messages, int labelLines)
{
    QList<QByteArray> labels =
        TextTable::splitLines(ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en")));
    labels[LabelLine::QuestionCaption] = "Ask tt";
    if (labelLines >= 0)
        labels = labels.mid(0, labelLines);
    const QByteArray menus = ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en"));
    if (!m_w->openInLanguage(menus, labels.join("\r\n"), messages))
        qFatal("the main window did not open in the test language");
    m_w->form().installEventFilter(&m_states);
    return m_w->form();
}

PictureBox *TestImageCommands::box(const QString &which)
{
    return which == QLatin1String("picture") ? ui().TreasureImage : ui().TreasureMask;
}

void TestImageCommands::runFromPopup(PictureBox *target, QAction *item)
{
    QTest::mouseClick(target, Qt::RightButton);
    QMenu *menu = ui().PopupMenu1;
    QVERIFY(menu->isVisible());
    QVERIFY(item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The picture comes in as a file loaded by the editor itself, the palette
// question answered Yes; the box pressed last stays as it was.
void TestImageCommands::addTreasureShowing(const Bitmap &picture)
{
    m_w->form().AddTreasureClick();
    const QString path = m_w->scratch.path(QStringLiteral("showing.bmp"));
    writeFile(path, picture.toBytes());
    RecordedPrompts prompts;
    const std::optional<ImageKind> pressed = editor().imageTag();
    editor().setImageTag(ImageKind::Picture);
    editor().loadImageFile(path, prompts, {});
    editor().setImageTag(pressed);
    QCOMPARE(prompts.warnings, QList<int>());
    QCOMPARE(editor().currentEntry()->Image, picture);
    QCOMPARE(ui().TreasureImage->bitmap(), picture);
}

QString TestImageCommands::writePaintProgram(const QString &name, const QString &body)
{
    // Quotes and blanks in the program's folder must not matter: nothing
    // parses a command line.
    const QString folder = m_w->scratch.path(QStringLiteral("paint \"tools\" it's"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    const QString work = m_w->scratch.path();
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '%s\\n' \"$#\" \"$1\" > '%1/args.txt'\n"
                                          "printf '%s\\n' \"$1\" >> '%1/runs.txt'\n"
                                          "n=$(($(wc -l < '%1/runs.txt')))\n"
                                          "cp \"$1\" '%1/seen.bmp'\n"
                                          "cp \"$1\" \"%1/seen$n.bmp\"\n"
                                          "%2\n")
                               .arg(work, body);
    writeFile(path, script.toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList TestImageCommands::leftBehind() const
{
    QStringList paths;
    for (const QString &folder : {m_tempFolder, m_paintFolder}) {
        const QDir dir(folder);
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            paths.append(dir.filePath(name));
    }
    return paths;
}

// ---------------------------------------------------------------- popup

void TestImageCommands::popupEnabling_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("leftPressOn");
    QTest::addColumn<QString>("rightClickOn");
    QTest::addColumn<ImageKind>("tag");
    QTest::addColumn<bool>("editAndLoad");
    QTest::addColumn<bool>("makeMask");

    const ImageKind picture = ImageKind::Picture, mask = ImageKind::Mask;
    QTest::newRow("no entries, picture") << 0 << ""
                                         << "picture" << picture << false << false;
    QTest::newRow("no entries, mask") << 0 << ""
                                      << "mask" << mask << false << false;
    QTest::newRow("picture") << 1 << ""
                             << "picture" << picture << true << true;
    QTest::newRow("mask") << 2 << ""
                          << "mask" << mask << true << false;
    // The tag follows the last press, whichever button.
    QTest::newRow("left on mask, right on picture") << 1 << "mask"
                                                    << "picture" << picture << true << true;
    QTest::newRow("left on picture, right on mask") << 1 << "picture"
                                                    << "mask" << mask << true << false;
}

void TestImageCommands::popupEnabling()
{
    QFETCH(int, entries);
    QFETCH(QString, leftPressOn);
    QFETCH(QString, rightClickOn);
    QFETCH(ImageKind, tag);
    QFETCH(bool, editAndLoad);
    QFETCH(bool, makeMask);

    TMainForm &form = openWindow();
    for (int i = 0; i < entries; ++i)
        form.AddTreasureClick();
    if (!leftPressOn.isEmpty())
        QTest::mouseClick(box(leftPressOn), Qt::LeftButton);
    QTest::mouseClick(box(rightClickOn), Qt::RightButton);
    QVERIFY(ui().PopupMenu1->isVisible());
    QCOMPARE(editor().imageTag(), std::optional(tag));
    QCOMPARE(ui().EditImage->isEnabled(), editAndLoad);
    QCOMPARE(ui().OpenBMP->isEnabled(), editAndLoad);
    QCOMPARE(ui().CreateMask->isEnabled(), makeMask);
    QTest::keyClick(ui().PopupMenu1, Qt::Key_Escape);
}

// Before any box was pressed the tag is not the mask's: everything is
// offered.
void TestImageCommands::popupBeforeAnyPress()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    ui().CreateMask->setEnabled(false);
    QVERIFY(!editor().imageTag());
    form.PopupMenu1Popup();
    QVERIFY(ui().EditImage->isEnabled());
    QVERIFY(ui().OpenBMP->isEnabled());
    QVERIFY(ui().CreateMask->isEnabled());
}

// ---------------------------------------------------------------- load

void TestImageCommands::loadAccepted_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");

    QTest::newRow("red picture") << "picture" << solidPicture(Red).toBytes() << false << 0;
    QTest::newRow("foreign palette, Yes") << "picture" << foreignPicture().toBytes() << true << 1;
    QTest::newRow("124-byte header, reference palette")
        << "picture" << WithHeaderSize(redOnBlack(), 124) << false << 0;
    QTest::newRow("1-bit mask") << "mask" << HalfMask().toBytes() << false << 0;
    QTest::newRow("8-bit mask, foreign palette")
        << "mask" << foreignPicture().toBytes() << false << 0;
}

// The file goes into the current entry (not its neighbour), its box and,
// for a picture, the list item; selecting the entry again shows it again.
void TestImageCommands::loadAccepted()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, file);
    QFETCH(bool, answer);
    QFETCH(int, questions);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    form.AddTreasureClick();
    QCOMPARE(editor().currentIndex(), 1);
    const TreasureEntry before = *editor().currentEntry();
    const TreasureEntry neighbour = *editor().entry(0);
    const QString path = m_w->scratch.path(QStringLiteral("chosen.bmp"));
    writeFile(path, file);
    const Bitmap expected = *Bitmap::fromBytes(file);
    m_w->prompts.palette = answer ? PaletteAnswer::Keep : PaletteAnswer::Refuse;

    m_w->prompts.chosenFiles << path;
    runFromPopup(box(target), ui().OpenBMP);

    QCOMPARE(m_w->fileChoices(), QStringList{QStringLiteral("choose open picture")});
    // Only the palette question, when it comes.
    QCOMPARE(m_w->boxes(), QStringList(questions, QStringLiteral("palette")));
    const TreasureEntry &entry = *editor().currentEntry();
    const bool picture = target == QLatin1String("picture");
    const ImageKind kind = picture ? ImageKind::Picture : ImageKind::Mask;
    const ImageKind other = picture ? ImageKind::Mask : ImageKind::Picture;
    QCOMPARE(entry.image(kind), expected);
    QCOMPARE(entry.image(other), before.image(other));
    QCOMPARE(box(target)->bitmap(), expected);
    QCOMPARE(*editor().entry(0), neighbour);
    QCOMPARE(readFile(path), file);

    if (picture) {
        // The list's item 1 (50 pixels down) shows the new picture at (15, 0).
        const QImage shot = ui().TreasureList->viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(15 + 16, 50 + 16)), QColor(expected.pixelRgb(16, 16)));
        QCOMPARE(QColor(shot.pixel(15 + 16, 16)), QColor(paletteRgb(White)));
    }

    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 25));
    QCOMPARE(editor().currentIndex(), 0);
    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 75));
    QCOMPARE(editor().currentIndex(), 1);
    QCOMPARE(box(target)->bitmap(), expected);
}

void TestImageCommands::loadRefused_data()
{
    QTest::addColumn<QString>("target");
    // "file": the bytes; "large": the bytes, then zeros past the limit;
    // "pipe"; "missing": no file of that name; "cancel": no name chosen.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("warningLine");
    // What the rules' warning names after the file: the size or depth found.
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("errorHas"); // beside the file's name; empty: no error
    // What the warning of an image that cannot be used says after the
    // file's name; empty: none.
    QTest::addColumn<QString>("warned");

    // Bitmaps the rules refuse and images of other formats are mapped and
    // previewed (loadPreviewed); these come in neither way.
    const QString unreadable = QStringLiteral("The image cannot be read: ");
    QTest::newRow("foreign palette, No")
        << "picture"
        << "file" << foreignPicture().toBytes() << -1 << "" << 1 << ""
        << "";
    QTest::newRow("no such file") << "picture"
                                  << "missing" << QByteArray() << 8 << "" << 0 << ""
                                  << "";
    // Refused before a byte is read: a pipe would stall the window.
    QTest::newRow("a pipe nobody writes to")
        << "picture"
        << "pipe" << QByteArray() << -1 << "" << 0 << "not a regular file"
        << "";
    QTest::newRow("cancelled") << "mask"
                               << "cancel" << QByteArray() << -1 << "" << 0 << ""
                               << "";
    QTest::newRow("no BM, picture")
        << "picture"
        << "file" << withoutSignature(solidPicture(Red)) << -1 << "" << 0 << "" << unreadable;
    QTest::newRow("no BM, mask") << "mask"
                                 << "file" << withoutSignature(HalfMask()) << -1 << "" << 0 << ""
                                 << unreadable;
    QTest::newRow("a text") << "picture"
                            << "file" << QByteArray("not a picture\n") << -1 << "" << 0 << ""
                            << unreadable;
    QTest::newRow("an empty file") << "picture"
                                   << "file" << QByteArray() << -1 << "" << 0 << "" << unreadable;
    QTest::newRow("a 16 x 16 bitmap")
        << "picture"
        << "file" << solidPicture(Red, 16).toBytes() << -1 << "" << 0 << ""
        << QStringLiteral("The image is 16x16 pixels; a treasure's picture is 32x32 or an exact "
                          "enlargement of it");
    QTest::newRow("a bitmap past the limit of an image")
        << "picture"
        << "huge" << solidPicture(Red).toBytes() << -1 << "" << 0 << ""
        << QStringLiteral("larger than the limit");
}

// Nothing of the document, the boxes or the list changes.
void TestImageCommands::loadRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(int, warningLine);
    QFETCH(QString, found);
    QFETCH(int, questions);
    QFETCH(QString, errorHas);
    QFETCH(QString, warned);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QImage shotBefore = ui().TreasureList->viewport()->grab().toImage();

    QString path = m_w->scratch.path(QStringLiteral("chosen.bmp"));
    if (kind == QLatin1String("file") || kind == QLatin1String("huge"))
        writeFile(path, file);
    if (kind == QLatin1String("huge"))
        QVERIFY(QFile::resize(path, MaxArtFileBytes + 1)); // sparse: no disk space taken
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("cancel"))
        path.clear();
    m_w->prompts.palette = PaletteAnswer::Refuse;

    m_w->prompts.chosenFiles << path;
    runFromPopup(box(target), ui().OpenBMP);

    QCOMPARE(m_w->fileChoices(), QStringList{QStringLiteral("choose open picture")});
    const QList<int> warnings = warningLine >= 0 ? QList<int>{warningLine} : QList<int>();
    QCOMPARE(m_w->prompts.warnings, warnings);
    if (!found.isEmpty()) // the rules' warning names the file and what it holds
        QVERIFY(m_w->prompts.events.contains(QStringLiteral("warning %1: %2 | %3")
                                                 .arg(warningLine)
                                                 .arg(QDir::toNativeSeparators(path), found)));
    QCOMPARE(m_w->prompts.questions(), questions);
    const QStringList errors = m_w->prompts.errors();
    if (!errorHas.isEmpty()) {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(path) && errors.first().contains(errorHas),
                 qPrintable(errors.first()));
    } else {
        QCOMPARE(errors, QStringList());
    }
    const QStringList madeWarnings = m_w->prompts.texts(QStringLiteral("warning"));
    if (!warned.isEmpty()) {
        QCOMPARE(madeWarnings.size(), 1);
        const QString start =
            QStringLiteral("The image \"%1\" cannot be used: ").arg(QDir::toNativeSeparators(path));
        QVERIFY2(madeWarnings.first().startsWith(start) && madeWarnings.first().contains(warned),
                 qPrintable(madeWarnings.first()));
    } else {
        QCOMPARE(madeWarnings, QStringList());
    }
    QCOMPARE(m_w->boxes().size(),
             warnings.size() + questions + errors.size() + madeWarnings.size());
    QCOMPARE(*editor().currentEntry(), before);
    QCOMPARE(ui().TreasureImage->bitmap(), before.Image);
    QCOMPARE(ui().TreasureMask->bitmap(), before.Mask);
    QCOMPARE(ui().TreasureList->viewport()->grab().toImage(), shotBefore);
}

void TestImageCommands::loadPreviewed_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("notes"); // what the preview says below its images
    QTest::addColumn<int>("step");      // the step stored, as Undo names it

    using namespace MessageLine;
    const QString none = QStringLiteral("0 cells changed colour in the mapping.");
    const QString fromAlpha = QStringLiteral("The mask comes from the image's transparency.");
    const QString kept = QStringLiteral("The treasure keeps its mask.");
    const QString twice = QStringLiteral("Reduced by a factor of 2.");
    QTest::newRow("PNG with alpha") << "picture" << encodedImage(twoColourImage(true))
                                    << none + '\n' + fromAlpha << int(StepImageFromFile);
    QTest::newRow("PNG without alpha") << "picture" << encodedImage(twoColourImage(false))
                                       << none + '\n' + kept << int(StepPicture);
    QTest::newRow("PNG into the mask")
        << "mask" << encodedImage(twoColourImage(true)) << none << int(StepMask);
    QTest::newRow("enlarged twice")
        << "picture" << encodedImage(twoColourImage(true, 2))
        << none + '\n' + twice + '\n' + fromAlpha << int(StepImageFromFile);
    QTest::newRow("64 x 64 bitmap") << "picture" << solidPicture(Red, 64).toBytes()
                                    << none + '\n' + twice + '\n' + kept << int(StepPicture);
    QTest::newRow("4-bit bitmap") << "picture" << fourBit().toBytes() << QString()
                                  << int(StepPicture);
    QTest::newRow("1-bit bitmap into the picture")
        << "picture" << HalfMask().toBytes() << QString() << int(StepPicture);
    QTest::newRow("24-bit bitmap into the mask")
        << "mask" << trueColour().toBytes() << QString() << int(StepMask);
    QTest::newRow("JPEG") << "picture" << jpegPicture() << QString() << int(StepPicture);
    QTest::newRow("GIF") << "mask" << gifPicture() << QString() << int(StepMask);
}

// An image that is no bitmap the rules take shows what would be stored:
// the picture and the mask as mapped, the treasure as the game shows it
// and what the mapping did; OK stores it as one step, which Undo names and
// takes back to the very bytes.
void TestImageCommands::loadPreviewed()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, file);
    QFETCH(QString, notes);
    QFETCH(int, step);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QString path = m_w->scratch.path(QStringLiteral("chosen.img"));
    writeFile(path, file);
    const ImageKind kind =
        target == QLatin1String("picture") ? ImageKind::Picture : ImageKind::Mask;
    QAction *undoStep = form.findChild<QAction *>(QStringLiteral("UndoStep"));
    const FileResult<ArtImport> mapped = importArtFile(path, kind, defaultPalette());
    QVERIFY(mapped.ok());
    QImage shownPicture, shownMask, shownGame;
    QString shownNotes, caption;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *preview = qobject_cast<TArtPreviewDlg *>(modal);
        QVERIFY(preview);
        QCOMPARE(preview->parentWidget(), &m_w->form());
        shownPicture = preview->shownPicture();
        shownMask = preview->shownMask();
        shownGame = preview->shownGameLook();
        shownNotes = preview->notes();
        caption = preview->windowTitle();
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("game"))->accessibleName(),
                 QStringLiteral("As the game shows it"));
        QTest::keyClick(preview, Qt::Key_Return);
    });
    m_w->prompts.chosenFiles << path;
    runFromPopup(box(target), ui().OpenBMP);

    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(caption, QStringLiteral("Image from file - chosen.img"));
    if (!notes.isEmpty())
        QCOMPARE(shownNotes, notes);
    const TreasureEntry &entry = *editor().currentEntry();
    const Bitmap picture = kind == ImageKind::Picture ? mapped->picture : before.Image;
    const Bitmap mask = mapped->mask.isNull() ? before.Mask : mapped->mask;
    QCOMPARE(entry.Image.toBytes(), picture.toBytes());
    QCOMPARE(entry.Mask.toBytes(), mask.toBytes());
    // What the preview showed, four screen pixels a cell.
    const auto enlarged = [](const QImage &image) {
        return image.scaled(image.size() * TArtPreviewDlg::Zoom)
            .convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(shownPicture.convertToFormat(QImage::Format_RGB32), enlarged(pictureImage(picture)));
    QCOMPARE(shownMask.convertToFormat(QImage::Format_RGB32), enlarged(maskImage(mask)));
    // Cells clear in the game show the checkerboard, the others their colour.
    const QImage game = gameImage(picture, mask);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb shown = shownGame.pixel(x * TArtPreviewDlg::Zoom, y * TArtPreviewDlg::Zoom);
            if (qAlpha(game.pixel(x, y)) == 255)
                QCOMPARE(shown & 0xFFFFFF, game.pixel(x, y) & 0xFFFFFF);
            else
                QVERIFY(shown == qRgb(255, 255, 255) || shown == qRgb(0xCC, 0xCC, 0xCC));
        }
    QCOMPARE(box(target)->bitmap(), entry.image(kind));
    QCOMPARE(editor().undoStepName(), std::optional(MessageLine::Line(step)));
    QVERIFY(undoStep->text().endsWith(
        messageText(editor().language().messageTexts(), MessageLine::Line(step))));
    undoStep->trigger();
    QCOMPARE(editor().currentEntry()->Image.toBytes(), before.Image.toBytes());
    QCOMPARE(editor().currentEntry()->Mask.toBytes(), before.Mask.toBytes());
}

void TestImageCommands::previewKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("the close box") << "close" << false;
}

// Escape, Cancel and the close box store nothing; Enter and OK store; the
// preview is centred over the window and speaks the language in use.
void TestImageCommands::previewKeys()
{
    QFETCH(QString, how);
    QFETCH(bool, stored);
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("ja"));
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    // In the middle of the screen, with room around it for the preview.
    const QRect screen = form.screen()->availableGeometry();
    const QPoint topLeft = screen.center() - form.frameGeometry().center() + form.pos();
    form.move(topLeft);
    QTRY_COMPARE(form.pos(), topLeft);
    const QByteArray before = serializePack(editor().document());
    const QString path = m_w->scratch.path(QStringLiteral("alpha.png"));
    writeFile(path, encodedImage(twoColourImage(true)));
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        QVERIFY(qobject_cast<TArtPreviewDlg *>(modal));
        const QPoint middle = m_w->form().frameGeometry().center();
        const QPoint shown = modal->frameGeometry().center();
        QVERIFY2((shown - middle).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("preview middle %1,%2, window middle %3,%4")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(middle.x())
                                .arg(middle.y())));
        QCOMPARE(modal->findChild<QPushButton *>(QStringLiteral("cancel"))->text(),
                 QStringLiteral(u"キャンセル"));
        QVERIFY(modal->findChild<QLabel *>(QStringLiteral("notes"))
                    ->text()
                    .startsWith(QStringLiteral(u"変換で色が変わったセル: 0 個")));
        if (how == QLatin1String("enter"))
            QTest::keyClick(modal, Qt::Key_Enter);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(modal, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            modal->close();
        else
            modal->findChild<QPushButton *>(how)->click();
    });
    m_w->prompts.chosenFiles << path;
    runFromPopup(box(QStringLiteral("picture")), ui().OpenBMP);
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(serializePack(editor().document()) != before, stored);
    QCOMPARE(editor().undoStepName(),
             std::optional(stored ? MessageLine::StepImageFromFile : MessageLine::StepAdd));
}

void TestImageCommands::exportsFromThePopup_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("item");
    QTest::newRow("picture") << "picture"
                             << "ExportPng";
    QTest::newRow("mask") << "mask"
                          << "ExportPng";
    QTest::newRow("the game's look, from the mask") << "mask"
                                                    << "ExportGameImage";
}

// The popup's exports write the box's image, or the treasure as the game
// shows it, in the file chosen; a file that cannot be written is named.
void TestImageCommands::exportsFromThePopup()
{
    QFETCH(QString, target);
    QFETCH(QString, item);
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    auto *action = form.findChild<QAction *>(item);
    QVERIFY(action);
    const QString path = m_w->scratch.path(QStringLiteral("out.png"));
    m_w->prompts.chosenFiles << path;
    runFromPopup(box(target), action);
    QCOMPARE(m_w->fileChoices(), QStringList{QStringLiteral("choose save image")});
    const TreasureEntry &entry = *editor().currentEntry();
    const QImage expected = item == QLatin1String("ExportGameImage")
        ? gameImage(entry.Image, entry.Mask)
        : target == QLatin1String("picture") ? pictureImage(entry.Image)
                                             : maskImage(entry.Mask);
    QCOMPARE(QImage(path).convertToFormat(expected.format()), expected);
    QCOMPARE(m_w->boxes(), QStringList());

    const QString blocked = m_w->scratch.path(QStringLiteral("missing folder/out.png"));
    m_w->prompts.chosenFiles << blocked;
    runFromPopup(box(target), action);
    const QStringList warned = m_w->prompts.texts(QStringLiteral("warning"));
    QCOMPARE(warned.size(), 1);
    QVERIFY2(warned.first().startsWith(QLatin1Char('"') + QDir::toNativeSeparators(blocked)),
             qPrintable(warned.first()));
}

// File > Export sheet writes the game's sheet (and the masks' when asked);
// the sheet edited and imported changes the treasures as one step, which
// the menu names; an empty pack exports nothing and says so.
void TestImageCommands::sheetsFromTheFileMenu()
{
    TMainForm &form = openWindow();
    auto *exportSheet = form.findChild<QAction *>(QStringLiteral("ExportSheet"));
    auto *importSheet = form.findChild<QAction *>(QStringLiteral("ImportSheet"));
    QVERIFY(exportSheet && importSheet);
    QVERIFY(ui().File1->actions().contains(exportSheet));
    exportSheet->trigger();
    QCOMPARE(m_w->boxes(),
             QStringList{QStringLiteral("information %1").arg(int(MessageLine::EmptyPackNoSheet))});
    QCOMPARE(m_w->fileChoices(), QStringList());

    form.AddTreasureClick();
    form.AddTreasureClick();
    const QString path = m_w->scratch.path(QStringLiteral("sheet.png"));
    m_w->prompts.chosenFiles << path;
    m_w->prompts.answers << QStringLiteral("Yes");
    exportSheet->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::exists(m_w->scratch.path(QStringLiteral("sheet-masks.png"))));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32),
             gameSheet(editor().document()).convertToFormat(QImage::Format_ARGB32));

    QImage sheet(path);
    sheet = sheet.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 96; ++x) // the second cell, and a third for a new treasure
            sheet.setPixel(x, y, referenceRgb(Blue));
    sheet.save(path);
    const QByteArray before = serializePack(editor().document());
    m_w->prompts.chosenFiles << path;
    m_w->prompts.answers << QStringLiteral("Yes");
    importSheet->trigger();
    QCOMPARE(editor().entryCount(), 3);
    QCOMPARE(form.treasureListModel().rowCount(), 3);
    QCOMPARE(m_w->boxes().last(),
             QStringLiteral("information %1: 1 | 1").arg(int(MessageLine::SheetImported)));
    QVERIFY(form.findChild<QAction *>(QStringLiteral("UndoStep"))
                ->text()
                .endsWith(QStringLiteral("Sheet import")));
    form.findChild<QAction *>(QStringLiteral("UndoStep"))->trigger();
    QCOMPARE(serializePack(editor().document()), before);
    QCOMPARE(form.treasureListModel().rowCount(), 2);
}

// ---------------------------------------------------------------- edit

void TestImageCommands::editRoundTrip_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("saved"); // what the program copies over the file

    QTest::newRow("picture") << "picture" << redOnBlack().toBytes();
    QTest::newRow("mask") << "mask" << HalfMask().toBytes();
}

// A real paint program gets the bitmap of the box pressed as its one
// argument, in a new "hdwk<seconds>.bmp" of the paint program's folder, the
// window never minimised; what it saves becomes the entry's image, shown in
// the box and, for a picture, in the list; the file is gone afterwards.
// What the user is told of every other end is the editor's (tst_pack_editor).
void TestImageCommands::editRoundTrip()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, saved);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QByteArray sent = box(target)->bitmap().toBytes();
    m_w->scratch.write(QStringLiteral("saved.bmp"), saved);
    SettingsStore::setPaintProgram(writePaintProgram(
        QStringLiteral("paint"), QStringLiteral("cp \"$(dirname \"$0\")/../saved.bmp\" \"$1\"")));
    const QImage displayBefore = form.treasureListModel().picture(editor().currentIndex());

    runFromPopup(box(target), ui().EditImage);

    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(leftBehind(), QStringList());
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(form.isEnabled());
    const QStringList args = QString::fromUtf8(readFile(m_w->scratch.path("args.txt")))
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(args.size(), 2);
    QCOMPARE(args[0], QStringLiteral("1"));
    const QFileInfo file(args[1]);
    QCOMPARE(file.absolutePath(), m_paintFolder);
    QVERIFY2(
        QRegularExpression(QStringLiteral("^hdwk\\d+\\.bmp$")).match(file.fileName()).hasMatch(),
        qPrintable(file.fileName()));
    QCOMPARE(readFile(m_w->scratch.path("seen.bmp")), sent);

    const bool picture = target == QLatin1String("picture");
    const ImageKind kind = picture ? ImageKind::Picture : ImageKind::Mask;
    const ImageKind other = picture ? ImageKind::Mask : ImageKind::Picture;
    const Bitmap expected = *Bitmap::fromBytes(saved);
    const TreasureEntry &entry = *editor().currentEntry();
    QCOMPARE(entry.image(kind), expected);
    QCOMPARE(entry.image(other), before.image(other));
    QCOMPARE(box(target)->bitmap(), expected);
    if (picture) {
        QVERIFY(form.treasureListModel().picture(editor().currentIndex()) != displayBefore);
        const QImage shot = ui().TreasureList->viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(15 + 1, 1)), QColor(paletteRgb(Black)));
        QCOMPARE(QColor(shot.pixel(15 + 16, 16)), QColor(paletteRgb(Red)));
    }
}

// While the paint program runs, the window goes on painting (a window
// manager may restore it), but refuses to close and takes no input; the
// entry changes only when the program has ended, by the command itself.
void TestImageCommands::editWaitKeepsTheWindowAlive()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    form.AddTreasureClick();
    const int slot = editor().currentIndex();
    const TreasureEntry before = *editor().currentEntry();
    const QString shownName = ui().ShortName->text();
    QCOMPARE(form.focusWidget(), ui().ShortName);
    const QString saved = m_w->scratch.path(QStringLiteral("saved.bmp"));
    writeFile(saved, redOnBlack().toBytes());
    const QString pack =
        writePack(m_w->scratch, QStringLiteral("tzldropped.pac"), packOf({QByteArray()}));
    const QString go = m_w->scratch.path(QStringLiteral("go"));
    // The program saves once the test lets it, or after ten seconds.
    SettingsStore::setPaintProgram(
        writePaintProgram(QStringLiteral("paint"),
                          QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 200 ]; do "
                                         "sleep 0.05; i=$((i + 1)); done; cp '%2' \"$1\"")
                              .arg(go, saved)));
    QSignalSpy changed(&editor(), &PackEditor::entryChanged);

    bool checked = false;
    QTimer during;
    during.setInterval(20);
    connect(&during, &QTimer::timeout, &form, [&] {
        if (!QFile::exists(m_w->scratch.path(QStringLiteral("args.txt"))))
            return; // the program has not started yet
        during.stop();
        const auto release = qScopeGuard([&] { writeFile(go, QByteArray()); });
        // Restored as a window manager may do it, the window paints.
        form.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PaintCounter paints;
        ui().TreasureList->viewport()->installEventFilter(&paints);
        ui().TreasureList->viewport()->update();
        QTRY_VERIFY(paints.count > 0);
        // A close request is refused.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        // Typing, clicking and shortcuts reach nothing.
        QTest::keyClicks(ui().ShortName, QStringLiteral("Typed"));
        QTest::keyClick(ui().ShortName, Qt::Key_Return);
        QTest::mouseClick(ui().TSCheck, Qt::LeftButton);
        m_w->clickItem(0);
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&form, Qt::Key_X, Qt::ControlModifier);
        // Nor does a pack or a bitmap dropped on the window.
        for (const QString &dropped : {pack, saved}) {
            Drag drag(form.windowHandle(), {QUrl::fromLocalFile(dropped)});
            drag.moveTo(ui().TreasureImage->mapTo(&form, QPoint(5, 5)));
            drag.drop();
        }
        QCOMPARE(ui().ShortName->text(), shownName);
        QCOMPARE(ui().TSCheck->isChecked(), before.Enabled != 0);
        QCOMPARE(editor().currentIndex(), slot);
        QCOMPARE(*editor().currentEntry(), before);
        QCOMPARE(changed.size(), 0);
        checked = true;
    });
    during.start();

    runFromPopup(ui().TreasureImage, ui().EditImage);
    during.stop();

    QVERIFY2(checked, "nothing ran while the paint program ran");
    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(m_w->fileChoices(), QStringList());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(editor().currentIndex(), slot);
    QCOMPARE(editor().entryCount(), 2);
    QCOMPARE(editor().packPath(), QString());
    TreasureEntry expected = before;
    expected.Image = redOnBlack();
    QCOMPARE(*editor().currentEntry(), expected);
    // No close was kept for later: the window stays, usable as before.
    QCoreApplication::processEvents();
    QVERIFY(form.isVisible());
    QVERIFY(form.isEnabled());
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    QCOMPARE(form.focusWidget(), ui().ShortName);
    QCOMPARE(leftBehind(), QStringList());
}

void TestImageCommands::editProgramNotStarted_data()
{
    QTest::addColumn<QString>("setting"); // "<script>" stands for a working program

    // A "%2" in the path must show as it stands.
    QTest::newRow("no such program") << "no such %2 painter";
    QTest::newRow("not executable") << "not executable";
    // The setting is the program's path: arguments make it another name.
    QTest::newRow("arguments in the setting") << "<script> --new-instance";
}

// A paint program that the system cannot start is named with the system's
// reason; the window stays as it is, the file goes, the entry stays.
void TestImageCommands::editProgramNotStarted()
{
    QFETCH(QString, setting);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QString script = writePaintProgram(QStringLiteral("paint"), QStringLiteral("exit 0"));
    QString program = setting;
    program.replace(QStringLiteral("<script>"), script);
    if (!program.startsWith(QLatin1Char('/')))
        program = m_w->scratch.path(program);
    if (setting == QLatin1String("not executable"))
        writeFile(program, "#!/bin/sh\n");
    SettingsStore::setPaintProgram(program);

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QVERIFY(!QFile::exists(m_w->scratch.path(QStringLiteral("args.txt"))));
    const QStringList boxes = m_w->boxes();
    QCOMPARE(boxes.size(), 1);
    // The program as set, then the system's reason.
    const QString named = QStringLiteral("warning %1: %2 | ")
                              .arg(MessageLine::PaintProgramNotStarted)
                              .arg(QDir::toNativeSeparators(program));
    QVERIFY2(boxes[0].startsWith(named) && boxes[0].size() > named.size(), qPrintable(boxes[0]));
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(form.isEnabled());
    QCOMPARE(*editor().currentEntry(), before);
    QCOMPARE(leftBehind(), QStringList());
}

void TestImageCommands::editProgramFailed_data()
{
    // A script body, or "false" for the system's false program itself.
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("warningLine");
    QTest::addColumn<QString>("code"); // the exit code the warning names

    const int exitCode = MessageLine::PaintProgramExitCode,
              crashed = MessageLine::PaintProgramCrashed;
    QTest::newRow("the false program") << "false" << exitCode << "1";
    // A wrapper script whose program is misspelt: the shell's 127.
    QTest::newRow("wrapper naming no program")
        << "exec nosuchpaintprogram \"$1\"" << exitCode << "127";
    QTest::newRow("crashed") << "kill -SEGV $$" << crashed << QString();
    QTest::newRow("hung up") << "kill -HUP $$" << crashed << QString();
}

// A real paint program that ends with an exit code other than 0 or is
// killed by a signal is named in a warning with its code, and no box asks
// for a save; the file left as it was keeps the picture.
void TestImageCommands::editProgramFailed()
{
    QFETCH(QString, program);
    QFETCH(int, warningLine);
    QFETCH(QString, code);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    QString path;
    if (program == QLatin1String("false")) {
        path = QStandardPaths::findExecutable(QStringLiteral("false"));
        if (path.isEmpty())
            QSKIP("no false program on this system");
    } else {
        path = writePaintProgram(QStringLiteral("paint"), program);
    }
    SettingsStore::setPaintProgram(path);
    QSignalSpy changed(&editor(), &PackEditor::entryChanged);

    runFromPopup(ui().TreasureImage, ui().EditImage);

    const QString warning =
        QStringLiteral("warning %1: %2").arg(warningLine).arg(QDir::toNativeSeparators(path));
    QCOMPARE(m_w->boxes(),
             QStringList{code.isEmpty() ? warning : warning + QStringLiteral(" | ") + code});
    QCOMPARE(*editor().currentEntry(), before);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(form.isEnabled());
    QCOMPARE(leftBehind(), QStringList());
}

// A real paint program that hands the file to a copy already running and
// ends (GIMP, xdg-open): the file stays while the box that asks for a save
// is up, the window usable and in sight, and what the copy saves meanwhile
// becomes the picture after OK.
void TestImageCommands::editHandedToARunningCopy()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QByteArray sent = before.Image.toBytes();
    const QString saved = m_w->scratch.write(QStringLiteral("saved.bmp"), redOnBlack().toBytes());
    const QString go = m_w->scratch.path(QStringLiteral("go"));
    const QString done = m_w->scratch.path(QStringLiteral("done"));
    // The running copy: edits once let go (at most ten seconds later), and
    // only a file that is still there.
    SettingsStore::setPaintProgram(writePaintProgram(
        QStringLiteral("paint"),
        QStringLiteral("(i=0; while [ ! -e '%1' ] && [ $i -lt 200 ]; do sleep 0.05; "
                       "i=$((i + 1)); done; [ -e \"$1\" ] && cp '%2' \"$1\"; touch '%3') &\nexit 0")
            .arg(go, saved, done)));
    bool boxWasUp = false;
    m_w->prompts.whileAsked = [&](const QString &) {
        const QString received =
            QString::fromUtf8(readFile(m_w->scratch.path("args.txt"))).section('\n', 1, 1);
        QCOMPARE(readFile(received), sent);
        QVERIFY(form.isEnabled());
        QVERIFY(!(form.windowState() & Qt::WindowMinimized));
        writeFile(go, QByteArray());
        QTRY_VERIFY(QFile::exists(done));
        boxWasUp = true;
    };
    m_w->prompts.answers << QStringLiteral("OK");

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QVERIFY(boxWasUp);
    QCOMPARE(
        m_w->boxes(),
        QStringList{QStringLiteral("OK box %1").arg(MessageLine::PaintProgramEndedFileUnchanged)});
    TreasureEntry expected = before;
    expected.Image = redOnBlack();
    QCOMPARE(*editor().currentEntry(), expected);
    QCOMPARE(leftBehind(), QStringList());
}

// A real paint program run again on the same file: a refused drawing sent
// back reaches the second run as the first saved it, and what the second
// saves is taken.
void TestImageCommands::editRefusedGoesBackToThePaintProgram()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QByteArray rgb = trueColour().toBytes();
    m_w->scratch.write(QStringLiteral("save1.bmp"), rgb);
    m_w->scratch.write(QStringLiteral("save2.bmp"), redOnBlack().toBytes());
    SettingsStore::setPaintProgram(
        writePaintProgram(QStringLiteral("paint"),
                          QStringLiteral("cp \"%1/save$n.bmp\" \"$1\"").arg(m_w->scratch.path())));
    m_w->prompts.answers << QStringLiteral("Yes");

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QCOMPARE(m_w->prompts.warnings, QList<int>{MessageLine::PictureDepthFound});
    QCOMPARE(m_w->prompts.answers, QStringList());
    const QStringList runs =
        QString::fromUtf8(readFile(m_w->scratch.path(QStringLiteral("runs.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0], runs[1]);
    QCOMPARE(readFile(m_w->scratch.path(QStringLiteral("seen1.bmp"))), before.Image.toBytes());
    QCOMPARE(readFile(m_w->scratch.path(QStringLiteral("seen2.bmp"))), rgb);
    QCOMPARE(editor().currentEntry()->Image, redOnBlack());
    QCOMPARE(ui().TreasureImage->bitmap(), redOnBlack());
    QVERIFY(!m_states.wasMinimised());
    QCOMPARE(leftBehind(), QStringList());
}

void TestImageCommands::editLeavesTheWindowAsItWas_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

// While the paint program runs, the window stays in sight, as it was, and
// takes no input; it is never minimised (a desktop without a task bar
// could not bring it back). Afterwards it is as it was, and the active one.
void TestImageCommands::editLeavesTheWindowAsItWas()
{
    QFETCH(bool, maximised);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    if (maximised) {
        const QRect normal = form.geometry();
        form.showMaximized();
        QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
        QTRY_VERIFY(form.geometry() != normal);
    }
    const QRect geometry = form.geometry();
    const Qt::WindowStates state = form.windowState();
    m_states.states.clear();
    const QString go = m_w->scratch.path(QStringLiteral("go"));
    m_w->scratch.write(QStringLiteral("saved.bmp"), solidPicture(Blue).toBytes());
    // The program saves once the test lets it, or after ten seconds.
    SettingsStore::setPaintProgram(
        writePaintProgram(QStringLiteral("paint"),
                          QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 200 ]; do "
                                         "sleep 0.05; i=$((i + 1)); done; cp '%2' \"$1\"")
                              .arg(go, m_w->scratch.path(QStringLiteral("saved.bmp")))));

    bool checked = false;
    QTimer during;
    during.setInterval(20);
    connect(&during, &QTimer::timeout, &form, [&] {
        if (!QFile::exists(m_w->scratch.path(QStringLiteral("args.txt"))))
            return; // the program has not started yet
        during.stop();
        const auto release = qScopeGuard([&] { writeFile(go, QByteArray()); });
        QVERIFY(form.isVisible());
        QVERIFY(!form.isEnabled());
        QCOMPARE(form.windowState(), state);
        QCOMPARE(form.geometry(), geometry);
        checked = true;
    });
    during.start();

    runFromPopup(ui().TreasureImage, ui().EditImage);
    during.stop();

    QVERIFY2(checked, "nothing ran while the paint program ran");
    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(editor().currentEntry()->Image, solidPicture(Blue));
    QVERIFY(!m_states.wasMinimised());
    QCOMPARE(form.windowState(), state);
    QCOMPARE(form.geometry(), geometry);
    QVERIFY(form.isEnabled());
    QTRY_VERIFY(form.isActiveWindow());
}

void TestImageCommands::editWaitIsTheWindowsWithEitherPrompts_data()
{
    QTest::addColumn<bool>("given"); // prompts given from outside, or the window's own

    QTest::newRow("given prompts") << true;
    QTest::newRow("own prompts") << false;
}

// Whichever prompts the window has, while the paint program runs the window
// takes no input and refuses to close, and afterwards it is back.
void TestImageCommands::editWaitIsTheWindowsWithEitherPrompts()
{
    QFETCH(bool, given);
    RecordedPrompts recorded;
    TMainForm form(ShippedProgramDir(), nullptr, given ? &recorded : nullptr);
    form.show();
    form.AddTreasureClick();
    form.editor().setImageTag(ImageKind::Picture);
    SettingsStore::setPaintProgram(QStringLiteral("/opt/paint/painter"));
    bool disabled = false;
    bool closeRefused = false;
    form.editor().setPaintProgramRunner(
        [&](const QString &, const QString &file, const PaintWait &wait) {
            wait.begins();
            disabled = !form.isEnabled();
            closeRefused = !form.close();
            writeFile(file, solidPicture(Blue).toBytes());
            wait.ends();
            PaintProgramRun run;
            run.end = PaintProgramRun::End::Normal;
            return run;
        });

    form.EditImageClick();

    QVERIFY(disabled);
    QVERIFY(closeRefused);
    QVERIFY(form.isEnabled());
    QCOMPARE(form.editor().currentEntry()->Image, solidPicture(Blue));
    // No box came, not even the question before unsaved changes are lost.
    QCOMPARE(recorded.events, QStringList());
    QCOMPARE(m_w->modals.unexpected(), QStringList());
    // With the pack as it was opened, the window closes at once.
    form.editor().undo();
    form.editor().undo();
    QVERIFY(form.close());
}

// ---------------------------------------------------------------- make mask

void TestImageCommands::makeMask_data()
{
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<bool>("blackBackground");

    QTest::newRow("default picture: all black") << defaultPicture() << false;
    QTest::newRow("red on black: white background") << redOnBlack() << true;
}

// The mask is made in memory, shown, kept as the entry's Mask (so the list
// brings it back and Save As writes it), and nothing is asked or shown.
void TestImageCommands::makeMask()
{
    QFETCH(Bitmap, picture);
    QFETCH(bool, blackBackground);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    addTreasureShowing(picture);
    QCOMPARE(editor().currentIndex(), 1);
    const Bitmap otherMask = editor().entry(0)->Mask;

    runFromPopup(ui().TreasureImage, ui().CreateMask);

    QCOMPARE(m_w->prompts.events, QStringList());
    QCOMPARE(leftBehind(), QStringList());

    const Bitmap made = ui().TreasureMask->bitmap();
    QCOMPARE(made.width(), 32);
    QCOMPARE(made.height(), 32);
    QCOMPARE(made.bitsPerPixel(), 1);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inSquare = x >= 8 && x < 24 && y >= 8 && y < 24;
            const QRgb want = blackBackground && !inSquare ? white : black;
            QCOMPARE(qRgb(qRed(made.pixelRgb(x, y)), qGreen(made.pixelRgb(x, y)),
                          qBlue(made.pixelRgb(x, y))),
                     want);
        }
    }
    QCOMPARE(editor().currentEntry()->Mask, made);
    QCOMPARE(editor().currentEntry()->Image, picture);
    QCOMPARE(editor().entry(0)->Mask, otherMask);

    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 25));
    QCOMPARE(ui().TreasureMask->bitmap(), otherMask);
    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 75));
    QCOMPARE(ui().TreasureMask->bitmap(), made);

    const QString packPath = m_w->scratch.path(QStringLiteral("tzlmask.pac"));
    m_w->prompts.chosenFiles << packPath;
    form.SaveTFileClick();
    PackDocument saved;
    const FileResult<void> status = ReadPack(packPath, saved);
    QVERIFY2(status.ok(), qPrintable(status.problem().message()));
    QCOMPARE(saved.entryCount(), 2);
    QCOMPARE(saved.entry(1)->Mask, made);
    QCOMPARE(saved.entry(0)->Mask, otherMask);
}

// ---------------------------------------------------------------- palette question

// The question comes at each load, also after the language changed (its
// caption and text are those of the language in use at each showing: the
// real boxes' test looks at them).
void TestImageCommands::paletteQuestionFollowsTheLanguage()
{
    QByteArray messages;
    for (int n = 0; n < 12; ++n)
        messages += (n == MessageLine::PaletteQuestion ? "Palette tt?" : "m") + QByteArray("\r\n");
    TMainForm &form = openWindowInLanguage(messages);
    QByteArray otherMessages = messages;
    otherMessages.replace("Palette tt?", "Palette uu?");
    m_w->programFolder().addLanguage(
        QStringLiteral("uu"), ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")),
        ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en")), otherMessages);
    form.AddTreasureClick();
    const Bitmap before = editor().currentEntry()->Image;
    const QString path = m_w->scratch.path(QStringLiteral("foreign.bmp"));
    writeFile(path, foreignPicture().toBytes());

    m_w->prompts.palette = PaletteAnswer::Refuse;
    m_w->prompts.chosenFiles << path;
    runFromPopup(ui().TreasureImage, ui().OpenBMP);
    editor().language().setLangCode(QStringLiteral("uu"));
    form.ApplyLanguage();
    QCOMPARE(editor().language().messageTexts().line(MessageLine::PaletteQuestion),
             QStringLiteral("Palette uu?"));
    m_w->prompts.chosenFiles << path;
    runFromPopup(ui().TreasureImage, ui().OpenBMP);

    QCOMPARE(m_w->boxes(), QStringList({QStringLiteral("palette"), QStringLiteral("palette")}));
    QCOMPARE(editor().currentEntry()->Image, before);
}

// A message file without the question's line: the lookup's error is shown,
// nobody is asked and the picture stays. The window has its own prompts
// here, the real boxes, since the lookup is theirs; the picture is dropped
// on its box.
void TestImageCommands::paletteQuestionLineMissing()
{
    QList<QByteArray> labels =
        TextTable::splitLines(ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.en")));
    m_w->programFolder().addLanguage(
        QStringLiteral("tt"), ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.en")),
        labels.join("\r\n"), QByteArray("m\r\n").repeated(MessageLine::PaletteQuestion));
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("tt"));
    TMainForm form(m_w->programFolder().path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.AddTreasureClick();
    const Bitmap before = form.editor().currentEntry()->Image;
    const QString path = m_w->scratch.path(QStringLiteral("foreign.bmp"));
    writeFile(path, foreignPicture().toBytes());

    QStringList shown;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        shown << box->text();
        box->button(QMessageBox::Ok)->click();
    });
    auto *image = form.findChild<PictureBox *>(QStringLiteral("TreasureImage"));
    QVERIFY(image);
    Drag drag(form.windowHandle(), {QUrl::fromLocalFile(path)});
    QVERIFY(drag.moveTo(image->mapTo(&form, image->rect().center())));
    QVERIFY(drag.drop());
    QTRY_VERIFY(run->ran);

    // The one box is the error display's: no question came.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("Line 6 ")), qPrintable(shown.first()));
    QCOMPARE(form.editor().currentEntry()->Image, before);
    QCOMPARE(image->bitmap(), before);
}

void TestImageCommands::paletteAnswers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<QuestionAnswer>>("answers"); // none: the box closed
    QTest::addColumn<QString>("result");                // "converted", "kept", "unchanged"

    using Answers = QList<QuestionAnswer>;
    for (const char *command : {"load", "edit"}) {
        QTest::addRow("%s, Convert", command)
            << command << Answers{QuestionAnswer::Third} << "converted";
        QTest::addRow("%s, Yes", command) << command << Answers{QuestionAnswer::Yes} << "kept";
    }
    QTest::newRow("load, No") << "load" << Answers{QuestionAnswer::No} << "unchanged";
    QTest::newRow("load, box closed") << "load" << Answers() << "unchanged";
}

// A picture in a palette of its own (KolourPaint's web-safe one): the palette
// question offers the conversion beside Yes and No; converted, the picture
// takes the reference palette and each pixel the index of its colour there.
void TestImageCommands::paletteAnswers()
{
    QFETCH(QString, command);
    QFETCH(QList<QuestionAnswer>, answers);
    QFETCH(QString, result);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const Bitmap before = editor().currentEntry()->Image;
    const QString path = m_w->scratch.path(QStringLiteral("saved.bmp"));
    writeFile(path, WebSafePicture().toBytes());
    // The box closed answers No: the picture is refused.
    const QuestionAnswer answer = answers.value(0, QuestionAnswer::No);
    m_w->prompts.palette = answer == QuestionAnswer::Third ? PaletteAnswer::Convert
        : answer == QuestionAnswer::Yes                    ? PaletteAnswer::Keep
                                                           : PaletteAnswer::Refuse;

    if (command == QLatin1String("load")) {
        m_w->prompts.chosenFiles << path;
        runFromPopup(ui().TreasureImage, ui().OpenBMP);
    } else {
        SettingsStore::setPaintProgram(
            writePaintProgram(QStringLiteral("paint"), QStringLiteral("cp '%1' \"$1\"").arg(path)));
        runFromPopup(ui().TreasureImage, ui().EditImage);
    }

    QCOMPARE(m_w->boxes(), QStringList{QStringLiteral("palette")});

    const Bitmap expected = result == QLatin1String("converted") ? WebSafeConverted()
        : result == QLatin1String("kept")                        ? WebSafePicture()
                                                                 : before;
    QCOMPARE(editor().currentEntry()->Image, expected);
    QCOMPARE(ui().TreasureImage->bitmap(), expected);
    if (result == QLatin1String("converted")) {
        // Black and white of the web-safe table are the reference's 255 and 0.
        QCOMPARE(expected.pixelIndex(0, 31), 255u);
        QCOMPARE(expected.pixelIndex(215 - 192, 31 - 6), 0u);
        // Saved as it stands, it passes without a question.
        const QString packPath = m_w->scratch.path(QStringLiteral("tzlconv.pac"));
        m_w->prompts.chosenFiles << packPath;
        form.SaveTFileClick();
        PackDocument saved;
        QVERIFY(ReadPack(packPath, saved).ok());
        const QString again = m_w->scratch.path(QStringLiteral("again.bmp"));
        writeFile(again, saved.entry(0)->Image.toBytes());
        m_w->prompts.events.clear();
        m_w->prompts.chosenFiles << again;
        runFromPopup(ui().TreasureImage, ui().OpenBMP);
        QCOMPARE(m_w->boxes(), QStringList());
        QCOMPARE(editor().currentEntry()->Image, expected);
    }
    QCOMPARE(leftBehind(), QStringList());
}

// A label file without the button's line: the question still comes (with
// Yes and No only, as the real boxes' test shows) and Yes keeps the picture.
void TestImageCommands::paletteQuestionWithoutConvertLine()
{
    const QByteArray messages = ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en"));
    TMainForm &form = openWindowInLanguage(messages, LabelLine::ConvertButton);
    form.AddTreasureClick();
    const QString path = m_w->scratch.path(QStringLiteral("websafe.bmp"));
    writeFile(path, WebSafePicture().toBytes());
    QVERIFY(!editor().language().ways().offersPaletteConversion);
    m_w->prompts.palette = PaletteAnswer::Keep;

    m_w->prompts.chosenFiles << path;
    runFromPopup(ui().TreasureImage, ui().OpenBMP);

    QCOMPARE(m_w->boxes(), QStringList{QStringLiteral("palette")});
    QCOMPARE(editor().currentEntry()->Image, WebSafePicture());
}

// The real picture dialog has a pane beside its file list that follows the
// file clicked: the picture as the rules of the box pressed judge it, in the
// language in use. Nothing is loaded, nobody asked, until the dialog is
// left with a file; the next showing previews the file it proposes.
void TestImageCommands::pictureDialogPreviewsWithoutLoading()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    m_w->scratch.write(QStringLiteral("red.bmp"), solidPicture(Red).toBytes());
    m_w->scratch.write(QStringLiteral("foreign.bmp"), foreignPicture().toBytes());
    m_w->useRealFileDialogs();

    struct Pane
    {
        PicturePreview *preview = nullptr;
        PictureBox *actualSize = nullptr;
        QLabel *facts = nullptr;
        QLabel *findings = nullptr;
    };
    const auto paneOf = [](QFileDialog *dialog) {
        Pane pane;
        pane.preview = dialog->findChild<PicturePreview *>();
        if (pane.preview) {
            pane.actualSize = pane.preview->findChild<PictureBox *>(QStringLiteral("ActualSize"));
            pane.facts = pane.preview->findChild<QLabel *>(QStringLiteral("Facts"));
            pane.findings = pane.preview->findChild<QLabel *>(QStringLiteral("Findings"));
        }
        return pane;
    };
    // Clicks a file of the folder shown, once the folder has been read, in
    // the view the dialog shows (a list or the details).
    const auto clickFile = [](QFileDialog *dialog, const QString &name) {
        QAbstractItemView *view = nullptr;
        for (const char *viewName : {"listView", "treeView"}) {
            auto *candidate = dialog->findChild<QAbstractItemView *>(QLatin1String(viewName));
            if (candidate && candidate->isVisible())
                view = candidate;
        }
        QVERIFY(view);
        QModelIndex file;
        QTRY_VERIFY([&] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                file = view->model()->index(row, 0, root);
                if (file.data().toString() == name)
                    return true;
            }
            return false;
        }());
        view->scrollTo(file);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(file).center());
    };

    auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        const Pane pane = paneOf(dialog);
        QVERIFY(pane.preview && pane.actualSize && pane.facts && pane.findings);
        QVERIFY(pane.preview->isVisible());
        // Beside the file list, to its right.
        auto *list = dialog->findChild<QWidget *>(QStringLiteral("splitter"));
        QVERIFY(list);
        QVERIFY(pane.preview->geometry().left() > list->geometry().right());
        QVERIFY(pane.actualSize->bitmap().isNull());

        dialog->setDirectory(m_w->scratch.path());
        clickFile(dialog, QStringLiteral("foreign.bmp"));
        QCOMPARE(pane.actualSize->bitmap(), foreignPicture());
        QCOMPARE(pane.facts->text(), QStringLiteral("32 × 32, 8 bpp"));
        QCOMPARE(pane.findings->text(),
                 editor().language().messageTexts().line(MessageLine::PaletteQuestion));
        clickFile(dialog, QStringLiteral("red.bmp"));
        QCOMPARE(pane.actualSize->bitmap(), solidPicture(Red));
        QCOMPARE(pane.findings->text(), QString());
        QCOMPARE(*editor().currentEntry(), before);
        QCOMPARE(m_w->boxes(), QStringList());
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        buttons->button(QDialogButtonBox::Open)->click();
    });
    runFromPopup(ui().TreasureImage, ui().OpenBMP);
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(editor().currentEntry()->Image, solidPicture(Red));

    // For the mask, the file proposed is previewed at once, by the mask's
    // rules: a foreign palette says nothing there.
    m_w->scratch.write(QStringLiteral("red.bmp"), foreignPicture().toBytes());
    run = m_w->modals.onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        const Pane pane = paneOf(dialog);
        QVERIFY(pane.preview && pane.actualSize && pane.facts && pane.findings);
        QCOMPARE(pane.actualSize->bitmap(), foreignPicture());
        QCOMPARE(pane.findings->text(), QString());
        dialog->reject();
    });
    runFromPopup(ui().TreasureMask, ui().OpenBMP);
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(editor().currentEntry()->Mask, before.Mask);
    QCOMPARE(m_w->boxes(), QStringList());
}

int main(int argc, char *argv[])
{
    // The temporary folder and the per-user cache are ours, so the tests
    // can see every file made there and the real user's cache is never
    // touched; QDir::tempPath() follows TMPDIR, the cache XDG_CACHE_HOME.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString tempFolder = root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tempFolder);
    qputenv("TMPDIR", QFile::encodeName(tempFolder));
    const QString cache = root.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    // Qt would otherwise make its runtime folder in there.
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    HoardwickApplication app(argc, argv);
    TestImageCommands test(root.path(), tempFolder, cache + QStringLiteral("/hoardwick"));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_image_commands.moc"
