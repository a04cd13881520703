#include "file_chooser.h"

#include "file_date_text.h"
#include "file_dialog.h"
#include "file_preview.h"
#include "program_file_filter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

QString FileFilter::nameFilter() const
{
    return QStringLiteral("%1 (%2)").arg(description, patterns);
}

namespace {

// The dialog lists the folders and only the files one may run while a
// filter of programsOnly is chosen.
void listProgramsByFilter(QFileDialog &dialog, const QList<FileFilter> &filters)
{
    auto *programs = new ProgramFileFilter(&dialog);
    const auto follow = [programs, filters](const QString &chosen) {
        for (const FileFilter &filter : filters) {
            if (filter.nameFilter() == chosen)
                programs->setProgramsOnly(filter.programsOnly);
        }
    };
    follow(filters.first().nameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, programs, follow);
    dialog.setProxyModel(programs);
}

// Qt sizes the size and date columns for English texts of its own; in
// other languages (Japanese dates, "KiB") they were cut. They follow what
// they show.
void fitSizeAndDateColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    for (const int column : {FileColumn::Size, FileColumn::Date})
        view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void setUpDialog(QFileDialog &dialog, const FileDialogSetup &setup)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save asks before it replaces a file (Qt's own question).
    dialog.setAcceptMode(setup.mode == FileDialogSetup::Mode::Save ? QFileDialog::AcceptSave
                                                                   : QFileDialog::AcceptOpen);
    // Also a typed name of a file that does not exist is taken: Open then
    // reports that it cannot open it.
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList nameFilters;
    for (const FileFilter &filter : setup.filters)
        nameFilters.append(filter.nameFilter());
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    const bool listsPrograms =
        std::any_of(setup.filters.cbegin(), setup.filters.cend(),
                    [](const FileFilter &filter) { return filter.programsOnly; });
    if (listsPrograms)
        listProgramsByFilter(dialog, setup.filters);
    else
        dialog.setProxyModel(new FileDateInLocale(&dialog));
    fitSizeAndDateColumns(dialog);
    if (!setup.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(setup.defaultSuffix);
}

// Qt's file dialog leaves its name field's completion list open when it is
// taken with Enter while the list shows: the list would keep the keyboard
// and the mouse until the dialog is destroyed, and for good if the dialog
// were kept. It is hidden as soon as the dialog ends.
void hideCompletionsWhenDone(QFileDialog &dialog)
{
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
        const QList<QCompleter *> completers = dialog.findChildren<QCompleter *>();
        for (QCompleter *completer : completers) {
            if (completer->popup())
                completer->popup()->hide();
        }
    });
}

// Puts the pane beside the file list, following the file the user is on.
void addPreview(QFileDialog &dialog, FilePreview *pane)
{
    // Qt's own dialog lays itself out in a grid whose second row holds the
    // file list.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(pane, 1, grid->columnCount());
    else
        dialog.layout()->addWidget(pane);
    // The pane comes on top of the list's width, not out of it.
    dialog.resize(dialog.width() + pane->sizeHint().width(), dialog.height());
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane, &FilePreview::showFile);
}

} // namespace

// One dialog per showing: a dialog kept between showings keeps its name
// field's completion popup, which then outlives the dialog.
QString chooseFile(QWidget *owner, const FileDialogSetup &setup, const QString &proposed,
                   const FileDialogOptions &options)
{
    FileDialog dialog(owner);
    setUpDialog(dialog, setup);
    hideCompletionsWhenDone(dialog);
    FilePreview *pane = options.makePreview ? options.makePreview() : nullptr;
    if (pane)
        addPreview(dialog, pane);
    // A folder is opened, not proposed as the name to take.
    if (QFileInfo(proposed).isDir())
        dialog.setDirectory(proposed);
    else if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (pane)
        pane->showFile(dialog.selectedFiles().value(0));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
