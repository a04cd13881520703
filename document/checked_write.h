#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

// Writes all of bytes to a file opened unbuffered, checking every write: a
// short write (file-size limit, full disk) shows in the count write()
// returns, where Qt's buffer would only report it on a flush that some
// callers (QSaveFile::commit() in Qt 6.4) do not check. Returns an empty
// string when every byte was written, else the reason.
QString writeEveryByte(QFileDevice &file, QByteArrayView bytes);
