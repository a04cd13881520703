#pragma once

#include "file_chooser.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Stands in for the file dialogs while it lives: records each showing and
// answers at once with the next queued file name; an empty name, or none
// queued, is a cancelled dialog. Restores the real dialogs when it goes.
class QueuedFileChooser : public FileChooser
{
public:
    struct Asked
    {
        QPointer<QWidget> owner;
        FileKind kind;
        QString proposed;
        FileDialogOptions options;
    };

    QueuedFileChooser();
    ~QueuedFileChooser() override;
    QueuedFileChooser(const QueuedFileChooser &) = delete;
    QueuedFileChooser &operator=(const QueuedFileChooser &) = delete;

    // The answer of the next showing (empty: cancel).
    void answer(const QString &path) { m_answers.append(path); }
    const QList<Asked> &asked() const { return m_asked; }
    QList<FileKind> askedKinds() const;
    // Answers queued but never given.
    const QStringList &unused() const { return m_answers; }

    QString choose(QWidget *owner, FileKind kind, const QString &proposed,
                   const FileDialogOptions &options) override;

private:
    QList<Asked> m_asked;
    QStringList m_answers;
    FileChooser *m_previous = nullptr;
};

// While it lives the program shows its real file dialogs (for the tests of
// the dialogs themselves); afterwards the chooser in place before is back.
class RealFileDialogs
{
public:
    RealFileDialogs()
        : m_previous(setFileChooser(nullptr))
    {
    }
    ~RealFileDialogs() { setFileChooser(m_previous); }
    RealFileDialogs(const RealFileDialogs &) = delete;
    RealFileDialogs &operator=(const RealFileDialogs &) = delete;

private:
    FileChooser *m_previous;
};
