#pragma once

#include "accept_bitmap.h"

#include <functional>

// How the image commands reach the user and the window: the warnings and
// the palette question of the acceptance rules, and the window's part in
// the wait for the paint program.
struct EditorPrompts
{
    AcceptPrompts accept;
    // Before the wait for the paint program (the window goes out of the
    // way) and after it, whichever way it ended (the window comes back).
    std::function<void()> paintWaitBegins;
    std::function<void()> paintWaitEnds;
};
