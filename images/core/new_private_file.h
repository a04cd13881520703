#pragma once

#include <QByteArray>
#include <QString>

enum class NewFileCreation { Created, NameTaken, Failed };

// Creates the file at path only if nothing has its name yet (a link, even a
// dangling one, counts), readable and writable by its owner only, and
// writes the bytes. On failure a half-written file is removed and reason
// says why.
NewFileCreation createNewPrivateFile(const QString &path, const QByteArray &bytes, QString *reason);
