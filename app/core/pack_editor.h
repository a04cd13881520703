#pragma once

#include "art_to_store.h"
#include "image_kind.h"
#include "language_tables.h"
#include "message_line.h"
#include "pack_document.h"
#include "pack_io.h"
#include "paint_program_run.h"
#include "pixel_canvas.h"
#include "treasure_canvases.h"
#include "user_prompts.h"

class EditorStep;

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <optional>
#include <utility>

// The editing core: owns the open pack document, the entry being edited
// (CurrentIndex), the image, picture or mask, the image commands act on
// (ImageTag) and the language tables (ProgramDir, LangCode), and runs
// every command on them. Views follow its signals; it knows no widget.
//
// Failures the user is told about come back as results (FileResult) or go
// through the prompts of the image commands; what the program sends to the
// standard error display (a language file or bitmap that cannot be read, a
// settings value that cannot be stored) is raised as an exception.
class PackEditor : public QObject
{
    Q_OBJECT

public:
    // Reads LangCode from the settings store (raises when it cannot). The
    // tables stay empty until language().load().
    explicit PackEditor(const QString &programDir, QObject *parent = nullptr);
    ~PackEditor() override;

    // ProgramDir, LangCode and the three language tables.
    const LanguageTables &language() const { return m_language; }
    LanguageTables &language() { return m_language; }

    // The document and the selection.
    const PackDocument &document() const { return m_document; }
    int entryCount() const { return m_document.entryCount(); }
    const TreasureEntry *entry(int slot) const { return m_document.entry(slot); }
    int currentIndex() const { return m_currentIndex; }
    // Nothing when CurrentIndex names no entry.
    const TreasureEntry *currentEntry() const { return m_document.entry(m_currentIndex); }
    // The entry at slot becomes the current one and currentIndexChanged
    // tells the views; an empty slot, or the slot already current, changes
    // nothing.
    void setCurrentIndex(int slot);
    // The image last picked as the target (ImageTag); nothing before any
    // pick.
    std::optional<ImageKind> imageTag() const { return m_imageTag; }
    void setImageTag(std::optional<ImageKind> tag) { m_imageTag = tag; }
    // What the image commands act on: the image last picked, the mask before
    // any pick.
    ImageKind targetKind() const { return m_imageTag.value_or(ImageKind::Mask); }

    // Reads the pack at path into a fresh document and only then replaces
    // the open one, making its first entry (if any) the
    // current one (documentReplaced, then currentIndexChanged); nothing is
    // left to undo or redo. On failure nothing changes.
    FileResult<void> openPack(const QString &path);
    // Writes the document to the pack at path, which then becomes packPath()
    // with the document unmodified; the entries do not change. On failure
    // nothing changes.
    FileResult<void> savePackAs(const QString &path);
    // File > New: an empty pack (no entries, empty texts, the default code)
    // that has no file yet and is unmodified (documentReplaced).
    void newPack();

    // The file the document was last opened from or saved to (as given to
    // openPack or savePackAs); empty until then.
    const QString &packPath() const { return m_packPath; }
    // Whether the document differs from what was last opened or saved
    // (from the start when it never was): every change is a step of the
    // undo stack, and the state saved is its clean state, so undoing back
    // to it leaves the document unmodified.
    bool isModified() const { return !m_steps.isClean(); }

    // Undo and redo: every change of the document is one step, taken back
    // and done again with the exact bytes it replaced (names, texts and
    // bitmaps as they were stored). The views hear the signals the step
    // sent when it was done; the entry the step changed becomes the current
    // one (after an undone add, the entry current before it).
    bool canUndo() const { return m_steps.canUndo(); }
    bool canRedo() const { return m_steps.canRedo(); }
    void undo();
    void redo();
    // The names of the steps undo() and redo() would take: a message line
    // (StepRename...); nothing when there is none.
    std::optional<MessageLine::Line> undoStepName() const;
    std::optional<MessageLine::Line> redoStepName() const;
    // Typing into a pack text or a name is one step until this is called
    // (the field lost the focus, or Enter in the name) or another step, an
    // undo, a redo or a save comes.
    void endTypingStep() { ++m_typingRun; }

