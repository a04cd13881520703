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
    SaveThenPressOk = 14,        // no longer shown: a language with it waits for a hand-off
    PaintProgramNotStarted = 15, // %1 the program, %2 the reason
    // 16: a box that named the characters the code page cannot hold; the
    // notice of line 75 (UnstorableInField) says it now.
    CannotWrite = 17,          // a file cannot be saved (a language without it: CannotOpen)
    PaintProgramExitCode = 18, // %1 the program, %2 its exit code
    PaintProgramCrashed = 19,  // %1 the program
    FileStillUnchanged = 20,   // OK pressed, the file as it was: wait again?
    RefusedDrawingKept = 21,   // %1 the copy of the refused file
    RecentPackGone = 22,       // %1 a pack of the recent list that no longer exists
    DeleteQuestion = 23,       // before a treasure is deleted: the later ones change slot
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
    // Lines 34 onward, like 22..33: a language without them shows the English
    // text. The Reason lines say why a file cannot be used; the Program ones
    // why a paint program cannot start.
    NoPreview = 34,        // the picture dialog's pane on a file it cannot show
    BitmapReadFailed = 35, // %1 the file, %2 the reason (a Reason line)
    BitmapUnusable = 36,   // %1 the file, %2 the reason
    PackUnreadable = 37,   // %1 the pack, %2 the reason
    ReasonCannotOpen = 38,
    ReasonNotRegularFile = 39,
    ReasonCannotRead = 40,
    ReasonCannotWrite = 41,
    ReasonTooLarge = 42,
    ReasonNoMemory = 43,
    ReasonNotBitmap = 44,
    ReasonBitmapCut = 45,
    ReasonBitmapFormat = 46,
    ReasonBitmapSize = 47,
    ReasonBitmapDamaged = 48,
    ReasonPackTooShort = 49,
    ReasonPackTooManyEntries = 50,
    ReasonPackCut = 51,
    ReasonPackPicture = 52,
    ReasonPackMask = 53,
    ReasonPackTooLarge = 54,
    ReasonProgramNotFound = 55,
    ReasonProgramTimedOut = 56,
    ReasonProgramFailed = 57,
    UnexpectedError = 58, // an error that carries no message
    // Lines 59 onward, like 34..58: a language without them shows the
    // English text. %1 a folder or file, %2 the system's reason, or %2 and
    // %3 the first and the last name tried.
    NoCacheFolder = 59,         // the system names no per-user cache folder
    PaintFolderNotMade = 60,    // %1 the folder for the paint program's picture
    TempBitmapNotWritten = 61,  // %1 the file, %2 the reason
    TempBitmapNamesTaken = 62,  // %1 the folder, %2 .. %3 the names tried
    RefusedCopyNotWritten = 63, // %1 the file, %2 the reason
    RefusedCopyNamesTaken = 64, // %1 the folder, %2 .. %3 the names tried
    // The picture dialog's pane.
    PreviewSize = 65,        // %1 width, %2 height, %3 bits per pixel
    PreviewCompression = 66, // %1 the number of a compression without a name
    // Lines 67 onward, like 34..66: a language without them shows the
    // English text. The refusals of a bitmap file by the rules, each naming
    // the file (%1) and what was found in it.
    WrongSizeFound = 67,    // %2 width, %3 height
    PictureDepthFound = 68, // %2 bits per pixel
    MaskDepthFound = 69,    // %2 bits per pixel
    OldHeaderFound = 70,
    CompressedFound = 71,
    // A paint program that failed after it changed the file, which is then
    // judged: %1 the program, %2 its exit code.
    PaintProgramExitCodeFileChanged = 72,
    PaintProgramCrashedFileChanged = 73,
    // The paint program ended and left the file as it was: OK checks it
    // again, Cancel keeps the picture.
    PaintProgramEndedFileUnchanged = 74,
    // The notice in the status bar of characters a field cannot store.
    UnstorableInField = 75, // %1 the field's label, %2 the characters with their code points
    // Line 76 onward, like 34..75: a language without it shows the English
    // text. OK in the image editor dialog on a program that cannot be
    // found: keep it all the same? %1 the program.
    PaintProgramMissing = 76,
    // Help > Manual: %1 the files looked for, or the one that no program
    // opened.
    ManualNotFound = 77,
    ManualNotOpened = 78,
    // The pack's state in the status bar, which a screen reader reads.
    PackModified = 79, // changes not saved yet
    PackSaved = 80,    // written to its file, nothing changed since
    // Lines 81 onward, like 34..80: a language without them shows the
    // English text. Why an image cannot be art: %1 the reader's words or
    // the size found ("33x32").
    ReasonImageUnreadable = 81,
    ReasonImageSize = 82,
    ReasonImageNotEnlarged = 83,
    ReasonSheetSize = 84,
    // Line 85 onward, like 81..84: a language without it shows the English
    // text. The drawing window's picture and mask stored as one step.
    StepDrawing = 85,
    // Line 86 onward, like 34..85: a language without them shows the
    // English text. Images of any format and sheets: the names of their
    // steps, a file that cannot be used or written (%1 the file, %2 the
    // reason), the questions and reports of the sheet commands.
    StepImageFromFile = 86, // a picture and its mask from one image
    StepImportSheet = 87,
    ImageUnusable = 88,       // %1 the file, %2 the reason
    ImageNotWritten = 89,     // %1 the file, %2 the reason
    AddSheetEntries = 90,     // %1 the cells after the last treasure
    SheetImported = 91,       // %1 the treasures changed, %2 those added
    SheetChangesNothing = 92, // every cell shows its treasure as it is
    EmptyPackNoSheet = 93,    // File > Export sheet on a pack without treasures
    WriteMaskSheet = 94,      // %1 the file the masks would go to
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
    // The drawing window (a language without them: the English texts).
    DrawPictureCaption = 17,
    DrawMaskCaption = 18,
    PencilTool = 19,
    LineTool = 20,
    RectangleTool = 21,
    FilledRectangleTool = 22,
    FillTool = 23,
    PickerTool = 24,
    FlipHorizontalCommand = 25,
    FlipVerticalCommand = 26,
    RotateCommand = 27,
    ShiftCommand = 28,
    ClearCommand = 29,
    FromPictureCommand = 30,
    GridCommand = 31,
    UndoCommand = 32,
    RedoCommand = 33,
    CopyCommand = 34,
    PasteCommand = 35,
    ZoomInCommand = 36,
    ZoomOutCommand = 37,
    CellUnderCursor = 38, // %1, %2 the cell, %3 its index, %4 its colour
    ButtonColours = 39,   // %1 the left button's index, %2 the right one's
    OkButton = 40,
    CancelButton = 41,
    DiscardDrawingQuestion = 42, // Cancel after something was drawn
    CannotDrawImage = 43,        // the image of the entry is none the canvas takes
    // What a screen reader says of the controls (a language without them:
    // the English texts). %1: the items of the picture popup.
    PictureBoxDescription = 44,
    MaskBoxDescription = 45,
    TreasureListDescription = 46,
    PaintProgramFieldDescription = 47,
    LanguageListName = 48,
    // The file dialogs' type of a folder (a language without it: the
    // English text).
    FolderType = 49,
    // Lines 50 onward: a language without them shows the English texts.
    LanguageSettingsCaption = 50, // the language dialog's caption
    VersionLabel = 51,            // the About box's word before the version
    // The buttons of the question before unsaved changes are dropped, each
    // with its access key.
    SaveAnswerButton = 52,
    DiscardAnswerButton = 53,
    CancelAnswerButton = 54,
    // Lines 55 onward, like 17..49: a language without them shows the
    // English text. The descriptions of the file dialogs' filters (the
    // patterns follow them in brackets).
    TreasurePacksFilter = 55,
    AllPacksFilter = 56,
    BitmapsFilter = 57,
    ProgramsFilter = 58,
    AllFilesFilter = 59,
    // What the treasure list says while it is empty: %1 the menu path of
    // Open, %2 that of Add.
    EmptyListHint = 60,
    // What a screen reader reads of a list item: %1 its slot, %2 its name,
    // %3 one of the two words after it.
    TreasureItemText = 61,
    TreasureItemEnabled = 62,
    TreasureItemDisabled = 63,
    // Lines 64 onward, like 55..63: a language without them shows the
    // English text. The drawing window's further tools, commands and words.
    SelectTool = 64,
    EraserTool = 65,
    CutCommand = 66,
    SelectAllCommand = 67,
    MirrorHorizontalCommand = 68,
    MirrorVerticalCommand = 69,
    SwapColoursCommand = 70,
    FitCommand = 71,
    SwitchKindCommand = 72,
    PictureCaption = 73,
    MaskCaption = 74,
    GameViewCaption = 75,
    SwitchKindHint = 76,
    ReplaceColourHint = 77,
    // Line 78 onward, like 55..77: a language without them shows the
    // English text. The image filters of the file dialogs, the preview of
    // an image from a file and the View menu's background colour dialog.
    ImagesFilter = 78,
    PngFilter = 79,
    ArtPreviewCaption = 80,
    AsTheGameShowsIt = 81,
    ChangedCells = 82,  // %1 the cells whose colour the mapping changed
    ReducedBy = 83,     // %1 the factor an enlarged image was reduced by
    MaskFromAlpha = 84, // the picture comes with a mask from its alpha
    MaskKept = 85,      // a picture without alpha: the treasure's mask stays
    BackgroundColourCaption = 86,
};
} // namespace LabelLine

