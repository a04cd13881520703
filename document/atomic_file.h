#pragma once

#include "file_result.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// Writes bytes to path so that the file at path is replaced only once every
// byte is written: on failure an existing file stays as it was and no
// temporary file is left behind. On failure the problem names path and
// what went wrong ("cannot create: ...", "cannot write: ..."), with the
// system's reason where the system refused (a folder that may not be
// written, a full disk).
//
// The replacement is a new file renamed over the old one: it gets the old
// file's permission bits and, where the system allows it (always for root;
// for others the group, when they belong to it), its owner and group, while
// hard links to the old file keep the old bytes. A folder, pipe, socket or device at path is
// refused and left as it is.
FileResult<void> writeFileAtomically(const QString &path, QByteArrayView bytes);
// The same for a file made of pieces written one after the other.
FileResult<void> writeFileAtomically(const QString &path,
                                     const std::vector<QByteArrayView> &pieces);

// A path and the bytes to write there.
struct FileToWrite
{
    QString path;
    QByteArrayView bytes;
};
// Writes several files as writeFileAtomically does, each in full beside
// its target before any target is replaced: when one cannot be written,
// none is replaced and nothing is left behind. Only a rename refused at
// the very end (after the others went through) leaves the files before it
// replaced; the problem names the file that failed.
FileResult<void> writeFilesAtomically(const std::vector<FileToWrite> &files);
