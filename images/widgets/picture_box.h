#pragma once

#include "bitmap.h"

#include <QImage>
#include <QSize>
#include <QWidget>

// A picture control: shows its own copy of a bitmap at its own size from the
// top-left corner, pixel for pixel (on a high-density screen each pixel is
// scaled up without smoothing). Blank while it holds no bitmap.
//
// For the image commands:
//  - Tag (1 for the treasure picture, 2 for the mask) says which box it is;
//  - every mouse press, whatever the button, emits pressed(Tag) before any
//    popup menu opens; the main window connects it to
//    the main window's TreasureImageMouseDown;
//  - a context-menu request emits popupRequested(global position); the main
//    window then opens its picture popup there.
class PictureBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)

public:
    // The most of a bitmap a box shows, from its top-left corner: a little
    // more than the layout's boxes, so that a box made larger still shows it
    // all. A bitmap converted for a box needs no more.
    static constexpr QSize MaxShownSize{256, 256};

    explicit PictureBox(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Keeps a copy of bitmap and shows it.
    void setBitmap(const Bitmap &bitmap);
    // The same, with the bitmap already converted for display (at least the
    // box's size from the top-left corner), shared with whoever made it.
    void setBitmap(const Bitmap &bitmap, const QImage &converted);
    const Bitmap &bitmap() const { return m_bitmap; }
    // Holds no bitmap and shows nothing.
    void clear();

    // What the box shows (the converted top-left part of the bitmap).
    const QImage &image() const { return m_image; }

signals:
    void pressed(int tag);
    void popupRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_tag = 0;
    Bitmap m_bitmap;
    QImage m_image;
};
