#include "message_recorder.h"

MessageRecorder::MessageRecorder()
{
    m_previous = SetMessagePresenter(this);
    m_previousErrors = ErrorDisplay::setPresenter([this](const QString &caption,
                                                               const QString &text) {
        m_shown.append({Kind::Error, nullptr, caption, text});
    });
}

MessageRecorder::~MessageRecorder()
{
    ErrorDisplay::setPresenter(std::move(m_previousErrors));
    SetMessagePresenter(m_previous);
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
}

void MessageRecorder::warning(QWidget *owner, const QString &caption, const QString &text)
{
    m_shown.append({Kind::Warning, owner, caption, text});
}

bool MessageRecorder::question(QWidget *owner, const QString &caption, const QString &text)
{
    m_shown.append({Kind::Question, owner, caption, text});
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}
