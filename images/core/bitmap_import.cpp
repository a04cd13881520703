#include "bitmap_import.h"

#include "accept_bitmap.h"
#include "bitmap_header.h"
#include "bitmap_judgement.h"
#include "convert_to_palette.h"
#include "file_content_type.h"
#include "file_problem_text.h"
#include "image_file_error.h"

#include <QFileInfo>

#include <utility>

std::optional<Bitmap> acceptBitmapFile(const QString &path, const QByteArray &bytes, ImageKind kind,
                                       const LanguageTables &language, UserPrompts &prompts)
{
    const TextTable &messages = language.messageTexts();
    // Bytes that are no bitmap at all (a PNG, a text, nothing) are told so,
    // as the codec tells it, before a rule could speak of their size.
    if (fileContentType(bytes) != FileContentType::Bitmap) {
        FileProblem notBitmap;
        notBitmap.kind = FileProblem::Kind::Damaged;
        notBitmap.path = path;
        notBitmap.reason = FileProblem::Reason::NotBitmap;
        prompts.showError(problemText(messages, MessageLine::BitmapUnusable, notBitmap));
        return std::nullopt;
    }
    const Acceptance acceptance =
        AcceptBitmap(parseBitmapHeader(bytes), path, kind, language.programDir(), prompts);
    if (!acceptance.accepted())
        return std::nullopt;
    FileResult<Bitmap> bitmap = Bitmap::fromFileBytes(path, bytes);
    if (!bitmap) {
        prompts.showError(problemText(messages, MessageLine::BitmapUnusable, bitmap.problem()));
        return std::nullopt;
    }
    if (acceptance.decision == Acceptance::ConvertToReference)
        return convertToPalette(*bitmap, acceptance.referenceTable);
    return std::move(*bitmap);
}

bool takenAsBitmap(const QByteArray &bytes, ImageKind kind, const QString &programDir)
{
    return fileContentType(bytes) == FileContentType::Bitmap
        && !judgeBitmap(parseBitmapHeader(bytes), kind, programDir).refusal;
}

std::optional<Bitmap> importBitmapFile(const QString &path, ImageKind kind,
                                       const LanguageTables &language, UserPrompts &prompts)
{
    // Read once: the header judged is that of the pixels loaded.
    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    if (!bytes) {
        // A file that is not there is warned of as ever; one that is there
        // but refused (a pipe, a device, too large) is named with the reason.
        if (!QFileInfo::exists(path)) {
            prompts.warn(MessageLine::CannotOpen);
            return std::nullopt;
        }
        throw ImageFileError(
            problemText(language.messageTexts(), MessageLine::BitmapReadFailed, bytes.problem())
                .toStdString());
    }
    return acceptBitmapFile(path, *bytes, kind, language, prompts);
}
