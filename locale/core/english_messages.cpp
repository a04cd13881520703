/*
 * Maps a message line to its built-in English text, one constant for each case, without reading a
 * table. messageText weighs the result against the loaded table: the file's own line wins, then
 * this text, and a null result sends the lookup to the table, which raises IndexError for a line
 * it lacks. The texts keep their %1, %2 and %3, which the lookup fills from its argument list. The
 * number ties an argument to its place, so a reworded text may move a placeholder within the
 * sentence but must not renumber it.
 */
#include "english_texts.h"

// messageText calls this before it knows whether the file has the line, so it also runs for lines
// whose result is then dropped. QStringLiteral keeps that cheap: the characters are stored with
// the program and are not copied to the heap.
QString englishMessage(MessageLine::Line line)
{
    switch (line) {
    // The eight lines from here to RefusedDrawingKept are also the message lines languageWaysOf
    // looks for. It asks the file's table, not this function, so having an English text here does
    // not switch the newer behaviour on for an older language file.
    case MessageLine::UnsavedChanges:
        return QStringLiteral("There are unsaved changes. Save them before going on?");
    // Adjacent literals are joined without anything between them, so the space that ends each
    // piece is what separates the words.
    case MessageLine::ReopenPaintProgram:
        return QStringLiteral("The picture from the paint program was not taken. Open it in the "
                              "paint program again to correct it?");
    case MessageLine::SaveThenPressOk:
        return QStringLiteral("Edit and save the picture in the paint program, then press OK.");
    // %2 is a reason that finishes the sentence. With the text of ReasonProgramNotFound it ends
    // "cannot be started: it was not found, or it may not be run".
    case MessageLine::PaintProgramNotStarted:
        return QStringLiteral("The paint program \"%1\" cannot be started: %2");
    // This text and the crash text below state that the picture was not changed, so they fit only
    // when the file was left as it was. The two FileChanged lines further down cover the other
    // outcome.
    case MessageLine::PaintProgramExitCode:
        return QStringLiteral(
            "The paint program \"%1\" ended with exit code %2. The picture was not changed.");
    case MessageLine::PaintProgramCrashed:
        return QStringLiteral("The paint program \"%1\" crashed. The picture was not changed.");
    case MessageLine::FileStillUnchanged:
        return QStringLiteral(
            "The file has not been changed yet. Wait for the paint program again?");
    case MessageLine::RefusedDrawingKept:
        return QStringLiteral("The picture was not taken. Your drawing is kept in %1.");
    case MessageLine::RecentPackGone:
        return QStringLiteral("The pack no longer exists and was taken off the list: %1");
    case MessageLine::DeleteQuestion:
        return QStringLiteral("Delete this treasure? Every treasure after it moves up one slot, "
                              "so a game that refers to a treasure by its slot number would find "
                              "a different one there.");
    // The step names hold no placeholder, so they are looked up without arguments and come back
    // exactly as written.
    case MessageLine::StepRename:
        return QStringLiteral("Rename");
    case MessageLine::StepEnabled:
        return QStringLiteral("Enabled Flag");
    case MessageLine::StepTyping:
        return QStringLiteral("Typing");
    case MessageLine::StepAdd:
        return QStringLiteral("Add");
    case MessageLine::StepDuplicate:
        return QStringLiteral("Duplicate");
    case MessageLine::StepDelete:
        return QStringLiteral("Delete");
    case MessageLine::StepMove:
        return QStringLiteral("Move");
    case MessageLine::StepPicture:
        return QStringLiteral("Picture Change");
    case MessageLine::StepMask:
        return QStringLiteral("Mask Change");
    case MessageLine::StepMakeMask:
        return QStringLiteral("Make Mask");
    case MessageLine::NoPreview:
        return QStringLiteral("No preview");
    // This form and the two after it suit problemText, which gives exactly two arguments: the path
    // for %1 and the reason for %2.
    case MessageLine::BitmapReadFailed:
        return QStringLiteral("Cannot read bitmap file \"%1\": %2");
    case MessageLine::BitmapUnusable:
        return QStringLiteral("\"%1\" is not a usable bitmap: %2");
    case MessageLine::PackUnreadable:
        return QStringLiteral("The pack \"%1\" cannot be read: %2");
    // The reasons from here to ReasonProgramFailed begin with a small letter and have no full
    // stop, because they follow the colon of a form such as BitmapReadFailed. problemText also
    // shows them alone when the problem has no path.
    case MessageLine::ReasonCannotOpen:
        return QStringLiteral("the file cannot be opened");
    case MessageLine::ReasonNotRegularFile:
        return QStringLiteral("it is not a regular file (a folder, pipe or device)");
    case MessageLine::ReasonCannotRead:
        return QStringLiteral("the file cannot be read");
    case MessageLine::ReasonCannotWrite:
        return QStringLiteral("the file cannot be created or written");
    // problemReasonText fills %1 from the problem's value: with 1000 the text reads "the file is
    // larger than the limit of 1000 bytes". A reason reached that way can name just this one
    // value.
    case MessageLine::ReasonTooLarge:
        return QStringLiteral("the file is larger than the limit of %1 bytes");
    case MessageLine::ReasonNoMemory:
        return QStringLiteral("there is not enough memory for it");
    case MessageLine::ReasonNotBitmap:
        return QStringLiteral("it is not a bitmap file (it does not begin with \"BM\")");
    case MessageLine::ReasonBitmapCut:
        return QStringLiteral("the file ends before the bitmap does");
    case MessageLine::ReasonBitmapFormat:
        return QStringLiteral(
            "this kind of bitmap (header, depth or compression) is not supported");
    case MessageLine::ReasonBitmapSize:
        return QStringLiteral("its width or height cannot be used");
    case MessageLine::ReasonBitmapDamaged:
        return QStringLiteral("its bitmap data is damaged");
    case MessageLine::ReasonPackTooShort:
        return QStringLiteral("the file is too short for a pack");
    case MessageLine::ReasonPackTooManyEntries:
        return QStringLiteral("it names more treasures than a pack can hold");
    case MessageLine::ReasonPackCut:
        return QStringLiteral("the file ends before the pack does");
    // The treasure number is printed as the problem carries it. Nothing is added on the way, so
    // whoever sets the value decides whether counting starts at 0 or 1.
    case MessageLine::ReasonPackPicture:
        return QStringLiteral("the picture of treasure %1 is not a readable bitmap");
    case MessageLine::ReasonPackMask:
        return QStringLiteral("the mask of treasure %1 is not a readable bitmap");
    case MessageLine::ReasonPackTooLarge:
        return QStringLiteral("the pack is larger than the limit of %1 bytes");
    // reasonLine maps no FileProblem reason to the three program reasons, so they are reached only
    // by looking up their own lines.
    case MessageLine::ReasonProgramNotFound:
        return QStringLiteral("it was not found, or it may not be run");
    case MessageLine::ReasonProgramTimedOut:
        return QStringLiteral("it did not start in time");
    case MessageLine::ReasonProgramFailed:
        return QStringLiteral("it failed while starting");
    case MessageLine::UnexpectedError:
        return QStringLiteral("An unexpected error occurred.");
    case MessageLine::NoCacheFolder:
        return QStringLiteral("There is no per-user cache folder for the paint program's picture");
    case MessageLine::PaintFolderNotMade:
        return QStringLiteral("Cannot make the folder \"%1\" for the paint program's picture");
    case MessageLine::TempBitmapNotWritten:
        return QStringLiteral("Cannot write the temporary bitmap file \"%1\": %2");
    // Uses all three arguments messageText can fill: the folder, then the first and last name
    // tried. A fourth argument would be dropped there without a word.
    case MessageLine::TempBitmapNamesTaken:
        return QStringLiteral(
            "No free name for a temporary bitmap file in \"%1\": %2 to %3 all exist");
    case MessageLine::RefusedCopyNotWritten:
        return QStringLiteral("Cannot keep the refused picture in \"%1\": %2");
    case MessageLine::RefusedCopyNamesTaken:
        return QStringLiteral(
            "No free name to keep the refused picture in \"%1\": %2 to %3 all exist");
    // With 32, 32 and 8 this reads "32 × 32, 8 bpp". The × is not ASCII, so the file must be saved
    // and compiled in the same encoding.
    case MessageLine::PreviewSize:
        return QStringLiteral("%1 × %2, %3 bpp");
    case MessageLine::PreviewCompression:
        return QStringLiteral("compression %1");
    // %2 and %3 are the size found, while the required 32 × 32 is part of the wording. A change of
    // the required size has to be made here and in the image and sheet reasons below by hand.
    case MessageLine::WrongSizeFound:
        return QStringLiteral("\"%1\" is %2 × %3 pixels; the bitmap must be exactly 32 × 32 "
                              "pixels. Resize or crop it to that size.");
    case MessageLine::PictureDepthFound:
        return QStringLiteral("\"%1\" is a %2-bit bitmap; a picture must be 8-bit indexed (256 "
                              "colours). Save it in that format.");
    // Kept apart from the picture's line because the rules differ: a mask may also be 1-bit, while
    // a picture must be 8-bit.
    case MessageLine::MaskDepthFound:
        return QStringLiteral("\"%1\" is a %2-bit bitmap; a mask must be 8-bit indexed (256 "
                              "colours) or 1-bit (black and white). Save it in one of those "
                              "formats.");
    case MessageLine::OldHeaderFound:
        return QStringLiteral("\"%1\" has the old 12-byte OS/2 header; save it as a standard "
                              "Windows bitmap (BMP).");
    case MessageLine::CompressedFound:
        return QStringLiteral("\"%1\" is a compressed bitmap, which is not supported; save it "
                              "uncompressed (without RLE).");
    // Counterpart of PaintProgramExitCode for a file that did change. It takes the same two
    // arguments in the same order, so only the line differs between the two cases.
    case MessageLine::PaintProgramExitCodeFileChanged:
        return QStringLiteral("The paint program \"%1\" ended with exit code %2, but it changed "
                              "the file. The file is checked as usual; look at the picture "
                              "before you save the pack.");
    case MessageLine::PaintProgramCrashedFileChanged:
        return QStringLiteral("The paint program \"%1\" crashed, but it changed the file. The "
                              "file is checked as usual; look at the picture before you save "
                              "the pack.");
    case MessageLine::PaintProgramEndedFileUnchanged:
        return QStringLiteral("The paint program has ended and the file is unchanged. If the "
                              "picture is still open in a paint program, save it there, then "
                              "press OK to check the file again; press Cancel to keep the "
                              "picture as it was.");
    case MessageLine::UnstorableInField:
        return QStringLiteral("%1: cannot be stored in the pack, kept as \"?\": %2");
    case MessageLine::PaintProgramMissing:
        return QStringLiteral("The paint program \"%1\" was not found, or it may not be run. "
                              "Keep it all the same?");
    case MessageLine::ManualNotFound:
        return QStringLiteral("The manual cannot be found; it was looked for as: %1");
    case MessageLine::ManualNotOpened:
        return QStringLiteral(
            "The manual \"%1\" cannot be shown: no program on this system opens it.");
    case MessageLine::PackModified:
        return QStringLiteral("Modified");
    case MessageLine::PackSaved:
        return QStringLiteral("Saved");
    // From here on the image and sheet reasons are whole sentences with a capital letter, unlike
    // the earlier reasons. After the colon of ImageUnusable they read as a second sentence.
    case MessageLine::ReasonImageUnreadable:
        return QStringLiteral("The image cannot be read: %1");
    case MessageLine::ReasonImageSize:
        return QStringLiteral(
            "The image is %1 pixels; a treasure's picture is 32x32 or an exact enlargement of it");
    // An enlargement repeats each pixel as a block: at 64x64 every block is 2x2. This reason is
    // for a size that would fit but whose blocks mix colours, where ReasonImageSize is for the
    // size itself.
    case MessageLine::ReasonImageNotEnlarged:
        return QStringLiteral("The image is %1 pixels and not an enlargement of a 32x32 picture: "
                              "its blocks are not each one colour");
    // At 32 pixels a cell, a width of 512 gives 16 cells in a row, and 16 rows give at most 256
    // cells on a sheet of 512 by 512.
    case MessageLine::ReasonSheetSize:
        return QStringLiteral("The sheet is %1 pixels; a sheet is 512 pixels wide and a whole "
                              "number of 32-pixel rows high, at most 16 rows");
    case MessageLine::StepDrawing:
        return QStringLiteral("Picture and Mask Change");
    case MessageLine::StepImageFromFile:
        return QStringLiteral("Image from file");
    case MessageLine::StepImportSheet:
        return QStringLiteral("Sheet import");
    case MessageLine::ImageUnusable:
        return QStringLiteral("The image \"%1\" cannot be used: %2");
    case MessageLine::ImageNotWritten:
        return QStringLiteral("\"%1\" cannot be written: %2");
    // The count stands after a colon, here and in SheetImported, so the sentence reads correctly
    // for one as for many and needs no plural form.
    case MessageLine::AddSheetEntries:
        return QStringLiteral(
            "Cells after the pack's last treasure: %1. Add them as new treasures? No imports "
            "nothing.");
    case MessageLine::SheetImported:
        return QStringLiteral("Sheet imported. Treasures changed: %1; added: %2.");
    case MessageLine::SheetChangesNothing:
        return QStringLiteral("The sheet shows every treasure as it is: nothing was changed.");
    case MessageLine::EmptyPackNoSheet:
        return QStringLiteral("The pack has no treasures: there is no sheet to export.");
    case MessageLine::WriteMaskSheet:
        return QStringLiteral(
            "Write the masks too, as a second sheet \"%1\"? A file of that name is "
            "replaced.");
    // Null tells messageText that there is no English text. CannotWrite ends up here too, but
    // messageText handles a file without it beforehand by reading the file's CannotOpen line. A
    // new MessageLine without a case also lands here, without a compiler warning, and raises
    // IndexError with older language files.
    default:
        return QString();
    }
}
