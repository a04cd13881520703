#pragma once

#include "message_line.h"
#include "text_table.h"

#include <QString>

// The English text of a message line that came after the first language
// files, for a language file made before it; a null string for the other
// lines, which every language file has.
QString englishMessage(MessageLine::Line line);

// The same for the label lines that came later; a null string for the
// others.
QString englishLabel(LabelLine::Line line);
// Label line `line` of labels, or its English text when labels lacks it and
// it came later; raises IndexError as TextTable::line does otherwise.
QString labelText(const TextTable &labels, LabelLine::Line line);
