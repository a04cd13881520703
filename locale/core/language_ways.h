#pragma once

class TextTable;

// What the program does the way it did before a line existed, for a
// language file made before that line: each way is decided once, when the
// tables load, from whether the file has the line the newer way speaks with
// (the shipped language files have every line). Lines that only word
// something need no way here: their lookup answers all the same.
struct LanguageWays
{
    // The question before unsaved changes are dropped (UnsavedChanges); else
    // they are dropped without a word.
    bool asksBeforeDroppingChanges = true;
    // The palette question's third answer, Convert (label ConvertButton);
    // else Yes keeps the picture's palette and No refuses it.
    bool offersPaletteConversion = true;
};

// The ways of a language of these label and message tables.
LanguageWays languageWaysOf(const TextTable &labels, const TextTable &messages);
