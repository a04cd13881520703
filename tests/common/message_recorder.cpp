/*
 * Takes the place of the program's message boxes and error display, so that no box waits for a
 * user. Each call first adds an entry to one list of what was shown, then takes its answer from
 * the front of a queue the test filled beforehand. Queues are used up in call order, so answers
 * must be queued in the order the questions come.
 */
#include "message_recorder.h"

#include <QDir>

// The size test matters when reasonBegins is empty, since every string starts with that. A
// trailing newline makes a fourth line and fails.
bool isFailureReport(const QString &text, const QString &messageLine, const QString &path,
                     const QString &reasonBegins)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    return lines.size() == 3 && lines[0] == messageLine
        && lines[1] == QDir::toNativeSeparators(path) && lines[2].startsWith(reasonBegins)
        && lines[2].size() > 0 && !lines[2].contains(path);
}

MessageRecorder::MessageRecorder()
{
    // Both earlier presenters are kept for the destructor. The lambda holds this, so it must not
    // outlive the recorder.
    m_previous = setMessagePresenter(this);
    m_previousErrors =
        ErrorDisplay::setPresenter([this](const QString &caption, const QString &text) {
            m_shown.append({Kind::Error, nullptr, caption, text, QString(), false});
        });
}

MessageRecorder::~MessageRecorder()
{
    ErrorDisplay::setPresenter(std::move(m_previousErrors));
    setMessagePresenter(m_previous);
}

QStringList MessageRecorder::texts(Kind kind) const
{
    QStringList texts;
    for (const Shown &shown : m_shown) {
        if (shown.kind == kind)
            texts.append(shown.text);
    }
    return texts;
}

void MessageRecorder::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_saveAnswers.clear();
    m_informed.clear();
    m_confirmations.clear();
}

void MessageRecorder::warning(QWidget *owner, const QString &caption, const QString &text)
{
    m_shown.append({Kind::Warning, owner, caption, text, QString(), false});
}

void MessageRecorder::information(QWidget *owner, const QString &caption, const QString &text)
{
    m_shown.append({Kind::Information, owner, caption, text, QString(), false});
    // The box is already recorded, so the action can find it in shown(). The action leaves the
    // queue before it runs, so a box it brings up takes the next one.
    if (!m_informed.isEmpty())
        m_informed.takeFirst()();
}

bool MessageRecorder::confirmation(QWidget *owner, const QString &caption, const QString &text)
{
    m_shown.append({Kind::Information, owner, caption, text, QString(), true});
    if (!m_informed.isEmpty())
        m_informed.takeFirst()();
    // Read after the action, which may therefore still queue this answer.
    return m_confirmations.isEmpty() ? false : m_confirmations.takeFirst();
}

void MessageRecorder::answerQuestions(const QList<bool> &answers)
{
    for (bool yes : answers)
        m_answers.append(yes ? QuestionAnswer::Yes : QuestionAnswer::No);
}

bool MessageRecorder::question(QWidget *owner, const QString &caption, const QString &text)
{
    m_shown.append({Kind::Question, owner, caption, text, QString(), false});
    return m_answers.isEmpty() ? false : m_answers.takeFirst() != QuestionAnswer::No;
}

QuestionAnswer MessageRecorder::threeWayQuestion(QWidget *owner, const QString &caption,
                                                 const QString &text, const QString &thirdButton)
{
    m_shown.append({Kind::Question, owner, caption, text, thirdButton, false});
    // Shares its queue with question(), so the two kinds use up each other's answers.
    return m_answers.isEmpty() ? QuestionAnswer::No : m_answers.takeFirst();
}

SaveAnswer MessageRecorder::saveQuestion(QWidget *owner, const QString &caption,
                                         const QString &text)
{
    // Counted by questions() like the others, though its answers are queued apart.
    m_shown.append({Kind::Question, owner, caption, text, QString()});
    return m_saveAnswers.isEmpty() ? SaveAnswer::Cancel : m_saveAnswers.takeFirst();
}
