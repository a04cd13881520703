// The picture popup and its commands, run through the real window: mouse
// presses on the boxes, the popup's items, the picture dialog, real paint
// programs (small shell scripts) and the standard error display.

// Mouse events go through the window, as the platform delivers them, so
// that a right click also brings the context-menu request.
#define QTEST_QPA_MOUSE_HANDLING

#include "hoardwick_application.h"
#include "main_form.h"
#include "picture_box.h"
#include "default_images.h"
#include "pack_io.h"
#include "message_boxes.h"
#include "settings_store.h"
#include "ui_main_form.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

class RecordingPresenter : public MessagePresenter
{
public:
    QStringList warnings;
    int questions = 0;
    bool answer = true;
    void warning(QWidget *, const QString &, const QString &text) override { warnings << text; }
    bool question(QWidget *, const QString &, const QString &) override
    {
        ++questions;
        return answer;
    }
};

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

// Palette indices of the default palette: white, red and black.
constexpr int White = 0, Red = 215, Black = 255;

Bitmap SolidPicture(int colourIndex)
{
    return Bitmap::fromParts(32, 32, 8, DefaultPalette(), QByteArray(32 * 32, char(colourIndex)));
}

// Red square (8..23 both ways) on a black background.
Bitmap RedOnBlack()
{
    QByteArray rows(32 * 32, char(Black));
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            rows[y * 32 + x] = char(Red);
    return Bitmap::fromParts(32, 32, 8, DefaultPalette(), rows);
}

// The default palette in reverse order: a picture whose colour table
// differs from the reference palette.
Bitmap ForeignPicture()
{
    std::vector<Bitmap::Color> palette = DefaultPalette();
    std::reverse(palette.begin(), palette.end());
    return Bitmap::fromParts(32, 32, 8, palette, QByteArray(32 * 32, char(3)));
}

// A 1-bit mask with its left half white.
Bitmap HalfMask()
{
    QByteArray rows(4 * 32, '\0');
    for (int y = 0; y < 32; ++y)
        rows[y * 4] = rows[y * 4 + 1] = char(0xFF);
    return Bitmap::fromParts(32, 32, 1, {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}, rows);
}

Bitmap FourBit()
{
    return Bitmap::fromParts(32, 32, 4, std::vector<Bitmap::Color>(16), QByteArray(16 * 32, '\0'));
}

Bitmap TrueColour()
{
    return Bitmap::fromParts(32, 32, 24, {}, QByteArray(96 * 32, '\x40'));
}

// Header fields the rules accept but no "BM": only the codec refuses it.
QByteArray WithoutSignature(const Bitmap &bitmap)
{
    QByteArray bytes = bitmap.toBytes();
    bytes[0] = 'X';
    bytes[1] = 'X';
    return bytes;
}

QRgb PaletteRgb(int colourIndex)
{
    const Bitmap::Color c = DefaultPalette().at(colourIndex);
    return qRgb(c.red, c.green, c.blue);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Bitmap)

class TestImageCommands : public QObject
{
    Q_OBJECT

public:
    // tempFolder is the folder TMPDIR names; root holds everything else.
    TestImageCommands(QString root, QString tempFolder)
        : m_root(std::move(root)), m_tempFolder(std::move(tempFolder))
    {
    }

private slots:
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

    void makeMask_data();
    void makeMask();

private:
    TMainForm &openWindow();
    Ui::TMainForm &ui() { return *m_form->ui; }
    PictureBox *box(const QString &which);
    // Opens the popup with a right click on the box and clicks the item.
    void runFromPopup(PictureBox *target, QAction *item);
    // Answers the next picture dialog with path (empty: cancel).
    void answerFileDialog(const QString &path);
    // Adds a treasure whose picture is `picture` and shows it.
    void addTreasureShowing(const Bitmap &picture);
    // A paint program: a shell script that records its arguments and the
    // file it was given, then runs body.
    QString writePaintProgram(const QString &name, const QString &body);
    QStringList tempFolderEntries() const;

    const QString m_root;
    const QString m_tempFolder;
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<TMainForm> m_form;
    RecordingPresenter m_messages;
    MessagePresenter *m_previousPresenter = nullptr;
    StateRecorder m_states;
    QStringList m_errors;
    QList<QPointer<QTimer>> m_timers;
};

