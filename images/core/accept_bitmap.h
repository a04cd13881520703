#pragma once

#include "bitmap_header.h"
#include "bitmap_judgement.h"
#include "message_line.h"

#include <QString>

#include <functional>

// How a judgement reaches the user: a warning naming a message-table line,
// and the palette question (true for Yes).
struct AcceptPrompts
{
    std::function<void(MessageLine::Line line)> warn;
    std::function<bool()> askPalette;
};

// Judges a header (JudgeBitmap) and tells the user: the first failing check
// shows its warning and refuses; for a picture a missing reference palette
// file warns and accepts, and a differing colour table asks, No refusing.
// The reference file is closed before any question is asked. Changes no
// file.
bool AcceptBitmap(const BitmapHeader &header, BitmapRules rules, const QString &programDir,
                  const AcceptPrompts &prompts);
