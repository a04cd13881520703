#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPoint;
class QWidget;

// Lets a window take files dropped anywhere on it, also on its text fields
// (which would otherwise insert a dropped file's name). Installed on the
// application, it looks at the drags over the window's widgets that carry
// local files and asks the window what the first file would do at that
// point: a command, and the drag is taken there (the command runs after
// the drop has ended), or none, and the drag is refused there, or left to
// a text field under it, as before.
class FileDropFilter : public QObject
{
    Q_OBJECT

public:
    // What dropping file at windowPos (in the window's coordinates) would
    // run; an empty function where the window takes no such file.
    using CommandFor =
        std::function<std::function<void()>(const QString &file, const QPoint &windowPos)>;

    FileDropFilter(QWidget *window, CommandFor commandFor);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    CommandFor m_commandFor;
};
