#include "pack_editor.h"

#include "accept_bitmap.h"
#include "bitmap_header.h"
#include "code_page.h"
#include "convert_to_palette.h"
#include "image_file_error.h"
#include "kept_drawing_file.h"
#include "memo_text.h"
#include "paint_file_folder.h"
#include "paint_program.h"
#include "settings_store.h"
#include "temp_bitmap_file.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

constexpr std::uint32_t Black = 0x000000;

// Decodes the bytes of the file at path that the rules accepted, converted
// to the reference palette when that was the answer; the codec's refusal
// (no "BM", say) names the file and goes to the standard error display.
Bitmap loadAcceptedBitmap(const QString &path, const QByteArray &bytes,
                          const Acceptance &acceptance)
{
    FileResult<Bitmap> bitmap = Bitmap::fromFileBytes(path, bytes);
    if (!bitmap)
        throw ImageFileError(bitmap.problem().message().toStdString());
    if (acceptance.decision == Acceptance::ConvertToReference)
        return convertToPalette(*bitmap, acceptance.referenceTable);
    return std::move(*bitmap);
}

// Reads the file at path into read; whether it holds exactly these bytes.
bool fileHolds(const QString &path, const QByteArray &bytes, std::optional<QByteArray> &read)
{
    read = Bitmap::readFile(path).toOptional();
    return read && *read == bytes;
}

// A text as the pack stores it.
struct StorableText
{
    QByteArray bytes;
    QString unstorable; // the characters stored as '?', each once
};

// The longest start of text that fits in maxBytes, encoded: what is cut
// off is not stored, and its characters are not reported.
StorableText storableText(const QString &text, int maxBytes)
{
    const QString kept = CodePage::fittingStart(text, maxBytes);
    return {CodePage::encode(kept), CodePage::unencodable(kept)};
}

} // namespace

PackEditor::PackEditor(const QString &programDir, QObject *parent)
    : QObject(parent)
    , m_language(programDir, SettingsStore::languageCode())
    , m_paintProgramRunner(runPaintProgram)
{
}

PackEditor::~PackEditor() = default;

void PackEditor::setCurrentIndex(int slot)
{
    if (slot == m_currentIndex || !m_document.entry(slot))
        return;
    m_currentIndex = slot;
    emit currentIndexChanged(slot);
}

PackStatus PackEditor::openPack(const QString &path)
{
    PackDocument read;
    const PackStatus status = ReadPack(path, read);
    if (!status.ok())
        return status;
    m_document = std::move(read);
    for (int i = 0; i < PackTextCount; ++i)
        m_loadedTexts[std::size_t(i)] = m_document.text(PackText(i));
    const bool hasEntries = m_document.entryCount() > 0;
    if (hasEntries)
        m_currentIndex = 0;
    setPackPath(path);
    setModified(false);
    emit documentReplaced();
    // Slot 0 may have been current before, but it holds another entry now.
    if (hasEntries)
        emit currentIndexChanged(0);
    return status;
}

PackStatus PackEditor::savePackAs(const QString &path)
{
    const PackStatus status = WritePack(path, m_document);
    if (status.ok()) {
        setPackPath(path);
        setModified(false);
    }
    return status;
}

void PackEditor::newPack()
{
    m_document = PackDocument();
    m_loadedTexts = {};
    m_currentIndex = 0;
    setPackPath(QString());
    setModified(false);
    emit documentReplaced();
}

void PackEditor::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void PackEditor::setPackPath(const QString &path)
{
    if (m_packPath == path)
        return;
    m_packPath = path;
    emit packPathChanged(path);
}

int PackEditor::addEntry()
{
    const int slot = m_document.addNewEntry();
    if (slot < 0)
        return -1;
    m_currentIndex = slot;
    setModified(true);
    emit entryAdded(slot);
    emit currentIndexChanged(slot);
    return slot;
}

