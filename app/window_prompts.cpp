#include "window_prompts.h"

#include <utility>

WindowPrompts::WindowPrompts(UserPrompts &given, std::function<void()> waitBegins,
                             std::function<void()> waitEnds)
    : m_given(given)
    , m_waitBegins(std::move(waitBegins))
    , m_waitEnds(std::move(waitEnds))
{
}

void WindowPrompts::warn(MessageLine::Line line, const QStringList &args)
{
    m_given.warn(line, args);
}

void WindowPrompts::warnText(const QString &text)
{
    m_given.warnText(text);
}

void WindowPrompts::inform(MessageLine::Line line, const QStringList &args)
{
    m_given.inform(line, args);
}

bool WindowPrompts::confirm(MessageLine::Line line)
{
    return m_given.confirm(line);
}

bool WindowPrompts::ask(MessageLine::Line line)
{
    return m_given.ask(line);
}

PaletteAnswer WindowPrompts::askPalette()
{
    return m_given.askPalette();
}

SaveAnswer WindowPrompts::askToSaveChanges()
{
    return m_given.askToSaveChanges();
}

QString WindowPrompts::chooseFile(FileToChoose kind, const QString &proposed,
                                  const FilePreviewMaker &makePreview)
{
    return m_given.chooseFile(kind, proposed, makePreview);
}

void WindowPrompts::showError(const QString &text)
{
    m_given.showError(text);
}

void WindowPrompts::paintWaitBegins()
{
    if (m_waitBegins)
        m_waitBegins();
    m_given.paintWaitBegins();
}

void WindowPrompts::paintWaitEnds()
{
    m_given.paintWaitEnds();
    if (m_waitEnds)
        m_waitEnds();
}
