#pragma once

#include "user_prompts.h"

#include <QString>

class QWidget;
class TextTable;

// The message boxes through which the commands report a failure, tell the
// user what to do or ask a question. All are modal and show their text
// exactly as it stands (plain text, no formatting step). A box is placed
// over the given window while that window is visible; before it is (a pack
// named on the command line is read before the window shows), the box has
// no owner and is centred on the screen.

// Warning icon and one OK button; caption LabelTexts line 13.
void ShowWarning(QWidget *owner, const TextTable &labels, const QString &text);

// Information icon and one OK button; caption LabelTexts line 16 (line 14,
// the question's, in a label table made before line 16 existed).
void showInformation(QWidget *owner, const TextTable &labels, const QString &text);

// The information box with OK and Cancel, caption as showInformation's: the
// box waits for the user to confirm a step. Returns true only for OK; Cancel,
// or a box closed in any other way, returns false (the caller abandons).
bool confirmInformation(QWidget *owner, const TextTable &labels, const QString &text);

// The answer Enter gives in a question box.
enum class DefaultAnswer { Yes, No };

// The question box: question icon, Yes and No, caption LabelTexts line 14.
// Returns true only for an explicit Yes; No, or a box closed in any other
// way, returns false (the caller abandons). Enter gives byDefault.
bool askQuestion(QWidget *owner, const TextTable &labels, const QString &text,
                 DefaultAnswer byDefault = DefaultAnswer::Yes);

// The answers of a question box with a third button.
enum class QuestionAnswer { No, Yes, Third };

// The question box with a third button captioned thirdButton beside Yes and
// No. Only Yes and the third button are answers of their own: closing the
// box (Escape, its close button) answers No.
QuestionAnswer askThreeWayQuestion(QWidget *owner, const TextTable &labels, const QString &text,
                                   const QString &thirdButton);

// That question: question icon, Save, Discard and Cancel buttons in the
// label table's words with their access keys, caption LabelTexts line 14.
// Save is the default (Enter); Escape and the close box answer Cancel.
SaveAnswer askToSaveChanges(QWidget *owner, const TextTable &labels, const QString &text);
