#pragma once

#include "file_result.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

// Writes all of bytes to a file opened unbuffered, checking every write: a
// short write (file-size limit, full disk) shows in the count write()
// returns, where Qt's buffer would only report it on a flush that some
// callers (QSaveFile::commit() in Qt 6.4) do not check. On failure the
// problem names the file's name and the reason the device gives, which is
// its system reason too.
FileResult<void> writeEveryByte(QFileDevice &file, QByteArrayView bytes);
