// The picture popup of the main window: which box was pressed, which items
// it offers, and its three commands (edit in the paint program, load from a
// bitmap file, make a mask from the picture).
#include "app/main_form.h"
#include "app/picture_box.h"
#include "images/accept_bitmap.h"
#include "images/bitmap_header.h"
#include "images/image_file_error.h"
#include "images/temp_bitmap_file.h"
#include "locale/message_boxes.h"
#include "locale/settings_store.h"
#include "ui_main_form.h"

#include <QDir>
#include <QProcess>

namespace {

constexpr int NoEditorLine = 0;      // "GEDIT" empty or missing
constexpr int EditedFileGoneLine = 1; // the paint program left no file
constexpr int CannotOpenLine = 8;    // the chosen file cannot be opened

constexpr std::uint32_t Black = 0x000000;

// Loads a file that the rules accepted; the codec's refusal (no "BM", say)
// names the file; the handler's caller shows it on the standard error
// display.
Bitmap LoadAcceptedBitmap(const QString &path)
{
    QString error;
    std::optional<Bitmap> bitmap = Bitmap::fromFile(path, &error);
    if (!bitmap)
        throw ImageFileError(error.toStdString());
    return std::move(*bitmap);
}

// Makes a loaded bitmap the current entry's Image (tag 1) or Mask and shows
// it in the box; a new picture is converted again for the list.
void StoreIntoCurrentEntry(TMainForm &form, int tag, Bitmap loaded)
{
    TMainForm::TARRAY *entry = form.CurrentEntry();
    if (tag == 1) {
        entry->Image = std::move(loaded);
        form.ui->TreasureImage->setBitmap(entry->Image);
        form.RefreshEntryDisplay(form.CurrentIndex);
    } else {
        entry->Mask = std::move(loaded);
        form.ui->TreasureMask->setBitmap(entry->Mask);
    }
}

// Runs the paint program on the file and waits for its end with the window
// minimised. The file's path is its one argument: no command line is parsed
// and no shell runs. The wait blocks this thread without handling events,
// so nothing can change the entry or ImageTag meanwhile. A program that
// cannot be started means no wait and no message.
void RunPaintProgram(TMainForm &form, const QString &program, const QString &file)
{
    QProcess paint;
    paint.setProgram(program);
    paint.setArguments({QDir::toNativeSeparators(file)});
    // The program shares our standard channels, so its output never fills a
    // pipe that nobody reads.
    paint.setProcessChannelMode(QProcess::ForwardedChannels);
    paint.setInputChannelMode(QProcess::ForwardedInputChannel);
    paint.start();
    const bool started = paint.waitForStarted(-1);
    form.showMinimized();
    if (started)
        paint.waitForFinished(-1);
    form.showNormal();
}

} // namespace

void TMainForm::TreasureImageMouseDown(int tag)
{
    ImageTag = tag;
}

void TMainForm::PopupMenu1Popup()
{
    const bool hasEntries = ui->TreasureList->count() > 0;
    ui->EditImage->setEnabled(hasEntries);
    ui->OpenBMP->setEnabled(hasEntries);
    ui->CreateMask->setEnabled(hasEntries && ImageTag != 2);
}

// Load from bitmapfile: the chosen file, judged by the rules for ImageTag,
// replaces the current entry's picture or mask.
void TMainForm::OpenBMPClick()
{
    if (!CurrentEntry())
        return;
    const QString path = RunFileDialog(OpenPictureDialog());
    if (path.isEmpty())
        return;

    const int tag = ImageTag;
    const std::optional<BitmapHeader> header = ReadBitmapHeader(path);
    if (!header) {
        ShowWarning(MessageTexts->line(CannotOpenLine));
        return;
    }
    if (!AcceptBitmap(*header, RulesForImageTag(tag)))
        return;

    StoreIntoCurrentEntry(*this, tag, LoadAcceptedBitmap(path));
    RepaintTreasureList();
}

// Edit: the shown picture or mask goes through the user's paint program
// and comes back, judged by the rules, into the current entry.
void TMainForm::EditImageClick()
{
    if (!CurrentEntry())
        return;
    const QString editor = SettingsStore::ReadString(QStringLiteral("GEDIT"));
    if (editor.isEmpty()) {
        ShowWarning(MessageTexts->line(NoEditorLine));
        return;
    }

    // The bitmap goes out as the box holds it; the file is deleted when this
    // command ends, whichever way.
    const int tag = ImageTag;
    const PictureBox *box = tag == 1 ? ui->TreasureImage : ui->TreasureMask;
    TempBitmapFile temp(QDir::tempPath(), box->bitmap().toBytes());

    RunPaintProgram(*this, editor, temp.path());

    const std::optional<BitmapHeader> header = ReadBitmapHeader(temp.path());
    if (!header) {
        ShowWarning(MessageTexts->line(EditedFileGoneLine));
        return;
    }
    if (!AcceptBitmap(*header, RulesForImageTag(tag)))
        return;

    StoreIntoCurrentEntry(*this, tag, LoadAcceptedBitmap(temp.path()));
    temp.remove();
    RepaintTreasureList();
}

void TMainForm::CreateMaskClick()
{
    TARRAY *entry = CurrentEntry();
    if (!entry)
        return;
    // White where the picture is black, black elsewhere, made in memory.
    // The made mask is the entry's own, so Save As writes what the box shows.
    entry->Mask = ui->TreasureImage->bitmap().mask(Black);
    ui->TreasureMask->setBitmap(entry->Mask);
}
