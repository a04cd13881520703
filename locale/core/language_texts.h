#pragma once

#include "message_line.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TextTable;

// The one lookup of each language table, at the moment of use. A line the
// file has is its text (decoded from CP932). A line it lacks because it came
// after the first language files still answers: with the file's own older
// line where one said it before (the question caption for the information
// box, the open failure for a write failure), else with its English text
// (english_texts.h). A line of the first language files that the file lacks
// raises IndexError, as a lookup beyond the table does, naming the line and
// the file.
QString menuText(const TextTable &menus, MenuLine::Line line);
QString labelText(const TextTable &labels, LabelLine::Line line);
// With args filled into the line's %1, %2, %3 all at once: an argument that
// holds "%1" is not filled in again.
QString messageText(const TextTable &messages, MessageLine::Line line,
                    const QStringList &args = {});

// The face of every control's font: label line 0 as the file holds it.
QByteArray faceName(const TextTable &labels);
