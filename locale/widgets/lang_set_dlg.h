#pragma once

#include "modal_form_dialog.h"

#include <QString>

#include <memory>
#include <optional>

class LanguageTables;
class UserPrompts;

namespace Ui {
class TLangSetDlg;
}

// The language dialog: lists the lines of the language list file, the line
// of the language in use selected, and takes LangCode from the line chosen
// with OK; the caller applies it. Cancel, Escape and the close box choose
// nothing. Its caption, buttons and the list's name for a screen reader are
// in the language in use, and it is as wide as its caption needs. Created
// for one showing.
class TLangSetDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    // language: the language in use, whose program folder holds the list
    // and whose labels the dialog reads at every showing; prompts: where
    // its failures are shown.
    TLangSetDlg(const LanguageTables &language, UserPrompts &prompts, QWidget *parent = nullptr);
    ~TLangSetDlg() override;

    // The language code of the line chosen with OK; nothing when the
    // dialog was left without it.
    const std::optional<QString> &chosenCode() const { return m_chosenCode; }

public slots:
    void FormShow() override;
    void OkBtnClick();

private:
    void showTexts();
    void listLanguages();

    std::unique_ptr<Ui::TLangSetDlg> ui; // LangList, OkBtn, CancelBtn
    const LanguageTables &m_language;
    UserPrompts &m_prompts;
    std::optional<QString> m_chosenCode;
};
