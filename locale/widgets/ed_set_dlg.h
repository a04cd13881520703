#pragma once

#include "modal_form_dialog.h"

#include <QString>

#include <memory>

namespace Ui {
class TEdSetDlg;
}
class RememberedChoices;
class TextTable;
class UserPrompts;

// The image editor dialog: the path of the external paint program, shown as
// remembered and remembered anew when confirmed; a program that cannot be
// found is stored only when the user says so. OK is the default button, so
// Enter in the field confirms. Created for one showing.
class TEdSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    // labels: the LabelTexts of the language in use, read at every showing;
    // remembered: the paint program and the folder Browse opens in (the
    // dialog stays open when OK cannot store the path); prompts: where its
    // failures are shown.
    TEdSetDlg(const TextTable &labels, RememberedChoices &remembered, UserPrompts &prompts,
              QWidget *parent = nullptr);
    ~TEdSetDlg() override;

    // The path stored by OK; empty when the dialog was left without it.
    const QString &chosenPath() const { return m_chosenPath; }

public slots:
    void FormShow() override;
    void OpnBtnClick();
    void OkBtnClick();

private:
    void nameFieldForScreenReaders(const TextTable &labels);

    std::unique_ptr<Ui::TEdSetDlg> ui; // Editor, OpnBtn, OkBtn, CancelBtn
    const TextTable &m_labels;
    RememberedChoices &m_remembered;
    UserPrompts &m_prompts;
    QString m_chosenPath;
};
