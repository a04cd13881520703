#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Drives a modal window from inside the event loop that shows it: once the
// next modal window other than `current` is up, act runs on it. A dialog
// that act leaves open is closed afterwards (and `forced` set), so a test
// never waits on a window nobody closes; a window that never comes up
// leaves `ran` false.
struct ModalRun
{
    bool ran = false;
    bool forced = false;
};

inline std::shared_ptr<ModalRun> OnNextModal(std::function<void(QWidget *)> act,
                                             QWidget *current = nullptr)
{
    auto run = std::make_shared<ModalRun>();
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || modal == current || !modal->isVisible()) {
            if (++*tries > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        run->ran = true;
        act(modal);
        if (modal && modal == QApplication::activeModalWidget() && modal->isVisible()) {
            run->forced = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
    timer->start();
    return run;
}
