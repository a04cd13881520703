#include "language_texts.h"

#include "english_texts.h"
#include "text_table.h"

namespace {

// The file's line, else the English text of a later line, else the
// lookup's IndexError.
QString lineOrEnglish(const TextTable &table, int line, const QString &english)
{
    if (table.has(line) || english.isNull())
        return table.line(line);
    return english;
}

} // namespace

QString menuText(const TextTable &menus, MenuLine::Line line)
{
    return lineOrEnglish(menus, line, englishMenu(line));
}

QString labelText(const TextTable &labels, LabelLine::Line line)
{
    // Before the information caption, information boxes had the question's.
    if (line == LabelLine::InformationCaption && !labels.has(line))
        return labels.line(LabelLine::QuestionCaption);
    return lineOrEnglish(labels, line, englishLabel(line));
}

QString messageText(const TextTable &messages, MessageLine::Line line, const QStringList &args)
{
    // Before the write failure's line, a pack that could not be written was
    // told with the open failure's.
    const QString text = line == MessageLine::CannotWrite && !messages.has(line)
        ? messages.line(MessageLine::CannotOpen)
        : lineOrEnglish(messages, line, englishMessage(line));
    switch (args.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(args.at(0));
    case 2:
        return text.arg(args.at(0), args.at(1));
    default:
        return text.arg(args.at(0), args.at(1), args.at(2));
    }
}

QByteArray faceName(const TextTable &labels)
{
    return labels.lineBytes(LabelLine::FaceName);
}