void TestImageCommands::init()
{
    m_settings = std::make_unique<QTemporaryDir>(m_root + QStringLiteral("/settings-XXXXXX"));
    m_work = std::make_unique<QTemporaryDir>(m_root + QStringLiteral("/work-XXXXXX"));
    QVERIFY(m_settings->isValid() && m_work->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings->path());
    TMainForm::SetProgramDirOverride(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    m_previousPresenter = SetMessagePresenter(&m_messages);
    m_messages = RecordingPresenter();
    m_states.states.clear();
    m_errors.clear();
    HoardwickApplication::SetErrorPresenter(
        [this](const QString &, const QString &text) { m_errors << text; });
    QCOMPARE(tempFolderEntries(), QStringList());
}

void TestImageCommands::cleanup()
{
    for (const QPointer<QTimer> &timer : std::as_const(m_timers))
        delete timer.data();
    m_timers.clear();
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_form.reset();
    TMainForm::SetProgramDirOverride(QString());
    HoardwickApplication::SetErrorPresenter(nullptr);
    SetMessagePresenter(m_previousPresenter);
    // Whatever a test left in the temporary folder must not reach the next.
    for (const QString &name : tempFolderEntries())
        QFile::remove(QDir(m_tempFolder).filePath(name));
}

TMainForm &TestImageCommands::openWindow()
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    m_form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_form.get())); }();
    m_form->installEventFilter(&m_states);
    return *m_form;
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

void TestImageCommands::answerFileDialog(const QString &path)
{
    auto *timer = new QTimer(this);
    m_timers << timer;
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, this, [this, timer, path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        QVERIFY(dialog == m_form->OpenPictureDialog());
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept"); // accept() is protected
        }
    });
    timer->start();
}

void TestImageCommands::addTreasureShowing(const Bitmap &picture)
{
    m_form->AddTreasureClick();
    m_form->CurrentEntry()->Image = picture;
    m_form->RefreshEntryDisplay(m_form->CurrentIndex);
    m_form->TreasureListClick();
}

QString TestImageCommands::writePaintProgram(const QString &name, const QString &body)
{
    // Quotes and blanks in the program's folder must not matter: nothing
    // parses a command line.
    const QString folder = m_work->filePath(QStringLiteral("paint \"tools\" it's"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    const QString work = m_work->path();
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '%s\\n' \"$#\" \"$1\" > '%1/args.txt'\n"
                                          "cp \"$1\" '%1/seen.bmp'\n"
                                          "%2\n")
                               .arg(work, body);
    WriteFile(path, script.toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList TestImageCommands::tempFolderEntries() const
{
    return QDir(m_tempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot);
}

// ---------------------------------------------------------------- popup

void TestImageCommands::popupEnabling_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("leftPressOn");
    QTest::addColumn<QString>("rightClickOn");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("editAndLoad");
    QTest::addColumn<bool>("makeMask");

    QTest::newRow("no entries, picture") << 0 << "" << "picture" << 1 << false << false;
    QTest::newRow("no entries, mask") << 0 << "" << "mask" << 2 << false << false;
    QTest::newRow("picture") << 1 << "" << "picture" << 1 << true << true;
    QTest::newRow("mask") << 2 << "" << "mask" << 2 << true << false;
    // ImageTag follows the last press, whichever button.
    QTest::newRow("left on mask, right on picture") << 1 << "mask" << "picture" << 1 << true
                                                    << true;
    QTest::newRow("left on picture, right on mask") << 1 << "picture" << "mask" << 2 << true
                                                    << false;
}

void TestImageCommands::popupEnabling()
{
    QFETCH(int, entries);
    QFETCH(QString, leftPressOn);
    QFETCH(QString, rightClickOn);
    QFETCH(int, tag);
    QFETCH(bool, editAndLoad);
    QFETCH(bool, makeMask);

    TMainForm &form = openWindow();
    for (int i = 0; i < entries; ++i)
        form.AddTreasureClick();
    if (!leftPressOn.isEmpty())
        QTest::mouseClick(box(leftPressOn), Qt::LeftButton);
    QTest::mouseClick(box(rightClickOn), Qt::RightButton);
    QVERIFY(ui().PopupMenu1->isVisible());
    QCOMPARE(form.ImageTag, tag);
    QCOMPARE(ui().EditImage->isEnabled(), editAndLoad);
    QCOMPARE(ui().OpenBMP->isEnabled(), editAndLoad);
    QCOMPARE(ui().CreateMask->isEnabled(), makeMask);
    QTest::keyClick(ui().PopupMenu1, Qt::Key_Escape);
}

// ImageTag starts at 0, which is not the mask's tag: everything is offered.
void TestImageCommands::popupBeforeAnyPress()
{
    TMainForm &form = openWindow();
    form.AddTreasureClick();
    ui().CreateMask->setEnabled(false);
    QCOMPARE(form.ImageTag, 0);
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

    QTest::newRow("red picture") << "picture" << SolidPicture(Red).toBytes() << false << 0;
    QTest::newRow("foreign palette, Yes") << "picture" << ForeignPicture().toBytes() << true << 1;
    QTest::newRow("1-bit mask") << "mask" << HalfMask().toBytes() << false << 0;
    QTest::newRow("8-bit mask, foreign palette") << "mask" << ForeignPicture().toBytes() << false
                                                 << 0;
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
    QCOMPARE(form.CurrentIndex, 1);
    const TARRAY before = *form.CurrentEntry();
    const TARRAY neighbour = *form.Document.entry(0);
    const QString path = m_work->filePath(QStringLiteral("chosen.bmp"));
    WriteFile(path, file);
    const Bitmap expected = *Bitmap::fromBytes(file);
    m_messages.answer = answer;

    answerFileDialog(path);
    runFromPopup(box(target), ui().OpenBMP);

    QCOMPARE(m_messages.warnings, QStringList());
    QCOMPARE(m_messages.questions, questions);
    QCOMPARE(m_errors, QStringList());
    const TARRAY &entry = *form.CurrentEntry();
    const bool picture = target == QLatin1String("picture");
    QCOMPARE(picture ? entry.Image : entry.Mask, expected);
    QCOMPARE(picture ? entry.Mask : entry.Image, picture ? before.Mask : before.Image);
    QCOMPARE(box(target)->bitmap(), expected);
    QCOMPARE(*form.Document.entry(0), neighbour);
    QCOMPARE(ReadFile(path), file);

    if (picture) {
        // The list's item 1 (50 pixels down) shows the new picture at (15, 0).
        const QImage shot = ui().TreasureList->viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(15 + 16, 50 + 16)), QColor(expected.pixelRgb(16, 16)));
        QCOMPARE(QColor(shot.pixel(15 + 16, 16)), QColor(PaletteRgb(White)));
    }

    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 25));
    QCOMPARE(form.CurrentIndex, 0);
    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 75));
    QCOMPARE(form.CurrentIndex, 1);
    QCOMPARE(box(target)->bitmap(), expected);
}

