#include "treasure_list_box.h"

#include "pack_editor.h"
#include "single_selection.h"

#include <QMouseEvent>
#include <QPointer>

TreasureListBox::TreasureListBox(QWidget *parent)
    : QListView(parent)
{
    // A click does not focus the list by itself (Qt would do so for any
    // button, before the right button's popup); mousePressEvent focuses it
    // on a left press.
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TreasureListBox::followCurrentIndex(PackEditor &editor)
{
    // The editor may go before the list does.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, editor = QPointer<PackEditor>(&editor)] {
                const QModelIndexList selected = selectionModel()->selectedRows();
                if (editor && !selected.isEmpty())
                    editor->setCurrentIndex(selected.first().row());
            });
    // Selecting the line asks for the slot already current: nothing more.
    connect(&editor, &PackEditor::currentIndexChanged, this,
            [this](int slot) { setCurrentIndex(model()->index(slot, 0)); });
}

QItemSelectionModel::SelectionFlags TreasureListBox::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    return keepingOneSelected(index, QListView::selectionCommand(index, event));
}

void TreasureListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QListView::mousePressEvent(event);
}

void TreasureListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        QListView::mouseMoveEvent(event);
    else
        event->accept();
}

void TreasureListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(event);
    else
        event->accept();
}

void TreasureListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QListView::mouseDoubleClickEvent(event);
}
