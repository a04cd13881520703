#include "paint_program_edit.h"

#include "bitmap_import.h"
#include "kept_drawing_file.h"
#include "language_texts.h"
#include "paint_file_folder.h"
#include "temp_bitmap_file.h"

#include <QDir>

#include <utility>

namespace {

// Reads the file at path into read; whether it holds exactly these bytes.
bool fileHolds(const QString &path, const QByteArray &bytes, std::optional<QByteArray> &read)
{
    read = Bitmap::readFile(path).toOptional();
    return read && *read == bytes;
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

PaintProgramEdit::PaintProgramEdit(const LanguageTables &language, UserPrompts &prompts,
                                   PaintProgramRunner runner, PaintWait wait)
    : m_language(language)
    , m_prompts(prompts)
    , m_runner(std::move(runner))
    , m_wait(std::move(wait))
{
}

std::optional<Bitmap> PaintProgramEdit::run(const QString &program, const Bitmap &image,
                                            ImageKind kind)
{
    if (program.isEmpty()) {
        m_prompts.warn(MessageLine::NoPaintProgram);
        return std::nullopt;
    }

    // The bitmap goes out as the entry holds it; the file is deleted when
    // this edit ends, whichever way, and not before: a paint program that
    // saves late must still find it.
    const QByteArray sent = image.toBytes();
    TempBitmapFile temp(paintFileFolder(m_language.messageTexts()), sent,
                        m_language.messageTexts());

    // What the file held when the program last started (the picture sent,
    // then each refused drawing sent back), and when it was last read.
    QByteArray before = sent;
    QByteArray lastRead = sent;
    for (;;) {
        // The file as last read while waiting for the user, if it was.
        std::optional<QByteArray> edited;
        if (paintFile(program, temp.path(), before, edited) == AfterPaint::KeepPicture)
            break;
        // Read once: the header judged is that of the pixels loaded, and the
        // bytes refused are those compared and sent back.
        if (!edited)
            edited = Bitmap::readFile(temp.path()).toOptional();
        if (!edited) {
            m_prompts.warn(MessageLine::EditedFileGone);
            break;
        }
        lastRead = *edited;
        if (std::optional<Bitmap> bitmap =
                acceptBitmapFile(temp.path(), *edited, kind, m_language, m_prompts))
            return bitmap;
        // A refused file that the user changed holds their drawing: rather
        // than lose it, it can go back to the paint program to be put right.
        if (!m_language.ways().offersPaintProgramAgain || *edited == sent
            || !m_prompts.ask(MessageLine::ReopenPaintProgram))
            break;
        before = *edited;
    }
    keepUnstoredDrawing(temp.path(), sent, lastRead);
    return std::nullopt;
}

PaintProgramEdit::AfterPaint PaintProgramEdit::paintFile(const QString &program,
                                                         const QString &path,
                                                         const QByteArray &before,
                                                         std::optional<QByteArray> &read)
{
    const PaintProgramRun run = m_runner(program, path, m_wait);
    const QString named = QDir::toNativeSeparators(program);
    // A program that failed but changed the file may well have saved the
    // user's drawing first (many crash on the way out): the file is judged,
    // the user told; only a file as it was is left.
    const auto changedFile = [&] { return !fileHolds(path, before, read) && read; };
    switch (run.end) {
    case PaintProgramRun::End::NotStarted:
        if (m_language.ways().namesUnstartedPaintProgram) {
            m_prompts.warn(
                MessageLine::PaintProgramNotStarted,
                {named,
                 messageText(m_language.messageTexts(), startFailureLine(run.startFailure))});
            return AfterPaint::KeepPicture;
        }
        // A language without the message: the paint wait still begins and
        // ends, and the unchanged file is judged.
        if (m_wait.begins)
            m_wait.begins();
        if (m_wait.ends)
            m_wait.ends();
        return AfterPaint::Judge;
    case PaintProgramRun::End::Crashed:
        if (!m_language.ways().namesCrashedPaintProgram)
            return AfterPaint::Judge;
        if (changedFile()) {
            m_prompts.warn(MessageLine::PaintProgramCrashedFileChanged, {named});
            return AfterPaint::Judge;
        }
        m_prompts.warn(MessageLine::PaintProgramCrashed, {named});
        return AfterPaint::KeepPicture;
    case PaintProgramRun::End::ExitCode:
        if (!m_language.ways().namesFailedPaintProgram)
            return AfterPaint::Judge;
        if (changedFile()) {
            m_prompts.warn(MessageLine::PaintProgramExitCodeFileChanged,
                           {named, QString::number(run.exitCode)});
            return AfterPaint::Judge;
        }
        m_prompts.warn(MessageLine::PaintProgramExitCode, {named, QString::number(run.exitCode)});
        return AfterPaint::KeepPicture;
    case PaintProgramRun::End::Normal:
        break;
    }
    return waitWhileUnchanged(path, before, read);
}

PaintProgramEdit::AfterPaint PaintProgramEdit::waitWhileUnchanged(const QString &path,
                                                                  const QByteArray &before,
                                                                  std::optional<QByteArray> &read)
{
    // Nothing tells a hand-off to a copy still editing the file from a
    // program quit without saving: the user knows, and says when to judge.
    // A language made before the wait existed (without its first line)
    // judges at once, as then.
    if (!m_language.ways().waitsForPaintHandOff || !fileHolds(path, before, read))
        return AfterPaint::Judge;
    for (;;) {
        if (!m_prompts.confirm(MessageLine::PaintProgramEndedFileUnchanged))
            return AfterPaint::KeepPicture;
        if (!fileHolds(path, before, read) || !m_language.ways().asksToWaitAgain)
            return AfterPaint::Judge;
        if (!m_prompts.ask(MessageLine::FileStillUnchanged))
            return AfterPaint::KeepPicture;
    }
}

void PaintProgramEdit::keepUnstoredDrawing(const QString &path, const QByteArray &sent,
                                           const QByteArray &lastRead)
{
    // A language without the message keeps nothing, as before: a copy
    // nobody is told of would only clutter the folder.
    if (!m_language.ways().keepsUnstoredDrawing)
        return;
    // The file as the edit leaves it (a copy still running may have saved
    // since), else what was last read of it.
    const QByteArray drawing = Bitmap::readFile(path).toOptional().value_or(lastRead);
    // The picture as it was sent is no drawing of the user's, nor is an
    // empty file.
    if (drawing == sent || drawing.isEmpty())
        return;
    const QString kept = keepDrawingCopy(paintFileFolder(m_language.messageTexts()), drawing,
                                         m_language.messageTexts());
    m_prompts.inform(MessageLine::RefusedDrawingKept, {QDir::toNativeSeparators(kept)});
}
