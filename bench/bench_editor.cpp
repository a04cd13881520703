// The editor measured against bare Qt in the same run, offscreen:
//  - start-up to the first shown and painted main window, against a bare
//    QMainWindow shown and painted the same way;
//  - Open of a full pack until the list has painted every visible item,
//    against reading the same pack alone;
//  - the peak memory of the editor with a full pack open minus that with
//    none, each measured in a child process of its own.
#include "full_pack.h"
#include "ratio_reporter.h"

#include "app/main_form.h"
#include "document/pack_io.h"
#include "ui_main_form.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>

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

void BM_BareWindowStartup(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.resize(426, 308);
        showAndPaint(window);
    }
}

void BM_EditorStartup(benchmark::State &state)
{
    for (auto _ : state) {
        TMainForm window;
        showAndPaint(window);
    }
}

void BM_ReadPackAlone(benchmark::State &state)
{
    const QString path = fullPackPath();
    for (auto _ : state) {
        PackDocument doc;
        if (!ReadPack(path, doc).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.entryCount());
    }
}

void BM_OpenUntilPainted(benchmark::State &state)
{
    const QString path = fullPackPath();
    TMainForm window;
    showAndPaint(window);
    for (auto _ : state) {
        window.OpenPackFile(path);
        window.ui->TreasureList->viewport()->repaint();
    }
    if (window.EntryCount() != PackDocument::MaxEntries)
        state.SkipWithError("the pack did not open");
}

BENCHMARK(BM_BareWindowStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPackAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUntilPainted)->Unit(benchmark::kMillisecond);

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

// Child mode: show the editor, open the full pack or nothing, paint, and
// print the peak resident size.
int memoryProbe(bool full)
{
    TMainForm window;
    showAndPaint(window);
    if (full)
        window.OpenPackFile(fullPackPath());
    window.ui->TreasureList->viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("%ld\n", peakResidentKiB());
    return 0;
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, workDir().path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, workDir().path());
    TMainForm::SetProgramDirOverride(QStringLiteral(HOARDWICK_PROGRAM_DIR));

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
    reporter.PrintRatio("editor start-up/bare window", "BM_EditorStartup", "BM_BareWindowStartup");
    reporter.PrintRatio("open until painted/read alone", "BM_OpenUntilPainted", "BM_ReadPackAlone");

    const long empty = runProbe("--memory-probe=empty");
    const long full = runProbe("--memory-probe=full");
    if (empty < 0 || full < 0)
        std::printf("peak memory: probe failed\n");
    else
        std::printf("peak memory: full pack %ld KiB, empty %ld KiB, difference %.2f MiB\n", full,
                    empty, double(full - empty) / 1024.0);
    return 0;
}
