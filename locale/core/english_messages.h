#pragma once

#include "message_line.h"

#include <QString>

// The English text of a message line that came after the first language
// files, for a language file made before it; a null string for the other
// lines, which every language file has.
QString englishMessage(MessageLine::Line line);
