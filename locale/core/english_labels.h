#pragma once

#include "message_line.h"

#include <QString>

class TextTable;

// The English text of a label line that came after the first language
// files (the drawing window's and what a screen reader says), for a language file made before it; a
// null string for the other lines, which every language file has.
QString englishLabel(LabelLine::Line line);

// Label line `line` of labels, or its English text when the table lacks it.
QString labelOrEnglish(const TextTable &labels, LabelLine::Line line);
