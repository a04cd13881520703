/*
 * Holds a pack document and its current slot, and turns edits of entries and texts into steps on
 * an undo stack. QUndoStack runs a step's redo() as it is pushed, so the push itself makes the
 * change, and the step then emits the signal that tells of it. Opening a pack or starting a new
 * one replaces the document and clears the stack, because steps refer to entries by slot number.
 * The image commands first get a bitmap from a file, a canvas or the paint program, then store it
 * through the same kind of step.
 */
#include "pack_editor.h"

#include "art_import.h"
#include "art_sheet.h"
#include "bitmap_header.h"
#include "bitmap_import.h"
#include "bitmap_judgement.h"
#include "code_page.h"
#include "default_images.h"
#include "editor_step.h"
#include "entry_name_step.h"
#include "file_problem_text.h"
#include "first_start_language.h"
#include "image_file_error.h"
#include "language_texts.h"
#include "memo_text.h"
#include "pack_text_step.h"
#include "paint_program.h"
#include "paint_program_edit.h"
#include "reference_palette.h"
#include "settings_store.h"
#include "text_table.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::uint32_t Black = 0x000000;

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
    , m_language(programDir, SettingsStore::languageCode([&programDir] {
                     return firstStartLanguage(programDir, QLocale::system());
                 }))
    , m_paintProgramRunner(runPaintProgram)
{
    // The stack's clean state serves as the modified flag, so undoing back to the point of the
    // last save makes the pack unmodified again.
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
    // Nothing is emitted for the slot that is current already; makeCurrent() is the one to use
    // when the same slot number has come to hold another entry.
    if (slot == m_currentIndex || !m_document.entry(slot))
        return;
    m_currentIndex = slot;
    emit currentIndexChanged(slot);
}

FileResult<void> PackEditor::openPack(const QString &path)
{
    // The pack is read into a separate document, so a failed read leaves the open pack, its path
    // and its steps as they were.
    PackDocument read;
    const FileResult<void> status = ReadPack(path, read);
    if (!status.ok())
        return status;
    m_document = std::move(read);
    // The texts are also kept as loaded: setPackText() goes back to these exact bytes when the
    // shown text reads the same as they do.
    for (int i = 0; i < PackTextCount; ++i)
        m_loadedTexts[std::size_t(i)] = m_document.text(PackText(i));
    const bool hasEntries = m_document.entryCount() > 0;
    if (hasEntries)
        m_currentIndex = 0;
    setPackPath(path);
    m_steps.clear();
    // Emitted only after the document, the path and the stack belong to the new pack, so that a
    // listener does not meet a mixture of old and new.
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
        // Saving keeps the steps and only marks this point as clean; an undo past it makes the
        // pack modified again.
        m_steps.setClean();
        emit saved(path);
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
    // A new run number keeps later typing from merging into the step that is on top after the
    // undo: EntryNameStep::mergeWith() refuses a step of another run.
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
    // index() counts the steps that are done: at index 3, command 2 is the one to undo and command
    // 3 the one to redo. The cast holds because runStep(), which fills the stack, takes only
    // EditorStep.
    return static_cast<const EditorStep *>(m_steps.command(m_steps.index() - 1))->name();
}

std::optional<MessageLine::Line> PackEditor::redoStepName() const
{
    if (!m_steps.canRedo())
        return std::nullopt;
    return static_cast<const EditorStep *>(m_steps.command(m_steps.index()))->name();
}

// Makes a step that sets one value of one entry, with the same setter for both directions: redo
// stores after, undo stores before. The step keeps the slot and not a pointer, since the entry may
// have been removed and put back between two runs; steps are undone and redone in order, so the
// slot holds the right entry each time. As set is a plain function pointer, a lambda given for it
// must capture nothing.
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

// Signals even when the slot number stays the same, because after an insertion, a removal or a
// move it can hold another entry. For a slot without an entry the index is stored and nothing is
// emitted.
void PackEditor::makeCurrent(int slot)
{
    m_currentIndex = slot;
    if (m_document.entry(slot))
        emit currentIndexChanged(slot);
}

