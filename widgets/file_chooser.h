#pragma once

#include <QString>

#include <functional>

class FilePreview;
class QWidget;

// The file dialogs of the program, each with its own filter.
enum class FileKind {
    OpenPack,     // "tzl*.pac", suffix "pac"
    SavePack,     // "tzl*.pac", suffix "pac"; asks before replacing a file
    OpenPicture,  // "*.bmp", suffix "bmp"
    PaintProgram, // the programs one may run
};

// What a showing may add to its dialog.
struct FileDialogOptions
{
    // Makes the pane shown beside the file list (the dialog owns it); none
    // when empty.
    std::function<FilePreview *()> makePreview;
};

// Shows the file dialog of kind modally, owned by owner, proposing the file
// proposed (a folder: the dialog opens in it); returns the chosen file's
// full name, or an empty string when the user cancelled. A typed name is
// taken even when no such file exists.
QString chooseFile(QWidget *owner, FileKind kind, const QString &proposed,
                   const FileDialogOptions &options = {});
