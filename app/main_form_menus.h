#pragma once

class PackEditor;
class QAction;
class QMainWindow;
class QMenu;
struct GameLook;
class RecentPacksMenu;
class RememberedChoices;
namespace Ui {
class TMainForm;
}

// The menu items the window adds to those of its layout.
struct AddedMenuItems
{
    QAction *newPack = nullptr;             // File > New, first
    RecentPacksMenu *recentPacks = nullptr; // File > Open Recent, below Open
    QAction *aboutQt = nullptr;             // Help > About Qt, after About
    QAction *manual = nullptr;              // Help > Manual, first, on F1
    // Edit > Cut, Copy, Paste and Select All on the focused text field.
    QAction *cutText = nullptr;
    QAction *copyText = nullptr;
    QAction *pasteText = nullptr;
    QAction *selectAllText = nullptr;
    // The picture boxes' popup: the box's image as a PNG file, and the
    // treasure as the game shows it.
    QAction *exportPng = nullptr;
    QAction *exportGameImage = nullptr;
    // File > Export sheet and Import sheet, after Save As.
    QAction *exportSheet = nullptr;
    QAction *importSheet = nullptr;
    // The View menu, between Edit and Config: As the game shows it (checked
    // while on) and its Background, a checkerboard or a colour (one of the
    // two checked).
    QMenu *viewMenu = nullptr;
    QAction *showAsGame = nullptr;
    QMenu *backgroundMenu = nullptr;
    QAction *checkerboard = nullptr;
    QAction *colourBackground = nullptr;
};

// Gives the menu items of the layout their keys, adds the items above
// (owned by window, without texts until the language captions them) and
// gives the treasure list its Delete key. Open Recent follows remembered,
// which must outlive window.
AddedMenuItems setUpMenus(QMainWindow &window, Ui::TMainForm &ui, RememberedChoices &remembered);

// The Edit menu's items enabled as the editor's pack allows, Undo and Redo
// named after their steps (MenuTexts' item, then the step's name).
void showEditMenuState(Ui::TMainForm &ui, const PackEditor &editor);

// The picture boxes' popup as it opens: its image commands enabled while
// the pack has entries (Make mask on the picture only), named after the box
// it acts on for a screen reader.
void showPicturePopupState(Ui::TMainForm &ui, const AddedMenuItems &added,
                           const PackEditor &editor);

// The View menu's items checked as look says.
void showGameLookState(const AddedMenuItems &added, const GameLook &look);
