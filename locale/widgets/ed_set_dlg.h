#pragma once

#include "modal_form_dialog.h"

#include <memory>

namespace Ui {
class TEdSetDlg;
}
class TextTable;

// The image editor dialog: the path of the external paint program, stored
// in the setting "GEDIT" when confirmed. Created for one showing.
class TEdSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    // labels: the LabelTexts of the language in use, read at every showing.
    explicit TEdSetDlg(const TextTable &labels, QWidget *parent = nullptr);
    ~TEdSetDlg() override;

public slots:
    void FormShow() override;
    void OpnBtnClick();
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TEdSetDlg> ui; // Editor, OpnBtn, OkBtn, CancelBtn
    const TextTable &m_labels;
};
