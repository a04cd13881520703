#pragma once

#include "game_look.h"

#include <functional>

class QWidget;
class RememberedChoices;
class TextTable;
class TreasureListModel;
struct AddedMenuItems;

// View > As the game shows it and its background: a choice goes to the
// list's model (whose pictures the boxes follow), checks the menu's items
// and is remembered at once. The menu items, the model and remembered
// must outlive it.
class GameLookChoice
{
public:
    // showPictures: redraws the picture boxes after a change.
    GameLookChoice(const AddedMenuItems &items, TreasureListModel &model,
                   RememberedChoices &remembered, std::function<void()> showPictures);

    // The look remembered from the last run, shown.
    void showRemembered();
    // The As the game shows it item as it is checked now.
    void followShownItem();
    void useCheckerboard();
    // A colour chosen in the colour dialog over window, its caption from
    // labels; Cancel keeps the background in use, and its item checked.
    void chooseColour(QWidget *window, const TextTable &labels);

private:
    void use(const GameLook &look);

    const AddedMenuItems &m_items;
    TreasureListModel &m_model;
    RememberedChoices &m_remembered;
    std::function<void()> m_showPictures;
};
