#pragma once

#include "bitmap.h"
#include "image_kind.h"
#include "treasure_canvases.h"

#include <QObject>

#include <optional>

class DrawingSession;

// A treasure's picture and mask drawn in one window: a drawing session
// for each kind that has a canvas (each with its own tool, colours and
// history), and the kind being edited. The bitmaps given stand for a kind
// without a canvas (the picture shown under the mask and made a mask of,
// both in the treasure as the game shows it).
class TreasureDrawing : public QObject
{
    Q_OBJECT

public:
    // canvases.first must have a canvas.
    TreasureDrawing(TreasureCanvases canvases, Bitmap picture, Bitmap mask,
                    QObject *parent = nullptr);

    // The session of kind; null when that kind is not drawn.
    DrawingSession *session(ImageKind kind) const;
    DrawingSession &edited() const { return *session(m_edited); }
    ImageKind editedKind() const { return m_edited; }
    bool draws(ImageKind kind) const { return session(kind) != nullptr; }
    // Edits kind from now on, when it is drawn; a running stroke of the one
    // left is taken back first, as Escape takes it back.
    void edit(ImageKind kind);
    // The other kind, when it is drawn.
    void editOther();

    // The picture as it is now: the picture's canvas, or the bitmap given.
    Bitmap picture() const;
    // The mask as it is now: the mask's canvas, or the bitmap given.
    Bitmap mask() const;

    // Whether either canvas differs from what it started as.
    bool isModified() const;
    // The bitmap of kind when its canvas differs from what it started as.
    std::optional<Bitmap> changed(ImageKind kind) const;

signals:
    void editedKindChanged(ImageKind kind);

private:
    DrawingSession *m_picture = nullptr;
    DrawingSession *m_mask = nullptr;
    Bitmap m_pictureBitmap;
    Bitmap m_maskBitmap;
    ImageKind m_edited;
};