// MenuTexts (hkmenuitems.<code>).
namespace MenuLine {
enum Line : int {
    // Lines 0..13: the items of the layout.
    FileMenu = 0,
    Open = 1,
    SaveAs = 2,
    Exit = 3,
    ConfigMenu = 4,
    ImageEditor = 5,
    LanguageSet = 6,
    HelpMenu = 7,
    About = 8,
    EditImage = 9, // the picture boxes' popup
    LoadBitmap = 10,
    MakeMask = 11,
    AddTreasure = 12, // the treasure list's popup and the Edit menu
    DeleteTreasure = 13,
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
    Draw = 24,        // the picture boxes' popup: Draw
    AboutQt = 25,     // Help > About Qt (a language without it: the English text)
    // The Edit menu's items on the text field that has the focus (a language
    // without them: the English texts).
    CutText = 26,
    CopyText = 27,
    PasteText = 28,
    SelectAllText = 29,
    Manual = 30, // Help > Manual (a language without it: the English text)
    // Lines 31 onward, like 30. The picture boxes' popup: the box's image
    // as a PNG file, the treasure as the game shows it.
    ExportPng = 31,
    ExportGameImage = 32,
    // File > Export sheet and Import sheet.
    ExportSheet = 33,
    ImportSheet = 34,
    // The View menu: the pictures as the game shows them, over a background.
    ViewMenu = 35,
    ShowAsGame = 36,
    BackgroundMenu = 37,
    CheckerboardBackground = 38,
    ColourBackground = 39,
};
} // namespace MenuLine
