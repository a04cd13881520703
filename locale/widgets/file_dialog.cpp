/*
 * Lets a folder name typed into the file dialog open that folder and keep the dialog up, while
 * other input goes to Qt's own accept.
 */
#include "file_dialog.h"

#include <QFileInfo>
#include <QLineEdit>

void FileDialog::accept()
{
    // The name field of Qt's own dialog.
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = name ? name->text() : QString();
    if (!typed.isEmpty()) {
        // A relative name is resolved against the folder being shown, not the process's working
        // directory.
        const QString path = directory().absoluteFilePath(typed);
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            name->clear();
            return;
        }
    }
    QFileDialog::accept();
}
