#pragma once

class TextTable;

// What the program does the way it did before a line existed, for a
// language file made before that line: each way is decided once, when the
// tables load, from whether the file has the line the newer way speaks with
// (the shipped language files have every line). Lines that only word
// something need no way here: their lookup answers all the same.
struct LanguageWays
{
    // The question before unsaved changes are dropped (UnsavedChanges); else
    // they are dropped without a word.
    bool asksBeforeDroppingChanges = true;
    // The palette question's third answer, Convert (label ConvertButton);
    // else Yes keeps the picture's palette and No refuses it.
    bool offersPaletteConversion = true;
    // Edit, when the paint program cannot be started
    // (PaintProgramNotStarted): it is named and the picture kept; else the
    // wait begins and ends and the unchanged file is judged.
    bool namesUnstartedPaintProgram = true;
    // When it crashed (PaintProgramCrashed) or ended with an exit code
    // (PaintProgramExitCode): it is named, and only a changed file judged;
    // else the file is judged.
    bool namesCrashedPaintProgram = true;
    bool namesFailedPaintProgram = true;
    // When it ended leaving the file as it was (SaveThenPressOk): the user
    // says when to judge it; else it is judged at once.
    bool waitsForPaintHandOff = true;
    // When the file is still unchanged after that (FileStillUnchanged): the
    // user is asked whether to wait again; else it is judged.
    bool asksToWaitAgain = true;
    // When the rules refuse a drawing the user changed (ReopenPaintProgram):
    // the user is asked whether to send it back; else the command ends.
    bool offersPaintProgramAgain = true;
    // When the command ends without storing the user's drawing
    // (RefusedDrawingKept): it is kept in a copy the user is told of; else
    // nothing is kept.
    bool keepsUnstoredDrawing = true;
};

// The ways of a language of these label and message tables.
LanguageWays languageWaysOf(const TextTable &labels, const TextTable &messages);
