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

namespace {

void setUpDialog(QFileDialog &dialog, const FileDialogSetup &setup)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save asks before it replaces a file (Qt's own question).
    dialog.setAcceptMode(setup.mode == FileDialogSetup::Mode::Save ? QFileDialog::AcceptSave
                                                                   : QFileDialog::AcceptOpen);
    // Also a typed name of a file that does not exist is taken: Open then
    // reports that it cannot open it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (setup.pattern.isEmpty()) {
        dialog.setProxyModel(new ProgramFileFilter(&dialog));
    } else {
        dialog.setNameFilter(setup.pattern);
        dialog.setProxyModel(new FileDateInLocale(&dialog));
    }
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
