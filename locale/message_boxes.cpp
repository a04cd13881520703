#include "locale/message_boxes.h"

#include "app/main_form.h"
#include "locale/text_table.h"

#include <QMessageBox>

namespace {

// The real boxes: modal, owned by the main window, text shown as it stands.
class BoxPresenter : public MessagePresenter
{
public:
    void warning(QWidget *owner, const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool question(QWidget *owner, const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text,
                        QMessageBox::Yes | QMessageBox::No, owner);
        box.setTextFormat(Qt::PlainText);
        // Only an explicit No abandons; closing the box some other way goes on.
        return box.exec() != QMessageBox::No;
    }
};

BoxPresenter realBoxes;
MessagePresenter *presenter = &realBoxes;

// Line n of one of the main window's tables, looked up now.
QString TableLine(const std::unique_ptr<TextTable> TMainForm::*table, const char *tableName, int n)
{
    if (!MainForm || !(MainForm->*table)) {
        throw IndexError(QStringLiteral("Line %1 of the %2 cannot be read: no %2 are loaded.")
                             .arg(n)
                             .arg(QLatin1String(tableName))
                             .toStdString());
    }
    return (MainForm->*table)->line(n);
}

} // namespace

void ShowWarning(const QString &text)
{
    const QString caption = TableLine(&TMainForm::LabelTexts, "label texts", 13);
    presenter->warning(MainForm, caption, text);
}

bool AskQuestion()
{
    const QString text = TableLine(&TMainForm::MessageTexts, "message texts", 6);
    const QString caption = TableLine(&TMainForm::LabelTexts, "label texts", 14);
    return presenter->question(MainForm, caption, text);
}

MessagePresenter *SetMessagePresenter(MessagePresenter *newPresenter)
{
    MessagePresenter *old = presenter == &realBoxes ? nullptr : presenter;
    presenter = newPresenter ? newPresenter : &realBoxes;
    return old;
}
