#include "file_drop_filter.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

FileDropFilter::FileDropFilter(QWidget *window, CommandFor commandFor)
    : m_window(window)
    , m_commandFor(std::move(commandFor))
{
}

bool FileDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;

    const QPoint windowPos = widget->mapTo(m_window, drop->position().toPoint());
    std::function<void()> command = m_commandFor(urls.first().toLocalFile(), windowPos);
    // The file is only read: a drag that offers no copy (a move, after which
    // the source would delete the file) is not taken.
    if (!(drop->possibleActions() & Qt::CopyAction))
        command = nullptr;
    if (!command) {
        // A control that takes drops of its own (a text field) decides as
        // before; the window refuses the drag here, whatever the last point
        // over it accepted.
        if (widget != m_window)
            return false;
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The command may show dialogs; it runs once the drop has returned to
    // the program the file came from.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(m_window, std::move(command), Qt::QueuedConnection);
    return true;
}
