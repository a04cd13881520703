#pragma once

#include "images/bitmap_header.h"

#include <QString>

#include <functional>

// The two rule sets: a treasure picture must be 32x32, 8 bits per pixel,
// uncompressed, with the reference palette (or the user's consent); a mask
// must be 32x32, 8 or 1 bits per pixel, uncompressed.
enum BitmapRules { PictureRules, MaskRules };

// ImageTag 1 is the picture box; every other value means the mask.
BitmapRules RulesForImageTag(int imageTag);

// The message-table lines a judgement shows.
namespace AcceptLine {
constexpr int OldHeader = 2;      // OS/2 core header
constexpr int PictureDepth = 3;   // picture not 8 bits per pixel
constexpr int Compressed = 4;
constexpr int NoPaletteFile = 5;  // reference palette cannot be opened
constexpr int MaskDepth = 7;      // mask neither 8 nor 1 bits per pixel
constexpr int WrongSize = 11;     // not exactly 32x32
} // namespace AcceptLine

// How a judgement reaches the user: a warning naming a message-table line,
// and the palette question (true for Yes).
struct AcceptPrompts
{
    std::function<void(int messageLine)> warn;
    std::function<bool()> askPalette;
};

// Name of the reference palette file in the program's folder; its first
// 1024 bytes are the colour table a picture is compared with.
inline constexpr char ReferencePaletteFileName[] = "Hdwkpl.dat";

// Judges a header: the checks in order, the first failing one shows its
// warning and refuses. For pictures the colour table is compared byte for
// byte, reserved bytes included, with the reference palette file in
// programDir, opened afresh each time; a missing file warns and accepts, a
// differing table asks and No refuses. Reference bytes that a short file
// cannot supply count as zero. Changes no file.
bool AcceptBitmap(const BitmapHeader &header, BitmapRules rules, const QString &programDir,
                  const AcceptPrompts &prompts);

// The main window's judgement: warnings through ShowWarning with the
// window's MessageTexts, the question through AskQuestion, the reference
// palette from its ProgramDir.
bool AcceptBitmap(const BitmapHeader &header, BitmapRules rules);
