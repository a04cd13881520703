#pragma once

#include <QString>

class UserPrompts;

// Help > Manual: the manual (manual_file.h) opened as the desktop opens
// such a file, in the program it has for it. A warning through prompts
// names the files looked for when there is none, or the manual when
// nothing on the system could open it.
void openManual(const QString &programDir, UserPrompts &prompts);