    // Appends a new entry with the default values and makes it current
    // (entryAdded, then currentIndexChanged); returns its slot, or -1 when
    // all slots are in use.
    int addEntry();
    // Appends a copy of the current entry and makes it current, as
    // addEntry does; -1 without a current entry or with all slots in use.
    int duplicateEntry();
    // Deletes the current entry once the user said Yes to DeleteQuestion
    // (the entries after it change slot); the entry now at its slot, else
    // the one before it, becomes current (entryRemoved, then
    // currentIndexChanged unless no entry is left). The last entry may go
    // too. False when nothing was deleted.
    bool deleteEntry(UserPrompts &prompts);
    // Moves the entry at from to slot to, the entries between them one slot
    // towards from, and makes it current (entryMoved, then
    // currentIndexChanged). False when either slot names no entry or they
    // are the same.
    bool moveEntry(int from, int to);
    // The commits of edited values into the current entry (nothing without
    // one), made as the user types or clicks. A name shown as the entry holds
    // it keeps its exact bytes, even bytes that do not decode. Another is
    // stored as the code page encodes it, cut at whole characters to what
    // the pack holds (TreasureEntry::MaxNameBytes); a name that stores the
    // same bytes changes nothing. The renames of one entry in one run of
    // typing are one step (StepRename), as the typing of a pack text is
    // (endTypingStep); undone, it gives back the very bytes the entry held
    // before the run. Returns the characters the code page cannot hold,
    // each once, in order (stored as '?'); the stored name is then
    // entryName(currentIndex()), no longer shown. Each change of the flag
    // is a step of its own (StepEnabled).
    QString commitName(const QString &shown);
    // The name of the entry at slot as text: its bytes decoded from the code
    // page; empty when slot names no entry.
    QString entryName(int slot) const;
    void commitEnabled(bool enabled);
    // Whether a shown value differs from what the current entry holds (false
    // without a current entry): only then does its commit store anything.
    bool nameDiffers(const QString &shown) const;
    bool enabledDiffers(bool enabled) const;

    // A pack text as plain text (memo_text.h), and an edited text taken
    // back: a text unchanged since the document was opened keeps its exact
    // bytes. Another is stored as a name is, cut to
    // PackDocument::MaxTextBytes; setPackText returns the characters that
    // cannot be stored, and packText() then gives the stored text.
    QString packText(PackText which) const;
    QString setPackText(PackText which, const QString &shown);

    // The image commands on the current entry and targetKind() (nothing
    // without a current entry). Both judge a bitmap file alike
    // (acceptBitmapFile) and store what they take as one step (StepPicture,
    // StepMask).
    // Load from bitmapfile: a bitmap file the rules take (takenAsBitmap) as
    // importBitmapFile reads and judges it, raising ImageFileError as that
    // does. Any other image (a PNG, a GIF, a JPEG, a bitmap of another depth
    // or size) is mapped to the reference palette (importArtFile; the
    // built-in palette when its file is missing) and handed to approve
    // before anything is stored; a file that cannot be used is warned of,
    // naming it and the reason. What approve accepts is stored as one step:
    // a picture with the mask from its alpha both together
    // (StepImageFromFile), else the one image (StepPicture, StepMask); what
    // the entry holds already changes nothing.
    void loadImageFile(const QString &path, UserPrompts &prompts, const ArtApproval &approve);
    // Edit: the picture or mask through the paint program of the settings
    // (PaintProgramEdit); the drawing it gives is stored as the drawing
    // window's is (storeDrawnImage), so a result the entry already holds
    // changes nothing. wait is what the window does while the program
    // runs.
    void editImage(UserPrompts &prompts, const PaintWait &wait);
    // What Edit runs the paint program with; runPaintProgram unless set.
    void setPaintProgramRunner(PaintProgramRunner runner)
    {
        m_paintProgramRunner = std::move(runner);
    }
    // Make maskimage: white where the picture is black, black elsewhere.
    void makeMask();
    // Draw: the canvas of the current entry's picture or mask
    // (targetKind()); nothing without a current entry, nor for an image the
    // canvas cannot take: the user is told the rule it breaks, as loading it
    // would name it (CannotDrawImage when it breaks none).
    std::optional<PixelCanvas> canvasToDraw(UserPrompts &prompts) const;
    // The canvas of the current entry's image of kind, as canvasToDraw.
    std::optional<PixelCanvas> canvasToDraw(ImageKind kind, UserPrompts &prompts) const;
    // The drawing window's result: bitmap becomes the current entry's
    // picture or mask as one step (StepPicture, StepMask), as a loaded one
    // is stored. Nothing without a current entry, nor when the entry holds
    // these very bytes already.
    void storeDrawnImage(ImageKind kind, const Bitmap &bitmap);
    // Draw with the picture and the mask in one window: the canvas of each
    // the canvas can take, first the targetKind(). Without a current entry,
    // or when the targetKind()'s image is none the canvas takes, nothing
    // (the user told why, as canvasToDraw tells); when only the other
    // kind's is none it takes, the user is told the same of it and the
    // window draws the one alone.
    std::optional<TreasureCanvases> canvasesToDraw(UserPrompts &prompts) const;
    // The drawing window's results, each given when it was changed, as ONE
    // step (StepPicture, StepMask, or StepDrawing for both): nothing
    // without a current entry, nor when neither differs from what the
    // entry holds; an undo puts back both as they were.
    void storeDrawnImages(const std::optional<Bitmap> &picture, const std::optional<Bitmap> &mask);

