#include "accept_bitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr std::int32_t RequiredSide = 32;

Acceptance decided(Acceptance::Decision decision)
{
    Acceptance acceptance;
    acceptance.decision = decision;
    return acceptance;
}

// Compares the colour table with the reference palette file, which is
// closed again before any question is asked.
Acceptance AcceptPalette(const BitmapHeader &header, const QString &programDir,
                         const AcceptPrompts &prompts)
{
    const QString path = QDir(programDir).filePath(QString::fromLatin1(ReferencePaletteFileName));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        prompts.warn(MessageLine::NoPaletteFile);
        return decided(Acceptance::Accepted);
    }
    const QByteArray reference = file.read(BitmapHeader::ColorTableSize);
    file.close();

    // Bytes a short reference file cannot supply count as zero.
    Acceptance acceptance;
    for (qsizetype i = 0; i < reference.size() && i < BitmapHeader::ColorTableSize; ++i)
        acceptance.referenceTable[size_t(i)] = std::uint8_t(reference[i]);
    if (acceptance.referenceTable == header.ColorTable) {
        acceptance.decision = Acceptance::Accepted;
        return acceptance;
    }
    switch (prompts.askPalette()) {
    case PaletteAnswer::Keep:
        acceptance.decision = Acceptance::Accepted;
        break;
    case PaletteAnswer::Convert:
        acceptance.decision = Acceptance::ConvertToReference;
        break;
    case PaletteAnswer::Refuse:
        acceptance.decision = Acceptance::Refused;
        break;
    }
    return acceptance;
}

} // namespace

Acceptance AcceptBitmap(const BitmapHeader &header, BitmapRules rules, const QString &programDir,
                        const AcceptPrompts &prompts)
{
    if (header.HeaderSize == 12) {
        prompts.warn(MessageLine::OldHeader);
        return decided(Acceptance::Refused);
    }
    if (header.Width != RequiredSide || header.Height != RequiredSide) {
        prompts.warn(MessageLine::WrongSize);
        return decided(Acceptance::Refused);
    }
    if (rules == PictureRules && header.BitsPerPixel != 8) {
        prompts.warn(MessageLine::PictureDepth);
        return decided(Acceptance::Refused);
    }
    if (rules == MaskRules && header.BitsPerPixel != 8 && header.BitsPerPixel != 1) {
        prompts.warn(MessageLine::MaskDepth);
        return decided(Acceptance::Refused);
    }
    if (header.Compression != 0) {
        prompts.warn(MessageLine::Compressed);
        return decided(Acceptance::Refused);
    }
    if (rules == PictureRules)
        return AcceptPalette(header, programDir, prompts);
    return decided(Acceptance::Accepted);
}
