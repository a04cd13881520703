/*
 * Maps each line identifier to its English wording through a single switch, with no state and no
 * dependence on the order of calls. Some texts hold the markers %1 to %4, which are returned
 * unfilled, so the caller has to supply the values with QString::arg. An identifier without a case
 * yields a null string instead of an error.
 */
#include "english_texts.h"

// The texts are QStringLiterals, whose data is laid out at compile time, so a call copies no
// characters and can be repeated freely.
QString englishLabel(LabelLine::Line line)
{
    switch (line) {
    case LabelLine::ConvertButton:
        return QStringLiteral("Convert to the reference palette");
    case LabelLine::DrawPictureCaption:
        return QStringLiteral("Draw Picture");
    case LabelLine::DrawMaskCaption:
        return QStringLiteral("Draw Mask");
    case LabelLine::PencilTool:
        return QStringLiteral("Pencil");
    case LabelLine::LineTool:
        return QStringLiteral("Line");
    case LabelLine::RectangleTool:
        return QStringLiteral("Rectangle");
    case LabelLine::FilledRectangleTool:
        return QStringLiteral("Filled Rectangle");
    case LabelLine::FillTool:
        return QStringLiteral("Fill");
    case LabelLine::PickerTool:
        return QStringLiteral("Colour Picker");
    case LabelLine::FlipHorizontalCommand:
        return QStringLiteral("Flip Horizontal");
    case LabelLine::FlipVerticalCommand:
        return QStringLiteral("Flip Vertical");
    case LabelLine::RotateCommand:
        return QStringLiteral("Rotate 90 Degrees Clockwise");
    case LabelLine::ShiftCommand:
        // The longest of the command texts, as it also names the keys and says that the shift
        // wraps around: nothing is lost at the edge.
        return QStringLiteral("Shift (arrow keys; what leaves one side comes back on the other)");
    case LabelLine::ClearCommand:
        // Names the button because the colour used is the secondary one, not the one the left
        // button draws with.
        return QStringLiteral("Clear to the Right-Button Colour");
    case LabelLine::FromPictureCommand:
        return QStringLiteral("From the Picture");
    case LabelLine::GridCommand:
        return QStringLiteral("Grid");
    case LabelLine::UndoCommand:
        return QStringLiteral("Undo");
    case LabelLine::RedoCommand:
        return QStringLiteral("Redo");
    case LabelLine::CopyCommand:
        return QStringLiteral("Copy");
    case LabelLine::PasteCommand:
        return QStringLiteral("Paste");
    case LabelLine::ZoomInCommand:
        return QStringLiteral("Zoom In");
    case LabelLine::ZoomOutCommand:
        return QStringLiteral("Zoom Out");
    case LabelLine::CellUnderCursor:
        // Four markers. A new wording may put them in another order, since arg fills them by
        // number and not by place, but dropping one leaves its value without a place.
        return QStringLiteral("Cell %1, %2: index %3, %4");
    case LabelLine::ButtonColours:
        // The three spaces keep the two halves apart within one line of text.
        return QStringLiteral("Left button: %1   Right button: %2");
    case LabelLine::OkButton:
        return QStringLiteral("OK");
    case LabelLine::CancelButton:
        return QStringLiteral("Cancel");
    case LabelLine::DiscardDrawingQuestion:
        return QStringLiteral("Discard what you have drawn?");
    case LabelLine::CannotDrawImage:
        return QStringLiteral("This image cannot be drawn here.");
    case LabelLine::PictureBoxDescription:
        // Two adjacent literals form one string; the space before the closing quote keeps "opens"
        // and "its" apart. The marker at the end takes text from the caller.
        return QStringLiteral("Shows the treasure's picture. The Menu key or Shift+F10 opens "
                              "its menu: %1");
    case LabelLine::MaskBoxDescription:
        return QStringLiteral("Shows the treasure's mask. The Menu key or Shift+F10 opens its "
                              "menu: %1");
    case LabelLine::TreasureListDescription:
        // Spells out the keys, so it has to be changed along with them.
        return QStringLiteral("The treasures of the pack. Insert adds one, Delete deletes the "
                              "selected one, Alt+Up and Alt+Down move it.");
    case LabelLine::PaintProgramFieldDescription:
        return QStringLiteral("The paint program that opens a picture for editing.");
    case LabelLine::LanguageListName:
        return QStringLiteral("Languages");
    case LabelLine::FolderType:
        return QStringLiteral("Folder");
    case LabelLine::LanguageSettingsCaption:
        return QStringLiteral("Language Settings");
    case LabelLine::VersionLabel:
        return QStringLiteral("Version");
    case LabelLine::SaveAnswerButton:
        // The ampersand marks the letter that works with Alt. The three answers use S, D and C,
        // which must stay different for each key to reach one button.
        return QStringLiteral("&Save");
    case LabelLine::DiscardAnswerButton:
        return QStringLiteral("&Discard");
    case LabelLine::CancelAnswerButton:
        // Separate from CancelButton above, whose text carries no ampersand.
        return QStringLiteral("&Cancel");
    case LabelLine::TreasurePacksFilter:
        // The filter texts are names without file patterns; a pattern such as *.png has to be
        // added by whoever builds the filter.
        return QStringLiteral("Treasure packs");
    case LabelLine::AllPacksFilter:
        return QStringLiteral("All packs");
    case LabelLine::BitmapsFilter:
        return QStringLiteral("Bitmaps");
    case LabelLine::ProgramsFilter:
        return QStringLiteral("Programs");
    case LabelLine::AllFilesFilter:
        return QStringLiteral("All files");
    case LabelLine::EmptyListHint:
        // The markers stand in the middle of the sentence, so what fills them has to read well
        // there, without a full stop of its own.
        return QStringLiteral("No treasures yet. To begin, open a pack with %1, add a treasure "
                              "with %2, or drop a pack here.");
    case LabelLine::TreasureItemText:
        return QStringLiteral("Slot %1: %2, %3");
    case LabelLine::TreasureItemEnabled:
        // Lower case, as is the word for the opposite state, so that both can stand inside a
        // longer text.
        return QStringLiteral("enabled");
    case LabelLine::TreasureItemDisabled:
        return QStringLiteral("disabled");
    case LabelLine::SelectTool:
        return QStringLiteral("Select");
    case LabelLine::EraserTool:
        return QStringLiteral("Eraser");
    case LabelLine::CutCommand:
        return QStringLiteral("Cut");
    case LabelLine::SelectAllCommand:
        return QStringLiteral("Select All");
    case LabelLine::MirrorHorizontalCommand:
        // Concerns strokes reflected while drawing, unlike the flip commands above, which are
        // named as a single action. Left to Right goes with the upright axis on the canvas, Top to
        // Bottom with the level one.
        return QStringLiteral("Mirror Drawing Left to Right");
    case LabelLine::MirrorVerticalCommand:
        return QStringLiteral("Mirror Drawing Top to Bottom");
    case LabelLine::SwapColoursCommand:
        return QStringLiteral("Swap the Two Colours");
    case LabelLine::FitCommand:
        return QStringLiteral("Fit in the Window");
    case LabelLine::SwitchKindCommand:
        return QStringLiteral("Picture or Mask");
    case LabelLine::PictureCaption:
        return QStringLiteral("Picture");
    case LabelLine::MaskCaption:
        return QStringLiteral("Mask");
    case LabelLine::GameViewCaption:
        return QStringLiteral("In the game");
    case LabelLine::SwitchKindHint:
        return QStringLiteral("Tab switches between the picture and the mask.");
    case LabelLine::ReplaceColourHint:
        // Matches the canvas, where Shift at the press switches a fill from connected cells to
        // every cell of that colour.
        return QStringLiteral("With Shift: that colour replaced everywhere");
    case LabelLine::ImagesFilter:
        return QStringLiteral("Images");
    case LabelLine::PngFilter:
        return QStringLiteral("PNG images");
    case LabelLine::ArtPreviewCaption:
        return QStringLiteral("Image from file");
    case LabelLine::AsTheGameShowsIt:
        return QStringLiteral("As the game shows it");
    case LabelLine::ChangedCells:
        // The number is put in as it comes; the words around it do not change with it.
        return QStringLiteral("%1 cells changed colour in the mapping.");
    case LabelLine::ReducedBy:
        return QStringLiteral("Reduced by a factor of %1.");
    case LabelLine::MaskFromAlpha:
        return QStringLiteral("The mask comes from the image's transparency.");
    case LabelLine::MaskKept:
        return QStringLiteral("The treasure keeps its mask.");
    case LabelLine::BackgroundColourCaption:
        return QStringLiteral("Background colour");
    // Because of this branch the compiler does not warn of an enumerator without a case. Whoever
    // adds a line has to add its text here too, or the label comes out blank.
    default:
        return QString();
    }
}
