#pragma once

#include <QSortFilterProxyModel>

// What the paint-program file dialog lists: the folders to move through and
// the files one may run, or every file while programsOnly is off. Sits over the dialog's file
// system model: that model's own permission filter (QDir::Executable without Readable and Writable)
// hides every readable or writable entry, so all folders would show empty. Its dates are written as
// FileDateInLocale writes them.
class ProgramFileFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool programsOnly() const { return m_programsOnly; }
    void setProgramsOnly(bool only);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_programsOnly = true;
};
