/*
 * Applies the acceptance rules to a parsed header and records the outcome without telling anyone.
 * The overload that takes a directory decides whether the reference palette is needed, loads it if
 * so, and passes it to the overload that does the judging; findings then puts the result into
 * message lines.
 */
#include "bitmap_judgement.h"

namespace {

constexpr std::int32_t RequiredSide = 32;

std::optional<MessageLine::Line> firstRefusal(const BitmapHeader &header, ImageKind kind)
{
    // Comes first because this older header lays out its size and depth differently, so the fields
    // read at the fixed offsets mean nothing for it.
    if (header.HeaderSize == 12)
        return MessageLine::OldHeader;
    // A height of -32 fails too, so top-down bitmaps are refused here.
    if (header.Width != RequiredSide || header.Height != RequiredSide)
        return MessageLine::WrongSize;
    if (kind == ImageKind::Picture && header.BitsPerPixel != 8)
        return MessageLine::PictureDepth;
    if (kind == ImageKind::Mask && header.BitsPerPixel != 8 && header.BitsPerPixel != 1)
        return MessageLine::MaskDepth;
    if (header.Compression != 0)
        return MessageLine::Compressed;
    return std::nullopt;
}

} // namespace

QList<MessageLine::Line> BitmapJudgement::findings() const
{
    if (refusal)
        return {*refusal};
    switch (palette) {
    case Palette::NoReference:
        return {MessageLine::NoPaletteFile};
    case Palette::Differs:
        return {MessageLine::PaletteQuestion};
    case Palette::NotCompared:
    case Palette::Same:
        break;
    }
    return {};
}

BitmapJudgement judgeBitmap(const BitmapHeader &header, ImageKind kind,
                            const std::optional<ColorTable> &reference)
{
    BitmapJudgement judgement;
    judgement.refusal = firstRefusal(header, kind);
    // A mask leaves here with its palette still NotCompared, whatever its colour table holds.
    if (judgement.refusal || kind != ImageKind::Picture)
        return judgement;
    if (!reference) {
        // Not a refusal: the picture still passes, and the caller can warn.
        judgement.palette = BitmapJudgement::Palette::NoReference;
        return judgement;
    }
    judgement.referenceTable = *reference;
    judgement.palette = *reference == header.Colors ? BitmapJudgement::Palette::Same
                                                    : BitmapJudgement::Palette::Differs;
    return judgement;
}

BitmapJudgement judgeBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir)
{
    // The file is read only for a picture that passes the other checks.
    const bool compared = !firstRefusal(header, kind) && kind == ImageKind::Picture;
    // An empty optional here cannot be mistaken for a missing file, since the overload returns
    // before looking at it in the same cases.
    return judgeBitmap(header, kind,
                       compared ? readReferencePalette(programDir) : std::optional<ColorTable>());
}
