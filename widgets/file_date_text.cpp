/*
 * Writes the size and date cells of a file system model in QLocale's default locale, and leaves
 * other cells and roles to the base proxy.
 */
#include "file_date_text.h"

#include <QFileSystemModel>
#include <QLocale>

QVariant fileDateText(const QModelIndex &sourceIndex)
{
    const auto *model = qobject_cast<const QFileSystemModel *>(sourceIndex.model());
    // An invalid result makes data() fall back to the model's own text.
    if (!model)
        return QVariant();
    // A folder has no size to show.
    if (sourceIndex.column() == FileColumn::Size && !model->isDir(sourceIndex))
        return QLocale().formattedDataSize(model->size(sourceIndex));
    if (sourceIndex.column() == FileColumn::Date)
        return QLocale().toString(model->lastModified(sourceIndex), QLocale::ShortFormat);
    return QVariant();
}

QVariant FileDateInLocale::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole) {
        // The index is mapped first because fileDateText() casts the index's model, which for a
        // proxy index would be this proxy.
        const QVariant date = fileDateText(mapToSource(index));
        if (date.isValid())
            return date;
    }
    return QIdentityProxyModel::data(index, role);
}
