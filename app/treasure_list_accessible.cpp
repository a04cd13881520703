/*
 * Gives a screen reader an item object for each line of the treasure list, made when first asked
 * for and kept by row. Asking for an item by position or by focus ends in child(), which checks a
 * kept item against its row before handing it out. The items are not QObjects, so they are
 * registered with QAccessible by hand and must be deleted through it.
 */
#include "treasure_list_accessible.h"

#include "treasure_list_box.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace {

// One line of the list.
class TreasureItemAccessible : public QAccessibleInterface
{
public:
    TreasureItemAccessible(TreasureListBox *list, const QModelIndex &index)
        : m_list(list)
        , m_index(index)
    {
    }

    int row() const { return m_index.row(); }

    // False once the list is gone or the line was removed. The methods that read the index or the
    // list's geometry ask this first.
    bool isValid() const override { return m_list && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name: {
            // The accessible text comes first, and the displayed text stands in when the model
            // gives none.
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // visualRect counts from the viewport's corner while a screen reader wants screen
        // coordinates.
        const QRect shown = m_list->visualRect(m_index);
        return QRect(m_list->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const QItemSelectionModel *selection = m_list->selectionModel();
        state.selected = selection && selection->isSelected(m_index);
        // Being current is not enough: without the list's own focus the item would claim it along
        // with the field being typed in.
        state.focused = m_list->hasFocus() && selection && selection->currentIndex() == m_index;
        // A line scrolled out of view still exists for the screen reader but is marked as not
        // visible.
        if (!m_list->viewport()->rect().intersects(m_list->visualRect(m_index)))
            state.invisible = true;
        return state;
    }

private:
    // Both members notice when their target goes: a screen reader may still hold the item after
    // the list was destroyed or the line removed. The index also follows its line when the model
    // moves it.
    QPointer<TreasureListBox> m_list;
    QPersistentModelIndex m_index;
};

} // namespace

TreasureListAccessible::TreasureListAccessible(TreasureListBox *list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

TreasureListAccessible::~TreasureListAccessible()
{
    // The registry owns the items, so they are released by id; without this they would outlive the
    // list's interface.
    for (const QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

TreasureListBox *TreasureListAccessible::list() const
{
    return static_cast<TreasureListBox *>(widget());
}

int TreasureListAccessible::childCount() const
{
    const QAbstractItemModel *model = list()->model();
    return model ? model->rowCount() : 0;
}

QAccessibleInterface *TreasureListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto made = m_items.constFind(index);
    if (made != m_items.cend()) {
        auto *item = static_cast<TreasureItemAccessible *>(QAccessible::accessibleInterface(*made));
        if (item && item->isValid() && item->row() == index)
            return item;
        QAccessible::deleteAccessibleInterface(*made);
        m_items.erase(made);
    }
    auto *item = new TreasureItemAccessible(list(), list()->model()->index(index, 0));
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int TreasureListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // These checks make the cast below valid: only an item whose parent is this very list is taken
    // for a TreasureItemAccessible.
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    return static_cast<const TreasureItemAccessible *>(child)->row();
}

QAccessibleInterface *TreasureListAccessible::childAt(int x, int y) const
{
    // The reverse of the item's rect(): from the screen to the viewport, where indexAt counts. A
    // point below the last line gives no item.
    const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *TreasureListAccessible::focusChild() const
{
    const QItemSelectionModel *selection = list()->selectionModel();
    if (!list()->hasFocus() || !selection || !selection->currentIndex().isValid())
        return nullptr;
    return child(selection->currentIndex().row());
}

QAccessibleInterface *TreasureListAccessible::create(const QString &className, QObject *object)
{
    // A null answer leaves the object to Qt's other factories, so other widgets keep their usual
    // interfaces.
    if (className != QLatin1String("TreasureListBox"))
        return nullptr;
    auto *list = qobject_cast<TreasureListBox *>(object);
    return list ? new TreasureListAccessible(list) : nullptr;
}
