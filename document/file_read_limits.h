#pragma once

#include <QtGlobal>

// The largest file of each kind that the programs read, for
// readRegularFile(): a larger one is refused before it is read, so that a
// wrong file (or a link to /dev/zero) cannot take the memory. Packs have
// their own limit, MaxPackBytes in pack_size_budget.h.

// A bitmap file, whether the user picked it or the paint program left it.
// A 32x32 bitmap is at most some 4 KB, but the user may pick a larger
// one, which is then refused for its size in pixels: 8 MiB still takes a
// full-HD screenshot at 32 bits per pixel (7.9 MiB) that far.
inline constexpr qint64 MaxBitmapFileBytes = 8 * 1024 * 1024;

// A language file (hkmessages.en, ...) or the language list: a few dozen
// short lines, some 2 KB; 1 MiB leaves room for any translation.
inline constexpr qint64 MaxLanguageFileBytes = 1024 * 1024;

// The reference palette Hdwkpl.dat: its 1024-byte colour table is used, and
// bytes behind it are ignored, as they always were; a file far larger is
// no palette.
inline constexpr qint64 MaxReferencePaletteBytes = 64 * 1024;

// manifest.txt: a pack of 256 entries writes some 60 KB, under 100 KB with
// every name and text at its longest; 1 MiB leaves room for hand edits.
inline constexpr qint64 MaxManifestBytes = 1024 * 1024;
