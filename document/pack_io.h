#pragma once

#include "file_result.h"
#include "pack_document.h"
#include "pack_size_budget.h"

#include <QByteArray>
#include <QString>

// Reading and writing a pack give FileResult<void>: on failure the file as
// given and what is wrong with it and where ("entry 3 picture at byte
// 18212: ..."), its kind (CannotOpen, NoMemory or Damaged; a file above
// the size limit counts as Damaged) picking the message line the user sees.

// The bytes of a saved pack before its bitmaps: the fixed part and one
// record per entry.
qint64 packHeadSize(int entries);

// Parses a whole pack held in memory. `into` is replaced only when the whole
// pack has been read; on failure it is left exactly as it was. `fileName`
// is used in messages only.
FileResult<void> parsePack(const QByteArray &bytes, PackDocument &into, const QString &fileName);
// The bytes of the pack file for a document, whatever its size.
QByteArray serializePack(const PackDocument &document);

// Reads the pack file at path into `into` (replaced only on success). Only
// regular files are read (a pipe or device could block or never end), and
// only the bytes up to the end of the last mask count, at most MaxPackBytes:
// bytes behind it are ignored. The file is read in a few large steps, so
// some of them may be read too (no more than the pack holds, or a
// mebibyte), but none is kept.
FileResult<void> ReadPack(const QString &path, PackDocument &into);
// Writes the document atomically: an existing file at path is replaced only
// once every byte has been written, and is left untouched on failure. The
// bytes go to the file from the document, small pieces gathered in a buffer
// of at most a mebibyte, never a copy of a larger pack. A document above
// MaxPackBytes is refused (CannotOpen), naming the entry that passes the
// limit.
FileResult<void> WritePack(const QString &path, const PackDocument &document);
