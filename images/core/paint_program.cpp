#include "paint_program.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

PaintProgramRun::StartFailure startFailureOf(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return PaintProgramRun::StartFailure::NotFound;
    case QProcess::Timedout:
        return PaintProgramRun::StartFailure::TimedOut;
    case QProcess::Crashed:
    case QProcess::ReadError:
    case QProcess::WriteError:
    case QProcess::UnknownError:
        break;
    }
    return PaintProgramRun::StartFailure::Failed;
}

} // namespace

PaintProgramRun runPaintProgram(const QString &program, const QString &file,
                                const PaintWait &around)
{
    QProcess paint;
    paint.setProgram(program);
    paint.setArguments({QDir::toNativeSeparators(file)});
    // The program shares our standard channels, so its output never fills a
    // pipe that nobody reads.
    paint.setProcessChannelMode(QProcess::ForwardedChannels);
    paint.setInputChannelMode(QProcess::ForwardedInputChannel);

    QEventLoop wait;
    QObject::connect(&paint, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&paint, &QProcess::errorOccurred, &wait, [&] {
        if (paint.state() == QProcess::NotRunning)
            wait.quit();
    });

    PaintProgramRun run;
    paint.start();
    if (!paint.waitForStarted(-1)) {
        run.startFailure = startFailureOf(paint.error());
        return run;
    }
    if (around.begins)
        around.begins();
    // The end is signalled from the event loop, so it cannot slip past.
    if (paint.state() != QProcess::NotRunning)
        wait.exec();
    if (paint.exitStatus() == QProcess::CrashExit) {
        run.end = PaintProgramRun::End::Crashed;
    } else if (paint.exitCode() != 0) {
        run.end = PaintProgramRun::End::ExitCode;
        run.exitCode = paint.exitCode();
    } else {
        run.end = PaintProgramRun::End::Normal;
    }
    if (around.ends)
        around.ends();
    return run;
}

// QProcess runs a name with a folder in it as it stands and looks a bare
// name up on the PATH.
bool paintProgramFound(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (program.contains(QLatin1Char('/')) || program.contains(QDir::separator())) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}
