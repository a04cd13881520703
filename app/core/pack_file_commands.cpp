/*
 * Runs the pack's file commands by joining the editor, the prompts and the remembered choices.
 * Commands that replace the document first pass mayDropUnsavedChanges, which may itself save, and
 * stop when it returns false. Reads then go through openFile and writes through write; both record
 * the pack as used only on success and otherwise tell the failure.
 */
#include "pack_file_commands.h"

#include "pack_editor.h"
#include "pack_failure_report.h"
#include "remembered_choices.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Tells the user why the pack at path could not be read or written.
void tellFailure(UserPrompts &prompts, const FileProblem &problem, PackOperation operation,
                 const QString &path, const TextTable &messages)
{
    const PackFailureReport report = packFailureReport(problem, operation, path, messages);
    if (report.warning)
        prompts.warnText(report.text);
    else
        prompts.showError(report.text);
}

} // namespace

PackFileCommands::PackFileCommands(PackEditor &editor, UserPrompts &prompts,
                                   RememberedChoices &remembered)
    : m_editor(editor)
    , m_prompts(prompts)
    , m_remembered(remembered)
{
}

bool PackFileCommands::mayDropUnsavedChanges()
{
    // In a language without the question this returns true even for a modified document, so the
    // caller goes on to replace it.
    if (!m_editor.isModified() || !m_editor.language().ways().asksBeforeDroppingChanges)
        return true;
    switch (m_prompts.askToSaveChanges()) {
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Save:
        break;
    }
    // A cancelled Save As dialog or a failed write gives false here, so the caller stops and the
    // document keeps its changes.
    return save();
}

void PackFileCommands::newPack()
{
    if (mayDropUnsavedChanges())
        m_editor.newPack();
}

void PackFileCommands::open()
{
    // The question comes before the dialog, so a save made here stands even if no file is then
    // chosen.
    if (!mayDropUnsavedChanges())
        return;
    const QString path = chooseFile(FileToChoose::OpenPack);
    if (!path.isEmpty())
        openFile(path);
}

// A pack that cannot be read changes nothing.
void PackFileCommands::openFile(const QString &path)
{
    const FileResult<void> status = m_editor.openPack(path);
    if (status.ok())
        m_remembered.packUsed(path);
    else
        tellFailure(m_prompts, status.problem(), PackOperation::Read, path,
                    m_editor.language().messageTexts());
}

// A pack that is gone replaces nothing: no question about the changes.
void PackFileCommands::openRecent(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_prompts.warn(MessageLine::RecentPackGone, {QDir::toNativeSeparators(path)});
        m_remembered.forgetPack(path);
        return;
    }
    if (mayDropUnsavedChanges())
        openFile(path);
}

// Save and Save As write the document as it stands.
bool PackFileCommands::save()
{
    // Held as a copy, since savePackAs changes the editor's packPath() while this path is still in
    // use.
    const QString path = m_editor.packPath();
    return path.isEmpty() ? saveAs() : write(path);
}

bool PackFileCommands::saveAs()
{
    const QString path = chooseFile(FileToChoose::SavePack);
    return !path.isEmpty() && write(path);
}

bool PackFileCommands::write(const QString &path)
{
    const FileResult<void> status = m_editor.savePackAs(path);
    if (status.ok())
        m_remembered.packUsed(path);
    else
        tellFailure(m_prompts, status.problem(), PackOperation::Write, path,
                    m_editor.language().messageTexts());
    return status.ok();
}

QString PackFileCommands::chooseFile(FileToChoose kind, const FilePreviewMaker &makePreview)
{
    const QString &packPath = m_editor.packPath();
    // With a pack open from a file, Save As proposes that file while the other kinds still propose
    // their remembered one.
    const QString proposed = kind == FileToChoose::SavePack && !packPath.isEmpty()
        ? packPath
        : m_remembered.proposedFile(kind);
    const QString path = m_prompts.chooseFile(kind, proposed, makePreview);
    // Remembered as soon as it is chosen, so the next dialog proposes it even if the read or write
    // then fails.
    if (!path.isEmpty())
        m_remembered.fileChosen(kind, path);
    return path;
}
