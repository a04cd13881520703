#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class TreasureListBox;

// What a screen reader sees of the treasure list: a list of one item per
// slot, each named and described by the model's accessible texts (its
// display text where it has none) and selected as the list's line is. The
// current item has the focus only while the list has it; Qt's own list
// reports its current item focused wherever the focus is, so that the list
// and the field being typed in both claimed it.
class TreasureListAccessible : public QAccessibleWidget
{
public:
    explicit TreasureListAccessible(TreasureListBox *list);
    ~TreasureListAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // For QAccessible::installFactory: the interface of a TreasureListBox,
    // none for other objects.
    static QAccessibleInterface *create(const QString &className, QObject *object);

private:
    TreasureListBox *list() const;

    // The items made so far, by row; an item whose row now holds another
    // line (or none) is made anew.
    mutable QHash<int, QAccessible::Id> m_items;
};
