#include "ed_set_dlg.h"

#include "error_display.h"
#include "file_chooser.h"
#include "form_look.h"
#include "message_line.h"
#include "settings_store.h"
#include "text_table.h"
#include "ui_edset.h"
#include "user_prompts.h"

#include <QDir>

#include <utility>

TEdSetDlg::TEdSetDlg(const TextTable &labels, PathStore store, UserPrompts &prompts,
                     QWidget *parent)
    : ModalFormDialog(parent)
    , ui(std::make_unique<Ui::TEdSetDlg>())
    , m_labels(labels)
    , m_store(std::move(store))
    , m_prompts(prompts)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    applyLayoutLook(this);
    move(286, 188);

    connect(ui->OpnBtn, &QPushButton::clicked, this, &TEdSetDlg::OpnBtnClick);
    connect(ui->OkBtn, &QPushButton::clicked, this, &TEdSetDlg::OkBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TEdSetDlg::~TEdSetDlg() = default;

// A failing step is shown and the later steps do not run: the dialog opens
// with what was done before it.
void TEdSetDlg::FormShow()
{
    runShowingErrorsOn([this](const QString &text) { m_prompts.showError(text); },
                       [this] {
                           const TextTable &labels = m_labels;
                           setFaceName(this, labels.lineBytes(LabelLine::FaceName));
                           setWindowTitle(
                               windowCaption(labels.line(LabelLine::ImageEditorCaption)));
                           setFaceName(ui->Editor, labels.lineBytes(LabelLine::FaceName));
                           setFaceName(ui->OpnBtn, labels.lineBytes(LabelLine::FaceName));
                           ui->OpnBtn->setText(labels.line(LabelLine::BrowseButton));
                           if (const auto stored = SettingsStore::storedPaintProgram())
                               ui->Editor->setText(*stored);
                       });
}

void TEdSetDlg::OpnBtnClick()
{
    const QString chosen = chooseFile(this, FileKind::PaintProgram, QString());
    if (!chosen.isEmpty())
        ui->Editor->setText(QDir::toNativeSeparators(chosen));
}

void TEdSetDlg::OkBtnClick()
{
    const QString path = ui->Editor->text();
    if (path.isEmpty())
        return;
    // A failed write is shown and the dialog stays open.
    if (runShowingErrorsOn([this](const QString &text) { m_prompts.showError(text); },
                           [&] { m_store(path); })) {
        m_chosenPath = path;
        accept();
    }
}
