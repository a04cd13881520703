#pragma once

#include "paint_program_run.h"

#include <QString>

// Runs the paint program on file and waits for its end, between the
// wait's begins and ends. The file's path is its one
// argument: no command line is parsed and no shell runs. The wait runs a
// local event loop, so events go on being handled; keeping the document
// unchanged meanwhile is the caller's part. A program that
// cannot be started means no wait and no prompt.
PaintProgramRun runPaintProgram(const QString &program, const QString &file, const PaintWait &wait);

// Whether runPaintProgram would find program: a name with a folder in it
// names an executable file, a bare name one on the PATH.
bool paintProgramFound(const QString &program);
