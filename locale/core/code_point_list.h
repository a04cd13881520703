#pragma once

#include <QString>

// Characters as a notice lists them: each with its code point, "€ U+20AC",
// separated by commas. A character outside the basic plane (an emoji) is one
// code point, U+1F600, not its two UTF-16 halves; a character that shows
// nothing (a control or format character, a lone surrogate) is given by its
// code point alone.
QString codePointList(const QString &characters);
