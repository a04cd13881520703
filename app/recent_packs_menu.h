#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// File > Open Recent: one item per pack, newest first, its file name
// numbered &1, &2, ... and its full path as the tooltip, then Clear list.
// The menu is disabled while the list is empty. It shows the list it is
// given; what choosing does is the window's.
class RecentPacksMenu : public QObject
{
    Q_OBJECT

public:
    explicit RecentPacksMenu(QMenu *menu);

    void showPacks(const QStringList &packs);
    void setTitle(const QString &title);
    void setClearText(const QString &text);

signals:
    void packChosen(const QString &path);
    void clearChosen();

private:
    QMenu *m_menu;
    QAction *m_clear;
};
