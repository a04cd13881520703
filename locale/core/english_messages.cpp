#include "english_messages.h"

QString englishMessage(MessageLine::Line line)
{
    switch (line) {
    case MessageLine::DeleteQuestion:
        return QStringLiteral("Delete this treasure? Every treasure after it moves up one slot, "
                              "so a game that refers to a treasure by its slot number would find "
                              "a different one there.");
    case MessageLine::StepRename:
        return QStringLiteral("Rename");
    case MessageLine::StepEnabled:
        return QStringLiteral("Enabled Flag");
    case MessageLine::StepTyping:
        return QStringLiteral("Typing");
    case MessageLine::StepAdd:
        return QStringLiteral("Add");
    case MessageLine::StepDuplicate:
        return QStringLiteral("Duplicate");
    case MessageLine::StepDelete:
        return QStringLiteral("Delete");
    case MessageLine::StepMove:
        return QStringLiteral("Move");
    case MessageLine::StepPicture:
        return QStringLiteral("Picture Change");
    case MessageLine::StepMask:
        return QStringLiteral("Mask Change");
    case MessageLine::StepMakeMask:
        return QStringLiteral("Make Mask");
    default:
        return QString();
    }
}
