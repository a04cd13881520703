#pragma once

#include "bitmap.h"
#include "image_kind.h"

#include <QString>

#include <functional>

// What an image file that is no bitmap the rules take would make of the
// current treasure once mapped to the reference palette: shown to the user
// before anything is stored.
struct ArtToStore
{
    QString path;
    ImageKind kind = ImageKind::Picture; // the box it is loaded into
    // The treasure's picture and mask once it is stored: the image's for
    // what it gives, the treasure's own for the rest.
    Bitmap picture;
    Bitmap mask;
    // A picture that brings its mask (from the image's alpha).
    bool maskFromImage = false;
    // Opaque cells whose colour the mapping changed.
    int changedCells = 0;
    // The factor an enlarged image was reduced by (1 for 32x32).
    int reducedBy = 1;
};

// Shows what would be stored; true when the user wants it stored.
using ArtApproval = std::function<bool(const ArtToStore &art)>;
