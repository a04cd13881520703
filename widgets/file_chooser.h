#pragma once

#include <QString>

#include <functional>

class FilePreview;
class QWidget;

// What a file dialog lists and how it takes a name.
struct FileDialogSetup
{
    enum class Mode {
        Open,
        Save, // asks before replacing a file
    };
    Mode mode = Mode::Open;
    // The one filter, whose description is its pattern ("tzl*.pac"); empty
    // lists the files one may run (programs need not carry an extension)
    // and the folders to move through.
    QString pattern;
    // Added to a typed name that has no suffix; none when empty.
    QString defaultSuffix;
};

// What a showing may add to its dialog.
struct FileDialogOptions
{
    // Makes the pane shown beside the file list (the dialog owns it); none
    // when empty.
    std::function<FilePreview *()> makePreview;
};

// Shows a file dialog of setup modally, owned by owner, proposing the file
// proposed (a folder: the dialog opens in it); returns the chosen file's
// full name, or an empty string when the user cancelled. A typed name is
// taken even when no such file exists.
QString chooseFile(QWidget *owner, const FileDialogSetup &setup, const QString &proposed,
                   const FileDialogOptions &options = {});
