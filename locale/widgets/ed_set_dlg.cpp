#include "ed_set_dlg.h"

#include "chosen_file_dialog.h"
#include "error_display.h"
#include "form_look.h"
#include "language_texts.h"
#include "message_line.h"
#include "paint_program.h"
#include "remembered_choices.h"
#include "text_table.h"
#include "ui_edset.h"
#include "user_prompts.h"

#include <QDir>

TEdSetDlg::TEdSetDlg(const TextTable &labels, RememberedChoices &remembered, UserPrompts &prompts,
                     QWidget *parent)
    : ModalFormDialog(parent)
    , ui(std::make_unique<Ui::TEdSetDlg>())
    , m_labels(labels)
    , m_remembered(remembered)
    , m_prompts(prompts)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    applyLayoutLook(this);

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
                           setFaceName(this, faceName(labels));
                           setWindowTitle(
                               windowCaption(labelText(labels, LabelLine::ImageEditorCaption)));
                           setFaceName(ui->Editor, faceName(labels));
                           setFaceName(ui->OpnBtn, faceName(labels));
                           ui->OpnBtn->setText(labelText(labels, LabelLine::BrowseButton));
                           ui->OkBtn->setText(labelText(labels, LabelLine::OkButton));
                           ui->CancelBtn->setText(labelText(labels, LabelLine::CancelButton));
                           nameFieldForScreenReaders(labels);
                           if (const auto stored = m_remembered.paintProgram())
                               ui->Editor->setText(*stored);
                       });
}

// No label stands by the field: the dialog's caption names it.
void TEdSetDlg::nameFieldForScreenReaders(const TextTable &labels)
{
    ui->Editor->setAccessibleName(labelText(labels, LabelLine::ImageEditorCaption));
    ui->Editor->setAccessibleDescription(
        labelText(labels, LabelLine::PaintProgramFieldDescription));
}

void TEdSetDlg::OpnBtnClick()
{
    // The dialog opens in the folder last chosen in it, also at a later start.
    const QString chosen = chooseFile(this, fileDialogSetup(FileToChoose::PaintProgram, m_labels),
                                      m_remembered.proposedFile(FileToChoose::PaintProgram));
    if (chosen.isEmpty())
        return;
    ui->Editor->setText(QDir::toNativeSeparators(chosen));
    m_remembered.fileChosen(FileToChoose::PaintProgram, chosen);
}

void TEdSetDlg::OkBtnClick()
{
    const QString path = ui->Editor->text();
    if (path.isEmpty())
        return;
    // A program that cannot be found is named; the user may keep it all
    // the same (it may be installed later), or else goes back to the field.
    if (!paintProgramFound(path) && !m_prompts.ask(MessageLine::PaintProgramMissing, {path})) {
        ui->Editor->setFocus(Qt::OtherFocusReason);
        ui->Editor->selectAll();
        return;
    }
    // A failed write is shown and the dialog stays open.
    if (runShowingErrorsOn([this](const QString &text) { m_prompts.showError(text); },
                           [&] { m_remembered.setPaintProgram(path); })) {
        m_chosenPath = path;
        accept();
    }
}
