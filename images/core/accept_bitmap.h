#pragma once

#include "acceptance.h"
#include "bitmap_header.h"
#include "bitmap_judgement.h"
#include "user_prompts.h"

#include <QString>

// Judges the header of the bitmap file at file (judgeBitmap) and tells the
// user: the first failing check warns and refuses, naming the file and what
// it holds where the rule looks (its size, its depth); for a picture a
// missing reference palette file warns and accepts, and a differing colour
// table asks, and the answer refuses, accepts the picture as it is or
// accepts it for conversion to the compared table. The reference file is
// closed before any question is asked. Changes no file.
Acceptance AcceptBitmap(const BitmapHeader &header, const QString &file, ImageKind kind,
                        const QString &programDir, UserPrompts &prompts);
