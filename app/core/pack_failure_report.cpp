#include "pack_failure_report.h"

#include "file_problem_text.h"
#include "message_line.h"
#include "text_table.h"

#include <QDir>

namespace {

MessageLine::Line messageLineOf(const PackStatus &status, PackOperation operation,
                                const TextTable &messages)
{
    if (status.code == PackStatus::Code::NoMemory)
        return MessageLine::NoMemory;
    if (operation == PackOperation::Write && messages.has(MessageLine::CannotWrite))
        return MessageLine::CannotWrite;
    return MessageLine::CannotOpen;
}

} // namespace

PackFailureReport packFailureReport(const PackStatus &status, PackOperation operation,
                                    const QString &path, const TextTable &messages)
{
    PackFailureReport report;
    if (status.code == PackStatus::Code::Damaged) {
        report.warning = false;
        report.text = problemText(messages, MessageLine::PackUnreadable, status);
        return report;
    }
    report.text = messages.line(messageLineOf(status, operation, messages)) + QLatin1Char('\n')
        + QDir::toNativeSeparators(path) + QLatin1Char('\n') + problemReasonText(messages, status);
    return report;
}
