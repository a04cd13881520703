#pragma once

#include "modal_form_dialog.h"

#include <memory>

class TextTable;
class UserPrompts;

namespace Ui {
class TAboutBox;
}

// The About box: program name, version and copyright line. It has no
// border icons; its OK button (the default button) closes it by click,
// Enter or Space, and Escape closes it too. Created for one showing.
class TAboutBox : public ModalFormDialog
{
    Q_OBJECT

public:
    // labels: the LabelTexts of the language in use, read at every showing;
    // prompts: where its failures are shown.
    TAboutBox(const TextTable &labels, UserPrompts &prompts, QWidget *parent = nullptr);
    ~TAboutBox() override;

public slots:
    void FormShow() override;
    void Button1Click();

private:
    // Button1, Bevel1, ProgramIcon, ApName, Version, VersinNo, Copyright
    std::unique_ptr<Ui::TAboutBox> ui;
    const TextTable &m_labels;
    UserPrompts &m_prompts;
};
