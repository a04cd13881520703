// The editor measured against bare Qt in the same run, offscreen:
//  - start-up of a whole process to the first shown and painted main
//    window (as every start but the first, and the first on its own),
//    against a process that shows and paints a bare QMainWindow, the
//    medians of their wall and CPU time;
//  - Open of a full pack until the list has painted every visible item,
//    against the toolkit's own floors: reading the same pack into a bare
//    QListView over a minimal model of the same 256 names and pictures,
//    shown at the same size and painted; and Open until every control that
//    shows the pack has painted, against bare widgets of the same content
//    (that list, three QPlainTextEdits with its texts, the first entry's
//    picture and mask in two labels), each at its control's place and size;
//  - the peak memory of the editor with a full pack open minus that with
//    none, each measured in a child process of its own;
//  - undo and redo of a step on a full pack, against the command itself,
//    with the treasure list's model and view following the editor.
#include "bitmap_image.h"
#include "code_page.h"
#include "full_pack.h"
#include "main_form.h"
#include "memo_text.h"
#include "pack_editor.h"
#include "pack_io.h"
#include "picture_box.h"
#include "ratio_reporter.h"
#include "treasure_list_box.h"
#include "treasure_list_delegate.h"
#include "treasure_list_model.h"
#include "user_prompts.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString fullPackPath()
{
    static const QString path = [] {
        const QString p = workDir().filePath(QStringLiteral("tzlfull.pac"));
        if (!WritePack(p, FullPackDocument()).ok())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
        return p;
    }();
    return path;
}

void showAndPaint(QWidget &window)
{
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
}

// The least a list of the pack's entries needs: names and pictures,
// converted when the view asks for them.
class BareListModel : public QAbstractListModel
{
public:
    void setDocument(PackDocument document)
    {
        beginResetModel();
        m_document = std::move(document);
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return m_document.entryCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreasureEntry *entry = m_document.entry(index.row());
        if (!entry)
            return QVariant();
        if (role == Qt::DisplayRole)
            return CodePage::decode(entry->Name);
        if (role == Qt::DecorationRole)
            return bitmapToImage(entry->Image, PictureBox::MaxShownSize);
        return QVariant();
    }

private:
    PackDocument m_document;
};

// The controls that show a pack, by their layout names: the list, the
// three texts, the picture and the mask.
constexpr const char *ContentControls[] = {"TreasureList", "TreasureName",  "Comments",
                                           "Copyright",    "TreasureImage", "TreasureMask"};

QListView *treasureList(TMainForm &window)
{
    return window.findChild<TreasureListBox *>(QStringLiteral("TreasureList"));
}

