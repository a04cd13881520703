/*
 * Looks for the manual from the program's directory and hands it to the desktop as a local file
 * URL; either failure ends in a warning, with nothing returned to the caller.
 */
#include "manual_opening.h"

#include "manual_file.h"
#include "user_prompts.h"

#include <QDesktopServices>
#include <QUrl>

void openManual(const QString &programDir, UserPrompts &prompts)
{
    const QString manual = findManual(programDir);
    if (manual.isEmpty()) {
        prompts.warn(MessageLine::ManualNotFound,
                     {manualPlaces(programDir).join(QStringLiteral(", "))});
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        prompts.warn(MessageLine::ManualNotOpened, {manual});
}
