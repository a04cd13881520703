#pragma once

#include <QString>

// How a run of the paint program went.
struct PaintProgramRun
{
    // A run that ends by itself this soon after its start is taken for a
    // program that handed the file to a copy already running (GIMP,
    // xdg-open) rather than for an edit.
    static constexpr qint64 QuickEndMilliseconds = 3000;

    bool started = false;
    // Why it could not be started, as the system says it.
    QString error;
    // It ended by itself (not by a crash) within QuickEndMilliseconds.
    bool endedQuickly = false;
};