void TestImageCommands::loadRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kind"); // "file", "pipe", "cancel"
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("warningLine");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("error");

    QTest::newRow("4-bit picture") << "picture" << "file" << FourBit().toBytes() << 3 << 0
                                   << false;
    QTest::newRow("1-bit picture") << "picture" << "file" << HalfMask().toBytes() << 3 << 0
                                   << false;
    QTest::newRow("24-bit mask") << "mask" << "file" << TrueColour().toBytes() << 7 << 0
                                 << false;
    QTest::newRow("foreign palette, No") << "picture" << "file" << ForeignPicture().toBytes()
                                         << -1 << 1 << false;
    QTest::newRow("cannot be opened") << "picture" << "pipe" << QByteArray() << 8 << 0 << false;
    QTest::newRow("cancelled") << "mask" << "cancel" << QByteArray() << -1 << 0 << false;
    QTest::newRow("no BM, picture") << "picture" << "file" << WithoutSignature(SolidPicture(Red))
                                    << -1 << 0 << true;
    QTest::newRow("no BM, mask") << "mask" << "file" << WithoutSignature(HalfMask()) << -1 << 0
                                 << true;
}

// Nothing of the document, the boxes or the list changes.
void TestImageCommands::loadRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(int, warningLine);
    QFETCH(int, questions);
    QFETCH(bool, error);

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    const TARRAY before = *form.CurrentEntry();
    const QImage shotBefore = ui().TreasureList->viewport()->grab().toImage();

    QString path = m_work->filePath(QStringLiteral("chosen.bmp"));
    if (kind == QLatin1String("file"))
        WriteFile(path, file);
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        path.clear();
    m_messages.answer = false;

    answerFileDialog(path);
    runFromPopup(box(target), ui().OpenBMP);

    const QStringList warnings = warningLine >= 0 ? QStringList{form.MessageTexts->line(warningLine)}
                                                  : QStringList();
    QCOMPARE(m_messages.warnings, warnings);
    QCOMPARE(m_messages.questions, questions);
    if (error) {
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(path) && m_errors.first().contains("BM"),
                 qPrintable(m_errors.first()));
    } else {
        QCOMPARE(m_errors, QStringList());
    }
    QCOMPARE(*form.CurrentEntry(), before);
    QCOMPARE(ui().TreasureImage->bitmap(), before.Image);
    QCOMPARE(ui().TreasureMask->bitmap(), before.Mask);
    QCOMPARE(ui().TreasureList->viewport()->grab().toImage(), shotBefore);
}

