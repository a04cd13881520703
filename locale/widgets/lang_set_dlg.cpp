#include "lang_set_dlg.h"

#include "error_display.h"
#include "form_look.h"
#include "language_code.h"
#include "language_file_path.h"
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

TLangSetDlg::TLangSetDlg(const QString &programDir, UserPrompts &prompts, QWidget *parent)
    : ModalFormDialog(parent)
    , ui(std::make_unique<Ui::TLangSetDlg>())
    , m_programDir(programDir)
    , m_prompts(prompts)
{
    initLanguageDialogResources();
    ui->setupUi(this);
    // A fixed border whose only icon is the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    applyLayoutLook(this);
    centreOnScreen();

    ui->LangList->setUniformItemSizes(true);
    connect(ui->OkBtn, &QPushButton::clicked, this, &TLangSetDlg::OkBtnClick);
}

TLangSetDlg::~TLangSetDlg() = default;

void TLangSetDlg::setListName(const QString &name)
{
    ui->LangList->setAccessibleName(name);
}

// Lists the language list file's lines as written, in file order, and
// selects the first whatever language is in use. A list that cannot be
// read is shown as an error and the dialog opens with an empty list.
void TLangSetDlg::FormShow()
{
    ui->LangList->clear();
    TextTable list;
    if (!runShowingErrorsOn([this](const QString &text) { m_prompts.showError(text); },
                            [&] { list.LoadFromFile(languageListPath(m_programDir)); }))
        return;
    for (int n = 0; n < list.count(); ++n) {
        auto *item = new QListWidgetItem(list.line(n), ui->LangList);
        // No width of its own: a line spans the list whether or not the
        // vertical scroll bar takes room from it.
        item->setSizeHint(QSize(0, ItemHeight));
    }
    if (ui->LangList->count() > 0)
        ui->LangList->setCurrentRow(0);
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
