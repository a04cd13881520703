#pragma once

#include "acceptance.h"
#include "bitmap_header.h"
#include "bitmap_judgement.h"
#include "user_prompts.h"

#include <QString>

// Judges a header (judgeBitmap) and tells the user: the first failing check
// warns and refuses; for a picture a missing reference palette
// file warns and accepts, and a differing colour table asks, and the answer
// refuses, accepts the picture as it is or accepts it for conversion to the
// compared table. The reference file is closed before any question is
// asked. Changes no file.
Acceptance AcceptBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir,
                        UserPrompts &prompts);
