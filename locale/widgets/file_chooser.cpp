#include "file_chooser.h"

#include "program_file_filter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace {

void SetUpDialog(QFileDialog &dialog, FileKind kind)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(kind == FileKind::SavePack ? QFileDialog::AcceptSave
                                                    : QFileDialog::AcceptOpen);
    // Also a typed name of a file that does not exist is taken: Open then
    // reports that it cannot open it.
    dialog.setFileMode(QFileDialog::AnyFile);
    switch (kind) {
    case FileKind::OpenPack:
    case FileKind::SavePack:
        // One filter whose description is its pattern.
        dialog.setNameFilter(QStringLiteral("tzl*.pac"));
        dialog.setDefaultSuffix(QStringLiteral("pac"));
        if (kind == FileKind::SavePack)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case FileKind::OpenPicture:
        dialog.setNameFilter(QStringLiteral("*.bmp"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        break;
    case FileKind::PaintProgram:
        // Programs need not carry an extension: list the files one may run,
        // and the folders to move through.
        dialog.setProxyModel(new ProgramFileFilter(&dialog));
        break;
    }
}

// Qt's file dialog leaves its name field's completion list open when it is
// taken with Enter while the list shows: the list would keep the keyboard
// and the mouse until the dialog is destroyed, and for good if the dialog
// were kept. It is hidden as soon as the dialog ends.
void HideCompletionsWhenDone(QFileDialog &dialog)
{
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
        const QList<QCompleter *> completers = dialog.findChildren<QCompleter *>();
        for (QCompleter *completer : completers) {
            if (completer->popup())
                completer->popup()->hide();
        }
    });
}

// The real dialogs, one per showing: a dialog kept between showings keeps
// its name field's completion popup, which then outlives the dialog.
class DialogChooser : public FileChooser
{
public:
    QString choose(QWidget *owner, FileKind kind, const QString &proposed) override
    {
        QFileDialog dialog(owner);
        SetUpDialog(dialog, kind);
        HideCompletionsWhenDone(dialog);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList files = dialog.selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    }
};

DialogChooser realDialogs;
FileChooser *chooser = &realDialogs;

} // namespace

QString ChooseFile(QWidget *owner, FileKind kind, const QString &proposed)
{
    return chooser->choose(owner, kind, proposed);
}

FileChooser *SetFileChooser(FileChooser *newChooser)
{
    FileChooser *old = chooser == &realDialogs ? nullptr : chooser;
    chooser = newChooser ? newChooser : &realDialogs;
    return old;
}
