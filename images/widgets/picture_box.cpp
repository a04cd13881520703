#include "picture_box.h"

#include "bitmap_image.h"
#include "picture_box_accessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    static const bool accessibleMade =
        (QAccessible::installFactory(&PictureBoxAccessible::create), true);
    Q_UNUSED(accessibleMade);
    // A click leaves the focus where it was: a name being typed is not
    // committed by a press on a box, as before the boxes took the focus.
    setFocusPolicy(Qt::TabFocus);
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
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPoint(0, 0), m_image);
    }
    if (!hasFocus())
        return;
    // The box is as large as the picture, so the frame covers its two outer
    // rings of pixels while the box has the focus: outside, dashes in the
    // highlight colour over its text colour, inside, a solid highlight line;
    // seen on any picture.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
    painter.drawRect(frame);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    painter.drawRect(frame);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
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
    // The platform's request from the keyboard comes with the key itself,
    // which keyPressEvent takes: only the mouse's is left to open it here.
    if (event->reason() != QContextMenuEvent::Keyboard)
        emit popupRequested(event->globalPos());
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    requestMenuAtBox();
}

void PictureBox::requestMenuAtBox()
{
    emit pressed(m_kind);
    emit menuKeyPressed(mapToGlobal(QPoint(0, height())));
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
