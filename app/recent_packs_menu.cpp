/*
 * Rebuilds the menu from the whole list each time the remembered list changes, rather than
 * patching single items. Clear list goes straight to the remembered choices, whose change signal
 * then brings the emptied menu back here.
 */
#include "recent_packs_menu.h"

#include "remembered_choices.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

RecentPacksMenu::RecentPacksMenu(QMenu *menu, RememberedChoices &remembered)
    : QObject(menu)
    , m_menu(menu)
    , m_clear(new QAction(menu))
{
    m_clear->setObjectName(QStringLiteral("ClearRecentPacks"));
    m_menu->setToolTipsVisible(true);
    connect(m_clear, &QAction::triggered, &remembered, &RememberedChoices::clearRecentPacks);
    connect(&remembered, &RememberedChoices::recentPacksChanged, this, &RecentPacksMenu::showPacks);
    // The signal tells only of later changes, so the first filling is done by hand.
    showPacks(remembered.recentPacks());
}

void RecentPacksMenu::showPacks(const QStringList &packs)
{
    for (QAction *action : m_menu->actions()) {
        m_menu->removeAction(action);
        // The Clear item is kept for the next filling. The others go by deleteLater, so that an
        // item whose own click leads to a rebuild outlives its signal.
        if (action != m_clear)
            action->deleteLater();
    }
    for (int i = 0; i < packs.size(); ++i) {
        const QString &path = packs[i];
        // A '&' of the file name is shown, not taken as the item's key.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        // A key is a single character, so the first nine have one ("&1" to "&9") and the tenth is
        // a plain "10".
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        auto *item = new QAction(number + QLatin1Char(' ') + name, m_menu);
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { emit packChosen(path); });
        m_menu->addAction(item);
    }
    if (!packs.isEmpty())
        m_menu->addSeparator();
    m_menu->addAction(m_clear);
    m_menu->menuAction()->setEnabled(!packs.isEmpty());
}

void RecentPacksMenu::setTitle(const QString &title)
{
    m_menu->setTitle(title);
}

void RecentPacksMenu::setClearText(const QString &text)
{
    m_clear->setText(text);
}
