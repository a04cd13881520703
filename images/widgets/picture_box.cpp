#include "picture_box.h"

#include "bitmap_image.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setBitmap(const Bitmap &bitmap)
{
    m_bitmap = bitmap;
    // Only the part the box can show is kept for display.
    m_image = bitmapToImage(m_bitmap, MaxShownSize);
    update();
}

void PictureBox::setBitmap(const Bitmap &bitmap, const QImage &converted)
{
    m_bitmap = bitmap;
    m_image = converted;
    update();
}

void PictureBox::clear()
{
    m_bitmap = Bitmap();
    m_image = QImage();
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), m_image);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(m_kind);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // The second press of a double click is a press all the same.
    emit pressed(m_kind);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(m_kind);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit popupRequested(event->globalPos());
}
