/*
 * Decides each way by asking whether the loaded table itself has the line that way speaks with.
 * The built-in English texts do not count, so an older language file keeps the older behaviour
 * even where an English text exists.
 */
#include "language_ways.h"

#include "message_line.h"
#include "text_table.h"

LanguageWays languageWaysOf(const TextTable &labels, const TextTable &messages)
{
    LanguageWays ways;
    ways.asksBeforeDroppingChanges = messages.has(MessageLine::UnsavedChanges);
    // The one way that depends on the label table; the rest depend on messages.
    ways.offersPaletteConversion = labels.has(LabelLine::ConvertButton);
    ways.namesUnstartedPaintProgram = messages.has(MessageLine::PaintProgramNotStarted);
    ways.namesCrashedPaintProgram = messages.has(MessageLine::PaintProgramCrashed);
    ways.namesFailedPaintProgram = messages.has(MessageLine::PaintProgramExitCode);
    ways.waitsForPaintHandOff = messages.has(MessageLine::SaveThenPressOk);
    ways.asksToWaitAgain = messages.has(MessageLine::FileStillUnchanged);
    ways.offersPaintProgramAgain = messages.has(MessageLine::ReopenPaintProgram);
    ways.keepsUnstoredDrawing = messages.has(MessageLine::RefusedDrawingKept);
    return ways;
}
