#pragma once

#include "game_look.h"

#include <QAbstractListModel>
#include <QImage>
#include <QStringList>

#include <optional>
#include <vector>

class PackEditor;

// The treasure list over the pack editor: one row per entry, in slot order.
// Qt::DisplayRole is the item's text, which the letter search reads and
// nobody draws: the entry's Name as it was when the pack was read, or
// "NewT<n>" for an entry added (or duplicated) as slot n; an entry whose
// delete was undone takes its Name as it is then. Items move with their
// entries. NameRole is the entry's Name as it
// is now (decoded), EnabledRole its enabled flag, PictureRole its picture
// converted for display, made when first asked for after the picture
// changed and shared with the picture boxes. Qt::AccessibleTextRole is what
// a screen reader reads of the item: its slot, name and flag in words of
// the editor's language (TreasureItemText).
class TreasureListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, PictureRole, EnabledRole };

    explicit TreasureListModel(const PackEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Every line can be dragged (the list moves its entry).
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The language changed: every item is read in new words.
    void languageChanged();

    // The picture of the entry at slot as the list and the picture boxes
    // show it (null for an empty slot): as it is stored, or while look is
    // shown, as the game draws it over look's background.
    QImage picture(int slot) const;
    // View > As the game shows it: every picture is made anew.
    void setGameLook(const GameLook &look);
    const GameLook &gameLook() const { return m_gameLook; }

private:
    QString readText(int slot) const;
    // The items first..last are read in other words (their slots changed).
    void readTextsChanged(int first, int last);
    void documentReplaced();
    void entryAdded(int slot);
    void entryRemoved(int slot);
    void entryRestored(int slot);
    void entryMoved(int from, int to);
    void entryChanged(int slot);
    // A row for the entry at slot, with this item text.
    void insertRow(int slot, const QString &itemText);

    const PackEditor &m_editor;
    QStringList m_itemTexts;
    mutable std::vector<std::optional<QImage>> m_pictures;
    GameLook m_gameLook;
};
