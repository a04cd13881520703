#pragma once

#include "message_line.h"
#include "text_table.h"

#include <QString>

// The English text of a message line that came after the first language
// files, for a language file made before it; a null string for the other
// lines, which every language file has.
QString englishMessage(MessageLine::Line line);

class TextTable;

// Message line `line` of messages; one the table lacks is the English text
// when there is one, else raises IndexError as a lookup beyond the table does.
QString messageOrEnglish(const TextTable &messages, MessageLine::Line line);
