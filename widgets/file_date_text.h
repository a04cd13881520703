#pragma once

#include <QIdentityProxyModel>
#include <QVariant>

class QModelIndex;

// The columns of Qt's file system model (and of the file dialog's detail
// view) that are written in a locale.
namespace FileColumn {
constexpr int Size = 1;
constexpr int Date = 3;
} // namespace FileColumn

// The size and date columns of Qt's file dialog written in the default
// locale (the program's language): Qt's file system model writes them in
// the system's. sourceIndex is an index of that model; an invalid QVariant
// for any other column or a folder's size.
QVariant fileDateText(const QModelIndex &sourceIndex);

// Sits over the dialog's file system model and changes only its sizes and
// dates.
class FileDateInLocale : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
