#include "accept_bitmap.h"

#include "language_file_path.h"

#include <QFile>
#include <QFileInfo>

#include <array>


namespace {

constexpr std::int32_t RequiredSide = 32;

// Compares the colour table with the reference palette file, which is
// closed again before any question is asked.
bool AcceptPalette(const BitmapHeader &header, const QString &programDir,
                   const AcceptPrompts &prompts)
{
    const QString path = ReferencePalettePath(programDir);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        prompts.warn(MessageLine::NoPaletteFile);
        return true;
    }
    const QByteArray reference = file.read(BitmapHeader::ColorTableSize);
    file.close();

    // Bytes a short reference file cannot supply count as zero.
    std::array<std::uint8_t, BitmapHeader::ColorTableSize> referenceTable{};
    for (qsizetype i = 0; i < reference.size() && i < BitmapHeader::ColorTableSize; ++i)
        referenceTable[size_t(i)] = std::uint8_t(reference[i]);
    if (referenceTable == header.ColorTable)
        return true;
    return prompts.askPalette();
}

} // namespace

QString ReferencePalettePath(const QString &programDir)
{
    return ProgramFilePath(programDir, QString::fromLatin1(ReferencePaletteFileName));
}

bool AcceptBitmap(const BitmapHeader &header, BitmapRules rules, const QString &programDir,
                  const AcceptPrompts &prompts)
{
    if (header.HeaderSize == 12) {
        prompts.warn(MessageLine::OldHeader);
        return false;
    }
    if (header.Width != RequiredSide || header.Height != RequiredSide) {
        prompts.warn(MessageLine::WrongSize);
        return false;
    }
    if (rules == PictureRules && header.BitsPerPixel != 8) {
        prompts.warn(MessageLine::PictureDepth);
        return false;
    }
    if (rules == MaskRules && header.BitsPerPixel != 8 && header.BitsPerPixel != 1) {
        prompts.warn(MessageLine::MaskDepth);
        return false;
    }
    if (header.Compression != 0) {
        prompts.warn(MessageLine::Compressed);
        return false;
    }
    if (rules == PictureRules)
        return AcceptPalette(header, programDir, prompts);
    return true;
}
