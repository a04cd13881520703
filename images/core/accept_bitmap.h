#pragma once

#include "bitmap_header.h"
#include "image_tag.h"
#include "message_line.h"

#include <QString>

#include <functional>

// The two rule sets: a treasure picture must be 32x32, 8 bits per pixel,
// uncompressed, with the reference palette (or the user's consent); a mask
// must be 32x32, 8 or 1 bits per pixel, uncompressed.
enum BitmapRules { PictureRules, MaskRules };

inline BitmapRules RulesForImageTag(ImageTag tag)
{
    return tag == ImageTag::Picture ? PictureRules : MaskRules;
}

// How a judgement reaches the user: a warning naming a message-table line,
// and the palette question (true for Yes).
struct AcceptPrompts
{
    std::function<void(MessageLine::Line line)> warn;
    std::function<bool()> askPalette;
};

// Name of the reference palette file in the program's folder; its first
// 1024 bytes are the colour table a picture is compared with.
inline constexpr char ReferencePaletteFileName[] = "Hdwkpl.dat";
// Its path, built as the language files' paths are.
QString ReferencePalettePath(const QString &programDir);

// Judges a header: the checks in order, the first failing one shows its
// warning and refuses. For pictures the colour table is compared byte for
// byte, reserved bytes included, with the reference palette file in
// programDir, opened afresh each time; a missing file warns and accepts, a
// differing table asks and No refuses. Reference bytes that a short file
// cannot supply count as zero. Changes no file.
bool AcceptBitmap(const BitmapHeader &header, BitmapRules rules, const QString &programDir,
                  const AcceptPrompts &prompts);
