#pragma once

#include "acceptance.h"
#include "bitmap_header.h"
#include "bitmap_judgement.h"
#include "message_line.h"

#include <QString>

#include <functional>

// The answers to the palette question: refuse the picture, keep its own
// palette, or convert it to the reference palette.
enum class PaletteAnswer { Refuse, Keep, Convert };

// How a judgement reaches the user: a warning naming a message-table line,
// and the palette question.
struct AcceptPrompts
{
    std::function<void(MessageLine::Line line)> warn;
    std::function<PaletteAnswer()> askPalette;
};

// Judges a header (judgeBitmap) and tells the user: the first failing check
// shows its warning and refuses; for a picture a missing reference palette
// file warns and accepts, and a differing colour table asks, and the answer
// refuses, accepts the picture as it is or accepts it for conversion to the
// compared table. The reference file is closed before any question is
// asked. Changes no file.
Acceptance AcceptBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir,
                        const AcceptPrompts &prompts);
