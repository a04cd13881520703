#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class RememberedChoices;

// File > Open Recent: one item per pack, newest first, its file name
// numbered &1, &2, ... and its full path as the tooltip, then Clear list.
// The menu is disabled while the list is empty. It follows the list as
// remembered, and Clear list empties it there; what choosing a pack does
// is the window's.
class RecentPacksMenu : public QObject
{
    Q_OBJECT

public:
    // remembered must outlive the menu.
    RecentPacksMenu(QMenu *menu, RememberedChoices &remembered);

    void setTitle(const QString &title);
    void setClearText(const QString &text);

signals:
    void packChosen(const QString &path);

private:
    void showPacks(const QStringList &packs);

    QMenu *m_menu;
    QAction *m_clear;
};
