// The treasure list, the editing fields and the File commands of the main
// window: the display step, the commits of the name and the enabled flag,
// Add, Open and Save As.

#include "app/main_form.h"

#include "app/code_page_text.h"
#include "app/picture_box.h"
#include "app/treasure_list_box.h"
#include "document/pack_io.h"
#include "locale/message_boxes.h"
#include "ui_main_form.h"

#include <QScopedValueRollback>

#include <stdexcept>

namespace {

// The one selected item of the list, or -1.
int SelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Failures that name a message line are warnings; a damaged pack goes to
// the standard error display with the reader's message.
void ReportPackFailure(const TMainForm &form, const PackStatus &status)
{
    const int line = status.messageLine();
    if (line >= 0) {
        ShowWarning(form.MessageTexts->line(line));
        return;
    }
    throw std::runtime_error(status.message.toStdString());
}

} // namespace

// The display step: shows the selected entry in the editing fields and makes
// it the current one. Does nothing while no item is selected.
void TMainForm::TreasureListClick()
{
    const int row = SelectedRow(ui->TreasureList);
    const TARRAY *entry = Document.entry(row);
    if (!entry)
        return;
    // Setting the box this way commits nothing: only its exit event does.
    ui->TSCheck->setChecked(entry->Enabled != 0);
    ui->TreasureImage->setBitmap(entry->Image);
    ui->TreasureMask->setBitmap(entry->Mask);
    ui->ShortName->setText(DecodeCodePage(entry->Name));
    CurrentIndex = row;
}

void TMainForm::TSCheckClick()
{
    if (TARRAY *entry = CurrentEntry())
        entry->Enabled = ui->TSCheck->isChecked() ? 1 : 0;
}

void TMainForm::ShortNameKeyPress(QChar &Key)
{
    if (Key == QChar(13))
        CommitShortName();
}

void TMainForm::ShortNameExit()
{
    CommitShortName();
}

void TMainForm::CommitShortName()
{
    TARRAY *entry = CurrentEntry();
    if (!entry)
        return;
    // The name is taken as typed; a name the user left as shown keeps its
    // exact bytes, even bytes that do not decode.
    const QString text = ui->ShortName->text();
    if (text != DecodeCodePage(entry->Name))
        entry->Name = EncodeCodePage(text);
    RepaintTreasureList();
}

void TMainForm::MemoChanged(QPlainTextEdit *memo, QByteArray &text, const QByteArray &loaded)
{
    if (m_showingMemos)
        return;
    const QString shown = memo->toPlainText();
    text = shown == MemoTextFromBytes(loaded) ? loaded : MemoTextToBytes(shown);
}

void TMainForm::ShowMemoTexts()
{
    const QScopedValueRollback<bool> showing(m_showingMemos, true);
    m_loadedDetail = Document.DetailText;
    m_loadedComment = Document.CommentText;
    m_loadedCopyright = Document.CopyrightText;
    ui->TreasureName->setPlainText(MemoTextFromBytes(m_loadedDetail));
    ui->Comments->setPlainText(MemoTextFromBytes(m_loadedComment));
    ui->Copyright->setPlainText(MemoTextFromBytes(m_loadedCopyright));
}

void TMainForm::ShowNoEntry()
{
    ui->ShortName->clear();
    ui->TSCheck->setChecked(false);
    ui->TreasureImage->clear();
    ui->TreasureMask->clear();
}

void TMainForm::SelectItem(int row)
{
    const QScopedValueRollback<bool> selecting(m_selecting, true);
    ui->TreasureList->setCurrentRow(row);
}

// One item per entry, in slot order, each with the entry's Name as its text.
void TMainForm::RebuildTreasureList()
{
    {
        const QScopedValueRollback<bool> selecting(m_selecting, true);
        ui->TreasureList->clear();
        QStringList names;
        names.reserve(Document.entryCount());
        for (int slot = 0; slot < Document.entryCount(); ++slot)
            names.append(DecodeCodePage(Document.entry(slot)->Name));
        ui->TreasureList->addItems(names);
    }
    for (int slot = 0; slot < PackDocument::MaxEntries; ++slot)
        RefreshEntryDisplay(slot);
}

// Appends a new entry with the default values and shows it. With every slot
// in use the command is disabled and does nothing.
void TMainForm::AddTreasureClick()
{
    if (Document.isFull())
        return;
    TARRAY entry;
    entry.Image = ui->ImageBase->bitmap();
    entry.Mask = ui->MaskBase->bitmap();
    const int slot = Document.appendEntry(std::move(entry));
    if (slot < 0)
        return;
    RefreshEntryDisplay(slot);
    {
        const QScopedValueRollback<bool> selecting(m_selecting, true);
        ui->TreasureList->addItem(QStringLiteral("NewT%1").arg(slot));
    }
    SelectItem(slot);
    TreasureListClick();
}

// Reads the chosen pack into a fresh document and only then replaces the
// open one, so a pack that cannot be read changes nothing in the window.
void TMainForm::OpenTFileClick()
{
    const QString path = RunFileDialog(OpenDialog());
    if (path.isEmpty())
        return;
    OpenPackFile(path);
}

void TMainForm::OpenPackFile(const QString &path)
{
    PackDocument read;
    const PackStatus status = ReadPack(path, read);
    if (!status.ok()) {
        ReportPackFailure(*this, status);
        return;
    }
    Document = std::move(read);
    RebuildTreasureList();
    ShowMemoTexts();
    if (EntryCount() > 0) {
        SelectItem(0);
        TreasureListClick();
    } else {
        ShowNoEntry();
    }
}

// Writes the document as it stands; nothing in the window changes.
void TMainForm::SaveTFileClick()
{
    const QString path = RunFileDialog(SaveDialog());
    if (path.isEmpty())
        return;
    const PackStatus status = WritePack(path, Document);
    if (!status.ok())
        ReportPackFailure(*this, status);
}
