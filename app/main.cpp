#include "editor_arguments.h"
#include "editor_start.h"
#include "hoardwick_application.h"

// `hoardwick [PACK]`: the editor, opening PACK after start-up. Exits with 0
// once the window has closed; --help, --version and wrong options answer
// on the terminal and end at once (EditorArguments).
int main(int argc, char *argv[])
{
    // --help and --version answer before the application object exists,
    // so that they need no display. Anything else is read from what the
    // application object leaves: an option unknown here may be one of
    // Qt's own (-style, -platform), which it takes away.
    const EditorArguments early(commandLine(argc, argv));
    if (early.exitStatus() == 0) {
        early.print();
        return 0;
    }
    HoardwickApplication app(argc, argv);
    const EditorArguments arguments(QCoreApplication::arguments());
    arguments.print();
    if (arguments.exitStatus())
        return *arguments.exitStatus();
    return runEditor(app, programDirectory(), arguments.packPath());
}
