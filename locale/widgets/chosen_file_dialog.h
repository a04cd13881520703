#pragma once

#include "file_chooser.h"
#include "user_prompts.h"

class TextTable;

// The dialog each file the user is asked to choose is chosen in, its
// filters described in the language of labels: a pack among all packs
// first, then the packs named "tzl*.pac" and all files (Save As adds the
// suffix and asks before replacing a file); a picture among the images Qt
// reads, then bitmaps and all files; a sheet to import among PNG images,
// then the images Qt reads and all files; an export among PNG images, then
// all files (".png" added, a file replaced only when the user says so); a
// paint program among the files one may run, then all files.
FileDialogSetup fileDialogSetup(FileToChoose kind, const TextTable &labels);
