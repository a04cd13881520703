#pragma once

#include "user_prompts.h"

#include <functional>

// The prompts the window hands to the editor when its prompts were given
// from outside (a test's recording ones): everything goes to them, and the
// window still takes its own part around the paint program.
class WindowPrompts : public UserPrompts
{
public:
    WindowPrompts(UserPrompts &given, std::function<void()> waitBegins,
                  std::function<void()> waitEnds);

    void warn(MessageLine::Line line, const QStringList &args = {}) override;
    void warnText(const QString &text) override;
    void inform(MessageLine::Line line, const QStringList &args = {}) override;
    bool confirm(MessageLine::Line line) override;
    bool ask(MessageLine::Line line) override;
    PaletteAnswer askPalette() override;
    SaveAnswer askToSaveChanges() override;
    QString chooseFile(FileToChoose kind, const QString &proposed,
                       const FilePreviewMaker &makePreview = {}) override;
    void showError(const QString &text) override;
    // The window's part first, then the given prompts'; they end the other
    // way round.
    void paintWaitBegins() override;
    void paintWaitEnds() override;

private:
    UserPrompts &m_given;
    std::function<void()> m_waitBegins;
    std::function<void()> m_waitEnds;
};