// ---- Treasures: add, duplicate, delete, move --------------------------

void PackEditor::appendEntryStep(MessageLine::Line name, TreasureEntry entry)
{
    // The new entry goes behind the last one, so with 5 entries it gets slot 5 and no other slot
    // number shifts. The slot current until now is remembered for undo to return to.
    const int slot = m_document.entryCount();
    const int before = m_currentIndex;
    runStep(new ActionStep(
        name,
        [this, slot, entry = std::move(entry)] {
            // Inserts a copy: the step keeps its own entry for the next redo.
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
    // The index is lowered before entryRemoved goes out, so that a listener does not find it past
    // the end. Removing slot 4 of 5 entries with nextCurrent 4 gives min(4, 3) = 3. Removing the
    // only entry gives -1 for the length of the signal, after which makeCurrent() stores 0.
    m_currentIndex = std::min(nextCurrent, m_document.entryCount() - 1);
    emit entryRemoved(slot);
    makeCurrent(std::max(m_currentIndex, 0));
    return taken;
}

void PackEditor::moveEntryNow(int from, int to)
{
    // Undo comes here with the two slots swapped; in both directions the entry moved becomes the
    // current one.
    m_document.moveEntry(from, to);
    emit entryMoved(from, to);
    makeCurrent(to);
}

int PackEditor::addEntry()
{
    if (m_document.isFull())
        return -1;
    appendEntryStep(MessageLine::StepAdd, TreasureEntry::newEntry());
    // The step has already run inside the push and made the new slot current, so the current index
    // is the new entry's slot.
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
    // Both functions share the one entry through the pointer: each redo fills it and each undo
    // inserts a copy of it. Passing slot as the next current one selects the entry that moves up
    // into the gap, or the new last entry when the last was deleted.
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
    // A shown text can differ from the name and still encode to the same bytes, as when what was
    // typed beyond MaxNameBytes is cut off. No step is made then.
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
    // The stored byte is compared with exactly 1 or 0. An entry that holds 2 therefore differs
    // from both states, and commitEnabled() replaces the 2 by the state it is given.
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
    // A text that reads like the loaded one takes the loaded bytes back, since encoding it anew
    // could give other bytes. Typing something and then removing it thus returns to the original,
    // and no characters are reported as unstorable.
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
    // Needs a current entry, which the callers check first. This refers into the entry itself;
    // runEntryStep() takes its values by copy, so the step has the old bitmap before the new one
    // replaces it.
    const Bitmap &held = currentEntry()->image(kind);
    using SetBitmap = void (*)(TreasureEntry &, const Bitmap &);
    // Two lambdas have two different types; the conversion gives both branches of the condition
    // the one pointer type that runEntryStep() expects.
    const SetBitmap set = kind == ImageKind::Picture
        ? SetBitmap([](TreasureEntry &e, const Bitmap &b) { e.Image = b; })
        : SetBitmap([](TreasureEntry &e, const Bitmap &b) { e.Mask = b; });
    runEntryStep<Bitmap>(kind == ImageKind::Picture ? MessageLine::StepPicture
                                                    : MessageLine::StepMask,
                         m_currentIndex, held, std::move(bitmap), set);
}

void PackEditor::loadImageFile(const QString &path, UserPrompts &prompts,
                               const ArtApproval &approve)
{
    if (!currentEntry())
        return;
    const ImageKind kind = targetKind();
    // Read once: a bitmap the rules take is judged on the bytes loaded, as
    // ever. One too large for a bitmap may still be an image of another
    // format, which its own reading limits.
    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    if (!bytes && bytes.problem().reason != FileProblem::Reason::TooLarge) {
        // A file that does not exist only gets a warning. One that exists but cannot be read
        // throws ImageFileError, which the caller has to handle.
        if (!QFileInfo::exists(path)) {
            prompts.warn(MessageLine::CannotOpen);
            return;
        }
        throw ImageFileError(
            problemText(m_language.messageTexts(), MessageLine::BitmapReadFailed, bytes.problem())
                .toStdString());
    }
    // Once the bytes are taken as a bitmap, the decision of acceptBitmapFile() is final: without a
    // result nothing is stored, and the file is not tried again as art.
    if (bytes && takenAsBitmap(*bytes, kind, m_language.programDir())) {
        if (std::optional<Bitmap> bitmap =
                acceptBitmapFile(path, *bytes, kind, m_language, prompts))
            storeImage(kind, std::move(*bitmap));
        return;
    }
    loadArtFile(path, kind, prompts, approve);
}

ColorTable PackEditor::artReference() const
{
    return readReferencePalette(m_language.programDir()).value_or(defaultPalette());
}

void PackEditor::loadArtFile(const QString &path, ImageKind kind, UserPrompts &prompts,
                             const ArtApproval &approve)
{
    FileResult<ArtImport> art = importArtFile(path, kind, artReference());
    if (!art) {
        FileProblem problem = art.problem();
        if (problem.path.isEmpty())
            problem.path = path;
        prompts.warnText(
            problemText(m_language.messageTexts(), MessageLine::ImageUnusable, problem));
        return;
    }
    const TreasureEntry &entry = *currentEntry();
    // The approval sees the picture and mask as the entry would hold them afterwards, with the
    // part the file does not bring filled in from the entry. A picture file without a mask is
    // shown with the present mask, and a mask file with the present picture.
    ArtToStore shown;
    shown.path = path;
    shown.kind = kind;
    shown.picture = kind == ImageKind::Picture ? art->picture : entry.Image;
    shown.maskFromImage = kind == ImageKind::Picture && !art->mask.isNull();
    shown.mask = art->mask.isNull() ? entry.Mask : art->mask;
    shown.changedCells = art->changedCells;
    shown.reducedBy = art->reducedBy;
    // A missing approval function counts as a refusal.
    if (!approve || !approve(shown))
        return;
    // Fetched again after the preview, a modal dialog: the step stores
    // into the entry current now, or into none.
    const TreasureEntry *held = currentEntry();
    if (!held)
        return;
    const bool pictureChanges = shown.picture.toBytes() != held->Image.toBytes();
    const bool maskChanges = shown.mask.toBytes() != held->Mask.toBytes();
    // A picture that brings its own mask is stored together with it in one step, even if only one
    // of the two changes, so that a single undo restores the pair. When no bytes change, none of
    // the branches runs and the undo stack stays as it is.
    if (shown.maskFromImage && (pictureChanges || maskChanges)) {
        using Pair = std::pair<Bitmap, Bitmap>;
        runEntryStep<Pair>(MessageLine::StepImageFromFile, m_currentIndex,
                           Pair(held->Image, held->Mask), Pair(shown.picture, shown.mask),
                           [](TreasureEntry &e, const Pair &images) {
                               e.Image = images.first;
                               e.Mask = images.second;
                           });
    } else if (kind == ImageKind::Picture && pictureChanges) {
        storeImage(ImageKind::Picture, shown.picture);
    } else if (kind == ImageKind::Mask && maskChanges) {
        storeImage(ImageKind::Mask, shown.mask);
    }
}

void PackEditor::importSheet(const QString &path, UserPrompts &prompts)
{
    const TextTable &messages = m_language.messageTexts();
    const auto warnUnusable = [&](FileProblem problem) {
        if (problem.path.isEmpty())
            problem.path = path;
        prompts.warnText(problemText(messages, MessageLine::ImageUnusable, problem));
    };
    const FileResult<QImage> image = readArtImage(path);
    if (!image) {
        warnUnusable(image.problem());
        return;
    }
    FileResult<SheetImport> sheet = readSheet(*image, m_document, artReference());
    if (!sheet) {
        warnUnusable(sheet.problem());
        return;
    }
    std::vector<SheetCellChange> changed = std::move(sheet->changed);
    std::vector<SheetCellChange> added = std::move(sheet->added);
    // The pack holds no more than its slots, whatever the sheet says.
    const int room = PackDocument::MaxEntries - m_document.entryCount();
    // Cut before the question is asked, so the number in it is the number that will be added: with
    // 3 free slots and 5 new cells, the last 2 are dropped and the question says 3.
    if (int(added.size()) > room)
        added.resize(std::size_t(std::max(room, 0)));
    // Declining gives up the whole import, the changes to existing treasures included.
    if (!added.empty()
        && !prompts.ask(MessageLine::AddSheetEntries, {QString::number(added.size())}))
        return;
    if (changed.empty() && added.empty()) {
        prompts.inform(MessageLine::SheetChangesNothing);
        return;
    }

    // What the changed treasures held, to put back.
    std::vector<std::pair<Bitmap, Bitmap>> before;
    // Filled in the order of changed, so that before[i] belongs to changed[i]; undo relies on that
    // pairing.
    for (const SheetCellChange &cell : changed) {
        const TreasureEntry *entry = m_document.entry(cell.slot);
        before.emplace_back(entry->Image, entry->Mask);
    }
    const int firstAdded = m_document.entryCount();
    const int currentBefore = m_currentIndex;
    // The first changed treasure is shown after the import, or the first added one if none
    // changed. One of the two lists has a cell here, as the case of both empty has returned above.
    const int shownAfter = changed.empty() ? firstAdded : changed.front().slot;
    // Unlike the function in runEntryStep(), this leaves the current slot alone; the step selects
    // once at its end and not for each cell.
    const auto store = [this](int slot, const Bitmap &picture, const Bitmap &mask) {
        TreasureEntry *entry = m_document.entry(slot);
        entry->Image = picture;
        entry->Mask = mask;
        emit entryChanged(slot);
    };
    const int changedCount = int(changed.size());
    const int addedCount = int(added.size());
    runStep(new ActionStep(
        MessageLine::StepImportSheet,
        [this, store, changed, added, firstAdded, shownAfter] {
            for (const SheetCellChange &cell : changed)
                store(cell.slot, cell.picture, cell.mask);
            // Added entries go behind the existing ones, so the slots in changed stay valid: with
            // firstAdded 10, three cells become slots 10, 11 and 12.
            for (std::size_t i = 0; i < added.size(); ++i) {
                TreasureEntry entry = TreasureEntry::newEntry();
                entry.Image = added[i].picture;
                entry.Mask = added[i].mask;
                const int slot = firstAdded + int(i);
                m_document.insertEntry(slot, std::move(entry));
                emit entryAdded(slot);
            }
            makeCurrent(shownAfter);
        },
        [this, store, changed, before, firstAdded, addedCount, currentBefore] {
            // Taken off from the end, here 12, 11 and 10, so that no removal shifts the number of
            // one still to come.
            for (int slot = firstAdded + addedCount - 1; slot >= firstAdded; --slot) {
                m_document.takeEntry(slot);
                emit entryRemoved(slot);
            }
            for (std::size_t i = 0; i < changed.size(); ++i)
                store(changed[i].slot, before[i].first, before[i].second);
            // Kept within the entries that are left, and at 0 when there are none.
            makeCurrent(std::max(std::min(currentBefore, m_document.entryCount() - 1), 0));
        }));
    prompts.inform(MessageLine::SheetImported,
                   {QString::number(changedCount), QString::number(addedCount)});
}

void PackEditor::editImage(UserPrompts &prompts, const PaintWait &wait)
{
    const TreasureEntry *entry = currentEntry();
    if (!entry)
        return;
    const ImageKind kind = targetKind();
    PaintProgramEdit edit(m_language, prompts, m_paintProgramRunner, wait);
    // Without a bitmap from the edit nothing is stored. Otherwise storeDrawnImage() looks the
    // current entry up anew and makes no step for an image that came back with the same bytes.
    if (std::optional<Bitmap> drawn =
            edit.run(SettingsStore::paintProgram(), entry->image(kind), kind))
        storeDrawnImage(kind, *drawn);
}

std::optional<PixelCanvas> PackEditor::canvasToDraw(UserPrompts &prompts) const
{
    return canvasToDraw(targetKind(), prompts);
}

std::optional<PixelCanvas> PackEditor::canvasToDraw(ImageKind kind, UserPrompts &prompts) const
{
    const TreasureEntry *entry = currentEntry();
    if (!entry)
        return std::nullopt;
    const Bitmap &image = entry->image(kind);
    std::optional<PixelCanvas> canvas = PixelCanvas::fromBitmap(image, kind);
    if (canvas)
        return canvas;
    // The judgement is made only after the conversion has failed, to find what to tell the user:
    // the refusal of the bitmap rules if there is one, else a general text.
    const BitmapJudgement judgement =
        judgeBitmap(parseBitmapHeader(image.toBytes()), kind, m_language.programDir());
    if (judgement.refusal)
        prompts.warn(*judgement.refusal);
    else
        prompts.warnText(labelText(m_language.labelTexts(), LabelLine::CannotDrawImage));
    return std::nullopt;
}

std::optional<TreasureCanvases> PackEditor::canvasesToDraw(UserPrompts &prompts) const
{
    const ImageKind first = targetKind();
    // Only the target kind's canvas is required. If the other image cannot be drawn,
    // canvasToDraw() has warned of it and its canvas stays empty in the result.
    std::optional<PixelCanvas> firstCanvas = canvasToDraw(first, prompts);
    if (!firstCanvas)
        return std::nullopt;
    const ImageKind other = first == ImageKind::Picture ? ImageKind::Mask : ImageKind::Picture;
    TreasureCanvases canvases;
    canvases.first = first;
    (first == ImageKind::Picture ? canvases.picture : canvases.mask) = std::move(firstCanvas);
    (other == ImageKind::Picture ? canvases.picture : canvases.mask) = canvasToDraw(other, prompts);
    return canvases;
}

void PackEditor::storeDrawnImage(ImageKind kind, const Bitmap &bitmap)
{
    const TreasureEntry *entry = currentEntry();
    // The bytes are compared so that a drawing closed without a change leaves no step.
    if (!entry || bitmap.toBytes() == entry->image(kind).toBytes())
        return;
    storeImage(kind, bitmap);
}

void PackEditor::storeDrawnImages(const std::optional<Bitmap> &picture,
                                  const std::optional<Bitmap> &mask)
{
    const TreasureEntry *entry = currentEntry();
    if (!entry)
        return;
    // An absent bitmap counts as unchanged.
    const auto differs = [entry](ImageKind kind, const std::optional<Bitmap> &drawn) {
        return drawn && drawn->toBytes() != entry->image(kind).toBytes();
    };
    const bool pictureChanged = differs(ImageKind::Picture, picture);
    const bool maskChanged = differs(ImageKind::Mask, mask);
    if (!pictureChanged || !maskChanged) {
        // One kind or none: the step of that kind, as drawn alone.
        if (pictureChanged)
            storeImage(ImageKind::Picture, *picture);
        if (maskChanged)
            storeImage(ImageKind::Mask, *mask);
        return;
    }
    using Images = std::pair<Bitmap, Bitmap>;
    // Both kinds have changed here, so both optionals hold a bitmap, and one undo takes back the
    // whole drawing.
    runEntryStep<Images>(MessageLine::StepDrawing, m_currentIndex,
                         Images(entry->Image, entry->Mask), Images(*picture, *mask),
                         [](TreasureEntry &e, const Images &images) {
                             e.Image = images.first;
                             e.Mask = images.second;
                         });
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
    // Only the mask is set in either direction; undo puts back the one the entry held before.
    runEntryStep<Bitmap>(MessageLine::StepMakeMask, m_currentIndex, entry->Mask, std::move(made),
                         [](TreasureEntry &e, const Bitmap &b) { e.Mask = b; });
}