// ---------------------------------------------------------------- edit

void TestImageCommands::editRoundTrip_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("start");  // the entry's picture: "default", "foreign"
    QTest::addColumn<QString>("program"); // script body, or "missing"
    QTest::addColumn<QByteArray>("saved"); // what the script copies over the file
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("warningLine");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("error");

    const QString saves = QStringLiteral("cp \"$(dirname \"$0\")/../saved.bmp\" \"$1\"");
    QTest::newRow("picture saved by the program")
        << "picture" << "default" << saves << RedOnBlack().toBytes() << true << -1 << 0 << false;
    QTest::newRow("mask saved by the program")
        << "mask" << "default" << saves << HalfMask().toBytes() << true << -1 << 0 << false;
    QTest::newRow("mask left unchanged, odd exit code")
        << "mask" << "default" << "exit 7" << QByteArray() << false << -1 << 0 << false;
    QTest::newRow("picture left unchanged")
        << "picture" << "default" << "exit 0" << QByteArray() << false << -1 << 0 << false;
    QTest::newRow("foreign picture left unchanged, No")
        << "picture" << "foreign" << "exit 0" << QByteArray() << false << -1 << 1 << false;
    QTest::newRow("file deleted") << "picture" << "default" << "rm -f \"$1\"" << QByteArray()
                                  << false << 1 << 0 << false;
    QTest::newRow("program missing") << "mask" << "default" << "missing" << QByteArray() << false
                                     << -1 << 0 << false;
    // A paint program that dies leaves the file as it was written.
    QTest::newRow("program crashes") << "picture" << "default" << "kill -SEGV $$" << QByteArray()
                                     << false << -1 << 0 << false;
    QTest::newRow("program hangs up") << "mask" << "default" << "kill -HUP $$" << QByteArray()
                                      << false << -1 << 0 << false;
    QTest::newRow("garbage written, then a crash")
        << "picture" << "default" << "printf 'not a bitmap at all' > \"$1\"; kill -ABRT $$"
        << QByteArray() << false << 11 << 0 << false;
    QTest::newRow("4-bit saved over the picture")
        << "picture" << "default" << saves << FourBit().toBytes() << false << 3 << 0 << false;
    QTest::newRow("no BM saved over the mask")
        << "mask" << "default" << saves << WithoutSignature(HalfMask()) << false << -1 << 0
        << true;
}

