/*
 * Each choice copies the look the model holds, changes at most one part of it and passes it to
 * use(), which brings model, menu, boxes and memory into line. Showing the remembered look
 * bypasses use(), so it neither redraws the boxes nor stores anything.
 */
#include "game_look_choice.h"

#include "form_look.h"
#include "language_texts.h"
#include "main_form_menus.h"
#include "remembered_choices.h"
#include "treasure_list_model.h"

#include <QAction>
#include <QColorDialog>

GameLookChoice::GameLookChoice(const AddedMenuItems &items, TreasureListModel &model,
                               RememberedChoices &remembered, std::function<void()> showPictures)
    : m_items(items)
    , m_model(model)
    , m_remembered(remembered)
    , m_showPictures(std::move(showPictures))
{
}

void GameLookChoice::showRemembered()
{
    m_model.setGameLook(m_remembered.gameLook());
    showGameLookState(m_items, m_model.gameLook());
}

void GameLookChoice::followShownItem()
{
    GameLook look = m_model.gameLook();
    look.shown = m_items.showAsGame->isChecked();
    use(look);
}

void GameLookChoice::useCheckerboard()
{
    GameLook look = m_model.gameLook();
    look.colour.reset();
    use(look);
}

void GameLookChoice::chooseColour(QWidget *window, const TextTable &labels)
{
    GameLook look = m_model.gameLook();
    const QColor chosen = QColorDialog::getColor(
        look.colour ? QColor::fromRgb(QRgb(*look.colour)) : QColor(Qt::white), window,
        windowCaption(labelText(labels, LabelLine::BackgroundColourCaption)));
    if (chosen.isValid())
        look.colour = std::uint32_t(chosen.rgb() & 0xFFFFFFu);
    // Runs after Cancel too, with the look unchanged, so that the menu's check marks are set from
    // it again.
    use(look);
}

void GameLookChoice::use(const GameLook &look)
{
    m_model.setGameLook(look);
    showGameLookState(m_items, look);
    // The model must hold the new look by now, as the redraw reads its pictures from there.
    m_showPictures();
    m_remembered.rememberGameLook(look);
}
