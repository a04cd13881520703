#pragma once

#include "user_prompts.h"

#include <QImage>
#include <QString>

class PackEditor;
class PackFileCommands;

// The commands that write the treasures' art as PNG files and read a sheet
// back: the picture box's Export as PNG and Export as the game shows it,
// File > Export sheet and Import sheet. The files are chosen in the file
// dialogs of PackFileCommands (their folders remembered); a file that
// cannot be written or read is warned of, naming it and the reason.
class ArtFileCommands
{
public:
    // All three must outlive the commands.
    ArtFileCommands(PackEditor &editor, UserPrompts &prompts, PackFileCommands &files);

    // The current entry's picture or mask (targetKind()) as it is stored.
    void exportImage();
    // The current entry as the game shows it: 32 bits, the mask's
    // transparent cells clear.
    void exportGameImage();
    // Every treasure as the game shows it in one sheet (gameSheet); then,
    // asked, the masks in a second one beside it ("<name>-masks.png"). A
    // pack without treasures writes nothing and says so.
    void exportSheet();
    // A sheet chosen in its dialog, read as PackEditor::importSheet reads it.
    void importSheet();

    // Where the masks' sheet goes beside the sheet at path.
    static QString maskSheetPath(const QString &path);

private:
    // Writes image as a PNG at path; false, the user told, when it fails.
    bool write(const QString &path, const QImage &image);

    PackEditor &m_editor;
    UserPrompts &m_prompts;
    PackFileCommands &m_files;
};