// The box's bitmap goes out as the one argument of the program, in a new
// "hdwk<seconds>.bmp" of the temporary folder, with the window minimised;
// afterwards the window is normal again, the file judged, loaded or not,
// and deleted on every path.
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

    TMainForm &form = openWindow();
    form.AddTreasureClick();
    if (start == QLatin1String("foreign"))
        addTreasureShowing(ForeignPicture());
    const TARRAY before = *form.CurrentEntry();
    const QByteArray sent = box(target)->bitmap().toBytes();

    QString programPath;
    if (program == QLatin1String("missing")) {
        programPath = m_work->filePath(QStringLiteral("no such painter"));
    } else {
        programPath = writePaintProgram(QStringLiteral("paint"), program);
        if (!saved.isEmpty())
            WriteFile(m_work->filePath(QStringLiteral("saved.bmp")), saved);
    }
    SettingsStore::WriteString(QStringLiteral("GEDIT"), programPath);
    m_messages.answer = false;
    const QImage displayBefore = form.EntryDisplayImage(form.CurrentIndex);

    runFromPopup(box(target), ui().EditImage);

    const QStringList warnings = warningLine >= 0 ? QStringList{form.MessageTexts->line(warningLine)}
                                                  : QStringList();
    QCOMPARE(m_messages.warnings, warnings);
    QCOMPARE(m_messages.questions, questions);
    QCOMPARE(m_errors.size(), error ? 1 : 0);
    QVERIFY(m_states.wasMinimised());
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    QCOMPARE(tempFolderEntries(), QStringList());

    if (program != QLatin1String("missing")) {
        const QStringList args = QString::fromUtf8(ReadFile(m_work->filePath("args.txt")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(args.size(), 2);
        QCOMPARE(args[0], QStringLiteral("1"));
        const QFileInfo file(args[1]);
        QCOMPARE(file.absolutePath(), QFileInfo(m_tempFolder).absoluteFilePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^hdwk\\d+\\.bmp$")).match(file.fileName()).hasMatch(),
                 qPrintable(file.fileName()));
        QCOMPARE(ReadFile(m_work->filePath("seen.bmp")), sent);
        if (error)
            QVERIFY2(m_errors.first().contains(args[1]), qPrintable(m_errors.first()));
    }
    if (!saved.isEmpty())
        QCOMPARE(ReadFile(m_work->filePath(QStringLiteral("saved.bmp"))), saved);

    const bool picture = target == QLatin1String("picture");
    const TARRAY &entry = *form.CurrentEntry();
    const Bitmap expected = changed ? *Bitmap::fromBytes(saved)
                                    : (picture ? before.Image : before.Mask);
    QCOMPARE(picture ? entry.Image : entry.Mask, expected);
    QCOMPARE(picture ? entry.Mask : entry.Image, picture ? before.Mask : before.Image);
    QCOMPARE(box(target)->bitmap(), expected);
    if (picture && changed) {
        QVERIFY(form.EntryDisplayImage(form.CurrentIndex) != displayBefore);
        const QImage shot = ui().TreasureList->viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(15 + 1, 1)), QColor(PaletteRgb(Black)));
        QCOMPARE(QColor(shot.pixel(15 + 16, 16)), QColor(PaletteRgb(Red)));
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
    const TARRAY before = *form.CurrentEntry();
    runFromPopup(ui().TreasureImage, ui().EditImage);

    QCOMPARE(m_messages.warnings, QStringList{form.MessageTexts->line(0)});
    QCOMPARE(m_messages.questions, 0);
    QVERIFY(!m_states.wasMinimised());
    QCOMPARE(tempFolderEntries(), QStringList());
    QCOMPARE(*form.CurrentEntry(), before);
}

// ---------------------------------------------------------------- make mask

void TestImageCommands::makeMask_data()
{
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<bool>("blackBackground");

    QTest::newRow("default picture: all black") << DefaultPicture() << false;
    QTest::newRow("red on black: white background") << RedOnBlack() << true;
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
    QCOMPARE(form.CurrentIndex, 1);
    const Bitmap otherMask = form.Document.entry(0)->Mask;

    runFromPopup(ui().TreasureImage, ui().CreateMask);

    QCOMPARE(m_messages.warnings, QStringList());
    QCOMPARE(m_messages.questions, 0);
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(tempFolderEntries(), QStringList());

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
    QCOMPARE(form.CurrentEntry()->Mask, made);
    QCOMPARE(form.CurrentEntry()->Image, picture);
    QCOMPARE(form.Document.entry(0)->Mask, otherMask);

    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 25));
    QCOMPARE(ui().TreasureMask->bitmap(), otherMask);
    QTest::mouseClick(ui().TreasureList->viewport(), Qt::LeftButton, {}, QPoint(30, 75));
    QCOMPARE(ui().TreasureMask->bitmap(), made);

    const QString packPath = m_work->filePath(QStringLiteral("tzlmask.pac"));
    auto *timer = new QTimer(this);
    m_timers << timer;
    connect(timer, &QTimer::timeout, this, [timer, packPath] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        dialog->selectFile(packPath);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start(0);
    form.SaveTFileClick();
    PackDocument saved;
    const PackStatus status = ReadPack(packPath, saved);
    QVERIFY2(status.ok(), qPrintable(status.message));
    QCOMPARE(saved.entryCount(), 2);
    QCOMPARE(saved.entry(1)->Mask, made);
    QCOMPARE(saved.entry(0)->Mask, otherMask);
}

int main(int argc, char *argv[])
{
    // The commands' temporary folder is one of our own, so the tests can
    // see every file made there; QDir::tempPath() follows TMPDIR.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString tempFolder = root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tempFolder);
    qputenv("TMPDIR", QFile::encodeName(tempFolder));
    // Qt would otherwise make its runtime folder in there.
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    HoardwickApplication app(argc, argv);
    TestImageCommands test(root.path(), tempFolder);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_image_commands.moc"
