#pragma once

#include "bitmap.h"
#include "image_kind.h"
#include "language_tables.h"
#include "user_prompts.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Load from bitmap file and the judging of a file the paint program saved:
// each gives the bitmap to store, or nothing when the file is refused, the
// user told why. Neither changes the document; the caller stores the
// bitmap.

// The bitmap that bytes, read from the file at path, make for kind once
// judged (AcceptBitmap), converted to the reference palette when that was
// the answer. Bytes that are no bitmap file at all (a PNG, a JPEG, a text,
// an empty file) and a bitmap the rules accepted but the codec cannot load
// are named with the reason on the standard error display; the rules'
// refusals name the file and what they found in it.
std::optional<Bitmap> acceptBitmapFile(const QString &path, const QByteArray &bytes, ImageKind kind,
                                       const LanguageTables &language, UserPrompts &prompts);

// Whether bytes are a bitmap file the rules take for kind as they stand
// (its palette may still bring the question): such a file is loaded as
// acceptBitmapFile loads it, any other image is mapped as art. Asks nobody.
bool takenAsBitmap(const QByteArray &bytes, ImageKind kind, const QString &programDir);

// Reads the file at path once, whole, and judges it as acceptBitmapFile
// does. A missing file warns CannotOpen; one that the checked reader
// refuses (not a regular file, larger than MaxBitmapFileBytes) raises
// ImageFileError naming it and the problem.
std::optional<Bitmap> importBitmapFile(const QString &path, ImageKind kind,
                                       const LanguageTables &language, UserPrompts &prompts);
