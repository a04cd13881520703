#pragma once

#include "user_prompts.h"

#include <QString>

class PackEditor;
class RememberedChoices;

// The commands on the pack's file: File > New, Open, Open Recent, Save and
// Save As, with the question before unsaved changes are dropped. The file
// dialogs propose the names remembered for them; a pack opened or saved
// goes first in Open Recent; what fails is told through the prompts.
class PackFileCommands
{
public:
    // All three must outlive the commands.
    PackFileCommands(PackEditor &editor, UserPrompts &prompts, RememberedChoices &remembered);

    // True when nothing unsaved would be lost: there is none, the user
    // discarded it, or saved it. Asked only when the language has the
    // question.
    bool mayDropUnsavedChanges();

    // File > New: after the question, an empty pack with no file yet.
    void newPack();
    // File > Open: after the question, the pack chosen in the open dialog.
    void open();
    // Reads the pack at path and shows it (no question asked), or tells
    // why it cannot be read and leaves everything as it was.
    void openFile(const QString &path);
    // File > Open Recent: a pack that no longer exists is said so (nothing
    // asked) and taken off the list; another opens after the question.
    void openRecent(const QString &path);
    // File > Save: the pack's own file, or Save As when it has none; Save
    // As. False when nothing was written (the dialog cancelled, or the write
    // failed and was told).
    bool save();
    bool saveAs();

    // Runs the file dialog of kind, proposing the name remembered for it
    // (Save As: the pack's own file once it has one); the name chosen, or
    // an empty one when cancelled.
    QString chooseFile(FileToChoose kind, const FilePreviewMaker &makePreview = {});

private:
    bool write(const QString &path);

    PackEditor &m_editor;
    UserPrompts &m_prompts;
    RememberedChoices &m_remembered;
};
