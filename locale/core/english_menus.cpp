/*
 * Gives the built-in English text of a menu line, for menuText to use when the loaded menu table
 * lacks that line. The choice rests on the line alone, with no table or state read. An "&" makes
 * the letter after it the item's access key in Qt, so "Dupli&cate" answers to C. Moving one can
 * make it clash with another item of the same menu.
 */
#include "english_texts.h"

QString englishMenu(MenuLine::Line line)
{
    switch (line) {
    case MenuLine::Save:
        return QStringLiteral("&Save");
    case MenuLine::EditMenu:
        return QStringLiteral("&Edit");
    case MenuLine::Undo:
        return QStringLiteral("&Undo");
    case MenuLine::Redo:
        return QStringLiteral("&Redo");
    case MenuLine::Duplicate:
        return QStringLiteral("Dupli&cate");
    case MenuLine::MoveUp:
        return QStringLiteral("Move U&p");
    case MenuLine::MoveDown:
        return QStringLiteral("Move Do&wn");
    case MenuLine::NewPack:
        return QStringLiteral("&New");
    case MenuLine::OpenRecent:
        return QStringLiteral("Open &Recent");
    case MenuLine::ClearRecent:
        return QStringLiteral("&Clear list");
    case MenuLine::Draw:
        return QStringLiteral("Draw");
    case MenuLine::AboutQt:
        return QStringLiteral("About &Qt");
    case MenuLine::CutText:
        return QStringLiteral("Cu&t");
    case MenuLine::CopyText:
        return QStringLiteral("C&opy");
    case MenuLine::PasteText:
        return QStringLiteral("Pa&ste");
    case MenuLine::SelectAllText:
        return QStringLiteral("Select &All");
    case MenuLine::Manual:
        return QStringLiteral("&Manual");
    case MenuLine::ExportPng:
        return QStringLiteral("Export as PNG...");
    case MenuLine::ExportGameImage:
        return QStringLiteral("Export as the game shows it...");
    case MenuLine::ExportSheet:
        return QStringLiteral("Export s&heet...");
    case MenuLine::ImportSheet:
        return QStringLiteral("Import shee&t...");
    case MenuLine::ViewMenu:
        return QStringLiteral("&View");
    case MenuLine::ShowAsGame:
        return QStringLiteral("&As the game shows it");
    case MenuLine::BackgroundMenu:
        return QStringLiteral("&Background");
    case MenuLine::CheckerboardBackground:
        return QStringLiteral("&Checkerboard");
    case MenuLine::ColourBackground:
        return QStringLiteral("C&olour...");
    // The null string is a signal, not a text: menuText then goes to the table, whose lookup
    // raises IndexError if the line is missing. An empty literal would not be null and would show
    // as a blank item. This default also keeps compilers quiet about a MenuLine without a case.
    default:
        return QString();
    }
}
