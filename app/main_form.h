#pragma once

#include "art_to_store.h"
#include "main_form_menus.h"
#include "pack_document.h"
#include "program_directory.h"
#include "qt_translation.h"
#include "user_prompts.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TMainForm;
}
class ArtFileCommands;
class ControlPlacement;
class FieldNotice;
class FileDropFilter;
class FocusExitTracker;
class GameLookChoice;
class PackEditor;
class PackFileCommands;
class PackStateNotice;
class QPlainTextEdit;
class RememberedChoices;
class ShortcutFilter;
class TextFieldCommands;
class TreasureListModel;

// The editor's one main window: wires the controls of its layout
// (forms/main_form.ui) to the pack editor, which owns the document, the
// language tables and the selection and runs every command. The handlers
// keep their names; each is a thin step between a control and the editor.
// The window keeps the wiring, the fields' commits and the caption; beside
// it are its menus (main_form_menus.h), their texts and the controls'
// (main_form_texts.h), the placing of its controls (ControlPlacement), the
// commands on the pack's file (PackFileCommands) and what is remembered
// (RememberedChoices).
// Controls are found by their layout names (TreasureList, ShortName,
// TSCheck, TreasureImage, TreasureMask, ImageBase, MaskBase, TreasureName,
// Comments, Copyright, the labels, the actions and the menus).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // Makes the pack editor on programDir (which reads LangCode from the
    // settings store), loads the language and captions the window. Whatever
    // it raises propagates. What the window asks of the user goes to
    // prompts when given (it must outlive the window), else to the message
    // boxes, file dialogs and error display over this window.
    explicit TMainForm(const QString &programDir = programDirectory(), QWidget *parent = nullptr,
                       UserPrompts *prompts = nullptr);
    ~TMainForm() override;

    PackEditor &editor() { return *m_editor; }
    const PackEditor &editor() const { return *m_editor; }
    const TreasureListModel &treasureListModel() const { return *m_model; }
    // What the window asks of the user goes through these.
    UserPrompts &prompts() { return *m_prompts; }

    // Loads the three tables, puts Qt's own texts in the same language and
    // captions the window. A file that cannot be loaded raises before
    // anything is applied; a missing line raises at its lookup, and what
    // was set before it stays set.
    void ApplyLanguage();

    // File > Open after its dialog: reads the pack at path and shows it, or
    // reports why it cannot be read and leaves everything as it was.
    void openPackFile(const QString &path);

protected:
    // Exit, Ctrl+X, Ctrl+Q and the title bar all close the window: refused
    // while the paint program runs; with unsaved changes the user is asked
    // first, and only Discard or a successful Save lets it close.
    void closeEvent(QCloseEvent *event) override;

public slots:
    // Treasure list and editing fields. TreasureListClick is the display
    // step: it follows the editor's currentIndexChanged. The name and the
    // flag are stored as they change (TSCheckClick on each toggle); Enter
    // (Key 13) and the exit from the name end its step of typing, so that
    // what is typed next is undone on its own.
    void TreasureListClick();
    void TSCheckClick();
    void ShortNameKeyPress(QChar &Key);
    void ShortNameExit();
    void AddTreasureClick();
    // File > New: after the unsaved-changes question, an empty pack with no
    // file yet.
    void NewTFileClick();
    // The Edit menu.
    void UndoStepClick();
    void RedoStepClick();
    void DuplicateTreasureClick();
    void DeleteTreasureClick();
    void MoveTreasureUpClick();
    void MoveTreasureDownClick();
    void OpenTFileClick();
    // File > Save: the pack's own file, or Save As when it has none.
    void OverwriteTFileClick();
    void SaveTFileClick();
    void ExitClick();

    // Image commands.
    void TreasureImageMouseDown(ImageKind kind);
    void PopupMenu1Popup();
    // Draw: the drawing window on the pressed box's image of the current
    // entry; what OK brings back is stored as one step.
    void DrawImageClick();
    void EditImageClick();
    void OpenBMPClick();
    void CreateMaskClick();
    // The popup's Export as PNG (the pressed box's image) and Export as the
    // game shows it.
    void ExportPngClick();
    void ExportGameImageClick();
    // File > Export sheet and Import sheet.
    void ExportSheetClick();
    void ImportSheetClick();
    // View > As the game shows it, and its Background: the checkerboard, or
    // a colour chosen in the colour dialog (Cancel there keeps the one in
    // use). Each is remembered at once.
    void ShowAsGameClick();
    void CheckerboardClick();
    void ColourBackgroundClick();

    // Config and Help commands.
    void ImageEditorClick();
    void LanguageSetClick();
    void AboutClick();
    void AboutQtClick();
    // Help > Manual (F1).
    void ManualClick();

