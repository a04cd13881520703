#include "language_list_box.h"

#include "single_selection.h"

LanguageListBox::LanguageListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A classic list box has no horizontal scroll bar: a line longer than
    // the list is cut.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QItemSelectionModel::SelectionFlags LanguageListBox::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    return keepingOneSelected(index, QListWidget::selectionCommand(index, event));
}
