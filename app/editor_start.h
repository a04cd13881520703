#pragma once

#include "program_directory.h"

#include <QString>

class QApplication;
class UserPrompts;

// The program's start-up after the application object exists (main() and
// the start-up tests both run it): ignores SIGXFSZ, sets the title, creates the main window
// on programDir, opens packPath in it when one is given (as File > Open
// does after its dialog; a failure is reported before the window shows),
// shows it, runs the event loop until the main
// window has closed and destroys the window. An exception during start-up
// is shown by the standard error display and ends the program without the
// main window ever being shown. Returns 0 on every path. With prompts given
// (a test's recording ones), the window and start-up tell the user through
// them instead.
int runEditor(QApplication &app, const QString &programDir = programDirectory(),
              const QString &packPath = QString(), UserPrompts *prompts = nullptr);
