#pragma once

#include "message_line.h"

#include <QString>
#include <QStringList>

#include <functional>

class FilePreview;

// The answers to the palette question: refuse the picture, keep its own
// palette, or convert it to the reference palette.
enum class PaletteAnswer { Refuse, Keep, Convert };

// The answers of the question before unsaved changes are dropped.
enum class SaveAnswer { Save, Discard, Cancel };

// The files the user is asked to choose, each in a dialog of its own.
enum class FileToChoose {
    OpenPack,     // a pack to open
    SavePack,     // where to save the pack; replacing a file is asked first
    OpenPicture,  // an image to load (a bitmap, a PNG, any image Qt reads)
    PaintProgram, // the paint program to run
    SaveImage,    // where to export a picture, a mask or a game image (PNG)
    OpenSheet,    // a sheet to import
    SaveSheet,    // where to export the sheet (PNG)
};
inline constexpr int FileToChooseCount = 7;

// Makes the pane shown beside the file list, owned by the dialog once made.
// The pane is a widget: the core only hands the maker on.
using FilePreviewMaker = std::function<FilePreview *()>;

// What the commands ask of the user, named by the message line and its
// arguments (filled into the line's %1, %2); whoever shows it looks the
// text and the caption up in the language in use. Questions closed without
// an answer refuse (No, Cancel).
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A warning box with a message line.
    virtual void warn(MessageLine::Line line, const QStringList &args = {}) = 0;
    // A warning box with a text made elsewhere (a failure report).
    virtual void warnText(const QString &text) = 0;
    // An information box with one OK button.
    virtual void inform(MessageLine::Line line, const QStringList &args = {}) = 0;
    // An information box with OK and Cancel: true for OK.
    virtual bool confirm(MessageLine::Line line) = 0;
    // The question box, Yes and No: true for Yes.
    virtual bool ask(MessageLine::Line line, const QStringList &args = {}) = 0;
    // The question box with a text made elsewhere (a label line).
    virtual bool askText(const QString &text) = 0;
    // That question when Yes throws the user's work away: No is the
    // default, so Enter keeps the work.
    virtual bool askToDiscard(const QString &text) = 0;
    // Whether to keep a picture's own palette, refuse it or convert it.
    virtual PaletteAnswer askPalette() = 0;
    // Save, Discard or Cancel before unsaved changes are dropped.
    virtual SaveAnswer askToSaveChanges() = 0;
    // The file of kind, proposing the file proposed (a name, or a folder
    // with one); returns its full name, or an empty string when the user
    // cancelled. A name typed is taken even when no such file exists.
    virtual QString chooseFile(FileToChoose kind, const QString &proposed,
                               const FilePreviewMaker &makePreview = {}) = 0;
    // The standard error display.
    virtual void showError(const QString &text) = 0;
};
