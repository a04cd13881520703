#pragma once

#include "color_table.h"

#include <QString>

#include <optional>

// Name of the reference palette file in the program's folder; its first
// 1024 bytes are the colour table a picture is compared with and converted
// to. A file that is not a regular one or is larger than
// MaxReferencePaletteBytes (file_read_limits.h) counts as missing.
inline constexpr char ReferencePaletteFileName[] = "Hdwkpl.dat";
// Its path, built as the language files' paths are.
QString referencePalettePath(const QString &programDir);

// The one reading of the reference palette: its 256 entries from the file
// in programDir, opened afresh and closed again (a user who mends the file
// needs no restart), reserved bytes as they stand and those a short file
// cannot supply zero. None when the file counts as missing. Changes no file
// and tells nobody: each caller knows what a missing file means to it.
std::optional<ColorTable> readReferencePalette(const QString &programDir);
