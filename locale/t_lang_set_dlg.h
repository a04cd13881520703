#pragma once

#include "locale/modal_form_dialog.h"

#include <memory>

namespace Ui {
class TLangSetDlg;
}

// The language dialog: lists the lines of the language list file and sets
// the main window's LangCode from the chosen line. No language table ever
// touches it. Created for one showing.
class TLangSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    explicit TLangSetDlg(QWidget *parent = nullptr);
    ~TLangSetDlg() override;

    std::unique_ptr<Ui::TLangSetDlg> ui; // LangList, OkBtn

public slots:
    void FormShow();
    void OkBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The language dialog while it is shown, otherwise nullptr.
extern TLangSetDlg *LangSetDlg;
