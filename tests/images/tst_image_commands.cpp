// The picture popup and its commands, run through the real window: mouse
// presses on the boxes, the popup's items, the picture dialog, real paint
// programs (small shell scripts) and the standard error display.

#include "default_images.h"
#include "file_drag.h"
#include "file_read_limits.h"
#include "hoardwick_application.h"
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
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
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

    void editRoundTrip_data();
    void editRoundTrip();
    void editWithoutEditor_data();
    void editWithoutEditor();
    void paintFolderIsPrivate_data();
    void paintFolderIsPrivate();
    void editWaitKeepsTheWindowAlive();
    void editProgramNotStarted_data();
    void editProgramNotStarted();
    void editProgramFailed_data();
    void editProgramFailed();
    void editHandedToARunningCopy_data();
    void editHandedToARunningCopy();
    void editRefusedGoesBackToThePaintProgram_data();
    void editRefusedGoesBackToThePaintProgram();
    void editWithFakePaintPrograms_data();
    void editWithFakePaintPrograms();
    void editLeavesTheWindowAsItWas_data();
    void editLeavesTheWindowAsItWas();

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
    // The shipped window when the language has `line`; otherwise the window
    // in a language whose messages are the shipped ones before that line,
    // as a language file made before the line existed.
    TMainForm &openWindowWithMessagesBefore(bool hasLine, MessageLine::Line line);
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

TMainForm &TestImageCommands::openWindowWithMessagesBefore(bool hasLine, MessageLine::Line line)
{
    if (hasLine)
        return openWindow();
    const QList<QByteArray> lines =
        TextTable::splitLines(ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.en")));
    return openWindowInLanguage(lines.mid(0, line).join("\r\n"));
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
    editor().loadImageFile(path, prompts);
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

    const int pictureDepth = MessageLine::PictureDepthFound;
    const QString notBitmap = QStringLiteral("it is not a bitmap file");
    QTest::newRow("4-bit picture")
        << "picture"
        << "file" << fourBit().toBytes() << pictureDepth << "4" << 0 << "";
    QTest::newRow("1-bit picture")
        << "picture"
        << "file" << HalfMask().toBytes() << pictureDepth << "1" << 0 << "";
    QTest::newRow("24-bit mask") << "mask"
                                 << "file" << trueColour().toBytes()
                                 << int(MessageLine::MaskDepthFound) << "24" << 0 << "";
    QTest::newRow("64 x 64 picture") << "picture"
                                     << "file" << solidPicture(Red, 64).toBytes()
                                     << int(MessageLine::WrongSizeFound) << "64 | 64" << 0 << "";
    QTest::newRow("foreign palette, No")
        << "picture"
        << "file" << foreignPicture().toBytes() << -1 << "" << 1 << "";
    QTest::newRow("no such file") << "picture"
                                  << "missing" << QByteArray() << 8 << "" << 0 << "";
    // Refused before a byte is read: a pipe would stall the window.
    QTest::newRow("a pipe nobody writes to")
        << "picture"
        << "pipe" << QByteArray() << -1 << "" << 0 << "not a regular file";
    QTest::newRow("a good picture in a file past the limit")
        << "picture"
        << "large" << solidPicture(Red).toBytes() << -1 << "" << 0
        << QStringLiteral("larger than the limit of %1 bytes").arg(MaxBitmapFileBytes);
    QTest::newRow("cancelled") << "mask"
                               << "cancel" << QByteArray() << -1 << "" << 0 << "";
    QTest::newRow("no BM, picture")
        << "picture"
        << "file" << withoutSignature(solidPicture(Red)) << -1 << "" << 0 << "BM";
    QTest::newRow("no BM, mask") << "mask"
                                 << "file" << withoutSignature(HalfMask()) << -1 << "" << 0 << "BM";
    // Other formats, and no picture at all: not a bitmap, whatever their
    // size fields would read.
    QTest::newRow("32 x 32 PNG") << "picture"
                                 << "file" << pngPicture() << -1 << "" << 0 << notBitmap;
    QTest::newRow("32 x 32 JPEG") << "mask"
                                  << "file" << jpegPicture() << -1 << "" << 0 << notBitmap;
    QTest::newRow("32 x 32 GIF") << "picture"
                                 << "file" << gifPicture() << -1 << "" << 0 << notBitmap;
    QTest::newRow("a text") << "picture"
                            << "file" << QByteArray("not a picture\n") << -1 << "" << 0
                            << notBitmap;
    QTest::newRow("an empty file") << "picture"
                                   << "file" << QByteArray() << -1 << "" << 0 << notBitmap;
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

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QImage shotBefore = ui().TreasureList->viewport()->grab().toImage();

    QString path = m_w->scratch.path(QStringLiteral("chosen.bmp"));
    if (kind == QLatin1String("file") || kind == QLatin1String("large"))
        writeFile(path, file);
    if (kind == QLatin1String("large"))
        QVERIFY(QFile::resize(path, MaxBitmapFileBytes + 1)); // sparse: no disk space taken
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
    QCOMPARE(m_w->boxes().size(), warnings.size() + questions + errors.size());
    QCOMPARE(*editor().currentEntry(), before);
    QCOMPARE(ui().TreasureImage->bitmap(), before.Image);
    QCOMPARE(ui().TreasureMask->bitmap(), before.Mask);
    QCOMPARE(ui().TreasureList->viewport()->grab().toImage(), shotBefore);
}

// ---------------------------------------------------------------- edit

void TestImageCommands::editRoundTrip_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("start");    // the entry's picture: "default", "foreign"
    QTest::addColumn<QString>("program");  // script body
    QTest::addColumn<QByteArray>("saved"); // what the script copies over the file
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("warningLine");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("error");
    // The message line of the information box shown, or -1: the box that
    // waits for a save (the program ended normally, the file as written) or
    // the one that names the kept copy of a refused drawing.
    QTest::addColumn<int>("informed");

    const QString saves = QStringLiteral("cp \"$(dirname \"$0\")/../saved.bmp\" \"$1\"");
    const int none = -1, pressOk = MessageLine::PaintProgramEndedFileUnchanged,
              kept = MessageLine::RefusedDrawingKept;
    QTest::newRow("picture saved by the program")
        << "picture"
        << "default" << saves << redOnBlack().toBytes() << true << -1 << 0 << false << none;
    QTest::newRow("picture saved with a 124-byte header")
        << "picture"
        << "default" << saves << WithHeaderSize(redOnBlack(), 124) << true << -1 << 0 << false
        << none;
    QTest::newRow("mask saved by the program")
        << "mask"
        << "default" << saves << HalfMask().toBytes() << true << -1 << 0 << false << none;
    // OK with the file still as it was asks whether to wait again: No. The
    // picture is not judged, so a foreign one brings no palette question.
    QTest::newRow("picture left unchanged")
        << "picture"
        << "default"
        << "exit 0" << QByteArray() << false << -1 << 1 << false << pressOk;
    QTest::newRow("foreign picture left unchanged")
        << "picture"
        << "foreign"
        << "exit 0" << QByteArray() << false << -1 << 1 << false << pressOk;
    QTest::newRow("file deleted") << "picture"
                                  << "default"
                                  << "rm -f \"$1\"" << QByteArray() << false << 1 << 0 << false
                                  << none;
    // Not sent back to the program: the drawing is kept, and the user told.
    QTest::newRow("4-bit saved over the picture")
        << "picture"
        << "default" << saves << fourBit().toBytes() << false << int(MessageLine::PictureDepthFound)
        << 1 << false << kept;
    QTest::newRow("no BM saved over the mask")
        << "mask"
        << "default" << saves << withoutSignature(HalfMask()) << false << -1 << 1 << true << kept;
}

