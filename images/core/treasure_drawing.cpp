/*
 * Keeps a drawing session for each kind that came with a canvas and remembers which kind is
 * edited. Lookups go through session(), where null means the kind is not drawn. Bitmaps are built
 * from the canvas on each request, so they follow the latest drawing; the stored ones answer just
 * for a kind without a session.
 */
#include "treasure_drawing.h"

#include "drawing_session.h"

TreasureDrawing::TreasureDrawing(TreasureCanvases canvases, Bitmap picture, Bitmap mask,
                                 QObject *parent)
    : QObject(parent)
    , m_pictureBitmap(std::move(picture))
    , m_maskBitmap(std::move(mask))
    , m_edited(canvases.first)
{
    if (canvases.picture)
        m_picture = new DrawingSession(std::move(*canvases.picture), this);
    if (canvases.mask)
        m_mask = new DrawingSession(std::move(*canvases.mask), this);
    // edited() dereferences without a check, so m_edited must name a kind that has a session: with
    // a mask canvas alone and first set to Picture, it becomes Mask.
    if (!session(m_edited))
        m_edited = m_picture ? ImageKind::Picture : ImageKind::Mask;
}

DrawingSession *TreasureDrawing::session(ImageKind kind) const
{
    return kind == ImageKind::Picture ? m_picture : m_mask;
}

void TreasureDrawing::edit(ImageKind kind)
{
    if (kind == m_edited || !session(kind))
        return;
    // Has to come before m_edited changes, as edited() would then give the session being entered.
    if (edited().strokeRunning())
        edited().cancelStroke();
    m_edited = kind;
    emit editedKindChanged(kind);
}

void TreasureDrawing::editOther()
{
    edit(m_edited == ImageKind::Picture ? ImageKind::Mask : ImageKind::Picture);
}

Bitmap TreasureDrawing::picture() const
{
    return m_picture ? m_picture->canvas().toBitmap() : m_pictureBitmap;
}

Bitmap TreasureDrawing::mask() const
{
    return m_mask ? m_mask->canvas().toBitmap() : m_maskBitmap;
}

bool TreasureDrawing::isModified() const
{
    return (m_picture && m_picture->isModified()) || (m_mask && m_mask->isModified());
}

std::optional<Bitmap> TreasureDrawing::changed(ImageKind kind) const
{
    const DrawingSession *drawn = session(kind);
    if (!drawn || !drawn->isModified())
        return std::nullopt;
    return drawn->canvas().toBitmap();
}
