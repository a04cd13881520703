#pragma once

#include "image_kind.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

class TreasureDrawing;

// The treasure being drawn at a glance, beside the enlarged canvas: its
// picture and its mask, each at twice its size with the one edited
// framed, and the treasure as the game shows it (the picture where the
// mask is opaque, on a chequered ground) at its own size and at twice it.
// A click on the picture or the mask edits it.
class TreasurePreviews : public QWidget
{
    Q_OBJECT

public:
    // captions: the picture's, the mask's and the game's, shown under them.
    TreasurePreviews(TreasureDrawing &drawing, const QStringList &captions,
                     QWidget *parent = nullptr);

    // Where the picture, the mask and the game's view are drawn.
    QRect imageRect(ImageKind kind) const;
    QRect gameRect() const;
    QRect gameOwnSizeRect() const;
    // The treasure as the game shows it now (ARGB32, 32x32).
    QImage gameView() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int captionHeight() const;

    TreasureDrawing &m_drawing;
    QStringList m_captions;
};
