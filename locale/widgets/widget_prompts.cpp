/*
 * Carries the commands' questions and notices to the user by joining two sources: words from the
 * language tables and boxes or file dialogs owned by one window. Message lines pass through
 * messageText, which takes the arguments, while ready-made texts go to the box as they are. Box
 * results come back as bool or as answer enums, with closing a question box counted as the
 * refusing or cancelling answer.
 */
#include "widget_prompts.h"

#include "chosen_file_dialog.h"
#include "error_display.h"
#include "language_tables.h"
#include "language_texts.h"
#include "message_boxes.h"

WidgetPrompts::WidgetPrompts(QWidget *owner, const LanguageTables &language)
    : m_owner(owner)
    , m_language(language)
{
}

void WidgetPrompts::warn(MessageLine::Line line, const QStringList &args)
{
    warnText(messageText(m_language.messageTexts(), line, args));
}

void WidgetPrompts::warnText(const QString &text)
{
    ShowWarning(m_owner, m_language.labelTexts(), text);
}

void WidgetPrompts::inform(MessageLine::Line line, const QStringList &args)
{
    showInformation(m_owner, m_language.labelTexts(),
                    messageText(m_language.messageTexts(), line, args));
}

bool WidgetPrompts::confirm(MessageLine::Line line)
{
    return confirmInformation(m_owner, m_language.labelTexts(),
                              messageText(m_language.messageTexts(), line));
}

bool WidgetPrompts::ask(MessageLine::Line line, const QStringList &args)
{
    return askQuestion(m_owner, m_language.labelTexts(),
                       messageText(m_language.messageTexts(), line, args));
}

bool WidgetPrompts::askText(const QString &text)
{
    return askQuestion(m_owner, m_language.labelTexts(), text);
}

bool WidgetPrompts::askToDiscard(const QString &text)
{
    // Enter answers No here, whereas ask and askText leave the default at Yes; a stray Enter
    // therefore does not discard anything.
    return askQuestion(m_owner, m_language.labelTexts(), text, DefaultAnswer::No);
}

PaletteAnswer WidgetPrompts::askPalette()
{
    const TextTable &labels = m_language.labelTexts();
    const QString text = messageText(m_language.messageTexts(), MessageLine::PaletteQuestion);
    // Without the conversion offer a two-button box is shown: Yes gives Keep, and No or closing it
    // gives Refuse.
    if (!m_language.ways().offersPaletteConversion)
        return askQuestion(m_owner, labels, text) ? PaletteAnswer::Keep : PaletteAnswer::Refuse;
    switch (
        askThreeWayQuestion(m_owner, labels, text, labelText(labels, LabelLine::ConvertButton))) {
    case QuestionAnswer::Yes:
        return PaletteAnswer::Keep;
    case QuestionAnswer::Third:
        return PaletteAnswer::Convert;
    case QuestionAnswer::No:
        break;
    }
    // Reached through No, which Escape and the close button also give in the three-way box.
    return PaletteAnswer::Refuse;
}

SaveAnswer WidgetPrompts::askToSaveChanges()
{
    return ::askToSaveChanges(m_owner, m_language.labelTexts(),
                              messageText(m_language.messageTexts(), MessageLine::UnsavedChanges));
}

QString WidgetPrompts::chooseFile(FileToChoose kind, const QString &proposed,
                                  const FilePreviewMaker &makePreview)
{
    FileDialogOptions options;
    options.makePreview = makePreview;
    // The :: is needed because this method hides the free function of the same name. The setup is
    // built from the labels at each call, so the dialog follows a change of language.
    return ::chooseFile(m_owner, fileDialogSetup(kind, m_language.labelTexts()), proposed, options);
}

void WidgetPrompts::showError(const QString &text)
{
    ErrorDisplay::showError(text);
}
