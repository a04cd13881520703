#include "modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>

namespace {

void CloseWindow(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace

ModalDriver::ModalDriver()
{
    qApp->installEventFilter(this);
}

ModalDriver::~ModalDriver()
{
    qApp->removeEventFilter(this);
}

std::shared_ptr<const ModalRun> ModalDriver::onNext(Handler handler)
{
    auto run = std::make_shared<ModalRun>();
    m_waiting.append({std::move(handler), run});
    return run;
}

bool ModalDriver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!window->isWindow() || !window->isModal())
        return false;
    QWidget *owner =
        window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    Waiting waiting;
    if (!m_waiting.isEmpty())
        waiting = m_waiting.takeFirst();
    // Queued: the window's own event loop runs it, once it has started.
    QMetaObject::invokeMethod(
        this,
        [this, modal = QPointer<QWidget>(window), owner = QPointer<QWidget>(owner),
         waiting = std::move(waiting)] { drive(modal, owner, waiting); },
        Qt::QueuedConnection);
    return false;
}

void ModalDriver::drive(QPointer<QWidget> modal, QPointer<QWidget> owner, Waiting waiting)
{
    if (!modal || !modal->isVisible())
        return;
    if (!waiting.handler) {
        m_unexpected.append(QStringLiteral("%1: %2").arg(
            QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle()));
        CloseWindow(modal);
        return;
    }
    // As on a desktop, the window shown becomes the active one (the
    // offscreen platform leaves the activation where it was).
    modal->activateWindow();
    if (!QTest::qWaitFor([&] { return !modal || QApplication::activeWindow() == modal; }))
        qWarning("%s did not become active", modal->metaObject()->className());
    if (!modal || !modal->isVisible())
        return;
    waiting.run->ran = true;
    waiting.handler(modal);
    if (modal && modal->isVisible()) {
        waiting.run->forced = true;
        CloseWindow(modal);
    }
    // The offscreen platform leaves a closed window active; a desktop gives
    // the activation back to the window that owns it.
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        if (!QTest::qWaitFor([&] { return !owner || owner->isActiveWindow(); }))
            qWarning("%s did not become active again", owner->metaObject()->className());
    }
}
