#include "file_date_text.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// The columns of QFileSystemModel written in a locale.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

} // namespace

QVariant fileDateText(const QModelIndex &sourceIndex)
{
    const auto *model = qobject_cast<const QFileSystemModel *>(sourceIndex.model());
    if (!model)
        return QVariant();
    // A folder has no size to show.
    if (sourceIndex.column() == SizeColumn && !model->isDir(sourceIndex))
        return QLocale().formattedDataSize(model->size(sourceIndex));
    if (sourceIndex.column() == DateColumn)
        return QLocale().toString(model->lastModified(sourceIndex), QLocale::ShortFormat);
    return QVariant();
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
