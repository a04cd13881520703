#pragma once

#include "fixture_files.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for the files one test writes and reads back, removed
// with this object.
class ScratchFolder
{
public:
    // The folder is made in QDir::tempPath(), or in within when given.
    explicit ScratchFolder(const QString &within = QString())
        : m_dir((within.isEmpty() ? QDir::tempPath() : within) + QStringLiteral("/work-XXXXXX"))
    {
        if (!m_dir.isValid())
            qFatal("cannot make a temporary scratch folder: %s", qPrintable(m_dir.errorString()));
    }

    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes (or replaces) a file in the folder and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        return writeFile(path(name), bytes);
    }

private:
    QTemporaryDir m_dir;
};