QString PackEditor::commitName(const QString &shown)
{
    TreasureEntry *entry = m_document.entry(m_currentIndex);
    if (!entry)
        return QString();
    // A name shown as it was keeps its bytes, and the entry is unchanged.
    if (!nameDiffers(shown))
        return QString();
    const StorableText stored = storableText(shown, TreasureEntry::MaxNameBytes);
    if (stored.bytes != entry->Name) {
        entry->Name = stored.bytes;
        setModified(true);
        emit entryChanged(m_currentIndex);
    }
    return stored.unstorable;
}

QString PackEditor::entryName(int slot) const
{
    const TreasureEntry *entry = m_document.entry(slot);
    return entry ? CodePage::decode(entry->Name) : QString();
}

bool PackEditor::nameDiffers(const QString &shown) const
{
    return currentEntry() && shown != entryName(m_currentIndex);
}

bool PackEditor::enabledDiffers(bool enabled) const
{
    const TreasureEntry *entry = currentEntry();
    return entry && entry->Enabled != (enabled ? 1 : 0);
}

void PackEditor::commitEnabled(bool enabled)
{
    if (!enabledDiffers(enabled))
        return;
    m_document.entry(m_currentIndex)->Enabled = enabled ? 1 : 0;
    setModified(true);
    emit entryChanged(m_currentIndex);
}

QString PackEditor::packText(PackText which) const
{
    return memoTextFromBytes(m_document.text(which));
}

QString PackEditor::setPackText(PackText which, const QString &shown)
{
    const QByteArray &loaded = m_loadedTexts[std::size_t(which)];
    StorableText text;
    if (shown == memoTextFromBytes(loaded))
        text.bytes = loaded;
    else
        text = storableText(memoTextWithPackLineBreaks(shown), PackDocument::MaxTextBytes);
    QByteArray &stored = m_document.text(which);
    if (text.bytes != stored) {
        stored = std::move(text.bytes);
        setModified(true);
    }
    return text.unstorable;
}

void PackEditor::storeImage(ImageKind kind, Bitmap bitmap)
{
    m_document.entry(m_currentIndex)->image(kind) = std::move(bitmap);
    setModified(true);
    emit entryChanged(m_currentIndex);
}

void PackEditor::loadImageFile(const QString &path, UserPrompts &prompts)
{
    if (!currentEntry())
        return;
    const ImageKind kind = targetKind();
    // Read once: the header judged is that of the pixels loaded.
    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    if (!bytes) {
        // A file that is not there is warned of as ever; one that is there
        // but refused (a pipe, a device, too large) is named with the reason.
        if (!QFileInfo::exists(path)) {
            prompts.warn(MessageLine::CannotOpen);
            return;
        }
        throw ImageFileError(bytes.problem().message().toStdString());
    }
    const Acceptance acceptance =
        AcceptBitmap(parseBitmapHeader(*bytes), kind, m_language.programDir(), prompts);
    if (!acceptance.accepted())
        return;
    storeImage(kind, loadAcceptedBitmap(path, *bytes, acceptance));
}

void PackEditor::editImage(UserPrompts &prompts)
{
    const TreasureEntry *entry = currentEntry();
    if (!entry)
        return;
    const QString editor = SettingsStore::paintProgram();
    if (editor.isEmpty()) {
        prompts.warn(MessageLine::NoPaintProgram);
        return;
    }

    // The bitmap goes out as the entry holds it; the file is deleted when
    // this command ends, whichever way, and not before: a paint program
    // that saves late must still find it.
    const ImageKind kind = targetKind();
    const QByteArray sent = entry->image(kind).toBytes();
    TempBitmapFile temp(paintFileFolder(), sent);

    QByteArray before = sent;
    for (;;) {
        // The file as last read while waiting for the user, if it was.
        std::optional<QByteArray> edited;
        if (paintFile(editor, temp.path(), before, prompts, edited) == AfterPaint::KeepPicture)
            return;
        // Read once: the header judged is that of the pixels loaded, and the
        // bytes refused are those compared, sent back or kept.
        if (!edited)
            edited = Bitmap::readFile(temp.path()).toOptional();
        if (!edited) {
            prompts.warn(MessageLine::EditedFileGone);
            return;
        }
        const Acceptance acceptance =
            AcceptBitmap(parseBitmapHeader(*edited), kind, m_language.programDir(), prompts);
        if (acceptance.accepted()) {
            Bitmap bitmap = loadAcceptedBitmap(temp.path(), *edited, acceptance);
            // What the entry holds already is no change.
            if (bitmap.toBytes() != sent)
                storeImage(kind, std::move(bitmap));
            return;
        }
        // A refused file that the user changed holds their drawing: rather
        // than lose it, it can go back to the paint program to be put right.
        if (!m_language.hasMessage(MessageLine::ReopenPaintProgram) || *edited == sent)
            return;
        if (!prompts.ask(MessageLine::ReopenPaintProgram)) {
            keepRefusedDrawing(*edited, prompts);
            return;
        }
        before = *edited;
    }
}

