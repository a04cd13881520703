#pragma once

#include "modal_form_dialog.h"

#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TEdSetDlg;
}
class TextTable;
class UserPrompts;

// The image editor dialog: the path of the external paint program, shown as
// the settings hold it and handed to the caller's store when confirmed.
// Created for one showing.
class TEdSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    // Stores a confirmed path; raises when it cannot.
    using PathStore = std::function<void(const QString &path)>;

    // labels: the LabelTexts of the language in use, read at every showing;
    // store: where OK puts the path (the dialog stays open when it raises);
    // prompts: where its failures are shown.
    TEdSetDlg(const TextTable &labels, PathStore store, UserPrompts &prompts,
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
    PathStore m_store;
    UserPrompts &m_prompts;
    QString m_chosenPath;
};
