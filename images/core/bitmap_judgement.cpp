#include "bitmap_judgement.h"

#include "file_read_limits.h"
#include "language_file_path.h"
#include "regular_file_read.h"

namespace {

constexpr std::int32_t RequiredSide = 32;

std::optional<MessageLine::Line> firstRefusal(const BitmapHeader &header, ImageKind kind)
{
    if (header.HeaderSize == 12)
        return MessageLine::OldHeader;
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

void comparePalette(const BitmapHeader &header, const QString &programDir,
                    BitmapJudgement &judgement)
{
    const RegularFileRead file =
        readRegularFile(referencePalettePath(programDir), MaxReferencePaletteBytes);
    if (!file) {
        judgement.palette = BitmapJudgement::Palette::NoReference;
        return;
    }
    const QByteArray &reference = *file;

    // Bytes a short reference file cannot supply count as zero.
    for (qsizetype i = 0; i < reference.size() && i < BitmapHeader::ColorTableSize; ++i)
        judgement.referenceTable[size_t(i)] = std::uint8_t(reference[i]);
    judgement.palette = judgement.referenceTable == header.ColorTable
        ? BitmapJudgement::Palette::Same
        : BitmapJudgement::Palette::Differs;
}

} // namespace

QString referencePalettePath(const QString &programDir)
{
    return programFilePath(programDir, QString::fromLatin1(ReferencePaletteFileName));
}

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

BitmapJudgement judgeBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir)
{
    BitmapJudgement judgement;
    judgement.refusal = firstRefusal(header, kind);
    if (!judgement.refusal && kind == ImageKind::Picture)
        comparePalette(header, programDir, judgement);
    return judgement;
}
