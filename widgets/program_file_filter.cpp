/*
 * Filters rows and rewrites date cells on the way from the source model to the view, leaving other
 * data to the base class.
 */
#include "program_file_filter.h"

#include "file_date_text.h"

#include <QFileInfo>
#include <QFileSystemModel>

void ProgramFileFilter::setProgramsOnly(bool only)
{
    if (only == m_programsOnly)
        return;
    // Stored before the invalidation, because filterAcceptsRow reads it when rows are tested
    // again.
    m_programsOnly = only;
    invalidateRowsFilter();
}

bool ProgramFileFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files || !m_programsOnly)
        return true;
    const QFileInfo info = files->fileInfo(files->index(sourceRow, 0, sourceParent));
    return info.isDir() || (info.isFile() && info.isExecutable());
}

QVariant ProgramFileFilter::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole) {
        // An invalid result means no date text, and the base class answers.
        const QVariant date = fileDateText(mapToSource(index));
        if (date.isValid())
            return date;
    }
    return QSortFilterProxyModel::data(index, role);
}