// The box's bitmap goes out as the one argument of the program, in a new
// "hdwk<seconds>.bmp" of the paint program's folder, the window never
// minimised; afterwards the file is judged, loaded or not, and deleted on
// every path.
void TestImageCommands::editRoundTrip()
{
    QFETCH(QString, target);
    QFETCH(QString, start);
    QFETCH(QString, program);
    QFETCH(QByteArray, saved);
    QFETCH(bool, changed);
    QFETCH(int, warningLine);
    QFETCH(int, questions);
    QFETCH(bool, error);
    QFETCH(int, informed);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    if (start == QLatin1String("foreign"))
        addTreasureShowing(foreignPicture());
    const TreasureEntry before = *editor().currentEntry();
    const QByteArray sent = box(target)->bitmap().toBytes();

    const QString programPath = writePaintProgram(QStringLiteral("paint"), program);
    if (!saved.isEmpty())
        m_w->scratch.write(QStringLiteral("saved.bmp"), saved);
    SettingsStore::WriteString(QStringLiteral("GEDIT"), programPath);
    // OK to the box that waits for a save, No to every question; the
    // palette question refused.
    if (informed == MessageLine::PaintProgramEndedFileUnchanged)
        m_w->prompts.answers << QStringLiteral("OK");
    for (int n = 0; n < questions; ++n)
        m_w->prompts.answers << QStringLiteral("No");
    m_w->prompts.palette = PaletteAnswer::Refuse;
    const QImage displayBefore = form.treasureListModel().picture(editor().currentIndex());

    runFromPopup(box(target), ui().EditImage);

    const QList<int> warnings = warningLine >= 0 ? QList<int>{warningLine} : QList<int>();
    QCOMPARE(m_w->prompts.warnings, warnings);
    QCOMPARE(m_w->prompts.questions(), questions);
    QCOMPARE(m_w->prompts.misplaced, QStringList());
    const QStringList errors = m_w->prompts.errors();
    QCOMPARE(errors.size(), error ? 1 : 0);
    QStringList informations;
    for (const QString &event : std::as_const(m_w->prompts.events)) {
        if (event.startsWith(QLatin1String("information "))
            || event.startsWith(QLatin1String("OK box ")))
            informations << event;
    }
    const QStringList keptCopies = leftBehind();
    if (informed == MessageLine::RefusedDrawingKept) {
        QCOMPARE(keptCopies.size(), 1);
        QCOMPARE(QFileInfo(keptCopies[0]).absolutePath(), m_paintFolder);
        QCOMPARE(readFile(keptCopies[0]), saved);
        QCOMPARE(informations,
                 QStringList{QStringLiteral("information %1: %2")
                                 .arg(informed)
                                 .arg(QDir::toNativeSeparators(keptCopies[0]))});
    } else {
        QCOMPARE(keptCopies, QStringList());
        QCOMPARE(informations,
                 informed >= 0 ? QStringList{QStringLiteral("OK box %1").arg(informed)}
                               : QStringList());
    }
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(form.isEnabled());

    {
        const QStringList args = QString::fromUtf8(readFile(m_w->scratch.path("args.txt")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(args.size(), 2);
        QCOMPARE(args[0], QStringLiteral("1"));
        const QFileInfo file(args[1]);
        QCOMPARE(file.absolutePath(), m_paintFolder);
        QVERIFY2(QRegularExpression(QStringLiteral("^hdwk\\d+\\.bmp$"))
                     .match(file.fileName())
                     .hasMatch(),
                 qPrintable(file.fileName()));
        QCOMPARE(readFile(m_w->scratch.path("seen.bmp")), sent);
        if (error)
            QVERIFY2(errors.first().contains(args[1]), qPrintable(errors.first()));
    }
    if (!saved.isEmpty())
        QCOMPARE(readFile(m_w->scratch.path(QStringLiteral("saved.bmp"))), saved);

    const bool picture = target == QLatin1String("picture");
    const ImageKind kind = picture ? ImageKind::Picture : ImageKind::Mask;
    const ImageKind other = picture ? ImageKind::Mask : ImageKind::Picture;
    const TreasureEntry &entry = *editor().currentEntry();
    const Bitmap expected = changed ? *Bitmap::fromBytes(saved) : before.image(kind);
    QCOMPARE(entry.image(kind), expected);
    QCOMPARE(entry.image(other), before.image(other));
    QCOMPARE(box(target)->bitmap(), expected);
    if (picture && changed) {
        QVERIFY(form.treasureListModel().picture(editor().currentIndex()) != displayBefore);
        const QImage shot = ui().TreasureList->viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(15 + 1, 1)), QColor(paletteRgb(Black)));
        QCOMPARE(QColor(shot.pixel(15 + 16, 16)), QColor(paletteRgb(Red)));
    }
}

