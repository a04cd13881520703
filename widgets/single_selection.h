#pragma once

#include <QItemSelectionModel>
#include <QModelIndex>

// The selection rule of a classic list box: while the list has lines, one
// of them is always selected. A click below the last line selects nothing
// new, and Ctrl+click or Ctrl+Space on the selected line keeps it; whatever
// selects, selects exactly one line. Views call it from selectionCommand()
// with the flags their base class chose.
inline QItemSelectionModel::SelectionFlags
keepingOneSelected(const QModelIndex &index, QItemSelectionModel::SelectionFlags flags)
{
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}
