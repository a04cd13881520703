#pragma once

#include <QList>
#include <QString>

#include <functional>

class FilePreview;
class QWidget;

// One choice of what a file dialog lists: "Treasure packs (tzl*.pac)".
struct FileFilter
{
    QString description;
    // Wildcards separated by blanks; "*" lists every file.
    QString patterns;
    // Lists only the files one may run (programs need not carry an
    // extension) among those the patterns list, and the folders.
    bool programsOnly = false;

    // The filter as the dialog offers it: the description, then the
    // patterns in brackets.
    QString nameFilter() const;
};

// What a file dialog lists and how it takes a name.
struct FileDialogSetup
{
    enum class Mode {
        Open,
        Save, // asks before replacing a file
    };
    Mode mode = Mode::Open;
    // The filters offered, in order; the first is chosen when the dialog
    // opens. None lists every file.
    QList<FileFilter> filters;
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
