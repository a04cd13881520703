#include "language_ways.h"

#include "message_line.h"
#include "text_table.h"

LanguageWays languageWaysOf(const TextTable &labels, const TextTable &messages)
{
    LanguageWays ways;
    ways.asksBeforeDroppingChanges = messages.has(MessageLine::UnsavedChanges);
    ways.offersPaletteConversion = labels.has(LabelLine::ConvertButton);
    return ways;
}