void BM_BareListUntilPainted(benchmark::State &state)
{
    const QString path = fullPackPath();
    TMainForm sizeOf(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    BareListModel model;
    QListView view;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.setIconSize(QSize(32, 32));
    view.resize(treasureList(sizeOf)->size());
    showAndPaint(view);
    for (auto _ : state) {
        PackDocument doc;
        if (!ReadPack(path, doc).ok())
            state.SkipWithError("read failed");
        model.setDocument(std::move(doc));
        view.viewport()->repaint();
    }
}

// The window's content of a pack in bare widgets, each at its control's
// place and size: the list, the three texts and the two images.
void BM_BareWidgetsUntilPainted(benchmark::State &state)
{
    const QString path = fullPackPath();
    TMainForm layout(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    QWidget window;
    window.resize(layout.size());
    BareListModel model;
    auto *list = new QListView(&window);
    list->setModel(&model);
    list->setUniformItemSizes(true);
    list->setIconSize(QSize(32, 32));
    std::array<QPlainTextEdit *, 3> texts{};
    for (QPlainTextEdit *&text : texts)
        text = new QPlainTextEdit(&window);
    auto *picture = new QLabel(&window);
    auto *mask = new QLabel(&window);
    const QList<QWidget *> content{list, texts[0], texts[1], texts[2], picture, mask};
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (const QWidget *control = layout.findChild<QWidget *>(QLatin1String(ContentControls[i])))
            content[i]->setGeometry(control->geometry());
    }
    showAndPaint(window);
    for (auto _ : state) {
        PackDocument doc;
        if (!ReadPack(path, doc).ok())
            state.SkipWithError("read failed");
        texts[0]->setPlainText(memoTextFromBytes(doc.text(PackText::Detail)));
        texts[1]->setPlainText(memoTextFromBytes(doc.text(PackText::Comment)));
        texts[2]->setPlainText(memoTextFromBytes(doc.text(PackText::Copyright)));
        if (const TreasureEntry *first = doc.entry(0)) {
            picture->setPixmap(QPixmap::fromImage(bitmapToImage(first->Image, picture->size())));
            mask->setPixmap(QPixmap::fromImage(bitmapToImage(first->Mask, mask->size())));
        }
        model.setDocument(std::move(doc));
        for (QWidget *control : content)
            control->repaint();
    }
}

// The pack editor and its list alone: Open through PackEditor into the
// treasure list's model, view and delegate, without the rest of the window.
void BM_EditorListUntilPainted(benchmark::State &state)
{
    const QString path = fullPackPath();
    TMainForm sizeOf(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    PackEditor editor(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    TreasureListModel model(editor);
    TreasureListBox view;
    view.setModel(&model);
    view.setItemDelegate(new TreasureListDelegate(&view));
    view.resize(treasureList(sizeOf)->size());
    showAndPaint(view);
    for (auto _ : state) {
        if (!editor.openPack(path).ok())
            state.SkipWithError("the pack did not open");
        view.viewport()->repaint();
    }
}

void BM_OpenUntilPainted(benchmark::State &state)
{
    const QString path = fullPackPath();
    TMainForm window(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    showAndPaint(window);
    for (auto _ : state) {
        window.openPackFile(path);
        treasureList(window)->viewport()->repaint();
    }
    if (window.editor().entryCount() != PackDocument::MaxEntries)
        state.SkipWithError("the pack did not open");
}

// The same until every control that shows the pack has painted: the list,
// the three texts and the two picture boxes, as the bare widgets below.
void BM_OpenUntilContentPainted(benchmark::State &state)
{
    const QString path = fullPackPath();
    TMainForm window(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    QList<QWidget *> content;
    for (const char *name : ContentControls)
        content.append(window.findChild<QWidget *>(QLatin1String(name)));
    showAndPaint(window);
    for (auto _ : state) {
        window.openPackFile(path);
        for (QWidget *control : std::as_const(content))
            control->repaint();
    }
    if (window.editor().entryCount() != PackDocument::MaxEntries)
        state.SkipWithError("the pack did not open");
}

// Answers Yes to the delete question; nothing else is asked of it.
class YesPrompts : public UserPrompts
{
public:
    void warn(MessageLine::Line, const QStringList &) override { }
    void warnText(const QString &) override { }
    void inform(MessageLine::Line, const QStringList &) override { }
    bool confirm(MessageLine::Line) override { return true; }
    bool ask(MessageLine::Line, const QStringList &) override { return true; }
    bool askText(const QString &) override { return true; }
    bool askToDiscard(const QString &) override { return true; }
    PaletteAnswer askPalette() override { return PaletteAnswer::Refuse; }
    SaveAnswer askToSaveChanges() override { return SaveAnswer::Cancel; }
    QString chooseFile(FileToChoose, const QString &, const FilePreviewMaker &) override
    {
        return QString();
    }
    void showError(const QString &) override { }
};

// The commands whose undo and redo are measured, each on the full pack:
// Delete of the first entry (every later one changes slot), Move of the
// first entry to the last slot, a rename, the enabled flag, typing in a pack
// text (each time a step of its own) and a picture loaded from a file. Add
// and Duplicate stop at a full pack.
enum class Command { Delete, Move, Rename, Flag, Text, Picture };

// Two bitmap files for Load: the first entry's picture with its last pixel
// changed, to two values it never holds, so every load is a change.
QString pictureFile(int which, const Bitmap &picture)
{
    const QString path = workDir().filePath(QStringLiteral("picture%1.bmp").arg(which));
    if (!QFile::exists(path)) {
        QByteArray bytes = picture.savedForm().toByteArray();
        bytes.back() = char(0xF0 + which);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return path;
}

// The editor with the full pack open and the list following it, as in the
// window; the first entry current.
struct EditorWithList
{
    EditorWithList()
        : editor(QStringLiteral(HOARDWICK_PROGRAM_DIR))
        , model(editor)
    {
        view.setModel(&model);
        view.followCurrentIndex(editor);
        view.resize(200, 400);
        if (!editor.openPack(fullPackPath()).ok())
            std::fprintf(stderr, "the full pack did not open\n");
    }
    bool run(Command command)
    {
        editor.setCurrentIndex(0);
        switch (command) {
        case Command::Delete:
            return editor.deleteEntry(prompts);
        case Command::Move:
            return editor.moveEntry(0, PackDocument::MaxEntries - 1);
        case Command::Rename:
            // Every other time the name is back: never the same bytes twice.
            renamed = !renamed;
            editor.commitName(renamed ? QStringLiteral("Renamed") : QStringLiteral("Again"));
            return true;
        case Command::Flag:
            editor.commitEnabled(editor.currentEntry()->Enabled == 0);
            return true;
        case Command::Text:
            renamed = !renamed;
            editor.endTypingStep();
            editor.setPackText(PackText::Comment,
                               renamed ? QStringLiteral("Typed") : QStringLiteral("Again"));
            return true;
        case Command::Picture: {
            renamed = !renamed;
            const Bitmap before = editor.currentEntry()->image(ImageKind::Picture);
            editor.setImageTag(ImageKind::Picture);
            // A bitmap the rules take: never previewed.
            editor.loadImageFile(pictureFile(renamed ? 1 : 2, before), prompts, {});
            return editor.currentEntry()->image(ImageKind::Picture).savedForm()
                != before.savedForm();
        }
        }
        return false;
    }
    PackEditor editor;
    TreasureListModel model;
    TreasureListBox view;
    YesPrompts prompts;
    bool renamed = false;
};

// One of the three, timed: the command itself (its undo untimed), its undo
// (its redo untimed) or its redo (its undo untimed).
enum class Timed { Command, Undo, Redo };

// Steps in a row between two pauses of the clock: the pause costs more than
// one step on a busy machine.
constexpr int StepsInARow = 16;

void BM_Step(benchmark::State &state, Command command, Timed timed)
{
    EditorWithList pack;
    const auto repeat = [](const std::function<void()> &step) {
        for (int i = 0; i < StepsInARow; ++i)
            step();
    };
    const std::function<void()> run = [&] {
        if (!pack.run(command))
            state.SkipWithError("the command did nothing");
    };
    const std::function<void()> undo = [&] { pack.editor.undo(); };
    const std::function<void()> redo = [&] { pack.editor.redo(); };
    const std::function<void()> &measured = timed == Timed::Command ? run
        : timed == Timed::Undo                                      ? undo
                                                                    : redo;
    const std::function<void()> &back = timed == Timed::Undo ? redo : undo;
    if (timed != Timed::Command)
        repeat(run);
    if (timed == Timed::Redo)
        repeat(undo);
    for (auto _ : state) {
        repeat(measured);
        state.PauseTiming();
        repeat(back);
        state.ResumeTiming();
    }
    // Undo ends with the steps done again: the entries deleted are gone.
    const bool deleted = command == Command::Delete && timed == Timed::Undo;
    if (pack.editor.entryCount() != PackDocument::MaxEntries - (deleted ? StepsInARow : 0))
        state.SkipWithError("the steps did not take each other back");
}

BENCHMARK_CAPTURE(BM_Step, DeleteCommand, Command::Delete, Timed::Command);
BENCHMARK_CAPTURE(BM_Step, DeleteUndo, Command::Delete, Timed::Undo);
BENCHMARK_CAPTURE(BM_Step, DeleteRedo, Command::Delete, Timed::Redo);
BENCHMARK_CAPTURE(BM_Step, MoveCommand, Command::Move, Timed::Command);
BENCHMARK_CAPTURE(BM_Step, MoveUndo, Command::Move, Timed::Undo);
BENCHMARK_CAPTURE(BM_Step, MoveRedo, Command::Move, Timed::Redo);
BENCHMARK_CAPTURE(BM_Step, RenameCommand, Command::Rename, Timed::Command);
BENCHMARK_CAPTURE(BM_Step, RenameUndo, Command::Rename, Timed::Undo);
BENCHMARK_CAPTURE(BM_Step, RenameRedo, Command::Rename, Timed::Redo);
BENCHMARK_CAPTURE(BM_Step, FlagCommand, Command::Flag, Timed::Command);
BENCHMARK_CAPTURE(BM_Step, FlagUndo, Command::Flag, Timed::Undo);
BENCHMARK_CAPTURE(BM_Step, FlagRedo, Command::Flag, Timed::Redo);
BENCHMARK_CAPTURE(BM_Step, TextCommand, Command::Text, Timed::Command);
BENCHMARK_CAPTURE(BM_Step, TextUndo, Command::Text, Timed::Undo);
BENCHMARK_CAPTURE(BM_Step, TextRedo, Command::Text, Timed::Redo);
BENCHMARK_CAPTURE(BM_Step, PictureCommand, Command::Picture, Timed::Command);
BENCHMARK_CAPTURE(BM_Step, PictureUndo, Command::Picture, Timed::Undo);
BENCHMARK_CAPTURE(BM_Step, PictureRedo, Command::Picture, Timed::Redo);

BENCHMARK(BM_BareListUntilPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWidgetsUntilPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorListUntilPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUntilPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUntilContentPainted)->Unit(benchmark::kMillisecond);

// The peak resident size of this process image. getrusage's maxrss would
// carry over the parent's size through fork and exec; VmHWM starts afresh.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Child mode: show the editor, open the full pack or nothing, paint, and
// print the peak resident size.
int memoryProbe(bool full)
{
    TMainForm window(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    showAndPaint(window);
    if (full) {
        window.openPackFile(fullPackPath());
        if (window.editor().entryCount() != PackDocument::MaxEntries)
            return 1;
    }
    treasureList(window)->viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("%ld\n", peakResidentKiB());
    return 0;
}

// The windows whose start-up is measured, each in a process of its own:
// the editor as it starts every time but the first, its settings holding
// the language; the editor's first start, which finds no settings and
// stores the language it takes; a bare QMainWindow of the same size, which
// draws no text and so never loads the font database; and the same bare
// window with a menu bar and a label, the least a window with text costs.
enum class StartupWindow { Editor, EditorFirstStart, Bare, BareWithText };

const char *probeArgument(StartupWindow window)
{
    switch (window) {
    case StartupWindow::Editor:
        return "--startup-probe=editor";
    case StartupWindow::EditorFirstStart:
        return "--startup-probe=editor-first-start";
    case StartupWindow::Bare:
        return "--startup-probe=bare";
    case StartupWindow::BareWithText:
        break;
    }
    return "--startup-probe=bare-text";
}

// Where a probe keeps its settings: the folder its parent names, else one
// of its own.
const char *const SettingsFolderVariable = "HOARDWICK_BENCH_SETTINGS";

// Child mode: start-up until the first shown and painted window, then exit.
int startupProbe(StartupWindow kind)
{
    std::unique_ptr<QMainWindow> window;
    if (kind == StartupWindow::Editor || kind == StartupWindow::EditorFirstStart) {
        window = std::make_unique<TMainForm>(QStringLiteral(HOARDWICK_PROGRAM_DIR));
    } else {
        window = std::make_unique<QMainWindow>();
        window->resize(426, 308);
        if (kind == StartupWindow::BareWithText) {
            for (const char *menu : {"&File", "&Config", "&Help"})
                window->menuBar()->addMenu(QString::fromLatin1(menu));
            window->setCentralWidget(new QLabel(QStringLiteral("TreasureList")));
        }
    }
    showAndPaint(*window);
    return 0;
}

// The CPU time (user and system) of the children waited for so far, in
// milliseconds.
double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median wall and CPU time of a window's start-up, in milliseconds.
struct Startup
{
    double wallMs = -1;
    double cpuMs = -1;
};

// Whole-process start-up of each window, alternating, as the median of the
// rounds. The probes share one settings folder, where an uncounted first
// round leaves the language the editor stores at its first start; each
// first start gets an empty folder. An empty array when a probe failed.
std::array<Startup, 4> measureStartups(int rounds)
{
    const StartupWindow windows[] = {StartupWindow::Editor, StartupWindow::EditorFirstStart,
                                     StartupWindow::Bare, StartupWindow::BareWithText};
    std::array<std::vector<double>, 4> wall;
    std::array<std::vector<double>, 4> cpu;
    for (int i = -1; i < rounds; ++i) {
        for (size_t w = 0; w < wall.size(); ++w) {
            QTemporaryDir firstStartSettings;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(SettingsFolderVariable),
                               windows[w] == StartupWindow::EditorFirstStart
                                   ? firstStartSettings.path()
                                   : workDir().path());
            QProcess child;
            child.setProcessEnvironment(environment);
            const double cpuBefore = childrenCpuMs();
            QElapsedTimer timer;
            timer.start();
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(probeArgument(windows[w]))});
            if (!child.waitForFinished(60000) || child.exitCode() != 0)
                return {};
            const double wallMs = double(timer.nsecsElapsed()) / 1e6;
            if (i >= 0) {
                wall[w].push_back(wallMs);
                cpu[w].push_back(childrenCpuMs() - cpuBefore);
            }
        }
    }
    std::array<Startup, 4> medians;
    for (size_t w = 0; w < medians.size(); ++w)
        medians[w] = Startup{median(wall[w]), median(cpu[w])};
    return medians;
}

long runProbe(const char *mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings and temporary files of the runs stay in a folder of their own.
    const QString settingsFolder = qEnvironmentVariableIsSet(SettingsFolderVariable)
        ? qEnvironmentVariable(SettingsFolderVariable)
        : workDir().path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);

    for (const StartupWindow window : {StartupWindow::Editor, StartupWindow::EditorFirstStart,
                                       StartupWindow::Bare, StartupWindow::BareWithText}) {
        if (argc == 2 && std::strcmp(argv[1], probeArgument(window)) == 0)
            return startupProbe(window);
    }
    if (argc == 2 && std::strcmp(argv[1], "--memory-probe=full") == 0)
        return memoryProbe(true);
    if (argc == 2 && std::strcmp(argv[1], "--memory-probe=empty") == 0)
        return memoryProbe(false);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("open until painted/bare list view", "BM_OpenUntilPainted",
                        "BM_BareListUntilPainted");
    reporter.PrintRatio("pack editor and its list/bare list view", "BM_EditorListUntilPainted",
                        "BM_BareListUntilPainted");
    reporter.PrintRatio("open until its controls have painted/bare widgets of the same content",
                        "BM_OpenUntilContentPainted", "BM_BareWidgetsUntilPainted");
    for (const char *command : {"Delete", "Move", "Rename", "Flag", "Text", "Picture"}) {
        for (const char *step : {"Undo", "Redo"}) {
            const std::string label = std::string(step) + " of " + command + "/" + command;
            const std::string run = std::string("BM_Step/") + command + step;
            const std::string base = std::string("BM_Step/") + command + "Command";
            reporter.PrintRatio(label.c_str(), run.c_str(), base.c_str());
        }
    }

    const auto [editor, firstStart, bare, text] = measureStartups(10);
    if (editor.wallMs < 0) {
        std::printf("start-up: probe failed\n");
    } else {
        std::printf("start-up to the first painted window, medians of 10 in ms (CPU time): editor "
                    "%.1f (%.1f), its first start %.1f (%.1f), bare window %.1f (%.1f), bare "
                    "window with text %.1f (%.1f)\n",
                    editor.wallMs, editor.cpuMs, firstStart.wallMs, firstStart.cpuMs, bare.wallMs,
                    bare.cpuMs, text.wallMs, text.cpuMs);
        const auto ratio = [](const char *label, const Startup &run, const Startup &base) {
            std::printf("%s = %.2f (CPU time %.2f)\n", label, run.wallMs / base.wallMs,
                        run.cpuMs / base.cpuMs);
        };
        ratio("start-up editor/bare", editor, bare);
        ratio("start-up editor/bare with text", editor, text);
        ratio("start-up first start/bare with text", firstStart, text);
    }

    const long empty = runProbe("--memory-probe=empty");
    const long full = runProbe("--memory-probe=full");
    if (empty < 0 || full < 0)
        std::printf("peak memory: probe failed\n");
    else
        std::printf("peak memory: full pack %ld KiB, empty %ld KiB, difference %.2f MiB\n", full,
                    empty, double(full - empty) / 1024.0);
    return 0;
}
