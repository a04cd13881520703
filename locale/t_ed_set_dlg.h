#pragma once

#include "locale/modal_form_dialog.h"

#include <memory>

namespace Ui {
class TEdSetDlg;
}
class QFileDialog;

// The image editor dialog: the path of the external paint program, stored
// in the setting "GEDIT" when confirmed. Created for one showing.
class TEdSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    explicit TEdSetDlg(QWidget *parent = nullptr);
    ~TEdSetDlg() override;

    std::unique_ptr<Ui::TEdSetDlg> ui; // Editor, OpnBtn, OkBtn, CancelBtn
    QFileDialog *OpenDialog = nullptr;

public slots:
    void FormShow();
    void OpnBtnClick();
    void OkBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The image editor dialog while it is shown, otherwise nullptr.
extern TEdSetDlg *EdSetDlg;
