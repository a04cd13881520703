#pragma once

// The numbers of the language-table lines the program looks up, counted
// from 0, one name per use.

// MessageTexts (hkmessages.<code>).
namespace MessageLine {
enum Line : int {
    NoPaintProgram = 0, // "GEDIT" is empty or missing
    EditedFileGone = 1, // the paint program left no file to read
    OldHeader = 2,      // OS/2 core header
    PictureDepth = 3,   // a picture not of 8 bits per pixel
    Compressed = 4,
    NoPaletteFile = 5,           // the reference palette cannot be opened
    PaletteQuestion = 6,         // the text of the question box
    MaskDepth = 7,               // a mask neither of 8 nor of 1 bit per pixel
    CannotOpen = 8,              // a file cannot be opened, created or written
    NoMemory = 10,               // no buffer for the file
    WrongSize = 11,              // not exactly 32 x 32
    UnsavedChanges = 12,         // the question before unsaved changes are dropped
    ReopenPaintProgram = 13,     // the edited picture was refused: edit it again?
    SaveThenPressOk = 14,        // the paint program handed the file on and ended
    PaintProgramNotStarted = 15, // %1 the program, %2 the reason
    UnstorableCharacters = 16,   // %1 the characters the code page cannot hold
    CannotWrite = 17,            // a file cannot be saved (a language without it: CannotOpen)
    PaintProgramExitCode = 18,   // %1 the program, %2 its exit code
    PaintProgramCrashed = 19,    // %1 the program
    FileStillUnchanged = 20,     // OK pressed, the file as it was: wait again?
    RefusedDrawingKept = 21,     // %1 the copy of the refused file
    RecentPackGone = 22,         // %1 a pack of the recent list that no longer exists
    DeleteQuestion = 23,         // before a treasure is deleted: the later ones change slot
    // The names of the undo steps, shown after Undo and Redo.
    StepRename = 24,
    StepEnabled = 25,
    StepTyping = 26,
    StepAdd = 27,
    StepDuplicate = 28,
    StepDelete = 29,
    StepMove = 30,
    StepPicture = 31,
    StepMask = 32,
    StepMakeMask = 33,
};
} // namespace MessageLine

// LabelTexts (hklabels.<code>).
namespace LabelLine {
enum Line : int {
    FaceName = 0,       // the face of every control's font
    ProgramName = 1,    // the application title and the window caption
    FirstMainLabel = 2, // lines 2..9: the main window's labels in layout order
    AboutCaption = 10,
    ImageEditorCaption = 11,
    BrowseButton = 12,
    WarningCaption = 13,
    QuestionCaption = 14,
    ConvertButton = 15, // the palette question's third answer
    InformationCaption = 16,
    // What a screen reader says of the controls (a language without them:
    // the English texts). %1: the items of the picture popup.
    PictureBoxDescription = 17,
    MaskBoxDescription = 18,
    TreasureListDescription = 19,
    PaintProgramFieldDescription = 20,
    LanguageListName = 21,
};
} // namespace LabelLine

// MenuTexts (hkmenuitems.<code>); lines 0..13 are the items of the layout,
// in the order the window lists them.
namespace MenuLine {
enum Line : int {
    Save = 14, // File > Save (a language without it: the English text)
    // The Edit menu (a language without them: the English texts).
    EditMenu = 15,
    Undo = 16, // followed by the name of the step
    Redo = 17,
    Duplicate = 18,
    MoveUp = 19,
    MoveDown = 20,
    // Lines 21..23, like Save: a language without them shows the English text.
    NewPack = 21,     // File > New
    OpenRecent = 22,  // File > Open Recent
    ClearRecent = 23, // Open Recent > Clear list
};
} // namespace MenuLine
