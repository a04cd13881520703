#pragma once

#include "file_result.h"

#include <QString>

class TextTable;

// What failed: reading a pack or writing one.
enum class PackOperation { Read, Write };

// How the user is told that a pack could not be read or written.
struct PackFailureReport
{
    // A warning with the text; else the standard error display (a damaged
    // pack, told by its own line and the reason).
    bool warning = true;
    // For a warning: the message line (a write failure's own line, or the
    // open failure's in a language without it), then on lines of their own
    // the file with the system's separators and the reason: the system's
    // own where it gave one, none where ours would only repeat the line. For the error
    // display: the damaged pack's line with the file and the reason.
    QString text;
};

// The report of the problem that stopped the operation on the pack at path
// (as given to the reader or writer). A missing message line raises IndexError.
PackFailureReport packFailureReport(const FileProblem &problem, PackOperation operation,
                                    const QString &path, const TextTable &messages);
