#pragma once

#include "error_display.h"
#include "message_boxes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Stands in for every box the program shows the user while it lives: the
// warning and question boxes and the standard error display. Records what
// each would have shown and answers the questions from a queue; a question
// with no answer queued is answered as a box closed without a button, which
// refuses. Restores the real boxes when it goes.
class MessageRecorder : public MessagePresenter
{
public:
    enum class Kind { Warning, Question, Error };
    struct Shown
    {
        Kind kind;
        QPointer<QWidget> owner; // nothing for the error display
        QString caption;
        QString text;
    };

    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    // Everything shown, in order.
    const QList<Shown> &shown() const { return m_shown; }
    // The texts of one kind, in order.
    QStringList texts(Kind kind) const;
    QStringList warnings() const { return texts(Kind::Warning); }
    QStringList errors() const { return texts(Kind::Error); }
    int questions() const { return int(texts(Kind::Question).size()); }

    // The answers (true for Yes) of the next questions, in order.
    void answerQuestions(const QList<bool> &answers) { m_answers += answers; }
    // Forgets what was shown and the answers not used.
    void clear();

    void warning(QWidget *owner, const QString &caption, const QString &text) override;
    bool question(QWidget *owner, const QString &caption, const QString &text) override;

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    MessagePresenter *m_previous = nullptr;
    ErrorDisplay::Presenter m_previousErrors;
};
