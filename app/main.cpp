#include "editor_arguments.h"
#include "editor_start.h"
#include "hoardwick_application.h"

// `hoardwick [PACK]`: the editor, opening PACK after start-up. Exits with 0
// once the window has closed; --help, --version and wrong options answer
// on the terminal and end at once (EditorArguments).
int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    const EditorArguments arguments(QCoreApplication::arguments());
    arguments.print();
    if (arguments.exitStatus())
        return *arguments.exitStatus();
    return runEditor(app, programDirectory(), arguments.packPath());
}
