#pragma once

#include "bitmap.h"
#include "image_kind.h"

#include <QImage>
#include <QSize>
#include <QWidget>

// A picture control: shows its own copy of a bitmap at its own size from the
// top-left corner, pixel for pixel (on a high-density screen each pixel is
// scaled up without smoothing). Blank while it holds no bitmap.
//
// For the image commands:
//  - kind() says which bitmap of the treasure the box shows;
//  - every mouse press, whatever the button, emits pressed(kind()) before any
//    popup menu opens; the main window connects it to
//    the main window's TreasureImageMouseDown;
//  - a context-menu request by the mouse emits popupRequested(global
//    position); the main window then opens its picture popup there;
//  - a double click with the left button emits doubleClicked(kind()) after
//    the press; the main window opens the drawing window on it;
//  - the box takes the focus by Tab (not by a click, which leaves the focus
//    where it was, as before) and shows it with a frame; the Menu key and
//    Shift+F10 emit pressed(kind()) and then menuKeyPressed(global position
//    of the box's lower left corner): the popup opens at the box and its
//    commands act on this box. A screen reader sees a graphic with a popup
//    whose "show menu" action does the same.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    // The most of a bitmap a box shows, from its top-left corner: a little
    // more than the layout's boxes, so that a box made larger still shows it
    // all. A bitmap converted for a box needs no more.
    static constexpr QSize MaxShownSize{256, 256};

    explicit PictureBox(QWidget *parent = nullptr);

    ImageKind kind() const { return m_kind; }
    void setKind(ImageKind kind) { m_kind = kind; }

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

    // What the Menu key does: names this box for the image commands and asks
    // for the popup at the box.
    void requestMenuAtBox();

signals:
    void pressed(ImageKind kind);
    void popupRequested(const QPoint &globalPos);
    void doubleClicked(ImageKind kind);
    void menuKeyPressed(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    ImageKind m_kind = ImageKind::Mask;
    Bitmap m_bitmap;
    QImage m_image;
};
