#pragma once

#include "bitmap_header.h"
#include "image_kind.h"
#include "message_line.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Name of the reference palette file in the program's folder; its first
// 1024 bytes are the colour table a picture is compared with. A file that
// is not a regular one or is larger than MaxReferencePaletteBytes
// (file_read_limits.h) counts as missing.
inline constexpr char ReferencePaletteFileName[] = "Hdwkpl.dat";
// Its path, built as the language files' paths are.
QString referencePalettePath(const QString &programDir);

// What the acceptance rules find in a header, told to nobody: AcceptBitmap
// tells the user of it, and a caller may judge a file without telling
// anyone.
struct BitmapJudgement
{
    // How a picture's colour table compares with the reference palette.
    enum class Palette { NotCompared, Same, Differs, NoReference };

    // The message line of the first check that fails, which refuses the
    // bitmap; later checks are not made.
    std::optional<MessageLine::Line> refusal;
    // For a picture that passed the other checks.
    Palette palette = Palette::NotCompared;
    // The reference colour table the picture was compared with (bytes a
    // short reference file cannot supply count as zero); zeros when none.
    std::array<std::uint8_t, BitmapHeader::ColorTableSize> referenceTable{};

    // What the rules say, as message lines: the refusal, or the missing
    // reference file (warned, then accepted), or the differing palette
    // (the question). Empty when the bitmap passes without a word.
    QList<MessageLine::Line> findings() const;
};

// The rules of each kind: a treasure picture must be 32x32, 8 bits per
// pixel, uncompressed, with the reference palette (or the user's consent); a
// mask must be 32x32, 8 or 1 bits per pixel, uncompressed.
// Makes the checks in order, as AcceptBitmap does: header kind, size,
// depth, compression, then for pictures the colour table against the
// reference palette file in programDir, opened afresh and closed again.
// Reference bytes that a short file cannot supply count as zero. Changes
// no file.
BitmapJudgement judgeBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir);
