#include "file_date_text.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// The column of the modification date in QFileSystemModel.
constexpr int DateColumn = 3;

} // namespace

QVariant fileDateText(const QModelIndex &sourceIndex)
{
    const auto *model = qobject_cast<const QFileSystemModel *>(sourceIndex.model());
    if (!model || sourceIndex.column() != DateColumn)
        return QVariant();
    return QLocale().toString(model->lastModified(sourceIndex), QLocale::ShortFormat);
}

QVariant FileDateInLocale::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole) {
        const QVariant date = fileDateText(mapToSource(index));
        if (date.isValid())
            return date;
    }
    return QIdentityProxyModel::data(index, role);
}
