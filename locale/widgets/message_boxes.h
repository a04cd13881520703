#pragma once

#include <QString>

class QWidget;
class TextTable;

// The two message boxes through which the commands report a failure or ask
// a question. Both are modal, owned by the given window, and show their
// text exactly as it stands (plain text, no formatting step).

// Warning icon and one OK button; caption LabelTexts line 13.
void ShowWarning(QWidget *owner, const TextTable &labels, const QString &text);

// The question box: question icon, Yes and No, caption LabelTexts line 14.
// Returns true only for an explicit Yes; No, or a box closed in any other
// way, returns false (the caller abandons).
bool AskQuestion(QWidget *owner, const TextTable &labels, const QString &text);

// Where the boxes go. The default presenter shows real QMessageBoxes; tests
// install one that records what would be shown and answers the question.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual void warning(QWidget *owner, const QString &caption, const QString &text) = 0;
    // Returns true for Yes.
    virtual bool question(QWidget *owner, const QString &caption, const QString &text) = 0;
};

// Installs a presenter (nullptr restores the real boxes); returns the old one.
MessagePresenter *SetMessagePresenter(MessagePresenter *presenter);
