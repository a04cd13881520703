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

QString englishLabel(LabelLine::Line line)
{
    switch (line) {
    case LabelLine::PictureBoxDescription:
        return QStringLiteral("Shows the treasure's picture. The Menu key or Shift+F10 opens "
                              "its menu: %1");
    case LabelLine::MaskBoxDescription:
        return QStringLiteral("Shows the treasure's mask. The Menu key or Shift+F10 opens its "
                              "menu: %1");
    case LabelLine::TreasureListDescription:
        return QStringLiteral("The treasures of the pack. Insert adds one, Delete deletes the "
                              "selected one, Alt+Up and Alt+Down move it.");
    case LabelLine::PaintProgramFieldDescription:
        return QStringLiteral("The paint program that opens a picture for editing.");
    case LabelLine::LanguageListName:
        return QStringLiteral("Languages");
    default:
        return QString();
    }
}

QString labelText(const TextTable &labels, LabelLine::Line line)
{
    if (labels.has(line))
        return labels.line(line);
    const QString english = englishLabel(line);
    return english.isNull() ? labels.line(line) : english;
}
