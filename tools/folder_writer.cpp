/*
 * Creates files in a single folder and removes them again on destruction unless told to keep them.
 * open() must succeed before add(), because it sets the absolute path that add() and the
 * destructor work with. Each step returns its problem as text, and an empty text means success.
 */
#include "folder_writer.h"

#include "checked_write.h"
#include "display_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FolderWriter::FolderWriter(const QString &shown)
    : m_shown(shown)
{
}

FolderWriter::~FolderWriter()
{
    if (m_keep)
        return;
    // Files go before the folder, since rmdir removes only an empty one.
    for (auto it = m_made.crbegin(); it != m_made.crend(); ++it)
        QFile::remove(*it);
    if (m_madeFolder)
        QDir().rmdir(m_folder);
}

QString FolderWriter::open()
{
    m_folder = QDir(m_shown).absolutePath();
    const QString shown = displayText(m_shown);
    const QFileInfo info(m_folder);
    if (info.exists()) {
        if (!info.isDir())
            return shown + QStringLiteral(": exists and is not a folder");
        if (!QDir(m_folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                    | QDir::System))
            return shown + QStringLiteral(": folder is not empty");
        return QString();
    }
    // exists() follows links, so a link whose target is gone reaches this point.
    if (info.isSymLink())
        return shown + QStringLiteral(": a symbolic link to nothing (its target does not exist)");
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir())
        return QStringLiteral("%1: cannot create the folder: %2 is not a folder")
            .arg(shown, displayText(QDir::toNativeSeparators(parent.filePath())));
    if (!QDir().mkdir(m_folder))
        return shown + QStringLiteral(": cannot create the folder");
    m_madeFolder = true;
    return QString();
}

QString FolderWriter::add(const QString &name, QByteArrayView bytes)
{
    const QString shown = displayText(QDir(m_shown).filePath(name));
    QFile file(QDir(m_folder).filePath(name));
    // NewOnly: a file (or link) that appeared meanwhile is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return QStringLiteral("%1: cannot create: %2").arg(shown, file.errorString());
    // Noted before any byte is written, so that a half-written file is removed too.
    m_made << file.fileName();
    const FileResult<void> written = writeEveryByte(file, bytes);
    QString problem = written ? QString() : written.problem().problem;
    // Closing can fail as well, so the file's error is checked after it. The first problem found
    // is the one reported.
    file.close();
    if (problem.isEmpty() && file.error() != QFileDevice::NoError)
        problem = file.errorString();
    if (!problem.isEmpty())
        return QStringLiteral("%1: cannot write: %2").arg(shown, problem);
    return QString();
}
