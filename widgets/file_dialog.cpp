#include "file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>

void FileDialog::accept()
{
    // The name field of Qt's own dialog.
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = name ? name->text() : QString();
    if (!typed.isEmpty()) {
        const QString path = directory().absoluteFilePath(typed);
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            name->clear();
            // The completions of the name typed are done with.
            if (QCompleter *completer = name->completer())
                completer->popup()->hide();
            return;
        }
    }
    QFileDialog::accept();
}
