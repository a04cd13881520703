#include "accept_bitmap.h"
#include "default_images.h"
#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "recorded_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A program folder holding the shipped reference palette, made once.
const QString &programDir()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        QFile file(dir.filePath(QString::fromLatin1(ReferencePaletteFileName)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (const TableColor &c : defaultPalette()) {
            const char entry[4] = {char(c.blue), char(c.green), char(c.red), 0};
            file.write(entry, 4);
        }
        return true;
    }();
    FUZZ_CHECK(written);
    static const QString path = dir.path();
    return path;
}

// The line that tells the first check that fails, or -1 when only the
// palette is left to judge (pictures) or everything passes (masks).
int firstFailingLine(const BitmapHeader &h, ImageKind kind)
{
    if (h.HeaderSize == 12)
        return MessageLine::OldHeaderFound;
    if (h.Width != 32 || h.Height != 32)
        return MessageLine::WrongSizeFound;
    if (kind == ImageKind::Picture ? h.BitsPerPixel != 8
                                   : (h.BitsPerPixel != 8 && h.BitsPerPixel != 1))
        return kind == ImageKind::Picture ? MessageLine::PictureDepthFound
                                          : MessageLine::MaskDepthFound;
    if (h.Compression != 0)
        return MessageLine::CompressedFound;
    return -1;
}

} // namespace

// The first byte chooses the rule set and the answer to the palette
// question; the rest is the bitmap file. The judgement follows the checks
// in order, shows at most one warning, and asks only about a picture whose
// other checks all pass.
int FuzzBitmapHeader(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ImageKind kind = (data[0] & 1) ? ImageKind::Picture : ImageKind::Mask;
    const bool answerYes = (data[0] & 2) != 0;
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const BitmapHeader header = parseBitmapHeader(file);

    RecordedPrompts prompts;
    prompts.palette = answerYes ? PaletteAnswer::Keep : PaletteAnswer::Refuse;
    const Acceptance acceptance =
        AcceptBitmap(header, QStringLiteral("fuzzed.bmp"), kind, programDir(), prompts);
    const bool accepted = acceptance.accepted();
    FUZZ_CHECK(acceptance.decision != Acceptance::ConvertToReference);

    const int failing = firstFailingLine(header, kind);
    FUZZ_CHECK(prompts.warnings.size() <= 1);
    if (failing >= 0) {
        FUZZ_CHECK(!accepted);
        FUZZ_CHECK(prompts.paletteQuestions == 0);
        FUZZ_CHECK(prompts.warnings == QList<int>{failing});
        return 0;
    }
    FUZZ_CHECK(prompts.warnings.isEmpty());
    if (kind == ImageKind::Mask) {
        FUZZ_CHECK(accepted && prompts.paletteQuestions == 0);
        return 0;
    }
    QByteArray reference;
    for (const TableColor &c : defaultPalette())
        reference.append(char(c.blue)).append(char(c.green)).append(char(c.red)).append('\0');
    QByteArray table;
    for (const TableColor &c : header.Colors)
        table.append(char(c.blue))
            .append(char(c.green))
            .append(char(c.red))
            .append(char(c.reserved));
    const bool same = table == reference;
    FUZZ_CHECK(prompts.paletteQuestions == (same ? 0 : 1));
    FUZZ_CHECK(accepted == (same || answerYes));
    return 0;
}
