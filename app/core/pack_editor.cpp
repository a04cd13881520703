#include "pack_editor.h"

#include "accept_bitmap.h"
#include "bitmap_header.h"
#include "code_page.h"
#include "convert_to_palette.h"
#include "editor_step.h"
#include "entry_name_step.h"
#include "file_content_type.h"
#include "file_problem_text.h"
#include "first_start_language.h"
#include "image_file_error.h"
#include "kept_drawing_file.h"
#include "memo_text.h"
#include "pack_text_step.h"
#include "paint_file_folder.h"
#include "paint_program.h"
#include "settings_store.h"
#include "temp_bitmap_file.h"
#include "text_table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::uint32_t Black = 0x000000;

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

// The line that says why a paint program did not start.
MessageLine::Line startFailureLine(PaintProgramRun::StartFailure failure)
{
    switch (failure) {
    case PaintProgramRun::StartFailure::NotFound:
        return MessageLine::ReasonProgramNotFound;
    case PaintProgramRun::StartFailure::TimedOut:
        return MessageLine::ReasonProgramTimedOut;
    case PaintProgramRun::StartFailure::Failed:
        break;
    }
    return MessageLine::ReasonProgramFailed;
}

} // namespace

PackEditor::PackEditor(const QString &programDir, QObject *parent)
    : QObject(parent)
    , m_language(programDir, SettingsStore::languageCode([&programDir] {
                     return firstStartLanguage(programDir, QLocale::system());
                 }))
    , m_paintProgramRunner(runPaintProgram)
{
    connect(&m_steps, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
    connect(&m_steps, &QUndoStack::indexChanged, this, &PackEditor::stepsChanged);
}

PackEditor::~PackEditor()
{
    // The stack is cleared as it goes, after this object: nobody hears it.
    m_steps.disconnect(this);
}

void PackEditor::setCurrentIndex(int slot)
{
    if (slot == m_currentIndex || !m_document.entry(slot))
        return;
    m_currentIndex = slot;
    emit currentIndexChanged(slot);
}

FileResult<void> PackEditor::openPack(const QString &path)
{
    PackDocument read;
    const FileResult<void> status = ReadPack(path, read);
    if (!status.ok())
        return status;
    m_document = std::move(read);
    for (int i = 0; i < PackTextCount; ++i)
        m_loadedTexts[std::size_t(i)] = m_document.text(PackText(i));
    const bool hasEntries = m_document.entryCount() > 0;
    if (hasEntries)
        m_currentIndex = 0;
    setPackPath(path);
    m_steps.clear();
    emit documentReplaced();
    // Slot 0 may have been current before, but it holds another entry now.
    if (hasEntries)
        emit currentIndexChanged(0);
    return status;
}

FileResult<void> PackEditor::savePackAs(const QString &path)
{
    const FileResult<void> status = WritePack(path, m_document);
    if (status.ok()) {
        setPackPath(path);
        m_steps.setClean();
    }
    return status;
}

void PackEditor::newPack()
{
    m_document = PackDocument();
    m_loadedTexts = {};
    m_currentIndex = 0;
    setPackPath(QString());
    m_steps.clear();
    emit documentReplaced();
}

void PackEditor::setPackPath(const QString &path)
{
    if (m_packPath == path)
        return;
    m_packPath = path;
    emit packPathChanged(path);
}

// ---- Undo and redo ----------------------------------------------------

void PackEditor::runStep(EditorStep *step)
{
    // A step of typing merges only with the step on top, so another step
    // ends its run by itself.
    m_steps.push(step);
}

void PackEditor::undo()
{
    ++m_typingRun;
    m_steps.undo();
}

void PackEditor::redo()
{
    ++m_typingRun;
    m_steps.redo();
}

std::optional<MessageLine::Line> PackEditor::undoStepName() const
{
    if (!m_steps.canUndo())
        return std::nullopt;
    return static_cast<const EditorStep *>(m_steps.command(m_steps.index() - 1))->name();
}

std::optional<MessageLine::Line> PackEditor::redoStepName() const
{
    if (!m_steps.canRedo())
        return std::nullopt;
    return static_cast<const EditorStep *>(m_steps.command(m_steps.index()))->name();
}

template<typename Value>
void PackEditor::runEntryStep(MessageLine::Line name, int slot, Value before, Value after,
                              void (*set)(TreasureEntry &, const Value &))
{
    const auto store = [this, slot, set](const Value &value) {
        set(*m_document.entry(slot), value);
        emit entryChanged(slot);
        setCurrentIndex(slot);
    };
    runStep(new ActionStep(
        name, [store, after = std::move(after)] { store(after); },
        [store, before = std::move(before)] { store(before); }));
}

void PackEditor::makeCurrent(int slot)
{
    m_currentIndex = slot;
    if (m_document.entry(slot))
        emit currentIndexChanged(slot);
}

// ---- Treasures: add, duplicate, delete, move --------------------------

void PackEditor::appendEntryStep(MessageLine::Line name, TreasureEntry entry)
{
    const int slot = m_document.entryCount();
    const int before = m_currentIndex;
    runStep(new ActionStep(
        name,
        [this, slot, entry = std::move(entry)] {
            m_document.insertEntry(slot, entry);
            emit entryAdded(slot);
            makeCurrent(slot);
        },
        [this, slot, before] { removeEntryAt(slot, before); }));
}

void PackEditor::insertEntryAt(int slot, TreasureEntry entry, bool restored)
{
    m_document.insertEntry(slot, std::move(entry));
    if (restored)
        emit entryRestored(slot);
    else
        emit entryAdded(slot);
    makeCurrent(slot);
}

TreasureEntry PackEditor::removeEntryAt(int slot, int nextCurrent)
{
    TreasureEntry taken = m_document.takeEntry(slot);
    m_currentIndex = std::min(nextCurrent, m_document.entryCount() - 1);
    emit entryRemoved(slot);
    makeCurrent(std::max(m_currentIndex, 0));
    return taken;
}

void PackEditor::moveEntryNow(int from, int to)
{
    m_document.moveEntry(from, to);
    emit entryMoved(from, to);
    makeCurrent(to);
}

int PackEditor::addEntry()
{
    if (m_document.isFull())
        return -1;
    appendEntryStep(MessageLine::StepAdd, TreasureEntry::newEntry());
    return m_currentIndex;
}

int PackEditor::duplicateEntry()
{
    const TreasureEntry *entry = currentEntry();
    if (!entry || m_document.isFull())
        return -1;
    appendEntryStep(MessageLine::StepDuplicate, *entry);
    return m_currentIndex;
}

bool PackEditor::deleteEntry(UserPrompts &prompts)
{
    const int slot = m_currentIndex;
    if (!currentEntry() || !prompts.ask(MessageLine::DeleteQuestion))
        return false;
    // The entry taken out is kept by the step, bytes and all, to come back.
    auto kept = std::make_shared<TreasureEntry>();
    runStep(new ActionStep(
        MessageLine::StepDelete, [this, slot, kept] { *kept = removeEntryAt(slot, slot); },
        [this, slot, kept] { insertEntryAt(slot, *kept, true); }));
    return true;
}

bool PackEditor::moveEntry(int from, int to)
{
    if (from == to || !m_document.entry(from) || !m_document.entry(to))
        return false;
    runStep(new ActionStep(
        MessageLine::StepMove, [this, from, to] { moveEntryNow(from, to); },
        [this, from, to] { moveEntryNow(to, from); }));
    return true;
}

// ---- Names, flags and texts -------------------------------------------

QString PackEditor::commitName(const QString &shown)
{
    TreasureEntry *entry = m_document.entry(m_currentIndex);
    // A name shown as the entry holds it keeps its bytes, and the entry is
    // unchanged.
    if (!entry || !nameDiffers(shown))
        return QString();
    StorableText stored = storableText(shown, TreasureEntry::MaxNameBytes);
    if (stored.bytes != entry->Name) {
        const auto store = [this](int slot, const QByteArray &name) {
            m_document.entry(slot)->Name = name;
            emit entryChanged(slot);
            setCurrentIndex(slot);
        };
        runStep(new EntryNameStep(m_currentIndex, entry->Name, std::move(stored.bytes), m_typingRun,
                                  store));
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
    const std::uint8_t flag = enabled ? 1 : 0;
    runEntryStep<std::uint8_t>(MessageLine::StepEnabled, m_currentIndex, currentEntry()->Enabled,
                               flag,
                               [](TreasureEntry &e, const std::uint8_t &f) { e.Enabled = f; });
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
    const QByteArray &stored = m_document.text(which);
    if (text.bytes != stored) {
        const auto store = [this](PackText changed, const QByteArray &bytes) {
            m_document.text(changed) = bytes;
            emit packTextChanged(changed);
        };
        runStep(new PackTextStep(which, stored, std::move(text.bytes), m_typingRun, store));
    }
    return text.unstorable;
}

void PackEditor::storeImage(ImageKind kind, Bitmap bitmap)
{
    const Bitmap &held = currentEntry()->image(kind);
    using SetBitmap = void (*)(TreasureEntry &, const Bitmap &);
    const SetBitmap set = kind == ImageKind::Picture
        ? SetBitmap([](TreasureEntry &e, const Bitmap &b) { e.Image = b; })
        : SetBitmap([](TreasureEntry &e, const Bitmap &b) { e.Mask = b; });
    runEntryStep<Bitmap>(kind == ImageKind::Picture ? MessageLine::StepPicture
                                                    : MessageLine::StepMask,
                         m_currentIndex, held, std::move(bitmap), set);
}

std::optional<Bitmap> PackEditor::acceptFile(const QString &path, const QByteArray &bytes,
                                             ImageKind kind, UserPrompts &prompts)
{
    const TextTable &messages = m_language.messageTexts();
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
        AcceptBitmap(parseBitmapHeader(bytes), path, kind, m_language.programDir(), prompts);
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
        throw ImageFileError(
            problemText(m_language.messageTexts(), MessageLine::BitmapReadFailed, bytes.problem())
                .toStdString());
    }
    if (std::optional<Bitmap> bitmap = acceptFile(path, *bytes, kind, prompts))
        storeImage(kind, std::move(*bitmap));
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
    TempBitmapFile temp(paintFileFolder(m_language.messageTexts()), sent,
                        m_language.messageTexts());

    // What the file held when the program last started (the picture sent,
    // then each refused drawing sent back), and when it was last read.
    QByteArray before = sent;
    QByteArray lastRead = sent;
    for (;;) {
        // The file as last read while waiting for the user, if it was.
        std::optional<QByteArray> edited;
        if (paintFile(editor, temp.path(), before, prompts, edited) == AfterPaint::KeepPicture)
            break;
        // Read once: the header judged is that of the pixels loaded, and the
        // bytes refused are those compared and sent back.
        if (!edited)
            edited = Bitmap::readFile(temp.path()).toOptional();
        if (!edited) {
            prompts.warn(MessageLine::EditedFileGone);
            break;
        }
        lastRead = *edited;
        if (std::optional<Bitmap> bitmap = acceptFile(temp.path(), *edited, kind, prompts)) {
            // What the entry holds already is no change.
            if (bitmap->toBytes() != sent)
                storeImage(kind, std::move(*bitmap));
            return;
        }
        // A refused file that the user changed holds their drawing: rather
        // than lose it, it can go back to the paint program to be put right.
        if (!m_language.hasMessage(MessageLine::ReopenPaintProgram) || *edited == sent
            || !prompts.ask(MessageLine::ReopenPaintProgram))
            break;
        before = *edited;
    }
    keepUnstoredDrawing(temp.path(), sent, lastRead, prompts);
}

PackEditor::AfterPaint PackEditor::paintFile(const QString &program, const QString &path,
                                             const QByteArray &before, UserPrompts &prompts,
                                             std::optional<QByteArray> &read)
{
    const PaintWait wait{[&prompts] { prompts.paintWaitBegins(); },
                         [&prompts] { prompts.paintWaitEnds(); }};
    const PaintProgramRun run = m_paintProgramRunner(program, path, wait);
    const QString named = QDir::toNativeSeparators(program);
    // A program that failed but changed the file may well have saved the
    // user's drawing first (many crash on the way out): the file is judged,
    // the user told; only a file as it was is left.
    const auto changedFile = [&] { return !fileHolds(path, before, read) && read; };
    switch (run.end) {
    case PaintProgramRun::End::NotStarted:
        if (m_language.hasMessage(MessageLine::PaintProgramNotStarted)) {
            prompts.warn(MessageLine::PaintProgramNotStarted,
                         {named, m_language.message(startFailureLine(run.startFailure))});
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
        if (changedFile()) {
            prompts.warn(MessageLine::PaintProgramCrashedFileChanged, {named});
            return AfterPaint::Judge;
        }
        prompts.warn(MessageLine::PaintProgramCrashed, {named});
        return AfterPaint::KeepPicture;
    case PaintProgramRun::End::ExitCode:
        if (!m_language.hasMessage(MessageLine::PaintProgramExitCode))
            return AfterPaint::Judge;
        if (changedFile()) {
            prompts.warn(MessageLine::PaintProgramExitCodeFileChanged,
                         {named, QString::number(run.exitCode)});
            return AfterPaint::Judge;
        }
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
    // A language made before the wait existed (without its first line)
    // judges at once, as then.
    if (!m_language.hasMessage(MessageLine::SaveThenPressOk) || !fileHolds(path, before, read))
        return AfterPaint::Judge;
    for (;;) {
        if (!prompts.confirm(MessageLine::PaintProgramEndedFileUnchanged))
            return AfterPaint::KeepPicture;
        if (!fileHolds(path, before, read)
            || !m_language.hasMessage(MessageLine::FileStillUnchanged))
            return AfterPaint::Judge;
        if (!prompts.ask(MessageLine::FileStillUnchanged))
            return AfterPaint::KeepPicture;
    }
}

void PackEditor::keepUnstoredDrawing(const QString &path, const QByteArray &sent,
                                     const QByteArray &lastRead, UserPrompts &prompts)
{
    // A language without the message keeps nothing, as before: a copy
    // nobody is told of would only clutter the folder.
    if (!m_language.hasMessage(MessageLine::RefusedDrawingKept))
        return;
    // The file as the command leaves it (a copy still running may have saved
    // since), else what was last read of it.
    const QByteArray drawing = Bitmap::readFile(path).toOptional().value_or(lastRead);
    // The picture as it was sent is no drawing of the user's, nor is an
    // empty file.
    if (drawing == sent || drawing.isEmpty())
        return;
    const QString kept = keepDrawingCopy(paintFileFolder(m_language.messageTexts()), drawing,
                                         m_language.messageTexts());
    prompts.inform(MessageLine::RefusedDrawingKept, {QDir::toNativeSeparators(kept)});
}

void PackEditor::storeDrawnImage(ImageKind kind, const Bitmap &bitmap)
{
    const TreasureEntry *entry = currentEntry();
    if (!entry || bitmap.toBytes() == entry->image(kind).toBytes())
        return;
    storeImage(kind, bitmap);
}

void PackEditor::makeMask()
{
    TreasureEntry *entry = m_document.entry(m_currentIndex);
    if (!entry)
        return;
    // Made in memory; the made mask is the entry's own, so the next write
    // of the pack stores it. A mask the entry holds already is no change.
    Bitmap made = entry->Image.mask(Black);
    if (made == entry->Mask)
        return;
    runEntryStep<Bitmap>(MessageLine::StepMakeMask, m_currentIndex, entry->Mask, std::move(made),
                         [](TreasureEntry &e, const Bitmap &b) { e.Mask = b; });
}
