#pragma once

#include "bitmap_header.h"
#include "image_kind.h"
#include "message_line.h"
#include "reference_palette.h"

#include <QList>
#include <QString>

#include <optional>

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
    // The reference colour table the picture was compared with; empty when
    // none.
    ColorTable referenceTable;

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
// reference palette (none when its file is missing). Changes no file.
BitmapJudgement judgeBitmap(const BitmapHeader &header, ImageKind kind,
                            const std::optional<ColorTable> &reference);
// The same against the reference palette file in programDir
// (readReferencePalette), read only when a picture gets that far.
BitmapJudgement judgeBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir);
