#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Fills one folder with new files, all or nothing: unless keep() is called,
// the destructor removes exactly the files it created, and the folder too
// when it created that. An existing folder is written into, not replaced, so
// it keeps its permissions, owner and identity (a shell inside it stays
// there).
class FolderWriter
{
public:
    // shown is the folder as the user gave it, for messages.
    explicit FolderWriter(const QString &shown);
    ~FolderWriter();
    FolderWriter(const FolderWriter &) = delete;
    FolderWriter &operator=(const FolderWriter &) = delete;

    // Takes an existing empty folder (a symbolic link to one is followed) or
    // creates a new one in an existing folder. Returns an empty string, or
    // the problem naming the folder.
    QString open();
    // Creates the file name inside the folder, failing if it exists, and
    // writes bytes to it. Returns an empty string, or the problem naming
    // the file.
    QString add(const QString &name, QByteArrayView bytes);
    // Everything went well: nothing is removed.
    void keep() { m_keep = true; }

private:
    QString m_shown;
    QString m_folder;
    bool m_madeFolder = false;
    bool m_keep = false;
    QStringList m_made; // paths of the files created, in order
};
