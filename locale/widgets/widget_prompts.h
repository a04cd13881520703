#pragma once

#include "user_prompts.h"

class LanguageTables;
class QWidget;

// What the commands ask of the user, shown in the message boxes over owner
// (message_boxes.h), the program's file dialogs (file_chooser.h) and on the
// standard error display, with the texts and captions of the language in
// use as it is when each box comes.
class WidgetPrompts : public UserPrompts
{
public:
    WidgetPrompts(QWidget *owner, const LanguageTables &language);

    void warn(MessageLine::Line line, const QStringList &args = {}) override;
    void warnText(const QString &text) override;
    void inform(MessageLine::Line line, const QStringList &args = {}) override;
    bool confirm(MessageLine::Line line) override;
    bool ask(MessageLine::Line line, const QStringList &args = {}) override;
    bool askText(const QString &text) override;
    bool askToDiscard(const QString &text) override;
    // Keep the picture's own palette (Yes), refuse it (No) or, when the
    // label table has the button's line, convert it to the reference palette.
    PaletteAnswer askPalette() override;
    SaveAnswer askToSaveChanges() override;
    QString chooseFile(FileToChoose kind, const QString &proposed,
                       const FilePreviewMaker &makePreview = {}) override;
    void showError(const QString &text) override;

private:
    QWidget *m_owner;
    const LanguageTables &m_language;
};