void TestImageCommands::editWithoutEditor_data()
{
    QTest::addColumn<bool>("setEmpty");
    QTest::newRow("GEDIT missing") << false;
    QTest::newRow("GEDIT empty") << true;
}

void TestImageCommands::editWithoutEditor()
{
    QFETCH(bool, setEmpty);
    if (setEmpty)
        SettingsStore::WriteString(QStringLiteral("GEDIT"), QString());

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    runFromPopup(ui().TreasureImage, ui().EditImage);

    QCOMPARE(m_w->boxes(),
             QStringList{QStringLiteral("warning %1").arg(MessageLine::NoPaintProgram)});
    QCOMPARE(int(MessageLine::NoPaintProgram), 0);
    QVERIFY(!m_states.wasMinimised());
    QCOMPARE(leftBehind(), QStringList());
    QCOMPARE(*editor().currentEntry(), before);
}

void TestImageCommands::paintFolderIsPrivate_data()
{
    QTest::addColumn<bool>("exists"); // before the command, open to everyone
    QTest::newRow("made by the command") << false;
    QTest::newRow("there before, open to others") << true;
}

// The file lies in the cache folder of our own, which only its owner may
// enter, so that a sandboxed paint program sees it and nobody else does.
void TestImageCommands::paintFolderIsPrivate()
{
    QFETCH(bool, exists);
    QDir(m_paintFolder).removeRecursively();
    if (exists) {
        QVERIFY(QDir().mkpath(m_paintFolder));
        QVERIFY(QFile::setPermissions(m_paintFolder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    }
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const QString saved = m_w->scratch.path(QStringLiteral("saved.bmp"));
    writeFile(saved, redOnBlack().toBytes());
    // The program records the folder's mode while it runs.
    SettingsStore::WriteString(
        QStringLiteral("GEDIT"),
        writePaintProgram(QStringLiteral("paint"),
                          QStringLiteral("stat -c %a \"$(dirname \"$1\")\" > '%1'; cp '%2' \"$1\"")
                              .arg(m_w->scratch.path(QStringLiteral("mode.txt")), saved)));

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(editor().currentEntry()->Image, redOnBlack());
    const QString received =
        QString::fromUtf8(readFile(m_w->scratch.path("args.txt"))).section('\n', 1, 1);
    QCOMPARE(QFileInfo(received).absolutePath(), m_paintFolder);
    QCOMPARE(readFile(m_w->scratch.path(QStringLiteral("mode.txt"))).trimmed(), QByteArray("700"));
    struct stat st
    { };
    QCOMPARE(::stat(QFile::encodeName(m_paintFolder).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(leftBehind(), QStringList());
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
    SettingsStore::WriteString(
        QStringLiteral("GEDIT"),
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
    QTest::addColumn<QString>("setting");  // "<script>" stands for a working program
    QTest::addColumn<bool>("messageLine"); // the language has the message

    // A "%2" in the path must show as it stands.
    const QString missing = QStringLiteral("no such %2 painter");
    QTest::newRow("no such program") << missing << true;
    QTest::newRow("not executable") << "not executable" << true;
    // The setting is the program's path: arguments make it another name.
    QTest::newRow("arguments in the setting") << "<script> --new-instance" << true;
    QTest::newRow("language without the message") << missing << false;
}

// A paint program that cannot be started is named with the system's reason;
// the window stays as it is, the file goes, the entry stays. A language
// made before the message existed gets the old way: the wait begins and
// ends at once, and the unchanged picture is judged again.
void TestImageCommands::editProgramNotStarted()
{
    QFETCH(QString, setting);
    QFETCH(bool, messageLine);

    openWindowWithMessagesBefore(messageLine, MessageLine::PaintProgramNotStarted);
    m_w->form().AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QString script = writePaintProgram(QStringLiteral("paint"), QStringLiteral("exit 0"));
    QString program = setting;
    program.replace(QStringLiteral("<script>"), script);
    if (!program.startsWith(QLatin1Char('/')))
        program = m_w->scratch.path(program);
    if (setting == QLatin1String("not executable"))
        writeFile(program, "#!/bin/sh\n");
    SettingsStore::WriteString(QStringLiteral("GEDIT"), program);

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QVERIFY(!QFile::exists(m_w->scratch.path(QStringLiteral("args.txt"))));
    if (messageLine) {
        const QStringList boxes = m_w->boxes();
        QCOMPARE(boxes.size(), 1);
        // The program as set, then the system's reason.
        const QString named = QStringLiteral("warning %1: %2 | ")
                                  .arg(MessageLine::PaintProgramNotStarted)
                                  .arg(QDir::toNativeSeparators(program));
        QVERIFY2(boxes[0].startsWith(named) && boxes[0].size() > named.size(),
                 qPrintable(boxes[0]));
    } else {
        QCOMPARE(m_w->boxes(), QStringList());
    }
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(m_w->form().isEnabled());
    QCOMPARE(*editor().currentEntry(), before);
    QCOMPARE(leftBehind(), QStringList());
}

void TestImageCommands::editProgramFailed_data()
{
    // A script body, or "false" for the system's false program itself.
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("warningLine");   // -1: none
    QTest::addColumn<QString>("code");      // the exit code the warning names
    QTest::addColumn<bool>("messageLines"); // the language has the warnings
    QTest::addColumn<bool>("taken");        // what the program saved becomes the picture

    const QString saves = QStringLiteral("cp \"$(dirname \"$0\")/../saved.bmp\" \"$1\"; ");
    const int exitCode = MessageLine::PaintProgramExitCode,
              crashed = MessageLine::PaintProgramCrashed;
    QTest::newRow("the false program") << "false" << exitCode << "1" << true << false;
    // A wrapper script whose program is misspelt: the shell's 127.
    QTest::newRow("wrapper naming no program")
        << "exec nosuchpaintprogram \"$1\"" << exitCode << "127" << true << false;
    QTest::newRow("crashed") << "kill -SEGV $$" << crashed << QString() << true << false;
    QTest::newRow("hung up") << "kill -HUP $$" << crashed << QString() << true << false;
    // What it saved before it failed is judged as usual, the user told.
    QTest::newRow("saved, then exit code 7")
        << saves + "exit 7" << int(MessageLine::PaintProgramExitCodeFileChanged) << "7" << true
        << true;
    QTest::newRow("saved, then a crash")
        << saves + "kill -SEGV $$" << int(MessageLine::PaintProgramCrashedFileChanged) << QString()
        << true << true;
    // Made before the warnings existed: the file is judged as then.
    QTest::newRow("language without the warnings, exit code 7")
        << saves + "exit 7" << -1 << QString() << false << true;
    QTest::newRow("language without the warnings, crashed")
        << saves + "kill -SEGV $$" << -1 << QString() << false << true;
}

// A paint program that ends with an exit code other than 0 or crashes is
// named in a warning with its code, and no box asks for a save: a file it
// left as it was keeps the picture, one it saved is judged.
void TestImageCommands::editProgramFailed()
{
    QFETCH(QString, program);
    QFETCH(int, warningLine);
    QFETCH(QString, code);
    QFETCH(bool, messageLines);
    QFETCH(bool, taken);

    openWindowWithMessagesBefore(messageLines, MessageLine::PaintProgramExitCode);
    TMainForm &form = m_w->form();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    m_w->scratch.write(QStringLiteral("saved.bmp"), redOnBlack().toBytes());
    QString path;
    if (program == QLatin1String("false")) {
        path = QStandardPaths::findExecutable(QStringLiteral("false"));
        if (path.isEmpty())
            QSKIP("no false program on this system");
    } else {
        path = writePaintProgram(QStringLiteral("paint"), program);
    }
    SettingsStore::WriteString(QStringLiteral("GEDIT"), path);
    m_w->prompts.answers << QStringLiteral("OK");
    QSignalSpy changed(&editor(), &PackEditor::entryChanged);

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QStringList warnings;
    if (warningLine >= 0) {
        QString warning =
            QStringLiteral("warning %1: %2").arg(warningLine).arg(QDir::toNativeSeparators(path));
        warnings << (code.isEmpty() ? warning : warning + QStringLiteral(" | ") + code);
    }
    // The warning alone: no box asks for a save.
    QCOMPARE(m_w->boxes(), warnings);
    TreasureEntry expected = before;
    if (taken)
        expected.Image = redOnBlack();
    QCOMPARE(*editor().currentEntry(), expected);
    QCOMPARE(ui().TreasureImage->bitmap(), expected.Image);
    QCOMPARE(changed.size(), taken ? 1 : 0);
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(form.isEnabled());
    QCOMPARE(leftBehind(), QStringList());
}

void TestImageCommands::editHandedToARunningCopy_data()
{
    QTest::addColumn<bool>("saves");       // the running copy saves a picture
    QTest::addColumn<bool>("ok");          // the answer to the box: OK, else Cancel
    QTest::addColumn<bool>("messageLine"); // the language has the message
    QTest::newRow("saved while the box is up") << true << true << true;
    // OK with the file as it was asks whether to wait again: No.
    QTest::newRow("nothing saved") << false << true << true;
    QTest::newRow("saved while the box is up, Cancel") << true << false << true;
    QTest::newRow("language without the message") << true << true << false;
}

// A paint program that hands the file to a copy already running and ends
// (GIMP, xdg-open): the file is kept and the user told that the program
// ended with the file unchanged, to save it and press OK, or Cancel to keep
// the picture; only after OK is it judged, the file removed only when the
// command is done (a drawing saved by then is kept in a copy). A language
// made before the message existed gets the old way: the file is judged at
// once.
void TestImageCommands::editHandedToARunningCopy()
{
    QFETCH(bool, saves);
    QFETCH(bool, ok);
    QFETCH(bool, messageLine);

    openWindowWithMessagesBefore(messageLine, MessageLine::SaveThenPressOk);
    TMainForm &form = m_w->form();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const QByteArray sent = before.Image.toBytes();
    const QString saved = m_w->scratch.path(QStringLiteral("saved.bmp"));
    if (saves)
        writeFile(saved, redOnBlack().toBytes());
    const QString go = m_w->scratch.path(QStringLiteral("go"));
    const QString done = m_w->scratch.path(QStringLiteral("done"));
    // The running copy: edits once let go (at most ten seconds later), and
    // only a file that is still there.
    SettingsStore::WriteString(
        QStringLiteral("GEDIT"),
        writePaintProgram(
            QStringLiteral("paint"),
            QStringLiteral("(i=0; while [ ! -e '%1' ] && [ $i -lt 200 ]; do sleep 0.05; "
                           "i=$((i + 1)); done; [ -e '%2' ] && [ -e \"$1\" ] && cp '%2' \"$1\"; "
                           "touch '%3') &\nexit 0")
                .arg(go, saved, done)));
    const auto letGo = [&] {
        writeFile(go, QByteArray());
        QTRY_VERIFY(QFile::exists(done));
    };
    bool boxWasUp = false;
    m_w->prompts.whileAsked = [&](const QString &answer) {
        if (boxWasUp || answer == QLatin1String("No"))
            return; // the box that waits for a save only
        const QString received =
            QString::fromUtf8(readFile(m_w->scratch.path("args.txt"))).section('\n', 1, 1);
        QCOMPARE(readFile(received), sent);
        QVERIFY(form.isEnabled());
        QVERIFY(!(form.windowState() & Qt::WindowMinimized));
        letGo();
        boxWasUp = true;
    };
    const bool waitAgain = ok && !saves;
    m_w->prompts.answers << (ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    if (waitAgain)
        m_w->prompts.answers << QStringLiteral("No");

    runFromPopup(ui().TreasureImage, ui().EditImage);

    // Cancelled after the copy saved: the picture stays, the drawing is kept.
    const QStringList kept = leftBehind();
    QCOMPARE(kept.size(), saves && !ok && messageLine ? 1 : 0);
    if (messageLine) {
        QVERIFY(boxWasUp);
        QStringList boxes{
            QStringLiteral("OK box %1").arg(MessageLine::PaintProgramEndedFileUnchanged)};
        if (waitAgain)
            boxes << QStringLiteral("question %1").arg(MessageLine::FileStillUnchanged);
        if (!kept.isEmpty()) {
            QCOMPARE(readFile(kept.first()), redOnBlack().toBytes());
            boxes << QStringLiteral("information %1: %2")
                         .arg(MessageLine::RefusedDrawingKept)
                         .arg(QDir::toNativeSeparators(kept.first()));
        }
        QCOMPARE(m_w->boxes(), boxes);
    } else {
        QCOMPARE(m_w->boxes(), QStringList());
        letGo();
    }
    TreasureEntry expected = before;
    if (saves && ok && messageLine)
        expected.Image = redOnBlack();
    QCOMPARE(*editor().currentEntry(), expected);
}

void TestImageCommands::editRefusedGoesBackToThePaintProgram_data()
{
    QTest::addColumn<QList<QByteArray>>("saves"); // what run n saves (none: nothing)
    QTest::addColumn<QList<QuestionAnswer>>("answers");
    QTest::addColumn<bool>("messageLine"); // the language has the question
    QTest::addColumn<QList<int>>("warnings");
    QTest::addColumn<QStringList>("questions"); // "palette", "again"
    QTest::addColumn<bool>("taken");            // the last save becomes the picture
    QTest::addColumn<bool>("kept");             // the last save is kept in a file of its own

    using Saves = QList<QByteArray>;
    using Answers = QList<QuestionAnswer>;
    const QByteArray rgb = trueColour().toBytes(), fixed = redOnBlack().toBytes();
    const QuestionAnswer yes = QuestionAnswer::Yes, no = QuestionAnswer::No;
    const int depth = MessageLine::PictureDepthFound;
    QTest::newRow("converted to RGB, Yes, then put right")
        << Saves{rgb, fixed} << Answers{yes} << true << QList<int>{depth} << QStringList{"again"}
        << true << false;
    QTest::newRow("converted to RGB, No") << Saves{rgb} << Answers{no} << true << QList<int>{depth}
                                          << QStringList{"again"} << false << true;
    QTest::newRow("palette refused, Yes, then put right")
        << Saves{WebSafePicture().toBytes(), fixed} << Answers{no, yes} << true << QList<int>()
        << QStringList{"palette", "again"} << true << false;
    QTest::newRow("refused twice, then No")
        << Saves{rgb, fourBit().toBytes()} << Answers{yes, no} << true << QList<int>{depth, depth}
        << QStringList{"again", "again"} << false << true;
    QTest::newRow("language without the question")
        << Saves{rgb} << Answers() << false << QList<int>{depth} << QStringList() << false << false;
}

// A file the paint program changed but the rules refuse is the user's
// drawing: the user may send it back to the paint program, the same file
// again, as often as needed, instead of losing it; when not sent back, it
// is kept in a file of its own and the user told where.
void TestImageCommands::editRefusedGoesBackToThePaintProgram()
{
    QFETCH(QList<QByteArray>, saves);
    QFETCH(QList<QuestionAnswer>, answers);
    QFETCH(bool, messageLine);
    QFETCH(QList<int>, warnings);
    QFETCH(QStringList, questions);
    QFETCH(bool, taken);
    QFETCH(bool, kept);

    openWindowWithMessagesBefore(messageLine, MessageLine::ReopenPaintProgram);
    TMainForm &form = m_w->form();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    for (int n = 0; n < saves.size(); ++n)
        m_w->scratch.write(QStringLiteral("save%1.bmp").arg(n + 1), saves[n]);
    SettingsStore::WriteString(
        QStringLiteral("GEDIT"),
        writePaintProgram(QStringLiteral("paint"),
                          QStringLiteral("cp \"%1/save$n.bmp\" \"$1\"").arg(m_w->scratch.path())));
    // The palette question takes its answer; the others are queued.
    for (int n = 0; n < answers.size(); ++n) {
        const bool yes = answers[n] == QuestionAnswer::Yes;
        if (questions.value(n) == QLatin1String("palette"))
            m_w->prompts.palette = yes ? PaletteAnswer::Keep : PaletteAnswer::Refuse;
        else
            m_w->prompts.answers << (yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    }

    runFromPopup(ui().TreasureImage, ui().EditImage);

    QStringList asked;
    const QString again = QStringLiteral("question %1").arg(MessageLine::ReopenPaintProgram);
    for (const QString &event : std::as_const(m_w->prompts.events)) {
        if (event == QLatin1String("palette"))
            asked << QStringLiteral("palette");
        else if (event == again)
            asked << QStringLiteral("again");
        else
            QVERIFY2(!event.startsWith(QLatin1String("question")), qPrintable(event));
    }
    QCOMPARE(asked, questions);
    QCOMPARE(m_w->prompts.warnings, warnings);
    QCOMPARE(m_w->prompts.errors(), QStringList());

    // One run for each save (one more for each Yes), every run on the same
    // file, which holds what the run before saved.
    const QStringList runs =
        QString::fromUtf8(readFile(m_w->scratch.path(QStringLiteral("runs.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(runs.size(), saves.size());
    QCOMPARE(QSet<QString>(runs.begin(), runs.end()).size(), 1);
    QCOMPARE(readFile(m_w->scratch.path(QStringLiteral("seen1.bmp"))), before.Image.toBytes());
    for (int n = 2; n <= runs.size(); ++n)
        QCOMPARE(readFile(m_w->scratch.path(QStringLiteral("seen%1.bmp").arg(n))), saves[n - 2]);

    TreasureEntry expected = before;
    if (taken)
        expected.Image = *Bitmap::fromBytes(saves.last());
    QCOMPARE(*editor().currentEntry(), expected);
    QCOMPARE(ui().TreasureImage->bitmap(), expected.Image);
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    const QStringList copies = leftBehind();
    QCOMPARE(copies.size(), kept ? 1 : 0);
    if (kept) {
        QCOMPARE(readFile(copies[0]), saves.last());
        // The last box tells where the drawing is kept.
        QCOMPARE(m_w->boxes().last(),
                 QStringLiteral("information %1: %2")
                     .arg(MessageLine::RefusedDrawingKept)
                     .arg(QDir::toNativeSeparators(copies[0])));
    } else {
        for (const QString &box : m_w->boxes())
            QVERIFY2(!box.startsWith(QLatin1String("information")), qPrintable(box));
    }
}

namespace {

// What a fake paint program saves, by name.
QByteArray fakeSave(const QString &name)
{
    if (name == QLatin1String("blue"))
        return solidPicture(Blue).toBytes();
    if (name == QLatin1String("24-bit"))
        return trueColour().toBytes();
    if (name == QLatin1String("64 x 64"))
        return solidPicture(Blue, 64).toBytes();
    if (name == QLatin1String("png"))
        return pngPicture();
    if (name == QLatin1String("jpeg"))
        return jpegPicture();
    if (name == QLatin1String("gif"))
        return gifPicture();
    if (name == QLatin1String("text"))
        return QByteArrayLiteral("the drawing was here\n");
    if (name == QLatin1String("empty"))
        return QByteArray();
    qFatal("no fake save %s", qPrintable(name));
}

} // namespace

void TestImageCommands::editWithFakePaintPrograms_data()
{
    // Each run of the program: what it saves over the file (nothing when
    // empty), a bar, then how it ends ("exit 1", "kill -SEGV $$").
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("answers");
    // The boxes: <program> stands for the program, <file> for its file,
    // <kept> for the kept copy.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("taken"); // what becomes the picture, if anything
    QTest::addColumn<QString>("kept");  // what is kept of the drawing, if anything
    QTest::addColumn<QString>("extension");

    const QString notBitmap =
        QStringLiteral("error: \"<file>\" is not a usable bitmap: it is not a bitmap file (it does "
                       "not begin with \"BM\")");
    const QString reopen = QStringLiteral("question %1").arg(MessageLine::ReopenPaintProgram);
    const QString keptInfo =
        QStringLiteral("information %1: <kept>").arg(MessageLine::RefusedDrawingKept);
    const QString handOff =
        QStringLiteral("OK box %1").arg(MessageLine::PaintProgramEndedFileUnchanged);
    const QString waitAgain = QStringLiteral("question %1").arg(MessageLine::FileStillUnchanged);
    const QString depth24 =
        QStringLiteral("warning %1: <file> | 24").arg(MessageLine::PictureDepthFound);
    const QString size64 =
        QStringLiteral("warning %1: <file> | 64 | 64").arg(MessageLine::WrongSizeFound);
    const QString savedThenExit1 = QStringLiteral("warning %1: <program> | 1")
                                       .arg(MessageLine::PaintProgramExitCodeFileChanged);
    const QString savedThenCrashed =
        QStringLiteral("warning %1: <program>").arg(MessageLine::PaintProgramCrashedFileChanged);

    QTest::newRow("saves, then exits 1")
        << QStringList{"blue|exit 1"} << QStringList() << QStringList{savedThenExit1} << "blue"
        << ""
        << "";
    QTest::newRow("saves, then kills itself") << QStringList{"blue|kill -SEGV $$"} << QStringList()
                                              << QStringList{savedThenCrashed} << "blue"
                                              << ""
                                              << "";
    QTest::newRow("saves 24-bit, then exits 1, not sent back")
        << QStringList{"24-bit|exit 1"} << QStringList{"No"}
        << QStringList{savedThenExit1, depth24, reopen, keptInfo} << ""
        << "24-bit"
        << "bmp";
    QTest::newRow("writes text, then aborts, not sent back")
        << QStringList{"text|kill -ABRT $$"} << QStringList{"No"}
        << QStringList{savedThenCrashed, notBitmap, reopen, keptInfo} << ""
        << "text"
        << "bin";
    for (const char *format : {"png", "jpeg", "gif", "text"}) {
        const QString name = QString::fromLatin1(format);
        const QString extension = name == QLatin1String("jpeg") ? QStringLiteral("jpg")
            : name == QLatin1String("text")                     ? QStringLiteral("bin")
                                                                : name;
        QTest::addRow("saves %s, not sent back", format)
            << QStringList{name + "|exit 0"} << QStringList{"No"}
            << QStringList{notBitmap, reopen, keptInfo} << "" << name << extension;
    }
    QTest::newRow("saves png, sent back, saves a bitmap")
        << QStringList{"png|exit 0", "blue|exit 0"} << QStringList{"Yes"}
        << QStringList{notBitmap, reopen} << "blue"
        << ""
        << "";
    // Nothing of a drawing in an empty file: nothing to keep.
    QTest::newRow("empties the file, not sent back")
        << QStringList{"empty|exit 0"} << QStringList{"No"} << QStringList{notBitmap, reopen} << ""
        << ""
        << "";
    QTest::newRow("saves 64 x 64, not sent back")
        << QStringList{"64 x 64|exit 0"} << QStringList{"No"}
        << QStringList{size64, reopen, keptInfo} << ""
        << "64 x 64"
        << "bmp";
    QTest::newRow("saves 24-bit, not sent back")
        << QStringList{"24-bit|exit 0"} << QStringList{"No"}
        << QStringList{depth24, reopen, keptInfo} << ""
        << "24-bit"
        << "bmp";
    // Sent back, then the program quits without saving: the refused
    // drawing is kept all the same.
    QTest::newRow("refused, sent back, quit without saving, Cancel")
        << QStringList{"24-bit|exit 0", "|exit 0"} << QStringList{"Yes", "Cancel"}
        << QStringList{depth24, reopen, handOff, keptInfo} << ""
        << "24-bit"
        << "bmp";
    QTest::newRow("refused, sent back, quit without saving, OK, then No")
        << QStringList{"64 x 64|exit 0", "|exit 0"} << QStringList{"Yes", "OK", "No"}
        << QStringList{size64, reopen, handOff, waitAgain, keptInfo} << ""
        << "64 x 64"
        << "bmp";
    QTest::newRow("refused, sent back, killed without saving")
        << QStringList{"24-bit|exit 0", "|kill -SEGV $$"} << QStringList{"Yes"}
        << QStringList{depth24, reopen,
                       QStringLiteral("warning %1: <program>")
                           .arg(MessageLine::PaintProgramCrashed),
                       keptInfo}
        << ""
        << "24-bit"
        << "bmp";
}

// Real paint programs (shell scripts) that save what a paint program may
// save, and end in every way: what becomes of the picture, what is kept of
// the drawing (in a file named for what it holds) and what the user is told.
void TestImageCommands::editWithFakePaintPrograms()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shown);
    QFETCH(QString, taken);
    QFETCH(QString, kept);
    QFETCH(QString, extension);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TreasureEntry before = *editor().currentEntry();
    const auto stepBefore = editor().undoStepName();
    for (int n = 1; n <= runs.size(); ++n) {
        const QString saves = runs[n - 1].section(QLatin1Char('|'), 0, 0);
        if (!saves.isEmpty())
            m_w->scratch.write(QStringLiteral("save%1").arg(n), fakeSave(saves));
        m_w->scratch.write(QStringLiteral("end%1").arg(n),
                           runs[n - 1].section(QLatin1Char('|'), 1).toUtf8() + '\n');
    }
    const QString program = writePaintProgram(
        QStringLiteral("paint"),
        QStringLiteral("w='%1'; if [ -e \"$w/save$n\" ]; then cp \"$w/save$n\" \"$1\"; fi; "
                       ". \"$w/end$n\"")
            .arg(m_w->scratch.path()));
    SettingsStore::WriteString(QStringLiteral("GEDIT"), program);
    m_w->prompts.answers = answers;
    m_w->prompts.palette = PaletteAnswer::Refuse;

    runFromPopup(ui().TreasureImage, ui().EditImage);

    const QStringList ran = QString::fromUtf8(readFile(m_w->scratch.path("runs.txt")))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(ran.size(), runs.size());
    const QStringList copies = leftBehind(); // the paint program's file is gone
    QCOMPARE(copies.size(), kept.isEmpty() ? 0 : 1);
    QStringList boxes = m_w->boxes();
    boxes.replaceInStrings(QDir::toNativeSeparators(program), QStringLiteral("<program>"));
    boxes.replaceInStrings(QDir::toNativeSeparators(ran.first()), QStringLiteral("<file>"));
    if (!copies.isEmpty())
        boxes.replaceInStrings(QDir::toNativeSeparators(copies.first()), QStringLiteral("<kept>"));
    QCOMPARE(boxes, shown);
    QCOMPARE(m_w->prompts.answers, QStringList());
    QCOMPARE(m_w->prompts.misplaced, QStringList());

    TreasureEntry expected = before;
    if (!taken.isEmpty())
        expected.Image = *Bitmap::fromBytes(fakeSave(taken));
    QCOMPARE(*editor().currentEntry(), expected);
    QCOMPARE(ui().TreasureImage->bitmap(), expected.Image);
    // Only a picture taken is a step.
    QCOMPARE(editor().undoStepName(),
             taken.isEmpty() ? stepBefore : std::optional(MessageLine::StepPicture));
    if (!kept.isEmpty()) {
        const QFileInfo copy(copies.first());
        QCOMPARE(copy.absolutePath(), m_paintFolder);
        QVERIFY2(QRegularExpression(QStringLiteral("^refused-\\d{8}-\\d{6}\\.%1$").arg(extension))
                     .match(copy.fileName())
                     .hasMatch(),
                 qPrintable(copy.fileName()));
        QCOMPARE(readFile(copy.filePath()), fakeSave(kept));
    }
    QVERIFY(!m_states.wasMinimised());
    QVERIFY(form.isEnabled());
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
    SettingsStore::WriteString(
        QStringLiteral("GEDIT"),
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
        SettingsStore::WriteString(
            QStringLiteral("GEDIT"),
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
    QVERIFY(!editor().language().hasLabel(LabelLine::ConvertButton));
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
