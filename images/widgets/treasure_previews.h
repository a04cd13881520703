#pragma once

#include "image_kind.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

class TreasureDrawing;

// The treasure being drawn at a glance, beside the enlarged canvas: its
// picture and its mask, each at twice its size with the one edited
// framed. A click on the picture or the mask edits it.
class TreasurePreviews : public QWidget
{
    Q_OBJECT

public:
    // captions: the picture's and the mask's, shown under them.
    TreasurePreviews(TreasureDrawing &drawing, const QStringList &captions,
                     QWidget *parent = nullptr);

    // Where the picture and the mask are drawn.
    QRect imageRect(ImageKind kind) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int captionHeight() const;

    TreasureDrawing &m_drawing;
    QStringList m_captions;
};
