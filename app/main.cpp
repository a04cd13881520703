#include "editor_start.h"
#include "hoardwick_application.h"

// The editor takes no command-line arguments and always exits with 0.
int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    return RunEditor(app);
}
