#pragma once

#include <QByteArrayView>
#include <QString>

// Writes bytes to path so that the file at path is replaced only once every
// byte is written: on failure an existing file stays as it was and no
// temporary file is left behind. Returns an empty string on success, else
// what went wrong ("cannot create: ...", "cannot write: ...") for the
// caller to put behind the file's name.
QString WriteFileAtomically(const QString &path, QByteArrayView bytes);
