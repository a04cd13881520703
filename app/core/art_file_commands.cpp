/*
 * Carries images between the pack editor and PNG files. An export takes a path from a file dialog,
 * renders an image from the editor's entries and hands it to write(), which tells the user of a
 * failure; an empty path ends the command with nothing written. Import only passes the chosen path
 * on, since the editor itself reads the sheet and changes the pack.
 */
#include "art_file_commands.h"

#include "art_render.h"
#include "art_sheet.h"
#include "file_problem_text.h"
#include "pack_editor.h"
#include "pack_file_commands.h"

#include <QDir>
#include <QFileInfo>

ArtFileCommands::ArtFileCommands(PackEditor &editor, UserPrompts &prompts, PackFileCommands &files)
    : m_editor(editor)
    , m_prompts(prompts)
    , m_files(files)
{
}

QString ArtFileCommands::maskSheetPath(const QString &path)
{
    // Only the last suffix is split off: "art/hoard.v2.png" gives "art/hoard.v2-masks.png", and
    // "art/hoard", having none, gives "art/hoard-masks.png".
    const QFileInfo sheet(path);
    const QString suffix = sheet.suffix().isEmpty() ? QStringLiteral("png") : sheet.suffix();
    return sheet.dir().filePath(sheet.completeBaseName() + QStringLiteral("-masks.") + suffix);
}

bool ArtFileCommands::write(const QString &path, const QImage &image)
{
    const FileResult<void> written = writePng(path, image);
    if (written.ok())
        return true;
    FileProblem problem = written.problem();
    // The problem can come without a path; the one written to is filled in so that the message has
    // a file to name.
    if (problem.path.isEmpty())
        problem.path = path;
    m_prompts.warnText(
        problemText(m_editor.language().messageTexts(), MessageLine::ImageNotWritten, problem));
    return false;
}

void ArtFileCommands::exportImage()
{
    const TreasureEntry *entry = m_editor.currentEntry();
    if (!entry)
        return;
    const ImageKind kind = m_editor.targetKind();
    const QString path = m_files.chooseFile(FileToChoose::SaveImage);
    if (path.isEmpty())
        return;
    // The dialog changes no entry: what it was chosen for is written.
    entry = m_editor.currentEntry();
    write(path, kind == ImageKind::Picture ? pictureImage(entry->Image) : maskImage(entry->Mask));
}

void ArtFileCommands::exportGameImage()
{
    if (!m_editor.currentEntry())
        return;
    const QString path = m_files.chooseFile(FileToChoose::SaveImage);
    if (path.isEmpty())
        return;
    const TreasureEntry *entry = m_editor.currentEntry();
    write(path, gameImage(entry->Image, entry->Mask));
}

void ArtFileCommands::exportSheet()
{
    if (m_editor.entryCount() == 0) {
        m_prompts.inform(MessageLine::EmptyPackNoSheet);
        return;
    }
    const QString path = m_files.chooseFile(FileToChoose::SaveSheet);
    // A failed first sheet ends the command, so the masks are offered only once the first sheet is
    // written.
    if (path.isEmpty() || !write(path, gameSheet(m_editor.document())))
        return;
    const QString masks = maskSheetPath(path);
    if (m_prompts.ask(MessageLine::WriteMaskSheet, {QDir::toNativeSeparators(masks)}))
        write(masks, maskSheet(m_editor.document()));
}

void ArtFileCommands::importSheet()
{
    const QString path = m_files.chooseFile(FileToChoose::OpenSheet);
    if (!path.isEmpty())
        m_editor.importSheet(path, m_prompts);
}
