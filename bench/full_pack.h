#pragma once

#include "pack_document.h"

// A full pack: 256 entries with distinct names, 8-bit pictures and 1-bit
// masks that differ from entry to entry, and texts near their limits.
PackDocument FullPackDocument();
