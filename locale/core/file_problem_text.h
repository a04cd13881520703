#pragma once

#include "file_result.h"
#include "message_line.h"

#include <QString>

#include <optional>

class TextTable;

// The message line that says why a file cannot be used; nothing for a
// reason no line names (then the codec's English detail is all there is).
std::optional<MessageLine::Line> reasonLine(FileProblem::Reason reason);

// Why: the system's reason where the system refused (its words, which may
// be English whatever the language), else in the language of messages the
// reason's line with the number it names, or the English detail for a
// reason without a line.
QString problemReasonText(const TextTable &messages, const FileProblem &problem);

// The message line `form` with %1 the file (the system's separators) and %2
// the reason, filled in one step so that a "%1" in a file name stays as it
// is; the reason alone for bytes that came from no file.
QString problemText(const TextTable &messages, MessageLine::Line form, const FileProblem &problem);
