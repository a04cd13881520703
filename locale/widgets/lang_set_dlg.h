#pragma once

#include "modal_form_dialog.h"

#include <QString>

#include <memory>
#include <optional>

class UserPrompts;

namespace Ui {
class TLangSetDlg;
}

// The language dialog: lists the lines of the language list file and sets
// LangCode from the chosen line; the caller applies it. No language table ever
// touches it. Created for one showing.
class TLangSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    // programDir: where the language list file is read from; prompts: where
    // its failures are shown.
    TLangSetDlg(const QString &programDir, UserPrompts &prompts, QWidget *parent = nullptr);

    // The language code of the line chosen with OK; nothing when the
    // dialog was left without it.
    const std::optional<QString> &chosenCode() const { return m_chosenCode; }
    ~TLangSetDlg() override;

    // What a screen reader calls the list, in the language in use (the
    // caller's text: the dialog reads no table).
    void setListName(const QString &name);

public slots:
    void FormShow() override;
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TLangSetDlg> ui; // LangList, OkBtn
    QString m_programDir;
    UserPrompts &m_prompts;
    std::optional<QString> m_chosenCode;
};
