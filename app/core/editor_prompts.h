#pragma once

#include "accept_bitmap.h"
#include "message_line.h"
#include "paint_program_run.h"

#include <QString>

#include <functional>

// How the image commands reach the user and the window: the warnings and
// the palette question of the acceptance rules, the edit command's own
// messages, and the window's part in the wait for the paint program.
struct EditorPrompts
{
    AcceptPrompts accept;
    // A warning whose text is made here (a message line with its
    // placeholders filled in).
    std::function<void(const QString &text)> warnText;
    // An information box whose text is made here, with one OK button.
    std::function<void(const QString &text)> informText;
    // An information box with a message line and the buttons OK and
    // Cancel: true for OK.
    std::function<bool(MessageLine::Line line)> confirm;
    // The question box with a message line: true for Yes.
    std::function<bool(MessageLine::Line line)> ask;
    // Before the wait for the paint program (the window goes out of the
    // way) and after it, whichever way it ended (the window comes back).
    PaintWait paintWait;
};
