#pragma once

#include "user_prompts.h"

#include <functional>
#include <memory>

// The prompts the window hands to the editor: everything goes to the inner
// prompts (the window's own boxes, or prompts given from outside such as a
// test's recording ones), and the window adds its own part around the
// paint program.
class WindowPrompts : public UserPrompts
{
public:
    // owned: the inner prompts when the window made them, kept as long as
    // these.
    WindowPrompts(UserPrompts &inner, std::function<void()> waitBegins,
                  std::function<void()> waitEnds, std::unique_ptr<UserPrompts> owned = nullptr);

    void warn(MessageLine::Line line, const QStringList &args = {}) override;
    void warnText(const QString &text) override;
    void inform(MessageLine::Line line, const QStringList &args = {}) override;
    bool confirm(MessageLine::Line line) override;
    bool ask(MessageLine::Line line) override;
    bool askText(const QString &text) override;
    bool askToDiscard(const QString &text) override;
    PaletteAnswer askPalette() override;
    SaveAnswer askToSaveChanges() override;
    QString chooseFile(FileToChoose kind, const QString &proposed,
                       const FilePreviewMaker &makePreview = {}) override;
    void showError(const QString &text) override;
    // The window's part first, then the inner prompts'; they end the other
    // way round.
    void paintWaitBegins() override;
    void paintWaitEnds() override;

private:
    std::unique_ptr<UserPrompts> m_owned;
    UserPrompts &m_inner;
    std::function<void()> m_waitBegins;
    std::function<void()> m_waitEnds;
};
