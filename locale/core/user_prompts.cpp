#include "user_prompts.h"

#include "english_messages.h"
#include "text_table.h"

QString messageText(const TextTable &messages, MessageLine::Line line, const QStringList &args)
{
    const QString text = messageOrEnglish(messages, line);
    // All arguments at once: one that holds "%1" is not filled in again.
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
