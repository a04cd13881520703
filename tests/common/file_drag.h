#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QUrl>
#include <QWindow>

// One drag over a window as the platform delivers it: the window is entered
// at the first point, then every point is a move; the answer to the last
// move says whether a drop there would be taken.
class Drag
{
public:
    Drag(QWindow *window, const QList<QUrl> &urls,
         Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
        : m_window(window)
        , m_actions(actions)
    {
        m_data.setUrls(urls);
    }

    bool moveTo(const QPoint &pos)
    {
        m_pos = pos;
        if (!m_entered) {
            m_entered = true;
            QDragEnterEvent enter(pos, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &enter);
            m_accepted = enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction;
        }
        QDragMoveEvent move(pos, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
        if (m_accepted)
            move.accept();
        QCoreApplication::sendEvent(m_window, &move);
        m_accepted = move.isAccepted();
        m_action = move.dropAction();
        return m_accepted;
    }

    // Drops where the drag is, if the last move was accepted there (as the
    // platform does), and lets the window run what the drop started.
    bool drop()
    {
        bool taken = false;
        if (m_accepted) {
            QDropEvent dropped(m_pos, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &dropped);
            taken = dropped.isAccepted();
            m_action = dropped.dropAction();
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(m_window, &leave);
        }
        QCoreApplication::processEvents();
        return taken;
    }

    Qt::DropAction action() const { return m_action; }

private:
    QWindow *m_window;
    Qt::DropActions m_actions;
    QMimeData m_data;
    QPoint m_pos;
    bool m_entered = false;
    bool m_accepted = false;
    Qt::DropAction m_action = Qt::IgnoreAction;
};
