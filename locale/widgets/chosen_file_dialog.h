#pragma once

#include "file_chooser.h"
#include "user_prompts.h"

// The dialog each file the user is asked to choose is chosen in: a pack by
// "tzl*.pac" (Save As adds the suffix and asks before replacing a file), a
// picture by "*.bmp", a paint program among the files one may run.
FileDialogSetup fileDialogSetup(FileToChoose kind);