PackEditor::AfterPaint PackEditor::paintFile(const QString &program, const QString &path,
                                             const QByteArray &before, UserPrompts &prompts,
                                             std::optional<QByteArray> &read)
{
    const PaintWait wait{[&prompts] { prompts.paintWaitBegins(); },
                         [&prompts] { prompts.paintWaitEnds(); }};
    const PaintProgramRun run = m_paintProgramRunner(program, path, wait);
    const QString named = QDir::toNativeSeparators(program);
    switch (run.end) {
    case PaintProgramRun::End::NotStarted:
        if (m_language.hasMessage(MessageLine::PaintProgramNotStarted)) {
            prompts.warn(MessageLine::PaintProgramNotStarted, {named, run.error});
            return AfterPaint::KeepPicture;
        }
        // A language without the message: the paint wait still begins and
        // ends, and the unchanged file is judged.
        prompts.paintWaitBegins();
        prompts.paintWaitEnds();
        return AfterPaint::Judge;
    case PaintProgramRun::End::Crashed:
        if (!m_language.hasMessage(MessageLine::PaintProgramCrashed))
            return AfterPaint::Judge;
        prompts.warn(MessageLine::PaintProgramCrashed, {named});
        return AfterPaint::KeepPicture;
    case PaintProgramRun::End::ExitCode:
        // Whatever a failed program left in the file is not taken.
        if (!m_language.hasMessage(MessageLine::PaintProgramExitCode))
            return AfterPaint::Judge;
        prompts.warn(MessageLine::PaintProgramExitCode, {named, QString::number(run.exitCode)});
        return AfterPaint::KeepPicture;
    case PaintProgramRun::End::Normal:
        break;
    }
    return waitWhileUnchanged(path, before, prompts, read);
}

PackEditor::AfterPaint PackEditor::waitWhileUnchanged(const QString &path, const QByteArray &before,
                                                      UserPrompts &prompts,
                                                      std::optional<QByteArray> &read)
{
    // Nothing tells a hand-off to a copy still editing the file from a
    // program quit without saving: the user knows, and says when to judge.
    if (!m_language.hasMessage(MessageLine::SaveThenPressOk) || !fileHolds(path, before, read))
        return AfterPaint::Judge;
    for (;;) {
        if (!prompts.confirm(MessageLine::SaveThenPressOk))
            return AfterPaint::KeepPicture;
        if (!fileHolds(path, before, read)
            || !m_language.hasMessage(MessageLine::FileStillUnchanged))
            return AfterPaint::Judge;
        if (!prompts.ask(MessageLine::FileStillUnchanged))
            return AfterPaint::KeepPicture;
    }
}

void PackEditor::keepRefusedDrawing(const QByteArray &drawing, UserPrompts &prompts)
{
    // A language without the message keeps nothing, as before: a copy
    // nobody is told of would only clutter the folder.
    if (!m_language.hasMessage(MessageLine::RefusedDrawingKept))
        return;
    const QString kept = keepDrawingCopy(paintFileFolder(), drawing);
    prompts.inform(MessageLine::RefusedDrawingKept, {QDir::toNativeSeparators(kept)});
}

void PackEditor::makeMask()
{
    TreasureEntry *entry = m_document.entry(m_currentIndex);
    if (!entry)
        return;
    // Made in memory; the made mask is the entry's own, so the next write
    // of the pack stores it.
    entry->Mask = entry->Image.mask(Black);
    setModified(true);
    emit entryChanged(m_currentIndex);
}
