#include "lang_set_dlg.h"

#include "error_display.h"
#include "form_look.h"
#include "language_code.h"
#include "language_file_path.h"
#include "language_tables.h"
#include "language_texts.h"
#include "message_line.h"
#include "text_table.h"
#include "ui_langset.h"
#include "user_prompts.h"

// The dialog's icon lives in a static library; make sure it links in.
static void initLanguageDialogResources()
{
    Q_INIT_RESOURCE(langset);
}

namespace {

// Every line of the list is this high.
constexpr int ItemHeight = 13;

} // namespace

TLangSetDlg::TLangSetDlg(const LanguageTables &language, UserPrompts &prompts, QWidget *parent)
    : ModalFormDialog(parent)
    , ui(std::make_unique<Ui::TLangSetDlg>())
    , m_language(language)
    , m_prompts(prompts)
{
    initLanguageDialogResources();
    ui->setupUi(this);
    // A fixed border whose only icon is the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    applyLayoutLook(this);

    ui->LangList->setUniformItemSizes(true);
    connect(ui->OkBtn, &QPushButton::clicked, this, &TLangSetDlg::OkBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TLangSetDlg::~TLangSetDlg() = default;

void TLangSetDlg::FormShow()
{
    showTexts();
    listLanguages();
}

// The texts of the language in use. A failing step is shown and the later
// steps do not run: the dialog keeps the texts of its layout.
void TLangSetDlg::showTexts()
{
    runShowingErrorsOn(
        [this](const QString &text) { m_prompts.showError(text); },
        [this] {
            const TextTable &labels = m_language.labelTexts();
            setFaceName(this, faceName(labels));
            setWindowTitle(windowCaption(labelText(labels, LabelLine::LanguageSettingsCaption)));
            fitWidthToCaption(this);
            ui->OkBtn->setText(labelText(labels, LabelLine::OkButton));
            ui->CancelBtn->setText(labelText(labels, LabelLine::CancelButton));
            ui->LangList->setAccessibleName(labelText(labels, LabelLine::LanguageListName));
        });
}

// Lists the language list file's lines as written, in file order, and
// selects the first line of the language in use (the first line when none
// is), so OK at once keeps the language. A list that cannot be read is
// shown as an error and the dialog opens with an empty list.
void TLangSetDlg::listLanguages()
{
    ui->LangList->clear();
    TextTable list;
    if (!runShowingErrorsOn([this](const QString &text) { m_prompts.showError(text); },
                            [&] { list.LoadFromFile(languageListPath(m_language.programDir())); }))
        return;
    int inUse = 0;
    for (int n = 0; n < list.count(); ++n) {
        if (languageCodeOfLine(list.line(n)) == m_language.langCode()) {
            inUse = n;
            break;
        }
    }
    for (int n = 0; n < list.count(); ++n) {
        auto *item = new QListWidgetItem(list.line(n), ui->LangList);
        // No width of its own: a line spans the list whether or not the
        // vertical scroll bar takes room from it.
        item->setSizeHint(QSize(0, ItemHeight));
    }
    if (ui->LangList->count() > 0)
        ui->LangList->setCurrentRow(inUse);
}

// Takes the code of the selected line and closes. With no line
// selected the list's index error is shown and the dialog stays open.
void TLangSetDlg::OkBtnClick()
{
    const bool chosen = runShowingErrorsOn(
        [this](const QString &text) { m_prompts.showError(text); },
        [this] {
            const QList<QListWidgetItem *> selected = ui->LangList->selectedItems();
            if (selected.isEmpty())
                throw IndexError("No language is selected: list item -1 does not exist.");
            m_chosenCode = languageCodeOfLine(selected.first()->text());
        });
    if (chosen)
        accept();
}
