#pragma once

#include "document/pack_document.h"
#include "locale/text_table.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TMainForm;
}
class FocusExitTracker;
class QFileDialog;
class QPlainTextEdit;
class QWidget;
class ShortcutFilter;

// The editor's one main window. It owns the open pack document, the three
// language text tables, ProgramDir and LangCode; the controls of its layout
// (forms/main_form.ui) are reached through ui by their names:
//   ui->TreasureList   TreasureListBox (a QListWidget); item i stands for
//                      Document.entry(i); item texts are for the letter
//                      search only and are never drawn
//   ui->TreasureImage, ui->TreasureMask
//                      PictureBox (app/picture_box.h): tag() 1 and 2,
//                      setBitmap() keeps its own copy, bitmap() gives it
//                      back; a mouse press (any button) runs
//                      TreasureImageMouseDown(tag), a right click then runs
//                      PopupMenu1Popup() and opens ui->PopupMenu1
//   ui->ImageBase, ui->MaskBase
//                      hidden, disabled PictureBoxes holding the default
//                      picture and mask
//   ui->ShortName (QLineEdit), ui->TSCheck (QCheckBox), ui->TreasureName,
//   ui->Comments, ui->Copyright (QPlainTextEdit), the labels, the actions
//   (OpenTFile, SaveTFile, Exit, ImageEditor, LanguageSet, About, EditImage,
//   OpenBMP, CreateMask, AddTreasure, DeleteTreasure), the menus File1,
//   Config, Help, PopupMenu1, PopupMenu2 and the menu bar MainMenu1.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    using TARRAY = ::TARRAY;

    // Sets MainForm first, then ProgramDir, LangCode (from the settings
    // store), the three tables, ApplyLanguage and the pack code. Whatever
    // it raises propagates, and MainForm is reset then.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Folder that the language files, the language list and the reference
    // palette are read from. Normally the program's own folder; tests set
    // another one before the window is constructed (empty: no override).
    static void SetProgramDirOverride(const QString &dir);

    std::unique_ptr<Ui::TMainForm> ui;

    QString ProgramDir; // native separators, no trailing separator
    int ImageTag = 0;
    int CurrentIndex = 0;
    PackDocument Document; // Entries, PackCode and the three pack texts
    QString LangCode;
    std::unique_ptr<TextTable> MenuTexts;
    std::unique_ptr<TextTable> LabelTexts;
    std::unique_ptr<TextTable> MessageTexts;

    // The number of entries (and of list items).
    int EntryCount() const;
    TARRAY *CurrentEntry(); // nullptr when CurrentIndex names no entry

    // Loads the three tables and captions the window; see main_form.cpp.
    void ApplyLanguage();
    void LoadLanguageTables();
    // Frees every entry (with its display picture); nothing else changes.
    void ClearEntries();

    // The file dialogs. Each keeps the full name last chosen in it and
    // proposes it the next time.
    QFileDialog *OpenDialog();        // "tzl*.pac", suffix "pac"
    QFileDialog *SaveDialog();        // "tzl*.pac", suffix "pac", first name "tzlxxx"
    QFileDialog *OpenPictureDialog(); // "*.bmp", suffix "bmp" (image commands)
    // Shows one of the dialogs above modally; returns the chosen file's full
    // name, or an empty string when the user cancelled.
    QString RunFileDialog(QFileDialog *dialog);

    // File > Open after its dialog: reads the pack at path and shows it, or
    // reports why it cannot be read and leaves everything as it was.
    void OpenPackFile(const QString &path);

    // Repaints every visible item of the treasure list before returning.
    void RepaintTreasureList();
    // Converts the entry's Image again for the list's display; call it after
    // an entry's Image has changed (the list never converts while painting).
    void RefreshEntryDisplay(int slot);
    // The picture the list draws for slot (null when the slot is empty).
    const QImage &EntryDisplayImage(int slot) const;

public slots:
    // Treasure list and editing fields (treasure_list_commands.cpp).
    void TreasureListClick();
    void TSCheckClick();
    // Key is the typed character; Enter (13) commits the name.
    void ShortNameKeyPress(QChar &Key);
    void ShortNameExit();
    void AddTreasureClick();
    void OpenTFileClick();
    void SaveTFileClick();
    void ExitClick();

    // Image commands (images/image_commands.cpp).
    void TreasureImageMouseDown(int tag);
    void PopupMenu1Popup();
    void EditImageClick();
    void OpenBMPClick();
    void CreateMaskClick();

    // Config and Help commands (locale/settings_commands.cpp).
    void ImageEditorClick();
    void LanguageSetClick();
    void AboutClick();

private:
    void SetUpLayout();
    void FitLabelHeights();
    void ConnectHandlers();
    void DetachHandlers();
    void FormDestroy();
    void ShowTreasureListPopup(const QPoint &pos);
    void ShowPicturePopup(const QPoint &globalPos);
    // The commit of the name shared by Enter and the exit event.
    void CommitShortName();
    // A memo's text into its pack text; loaded is what the memo was filled
    // with, kept byte for byte while the memo shows it unchanged.
    void MemoChanged(QPlainTextEdit *memo, QByteArray &text, const QByteArray &loaded);
    void ShowMemoTexts();
    void ShowNoEntry();
    void RebuildTreasureList();
    void SelectItem(int row);

    QFileDialog *m_openDialog = nullptr;
    QFileDialog *m_saveDialog = nullptr;
    QFileDialog *m_openPictureDialog = nullptr;
    // The picture the list draws for each slot, made when first drawn after
    // the entry's Image changed (empty: not made yet).
    mutable std::vector<std::optional<QImage>> m_entryImages;
    // The pack texts as the memos were last filled with them (detail,
    // comment, copyright).
    QByteArray m_loadedDetail, m_loadedComment, m_loadedCopyright;
    std::unique_ptr<FocusExitTracker> m_exitTracker;
    std::unique_ptr<ShortcutFilter> m_shortcutFilter;
    bool m_showingMemos = false;  // memos being filled from the document
    bool m_selecting = false;     // a command sets the selection itself
};

// The one main window, set as soon as it exists and reset when its
// construction fails or it is destroyed.
extern TMainForm *MainForm;
