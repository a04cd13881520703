#pragma once

#include <QString>

#include <functional>

// How a run of the paint program went.
struct PaintProgramRun
{
    enum class End {
        NotStarted, // it could not be started (error says why)
        Crashed,    // it died of a signal or was killed
        ExitCode,   // it ended by itself with an exit code other than 0
        Normal,     // it ended by itself with exit code 0
    };

    End end = End::NotStarted;
    // Why it could not be started, as the system says it.
    QString error;
    // The code it ended with (End::ExitCode).
    int exitCode = 0;
};

// What the caller does around the wait for the paint program: before it
// and after it, whichever way it ended. Either may be empty.
struct PaintWait
{
    std::function<void()> begins;
    std::function<void()> ends;
};

// Runs the paint program on a file and waits for its end, between the
// wait's begins and ends (runPaintProgram does it with a real process; the
// edit command's tests put in one of their own).
using PaintProgramRunner = std::function<PaintProgramRun(
    const QString &program, const QString &file, const PaintWait &wait)>;
