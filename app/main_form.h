#pragma once

#include "document/pack_document.h"
#include "locale/text_table.h"

#include <QMainWindow>
#include <QString>

#include <memory>

namespace Ui {
class TMainForm;
}
class QFileDialog;
class QWidget;

// The editor's one main window. It owns the open pack document, the three
// language text tables, ProgramDir and LangCode; the controls of its layout
// (forms/main_form.ui) are reached through ui by their names.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    using TARRAY = ::TARRAY;

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Folder that the language files, the language list and the reference
    // palette are read from. Normally the program's own folder; tests set
    // another one before the window is constructed.
    static void SetProgramDirOverride(const QString &dir);

    std::unique_ptr<Ui::TMainForm> ui;

    QString ProgramDir;
    int ImageTag = 0;
    int CurrentIndex = 0;
    PackDocument Document; // Entries, PackCode and the three pack texts
    QString LangCode;
    std::unique_ptr<TextTable> MenuTexts;
    std::unique_ptr<TextTable> LabelTexts;
    std::unique_ptr<TextTable> MessageTexts;

    int EntryCount() const;
    TARRAY *CurrentEntry(); // nullptr when CurrentIndex names no entry

    void ApplyLanguage();
    void LoadLanguageTables();
    void ClearEntries();

public slots:
    // Treasure list and editing fields.
    void TreasureListClick();
    void TSCheckClick();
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

public:
    // Repaints every visible item of the treasure list before returning.
    void RepaintTreasureList();
    // The picture-file dialog of the image commands ("*.bmp", suffix "bmp").
    QFileDialog *OpenPictureDialog = nullptr;
};

// The one main window, set as soon as it exists and reset when its
// construction fails or it is destroyed.
extern TMainForm *MainForm;