    // File > Import sheet: the sheet image at path (readArtImage, then
    // readSheet against the pack, mapped as a loaded image is) changes the
    // treasures whose cells differ and, once the user said Yes to
    // AddSheetEntries, appends a treasure for each cell after the last one
    // that is not wholly transparent: all of it one step (StepImportSheet).
    // Tells how many treasures changed and were added (SheetImported), or
    // that none did; a file that cannot be used is warned of, naming it.
    void importSheet(const QString &path, UserPrompts &prompts);
    // The reference palette the images of other formats are mapped to: the
    // file's in the program's folder, the built-in one when it is missing.
    ColorTable artReference() const;

signals:
    // A new document was opened; every entry may differ.
    void documentReplaced();
    // A new entry was appended at slot: added, duplicated, or such a step
    // done again.
    void entryAdded(int slot);
    // The entry at slot was taken out, those after it are one slot earlier.
    void entryRemoved(int slot);
    // An entry taken out came back at slot (its delete undone), those from
    // slot on are one slot later.
    void entryRestored(int slot);
    // The entry at from is now at to, those between one slot towards from.
    void entryMoved(int from, int to);
    // A pack text was stored anew (typed, undone or done again).
    void packTextChanged(PackText which);
    // The steps to undo or redo changed (their names too).
    void stepsChanged();
    // The entry at slot became the current one: after an open with entries
    // (slot 0, whichever slot was current before), an add, or
    // setCurrentIndex to another entry. Sent after documentReplaced and
    // entryAdded, so views that follow those are up to date.
    void currentIndexChanged(int slot);
    // The entry at slot changed (name, flag, picture or mask).
    void entryChanged(int slot);
    // isModified() turned to modified.
    void modifiedChanged(bool modified);
    // The document was written to path (after modifiedChanged, if any).
    void saved(const QString &path);
    // packPath() turned to path.
    void packPathChanged(const QString &path);

private:
    void setPackPath(const QString &path);
    // Runs step (the stack does it once) and keeps it to undo; the typing
    // run of a pack text ends with any other step.
    void runStep(EditorStep *step);
    // A step that changes one value of the entry at slot: what it does, and the
    // value it replaced put back. set stores a value.
    template<typename Value>
    void runEntryStep(MessageLine::Line name, int slot, Value before, Value after,
                      void (*set)(TreasureEntry &, const Value &));
    // The entry at slot becomes current, telling the views even when the
    // slot number stays (it holds another entry).
    void makeCurrent(int slot);
    // The steps of structure: a new entry appended, an entry taken out and
    // put back at its slot, an entry moved.
    void appendEntryStep(MessageLine::Line name, TreasureEntry entry);
    void insertEntryAt(int slot, TreasureEntry entry, bool restored);
    TreasureEntry removeEntryAt(int slot, int nextCurrent);
    void moveEntryNow(int from, int to);
    // Makes a loaded bitmap the current entry's picture or mask.
    void storeImage(ImageKind kind, Bitmap bitmap);
    // Maps the image file at path for the current entry, shows it through
    // approve and stores it.
    void loadArtFile(const QString &path, ImageKind kind, UserPrompts &prompts,
                     const ArtApproval &approve);

    LanguageTables m_language;
    PackDocument m_document;
    int m_currentIndex = 0;
    std::optional<ImageKind> m_imageTag;
    // The pack texts as the document was opened with them.
    std::array<QByteArray, PackTextCount> m_loadedTexts;
    QString m_packPath;
    PaintProgramRunner m_paintProgramRunner;
    // Every change made, to undo; its clean state is the state saved.
    QUndoStack m_steps;
    // The run of typing that pack text and name steps merge in.
    int m_typingRun = 0;
};
