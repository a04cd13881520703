#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// What became of one handler given to ModalDriver::onNext.
struct ModalRun
{
    bool ran = false;    // a modal window came up and the handler ran on it
    bool forced = false; // the handler left its window open; the driver closed it
};

// Drives the modal windows the program shows (dialogs, message boxes, file
// dialogs), each from inside the event loop that shows it, while it lives.
// The handlers given to onNext run in order, one for each modal window that
// comes up. A window that its handler leaves open is closed afterwards, and
// a modal window that comes up with no handler waiting is closed at once and
// counted as unexpected: a test never waits on a window nobody closes.
// As a desktop does, a modal window is activated when it comes up, and the
// window that owns it again when its handler has closed it.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget *modal)>;

    ModalDriver();
    ~ModalDriver() override;

    std::shared_ptr<const ModalRun> onNext(Handler handler);
    // Handlers still waiting for their window.
    int waiting() const { return int(m_waiting.size()); }
    // "class: title" of each modal window that came up with no handler.
    const QStringList &unexpected() const { return m_unexpected; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Waiting
    {
        Handler handler;
        std::shared_ptr<ModalRun> run;
    };
    void drive(QPointer<QWidget> modal, QPointer<QWidget> owner, Waiting waiting);

    QList<Waiting> m_waiting;
    QStringList m_unexpected;
};
