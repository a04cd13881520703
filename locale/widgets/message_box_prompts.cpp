/*
 * Turns the program's requests to warn, inform or ask into modal boxes over the owner window, and
 * their outcomes into plain answers. Each call fetches its message and captions from the language
 * tables anew, so a box follows the language in use at that moment. Errors take another path, to
 * ErrorDisplay, and the two wait notices go to callbacks given at construction.
 */
#include "message_box_prompts.h"

#include "error_display.h"
#include "language_tables.h"
#include "message_boxes.h"

#include <utility>

MessageBoxPrompts::MessageBoxPrompts(QWidget *owner, const LanguageTables &language,
                                     std::function<void()> waitBegins,
                                     std::function<void()> waitEnds)
    : m_owner(owner)
    , m_language(language)
    , m_waitBegins(std::move(waitBegins))
    , m_waitEnds(std::move(waitEnds))
{
}

void MessageBoxPrompts::warn(MessageLine::Line line, const QStringList &args)
{
    warnText(messageText(m_language.messageTexts(), line, args));
}

void MessageBoxPrompts::warnText(const QString &text)
{
    ShowWarning(m_owner, m_language.labelTexts(), text);
}

void MessageBoxPrompts::inform(MessageLine::Line line, const QStringList &args)
{
    showInformation(m_owner, m_language.labelTexts(),
                    messageText(m_language.messageTexts(), line, args));
}

bool MessageBoxPrompts::confirm(MessageLine::Line line)
{
    return confirmInformation(m_owner, m_language.labelTexts(),
                              m_language.messageTexts().line(line));
}

bool MessageBoxPrompts::ask(MessageLine::Line line)
{
    return askQuestion(m_owner, m_language.labelTexts(), m_language.messageTexts().line(line));
}

PaletteAnswer MessageBoxPrompts::askPalette()
{
    const TextTable &labels = m_language.labelTexts();
    const QString text = m_language.messageTexts().line(MessageLine::PaletteQuestion);
    // With no caption for a third button the question shrinks to Yes and No, and Convert cannot be
    // the answer.
    if (!m_language.hasLabel(LabelLine::ConvertButton))
        return askQuestion(m_owner, labels, text) ? PaletteAnswer::Keep : PaletteAnswer::Refuse;
    switch (askThreeWayQuestion(m_owner, labels, text, labels.line(LabelLine::ConvertButton))) {
    case QuestionAnswer::Yes:
        return PaletteAnswer::Keep;
    case QuestionAnswer::Third:
        return PaletteAnswer::Convert;
    case QuestionAnswer::No:
        break;
    }
    // Closing the box counts as No and also ends here, so a palette is kept or converted only on
    // an explicit answer.
    return PaletteAnswer::Refuse;
}

SaveAnswer MessageBoxPrompts::askToSaveChanges()
{
    // The leading :: reaches the free function; unqualified, the name would find this method,
    // which takes no arguments.
    return ::askToSaveChanges(m_owner, m_language.labelTexts(),
                              m_language.messageTexts().line(MessageLine::UnsavedChanges));
}

void MessageBoxPrompts::showError(const QString &text)
{
    ErrorDisplay::showError(text);
}

void MessageBoxPrompts::paintWaitBegins()
{
    // Calling an empty std::function throws, so a callback left out simply means no notice.
    if (m_waitBegins)
        m_waitBegins();
}

void MessageBoxPrompts::paintWaitEnds()
{
    if (m_waitEnds)
        m_waitEnds();
}
