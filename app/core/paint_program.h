#pragma once

#include "editor_prompts.h"

#include <QString>

// Runs the paint program on file and waits for its end, between the
// prompts' paintWaitBegins and paintWaitEnds. The file's path is its one
// argument: no command line is parsed and no shell runs. The wait blocks
// this thread without handling events, so nothing can change the document
// meanwhile. A program that cannot be started means no wait.
void RunPaintProgram(const QString &program, const QString &file, const EditorPrompts &prompts);
