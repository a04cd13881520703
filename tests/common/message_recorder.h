#pragma once

#include "error_display.h"
#include "message_boxes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Whether text reports a file that cannot be read or written as the window
// does: messageLine, then on lines of their own the file with the system's
// separators and a reason that begins with reasonBegins (and names no file).
bool isFailureReport(const QString &text, const QString &messageLine, const QString &path,
                     const QString &reasonBegins);

// Stands in for every box the program shows the user while it lives: the
// warning, information and question boxes and the standard error display. Records what
// each would have shown and answers the questions from a queue; a question
// with no answer queued is answered as a box closed without a button, which
// refuses (No, Cancel). The unsaved-changes question (Save, Discard, Cancel)
// has a queue of its own. Restores the real boxes when it goes.
class MessageRecorder : public MessagePresenter
{
public:
    enum class Kind { Warning, Information, Question, Error };
    struct Shown
    {
        Kind kind;
        QPointer<QWidget> owner; // nothing for the error display
        QString caption;
        QString text;
        QString thirdButton;       // a three-way question's
        bool cancelButton = false; // an information box with OK and Cancel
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
    QStringList informations() const { return texts(Kind::Information); }
    QStringList errors() const { return texts(Kind::Error); }
    int questions() const { return int(texts(Kind::Question).size()); }

    // The answers (true for Yes) of the next questions, in order.
    void answerQuestions(const QList<bool> &answers);
    // The same with any answer of a three-way question; a Yes/No question
    // takes Third as Yes.
    void answerQuestionsWith(const QList<QuestionAnswer> &answers) { m_answers += answers; }
    // The answers of the next unsaved-changes questions, in order.
    void answerSaveQuestions(const QList<SaveAnswer> &answers) { m_saveAnswers += answers; }
    // Something to do while the next information box is up, before its OK,
    // as the user would; in order, one for each box.
    void whileInformed(std::function<void()> action) { m_informed.append(std::move(action)); }
    // The answers (true for OK) of the next information boxes with OK and
    // Cancel; one with no answer queued is closed without a button (Cancel).
    void answerConfirmations(const QList<bool> &answers) { m_confirmations += answers; }
    // Forgets what was shown, the answers and the actions not used.
    void clear();

    void warning(QWidget *owner, const QString &caption, const QString &text) override;
    void information(QWidget *owner, const QString &caption, const QString &text) override;
    bool confirmation(QWidget *owner, const QString &caption, const QString &text) override;
    bool question(QWidget *owner, const QString &caption, const QString &text) override;
    QuestionAnswer threeWayQuestion(QWidget *owner, const QString &caption, const QString &text,
                                    const QString &thirdButton) override;
    SaveAnswer saveQuestion(QWidget *owner, const QString &caption, const QString &text) override;

private:
    QList<Shown> m_shown;
    QList<QuestionAnswer> m_answers;
    QList<SaveAnswer> m_saveAnswers;
    QList<std::function<void()>> m_informed;
    QList<bool> m_confirmations;
    MessagePresenter *m_previous = nullptr;
    ErrorDisplay::Presenter m_previousErrors;
};
