#include "editor_arguments.h"
#include "editor_start.h"
#include "hoardwick_application.h"

// `hoardwick [PACK]`: the editor, opening PACK after start-up. Exits with 0
// once the window has closed; --help, --version and wrong options answer
// on the terminal and end at once (EditorArguments).
int main(int argc, char *argv[])
{
    // Everything is read before the application object exists, which needs
    // a display: --help, --version and a wrong option answer on the
    // terminal without one. Qt's own options (-style, -platform) are left
    // to that object.
    const EditorArguments arguments(commandLine(argc, argv));
    arguments.print();
    if (arguments.exitStatus())
        return *arguments.exitStatus();
    HoardwickApplication app(argc, argv);
    return runEditor(app, programDirectory(), arguments.packPath());
}
