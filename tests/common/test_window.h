#pragma once

#include "main_form.h"
#include "modal_driver.h"
#include "pack_editor.h"
#include "picture_box.h"
#include "program_folder.h"
#include "recorded_prompts.h"
#include "scratch_folder.h"
#include "settings_folder.h"
#include "treasure_list_box.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

// The controls of the main window, found by their layout names.
struct WindowControls
{
    TreasureListBox *TreasureList = nullptr;
    QLineEdit *ShortName = nullptr;
    QCheckBox *TSCheck = nullptr;
    PictureBox *TreasureImage = nullptr;
    PictureBox *TreasureMask = nullptr;
    PictureBox *ImageBase = nullptr;
    PictureBox *MaskBase = nullptr;
    QPlainTextEdit *TreasureName = nullptr;
    QPlainTextEdit *Comments = nullptr;
    QPlainTextEdit *Copyright = nullptr;
    QLabel *TListLabel = nullptr;
    QLabel *ImageLabel = nullptr;
    QLabel *MaskLabel = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *DetailLabel = nullptr;
    QLabel *ComLabel = nullptr;
    QLabel *CopyLabel = nullptr;
    QAction *OpenTFile = nullptr;
    QAction *SaveTFile = nullptr;
    QAction *Exit = nullptr;
    QAction *ImageEditor = nullptr;
    QAction *LanguageSet = nullptr;
    QAction *About = nullptr;
    QAction *EditImage = nullptr;
    QAction *OpenBMP = nullptr;
    QAction *CreateMask = nullptr;
    QAction *AddTreasure = nullptr;
    QAction *DeleteTreasure = nullptr;
    QMenu *File1 = nullptr;
    QMenu *Config = nullptr;
    QMenu *Help = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
};

// The main window that is open on its own (as start-up shows it), if any.
TMainForm *shownMainForm();

// The main window as the window tests drive it, with everything around it
// that a test must not leave to the real user's machine: the settings in a
// temporary folder, what it asks of the user recorded and answered from
// queues, any other modal window driven (or closed) by the modal driver, and a scratch folder for
// the files the test writes. Make one per test function; its temporary folders are made in
// QDir::tempPath(), or in within when given.
class TestWindow
{
public:
    explicit TestWindow(const QString &within = QString());
    ~TestWindow();
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    SettingsFolder settings;
    // What the window asks of the user: the boxes, the file choices and the
    // error display, recorded and answered from queues.
    RecordedPrompts prompts;
    ModalDriver modals;
    // The packs, pictures and programs the test writes; removed with the window.
    ScratchFolder scratch;

    // What a test left undone or did not expect: modal windows that came up
    // with no handler, handlers whose window never came, file names queued
    // but never asked for. Empty after a test that went as planned.
    QStringList leftovers() const;

    // The file choices asked for, in order, as "choose save pack" (without
    // the name proposed).
    QStringList fileChoices() const;
    // The boxes and the error display among the events of prompts (not the
    // file choices).
    QStringList boxes() const;
    // From now on the window's file choices show the real file dialogs
    // (still recorded in prompts); call after open().
    void useRealFileDialogs();

    // A program folder of this test's own (made when first asked for).
    ProgramFolder &programFolder();

    // Makes the main window on programDir, shows it and waits until it is
    // active. False (with the reason in the test log) when it cannot be
    // made or does not become active, or a control is missing.
    bool open(const QString &programDir = ShippedProgramDir());
    // The same in language "tt" of the test's own program folder, made of
    // these menu, label and message files; LANG names it.
    bool openInLanguage(const QByteArray &menus, const QByteArray &labels,
                        const QByteArray &messageLines = QByteArray("m\r\n").repeated(12));

    TMainForm &form() { return *m_form; }
    PackEditor &editor() { return m_form->editor(); }
    WindowControls ui;

    // The treasure list: the items' own texts, the selected row (-1: none),
    // an item's place in the viewport and a click on it.
    QStringList itemTexts() const;
    int selectedRow() const;
    QRect itemRect(int row) const;
    void clickItem(int row, Qt::MouseButton button = Qt::LeftButton);
    // Puts the focus in the name field and replaces its text by typing.
    void typeName(const QString &text);

private:
    QString m_within;
    std::optional<ProgramFolder> m_programFolder;
    std::unique_ptr<TMainForm> m_form;
    std::unique_ptr<UserPrompts> m_realPrompts;
};
