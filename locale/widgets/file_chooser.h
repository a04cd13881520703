#pragma once

#include <QString>

class QWidget;

// The file dialogs of the program, each with its own filter.
enum class FileKind {
    OpenPack,     // "tzl*.pac", suffix "pac"
    SavePack,     // "tzl*.pac", suffix "pac"; no question before replacing
    OpenPicture,  // "*.bmp", suffix "bmp"
    PaintProgram, // the programs one may run
};

// Shows the file dialog of kind modally, owned by owner, proposing the file
// proposed; returns the chosen file's full name, or an empty string when the
// user cancelled. A typed name is taken even when no such file exists.
QString ChooseFile(QWidget *owner, FileKind kind, const QString &proposed);

// Where the choice is made. The default shows a real file dialog, made for
// each showing; tests install one that answers at once.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual QString choose(QWidget *owner, FileKind kind, const QString &proposed) = 0;
};

// Installs a chooser (nullptr restores the real dialogs); returns the old one.
FileChooser *SetFileChooser(FileChooser *chooser);
