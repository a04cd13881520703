#pragma once

#include "image_kind.h"
#include "language_tables.h"
#include "message_line.h"
#include "pack_document.h"
#include "pack_io.h"
#include "paint_program_run.h"
#include "user_prompts.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The editing core: owns the open pack document, the entry being edited
// (CurrentIndex), the image, picture or mask, the image commands act on
// (ImageTag) and the language tables (ProgramDir, LangCode), and runs
// every command on them. Views follow its signals; it knows no widget.
//
// Failures the user is told about come back as results (PackStatus) or go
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
    // current one (documentReplaced, then currentIndexChanged). On failure
    // nothing changes.
    PackStatus openPack(const QString &path);
    // Writes the document to the pack at path, which then becomes packPath()
    // with the document unmodified; the entries do not change. On failure
    // nothing changes.
    PackStatus savePackAs(const QString &path);
    // File > New: an empty pack (no entries, empty texts, the default code)
    // that has no file yet and is unmodified (documentReplaced).
    void newPack();

    // The file the document was last opened from or saved to (as given to
    // openPack or savePackAs); empty until then.
    const QString &packPath() const { return m_packPath; }
    // Whether the document was changed since it was last opened or saved
    // (since start-up when it never was): a committed name or flag, an
    // edited pack text, an added entry, a picture or mask stored or made.
    bool isModified() const { return m_modified; }

    // Appends a new entry with the default values and makes it current
    // (entryAdded, then currentIndexChanged); returns its slot, or -1 when
    // all slots are in use.
    int addEntry();
    // The commits of edited values into the current entry (nothing without
    // one). A name shown as the entry holds it keeps its exact
    // bytes, even bytes that do not decode. Another is stored as the code
    // page encodes it, cut at whole characters to what the pack holds
    // (TreasureEntry::MaxNameBytes); a name that stores the same bytes
    // changes nothing. Returns the characters the code page cannot hold,
    // each once, in order (stored as '?'); the stored name is then
    // entryName(currentIndex()), no longer shown.
    QString commitName(const QString &shown);
    // The name of the entry at slot as text: its bytes decoded from the code
    // page; empty when slot names no entry.
    QString entryName(int slot) const;
    void commitEnabled(bool enabled);
    // Whether a shown value differs from what the current entry holds (false
    // without a current entry): only then does its commit store anything,
    // and until then the value is unsaved work.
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
    // without a current entry). Refusals go through the prompts; a bitmap that the
    // rules accepted but the codec cannot load raises ImageFileError.
    // Load from bitmapfile: the file at path is read once, whole;
    // a missing file warns CannotOpen, one that the checked reader refuses
    // (not a regular file, larger than MaxBitmapFileBytes) raises
    // ImageFileError naming it and the problem.
    void loadImageFile(const QString &path, UserPrompts &prompts);
    // Edit: the picture or mask through the paint program of the settings,
    // in a file of paintFileFolder() that stays until the command ends. A
    // program that cannot be started, crashes or ends with an exit code
    // other than 0 is named in a warning and the picture stays as it was.
    // One that ends normally leaving the file as it was (handed to a copy
    // already running, or quit without saving) asks the user to confirm:
    // OK judges the file, or asks whether to wait again while it is still
    // unchanged; Cancel keeps the picture. A file that the program changed
    // but the rules refuse can go back to the program, as often as the user
    // answers Yes; a No keeps a copy of it (keepDrawingCopy) and says where.
    // A result the entry already holds changes nothing. Messages a language
    // file lacks are left out, as before they existed: the file is judged.
    void editImage(UserPrompts &prompts);
    // What Edit runs the paint program with; runPaintProgram unless set.
    void setPaintProgramRunner(PaintProgramRunner runner)
    {
        m_paintProgramRunner = std::move(runner);
    }
    // Make maskimage: white where the picture is black, black elsewhere.
    void makeMask();

signals:
    // A new document was opened; every entry may differ.
    void documentReplaced();
    // An entry was appended at slot.
    void entryAdded(int slot);
    // The entry at slot became the current one: after an open with entries
    // (slot 0, whichever slot was current before), an add, or
    // setCurrentIndex to another entry. Sent after documentReplaced and
    // entryAdded, so views that follow those are up to date.
    void currentIndexChanged(int slot);
    // The entry at slot changed (name, flag, picture or mask).
    void entryChanged(int slot);
    // isModified() turned to modified.
    void modifiedChanged(bool modified);
    // packPath() turned to path.
    void packPathChanged(const QString &path);

private:
    void setModified(bool modified);
    void setPackPath(const QString &path);
    // What follows a run of the paint program: judge the file, or end the
    // command with the picture as it was.
    enum class AfterPaint { Judge, KeepPicture };
    // One run of the paint program on the file at path, which held `before`
    // when it started, and the warnings and questions that follow it.
    AfterPaint paintFile(const QString &program, const QString &path, const QByteArray &before,
                         UserPrompts &prompts, std::optional<QByteArray> &read);
    // The program ended normally: a file it left as it was waits for the
    // user's OK (a hand-off to a copy already running edits it still). The
    // file as last read goes to read, to be judged without reading it again.
    AfterPaint waitWhileUnchanged(const QString &path, const QByteArray &before,
                                  UserPrompts &prompts, std::optional<QByteArray> &read);
    // The user refused to send the refused file back: keep their drawing, the bytes judged.
    void keepRefusedDrawing(const QByteArray &drawing, UserPrompts &prompts);
    // Makes a loaded bitmap the current entry's picture or mask.
    void storeImage(ImageKind kind, Bitmap bitmap);

    LanguageTables m_language;
    PackDocument m_document;
    int m_currentIndex = 0;
    std::optional<ImageKind> m_imageTag;
    // The pack texts as the document was opened with them.
    std::array<QByteArray, PackTextCount> m_loadedTexts;
    QString m_packPath;
    bool m_modified = false;
    PaintProgramRunner m_paintProgramRunner;
};