private:
    void setUpLayout();
    void connectHandlers();
    void detachHandlers();
    void showTreasureListPopup(const QPoint &pos);
    void showPicturePopup(const QPoint &globalPos);
    // The same from the keyboard, at the box that has the focus: the first
    // enabled item is active, so that Enter runs it and a screen reader
    // reads it.
    void showPicturePopupFromKeys(const QPoint &globalPos);
    void showMemoTexts();
    void showNoEntry();
    void showCurrentPictures();
    // A new document: its texts, or no entry when it has none.
    void documentReplaced();
    // Changed rows of the list model (its pictures made anew): the boxes
    // follow the current entry's.
    void listRowsChanged(int first, int last);
    // The commits of the name field and of a memo as they are typed in: the
    // field then shows what was stored, and a notice names the characters
    // that could not be.
    void commitShownName();
    void commitMemo(QPlainTextEdit *memo, PackText which);
    // The current entry, if any, moved by offset slots.
    void moveCurrentEntry(int offset);
    // An undone or redone step: the fields show the current entry again.
    void showCurrentEntry();
    // A pack text stored anew: its memo shows it, where it shows another.
    void showPackText(PackText which);
    QPlainTextEdit *memoOf(PackText which) const;
    // An entry taken out: with none left, the fields show no entry.
    void entryRemoved();
    // What a file dropped at windowPos runs: a pack anywhere opens (after
    // the unsaved-changes question); an image (a bitmap or any format Qt
    // reads, by its suffix) on the picture or the mask box is loaded into
    // it as by Load from bitmapfile. Nothing for other files and places, or
    // an image while there is no current entry.
    std::function<void()> droppedFileCommand(const QString &file, const QPoint &windowPos);
    // The caption: the pack's file name with the modified marker, then the
    // program name of the language; before any pack was opened or saved,
    // the program name with the marker.
    void showCaption();
    // Runs step and shows what it raises on the error display of the
    // window's prompts; false when it raised.
    bool runReportingErrors(const std::function<void()> &step);
    // An image of another format loaded into a box: the preview of what it
    // would store, true for OK.
    bool approveArt(const ArtToStore &art);
    // Load from bitmap file and a drop on a box: the file at path into the
    // box last pressed.
    void loadImage(const QString &path);
    void beginPaintWait();
    void endPaintWait();

    std::unique_ptr<Ui::TMainForm> ui;
    // The choices kept between starts: every settings access of the window.
    std::unique_ptr<RememberedChoices> m_remembered;
    std::unique_ptr<PackEditor> m_editor;
    // What the commands ask of the user, in the language of the editor's
    // tables: the prompts given, else the window's own (m_ownPrompts).
    std::unique_ptr<UserPrompts> m_ownPrompts;
    UserPrompts *m_prompts = nullptr;
    // New, Open, Open Recent, Save and Save As, and the file dialogs.
    std::unique_ptr<PackFileCommands> m_files;
    // The PNG exports and the sheets.
    std::unique_ptr<ArtFileCommands> m_art;
    std::unique_ptr<GameLookChoice> m_gameLook;
    TreasureListModel *m_model = nullptr;
    std::unique_ptr<FocusExitTracker> m_exitTracker;
    std::unique_ptr<ShortcutFilter> m_shortcutFilter;
    std::unique_ptr<TextFieldCommands> m_textCommands;
    std::unique_ptr<FileDropFilter> m_dropFilter;
    QtTranslation m_qtTranslation;
    AddedMenuItems m_added;
    // The controls at their places as the window grows.
    std::unique_ptr<ControlPlacement> m_placement;
    bool m_waitingForPaint = false; // the paint program has the picture
    QPointer<QWidget> m_focusBeforePaint;
    // The notice in the status bar of characters a field could not store.
    std::unique_ptr<FieldNotice> m_notice;
    // The pack's state (modified, saved) in the status bar.
    std::unique_ptr<PackStateNotice> m_packState;
};
