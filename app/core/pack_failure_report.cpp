/*
 * Turns a file problem into the text the user is shown. A damaged pack takes a path of its own and
 * ends as one formatted text with the warning flag cleared. Other problems get a message line, the
 * path and, where it adds something, a reason, joined by line breaks.
 */
#include "pack_failure_report.h"

#include "file_problem_text.h"
#include "message_line.h"
#include "text_table.h"

#include <QDir>

namespace {

MessageLine::Line messageLineOf(const FileProblem &problem, PackOperation operation,
                                const TextTable &messages)
{
    // Tested before the operation, so a lack of memory gets its own line for a read and a write
    // alike.
    if (problem.kind == FileProblem::Kind::NoMemory)
        return MessageLine::NoMemory;
    if (operation == PackOperation::Write && messages.has(MessageLine::CannotWrite))
        return MessageLine::CannotWrite;
    return MessageLine::CannotOpen;
}

// Whether the reason says no more than the message line above it: "the
// file cannot be opened" under "The file cannot be opened.", where the
// system gave no reason of its own.
bool reasonRepeatsTheLine(const FileProblem &problem, MessageLine::Line line)
{
    if (!problem.systemReason.isEmpty())
        return false;
    using Reason = FileProblem::Reason;
    switch (problem.reason) {
    case Reason::CannotOpen:
        return line == MessageLine::CannotOpen;
    case Reason::CannotWrite:
        // CannotOpen counts as well, because messageLineOf falls back to it for a failed write
        // when the language has no CannotWrite line.
        return line == MessageLine::CannotWrite || line == MessageLine::CannotOpen;
    case Reason::NoMemory:
        return line == MessageLine::NoMemory;
    default:
        return false;
    }
}

} // namespace

PackFailureReport packFailureReport(const FileProblem &problem, PackOperation operation,
                                    const QString &path, const TextTable &messages)
{
    PackFailureReport report;
    if (problem.kind == FileProblem::Kind::Damaged) {
        report.warning = false;
        report.text = problemText(messages, MessageLine::PackUnreadable, problem);
        return report;
    }
    const MessageLine::Line line = messageLineOf(problem, operation, messages);
    report.text = messages.line(line) + QLatin1Char('\n') + QDir::toNativeSeparators(path);
    const QString reason = problemReasonText(messages, problem);
    // With CannotOpen as both line and reason and no system reason, the text ends after the path.
    if (!reason.isEmpty() && !reasonRepeatsTheLine(problem, line))
        report.text += QLatin1Char('\n') + reason;
    return report;
}
