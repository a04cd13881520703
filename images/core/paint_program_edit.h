#pragma once

#include "bitmap.h"
#include "image_kind.h"
#include "language_tables.h"
#include "paint_program_run.h"
#include "user_prompts.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Edit: a picture or mask through the paint program, in a file of
// paintFileFolder() that stays until the edit ends. A program that cannot
// be started is named in a warning and the picture stays as it was. One
// that crashes or ends with an exit code other than 0 is named in a warning
// too: a file it left as it was keeps the picture, a file it changed is
// judged (acceptBitmapFile). One that ends normally leaving the file as it
// was (handed to a copy already running, or quit without saving) asks the
// user to confirm: OK judges the file, or asks whether to wait again while
// it is still unchanged; Cancel keeps the picture. A file that the program
// changed but the rules refuse can go back to the program, as often as the
// user answers Yes. Whenever the edit ends without a drawing to store while
// the file holds one other than the picture sent, that drawing is kept
// (keepDrawingCopy) and the user told where. Messages a language file lacks
// are left out, as before they existed: the file is judged. Changes no
// document: the caller stores what it gives.
class PaintProgramEdit
{
public:
    // language and prompts must outlive the edit. runner runs the program
    // (runPaintProgram, or a test's stand-in), wait is what the caller does
    // meanwhile (the window takes no input).
    PaintProgramEdit(const LanguageTables &language, UserPrompts &prompts,
                     PaintProgramRunner runner, PaintWait wait);

    // Sends image (of kind) to program, the paint program's path as set; an
    // empty one warns NoPaintProgram and runs nothing. Returns the drawing
    // the rules accepted (converted when that was the answer), which may be
    // the picture sent; nothing when the edit ends without one.
    std::optional<Bitmap> run(const QString &program, const Bitmap &image, ImageKind kind);

private:
    // What follows a run of the paint program: judge the file, or end the
    // edit with the picture as it was.
    enum class AfterPaint { Judge, KeepPicture };
    // One run of the paint program on the file at path, which held `before`
    // when it started, and the warnings and questions that follow it.
    AfterPaint paintFile(const QString &program, const QString &path, const QByteArray &before,
                         std::optional<QByteArray> &read);
    // The program ended normally: a file it left as it was waits for the
    // user's OK (a hand-off to a copy already running edits it still). The
    // file as last read goes to read, to be judged without reading it again.
    AfterPaint waitWhileUnchanged(const QString &path, const QByteArray &before,
                                  std::optional<QByteArray> &read);
    // The end of an edit that took nothing: a file that holds a drawing
    // other than the picture sent (else, when it cannot be read, the bytes
    // last read of it) is kept in a copy the user is told of.
    void keepUnstoredDrawing(const QString &path, const QByteArray &sent,
                             const QByteArray &lastRead);

    const LanguageTables &m_language;
    UserPrompts &m_prompts;
    PaintProgramRunner m_runner;
    PaintWait m_wait;
};
