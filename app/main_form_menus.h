#pragma once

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
