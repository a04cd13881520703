#include "modal_form_dialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// The window system's frame around a window: title bar and borders.
QMargins frameOf(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

void ModalFormDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FormShow();
        // After FormShow: a dialog sized to its texts is centred at the
        // size it shows.
        centreOverOwner();
    }
    QDialog::showEvent(event);
}

// The dialog's frame over the middle of its owner's (of the screen without
// a visible owner), its title bar on the screen. Before the first showing
// the window system has not framed the dialog yet: the owner's frame, made
// alike, stands in for its own. (QDialog's own guess of a frame put the
// dialog a title bar's height too high under some window managers.)
void ModalFormDialog::centreOverOwner()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible())
        owner = nullptr;
    const QScreen *screen = owner ? owner->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameGeometry() != geometry() ? frameOf(this)
        : owner                                          ? frameOf(owner)
                                                         : QMargins();
    QRect outer(QPoint(), size().grownBy(frame));
    outer.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    outer.moveLeft(qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height())));
    // The inside's place: move() would take the place for the frame's
    // only once the window system has framed the dialog.
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
}

void ModalFormDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // A button that is not the default one still answers Enter when
        // it has the focus, as Space does.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            if (button->isEnabled())
                button->click();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // QDialog: Enter presses the default button, Escape rejects.
    QDialog::keyPressEvent(event);
}
