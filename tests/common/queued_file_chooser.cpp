/*
 * Installs itself as the file chooser on construction, records each request before answering it
 * from the queue, and puts the previous chooser back on destruction, so nested choosers must end
 * in reverse order of creation.
 */
#include "queued_file_chooser.h"

QueuedFileChooser::QueuedFileChooser()
    : m_previous(setFileChooser(this))
{
}

QueuedFileChooser::~QueuedFileChooser()
{
    setFileChooser(m_previous);
}

QList<FileKind> QueuedFileChooser::askedKinds() const
{
    QList<FileKind> kinds;
    for (const Asked &asked : m_asked)
        kinds.append(asked.kind);
    return kinds;
}

QString QueuedFileChooser::choose(QWidget *owner, FileKind kind, const QString &proposed,
                                  const FileDialogOptions &options)
{
    m_asked.append({owner, kind, proposed, options});
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}
