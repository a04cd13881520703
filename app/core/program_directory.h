#pragma once

#include <QString>

// ProgramDir: the folder of the running program, its full path cut at the
// last separator (native separators, no trailing one), so a program at the
// root gives an empty ProgramDir. The language files, the language list and
// the reference palette are looked up there.
QString programDirectory();
