#pragma once

#include "message_line.h"

#include <QString>

// The English text of each line that came after the first language files,
// which a language file made before it lacks (the lookups of
// language_texts.h answer with it then); a null string for the lines every
// language file has. They read as the English language file does.
QString englishMenu(MenuLine::Line line);
QString englishLabel(LabelLine::Line line);
QString englishMessage(MessageLine::Line line);
