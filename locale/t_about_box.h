#pragma once

#include "locale/modal_form_dialog.h"

#include <memory>

namespace Ui {
class TAboutBox;
}

// The About box: program name, version and copyright line. It has no
// border icons; its OK button (the default button) closes it by click,
// Enter or Space. Created for one showing.
class TAboutBox : public ModalFormDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    std::unique_ptr<Ui::TAboutBox> ui; // Button1, Bevel1, ProgramIcon, ApName, Version, VersinNo, Copyright

public slots:
    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

// The About box while it is shown, otherwise nullptr.
extern TAboutBox *AboutBox;
