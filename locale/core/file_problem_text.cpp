/*
 * Turns a FileProblem into words for the user. reasonLine picks the message line for the reason,
 * problemReasonText chooses between the system's words, that line and the English detail, and
 * problemText sets the result into a sentence with the path. The language comes only from the
 * table passed in.
 */
#include "file_problem_text.h"

#include "language_texts.h"

#include <QDir>

std::optional<MessageLine::Line> reasonLine(FileProblem::Reason reason)
{
    using Reason = FileProblem::Reason;
    // There is no default, so a compiler that checks switches can point out a Reason without a
    // case. The return after the switch covers a value outside the enumeration.
    switch (reason) {
    case Reason::Unspecified:
        return std::nullopt;
    case Reason::CannotOpen:
        return MessageLine::ReasonCannotOpen;
    case Reason::NotRegularFile:
        return MessageLine::ReasonNotRegularFile;
    case Reason::CannotRead:
        return MessageLine::ReasonCannotRead;
    case Reason::CannotWrite:
        return MessageLine::ReasonCannotWrite;
    case Reason::TooLarge:
        return MessageLine::ReasonTooLarge;
    case Reason::NoMemory:
        return MessageLine::ReasonNoMemory;
    case Reason::NotBitmap:
        return MessageLine::ReasonNotBitmap;
    case Reason::BitmapCut:
        return MessageLine::ReasonBitmapCut;
    case Reason::BitmapFormat:
        return MessageLine::ReasonBitmapFormat;
    case Reason::BitmapSize:
        return MessageLine::ReasonBitmapSize;
    case Reason::BitmapDamaged:
        return MessageLine::ReasonBitmapDamaged;
    case Reason::PackTooShort:
        return MessageLine::ReasonPackTooShort;
    case Reason::PackTooManyEntries:
        return MessageLine::ReasonPackTooManyEntries;
    case Reason::PackCut:
        return MessageLine::ReasonPackCut;
    case Reason::PackPicture:
        return MessageLine::ReasonPackPicture;
    case Reason::PackMask:
        return MessageLine::ReasonPackMask;
    case Reason::PackTooLarge:
        return MessageLine::ReasonPackTooLarge;
    case Reason::ImageUnreadable:
        return MessageLine::ReasonImageUnreadable;
    case Reason::ImageSize:
        return MessageLine::ReasonImageSize;
    case Reason::ImageNotEnlarged:
        return MessageLine::ReasonImageNotEnlarged;
    case Reason::SheetSize:
        return MessageLine::ReasonSheetSize;
    }
    return std::nullopt;
}

QString problemReasonText(const TextTable &messages, const FileProblem &problem)
{
    // The system's words tell which of the ways an open, a read or a write
    // fails it was (no permission, a full disk...); a line of ours could
    // only say that it failed.
    if (!problem.systemReason.isEmpty())
        return problem.systemReason;
    // Reached only without a system reason, so a problem that carries both shows the system's
    // words and its value goes unused.
    const std::optional<MessageLine::Line> line = reasonLine(problem.reason);
    if (!line)
        return problem.problem;
    const QString text = messageText(messages, *line);
    // Most reasons name no value, and QString::arg warns at run time when a text has no
    // placeholder, hence the test.
    return text.contains(QLatin1String("%1")) ? text.arg(problem.value) : text;
}

QString problemText(const TextTable &messages, MessageLine::Line form, const FileProblem &problem)
{
    const QString reason = problemReasonText(messages, problem);
    if (problem.path.isEmpty())
        return reason;
    // The path comes first and the reason second, so form must use %1 and %2 in that sense. The
    // reason is already filled in by now.
    return messageText(messages, form, {QDir::toNativeSeparators(problem.path), reason});
}
