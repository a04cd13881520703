#pragma once

#include <QString>

#include <functional>

// How a run of the paint program went.
struct PaintProgramRun
{
    enum class End {
        NotStarted, // it could not be started (startFailure says why)
        Crashed,    // it died of a signal or was killed
        ExitCode,   // it ended by itself with an exit code other than 0
        Normal,     // it ended by itself with exit code 0
    };

    // Why a program did not start, in words of no language.
    enum class StartFailure {
        NotFound, // no such file, or one that may not be run
        TimedOut, // it did not start in time
        Failed,   // it died or the system failed while it started
    };

    End end = End::NotStarted;
    StartFailure startFailure = StartFailure::NotFound;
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
