#pragma once

class PackEditor;
class QAction;
class QMainWindow;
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
void showPicturePopupState(Ui::TMainForm &ui, const PackEditor &editor);
