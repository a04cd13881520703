#include "message_boxes.h"

#include "language_texts.h"
#include "message_line.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// The box's parent: the window while it is visible. A box over a window
// the window manager has not placed yet would be placed from the window's
// provisional position (the screen's corner); without a parent Qt centres
// it on the screen.
QWidget *visibleOwner(QWidget *owner)
{
    return owner && owner->isVisible() ? owner : nullptr;
}

// Every box: modal, its text shown as it stands, placed by visibleOwner.
class PlainBox : public QMessageBox
{
public:
    PlainBox(Icon icon, const QString &caption, const QString &text, StandardButtons buttons,
             QWidget *owner)
        : QMessageBox(icon, caption, text, buttons, visibleOwner(owner))
    {
        setTextFormat(Qt::PlainText);
    }
};

} // namespace

void ShowWarning(QWidget *owner, const TextTable &labels, const QString &text)
{
    PlainBox box(QMessageBox::Warning, labelText(labels, LabelLine::WarningCaption), text,
                 QMessageBox::Ok, owner);
    box.exec();
}

void showInformation(QWidget *owner, const TextTable &labels, const QString &text)
{
    PlainBox box(QMessageBox::Information, labelText(labels, LabelLine::InformationCaption), text,
                 QMessageBox::Ok, owner);
    box.exec();
}

bool confirmInformation(QWidget *owner, const TextTable &labels, const QString &text)
{
    PlainBox box(QMessageBox::Information, labelText(labels, LabelLine::InformationCaption), text,
                 QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Ok);
    // As the question: only an explicit OK goes on.
    return box.exec() == QMessageBox::Ok;
}

bool askQuestion(QWidget *owner, const TextTable &labels, const QString &text,
                 DefaultAnswer byDefault)
{
    PlainBox box(QMessageBox::Question, labelText(labels, LabelLine::QuestionCaption), text,
                 QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(byDefault == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Only an explicit Yes goes on: a box closed in any other way (Escape,
    // the close box, rejected by the program) refuses.
    return box.exec() == QMessageBox::Yes;
}

QuestionAnswer askThreeWayQuestion(QWidget *owner, const TextTable &labels, const QString &text,
                                   const QString &thirdButton)
{
    PlainBox box(QMessageBox::Question, labelText(labels, LabelLine::QuestionCaption), text,
                 QMessageBox::Yes | QMessageBox::No, owner);
    QPushButton *third = box.addButton(thirdButton, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the close button must not count as the added button.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    if (box.clickedButton() == third)
        return QuestionAnswer::Third;
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return QuestionAnswer::Yes;
    return QuestionAnswer::No;
}

SaveAnswer askToSaveChanges(QWidget *owner, const TextTable &labels, const QString &text)
{
    PlainBox box(QMessageBox::Question, labelText(labels, LabelLine::QuestionCaption), text,
                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    // The language's words, each with its access key (Qt's have none).
    box.button(QMessageBox::Save)->setText(labelText(labels, LabelLine::SaveAnswerButton));
    box.button(QMessageBox::Discard)->setText(labelText(labels, LabelLine::DiscardAnswerButton));
    box.button(QMessageBox::Cancel)->setText(labelText(labels, LabelLine::CancelAnswerButton));
    // Enter keeps the work; only the Discard button throws it away.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return SaveAnswer::Save;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}
