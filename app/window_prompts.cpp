/*
 * Passes prompts on to another UserPrompts and hands back its answers unchanged, adding behaviour
 * only around a paint wait, where two optional callbacks let the owner react as the wait begins
 * and ends.
 */
#include "window_prompts.h"

#include <utility>

// The inner prompts are held by reference, so they must outlive this object unless owned holds
// them. Moving that pointer in does not move the object it points to, so inner stays valid.
WindowPrompts::WindowPrompts(UserPrompts &inner, std::function<void()> waitBegins,
                             std::function<void()> waitEnds, std::unique_ptr<UserPrompts> owned)
    : m_owned(std::move(owned))
    , m_inner(inner)
    , m_waitBegins(std::move(waitBegins))
    , m_waitEnds(std::move(waitEnds))
{
}

void WindowPrompts::warn(MessageLine::Line line, const QStringList &args)
{
    m_inner.warn(line, args);
}

void WindowPrompts::warnText(const QString &text)
{
    m_inner.warnText(text);
}

void WindowPrompts::inform(MessageLine::Line line, const QStringList &args)
{
    m_inner.inform(line, args);
}

bool WindowPrompts::confirm(MessageLine::Line line)
{
    return m_inner.confirm(line);
}

bool WindowPrompts::ask(MessageLine::Line line)
{
    return m_inner.ask(line);
}

bool WindowPrompts::askText(const QString &text)
{
    return m_inner.askText(text);
}

bool WindowPrompts::askToDiscard(const QString &text)
{
    return m_inner.askToDiscard(text);
}

PaletteAnswer WindowPrompts::askPalette()
{
    return m_inner.askPalette();
}

SaveAnswer WindowPrompts::askToSaveChanges()
{
    return m_inner.askToSaveChanges();
}

QString WindowPrompts::chooseFile(FileToChoose kind, const QString &proposed,
                                  const FilePreviewMaker &makePreview)
{
    return m_inner.chooseFile(kind, proposed, makePreview);
}

void WindowPrompts::showError(const QString &text)
{
    m_inner.showError(text);
}

void WindowPrompts::paintWaitBegins()
{
    // Either callback may be empty, and calling an empty std::function would throw.
    if (m_waitBegins)
        m_waitBegins();
    m_inner.paintWaitBegins();
}

void WindowPrompts::paintWaitEnds()
{
    // The order mirrors the beginning, so the inner wait lies wholly within the span marked by the
    // two callbacks.
    m_inner.paintWaitEnds();
    if (m_waitEnds)
        m_waitEnds();
}
