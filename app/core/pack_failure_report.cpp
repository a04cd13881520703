#include "pack_failure_report.h"

#include "message_line.h"
#include "text_table.h"

#include <QDir>

namespace {

// The reader and writer put the file as given and ": " before the reason.
QString reasonOf(const PackStatus &status, const QString &path)
{
    const QString prefix = path + QStringLiteral(": ");
    return status.message.startsWith(prefix) ? status.message.mid(prefix.size()) : status.message;
}

MessageLine::Line messageLineOf(const PackStatus &status, PackOperation operation,
                                const TextTable &messages)
{
    if (status.code == PackStatus::Code::NoMemory)
        return MessageLine::NoMemory;
    if (operation == PackOperation::Write && messages.count() > MessageLine::CannotWrite)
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
        report.text = status.message;
        return report;
    }
    report.text = messages.line(messageLineOf(status, operation, messages)) + QLatin1Char('\n')
                  + QDir::toNativeSeparators(path) + QLatin1Char('\n') + reasonOf(status, path);
    return report;
}
