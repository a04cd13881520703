// The Config and Help commands of the main window: each shows its dialog
// modally, created for this showing and destroyed after it.
#include "app/main_form.h"
#include "locale/error_display.h"
#include "locale/settings_store.h"
#include "locale/t_about_box.h"
#include "locale/t_ed_set_dlg.h"
#include "locale/t_lang_set_dlg.h"

namespace {

// Shows a dialog of type Dialog owned by the main window while global points
// at it.
template <typename Dialog>
void ShowModal(TMainForm *owner, Dialog *&global)
{
    Dialog dialog(owner);
    global = &dialog;
    struct Reset
    {
        Dialog *&global;
        ~Reset() { global = nullptr; }
    } reset{global};
    dialog.exec();
}

} // namespace

void TMainForm::ImageEditorClick()
{
    ShowModal(this, EdSetDlg);
}

// However the dialog was left, LANG is written with the code now in use and
// the language applied again; a failed write leaves the screen as it is.
void TMainForm::LanguageSetClick()
{
    ShowModal(this, LangSetDlg);
    RunShowingErrors([this] {
        SettingsStore::WriteString(QStringLiteral("LANG"), LangCode);
        ApplyLanguage();
    });
}

void TMainForm::AboutClick()
{
    ShowModal(this, AboutBox);
}
