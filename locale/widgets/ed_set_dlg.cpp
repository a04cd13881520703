#include "ed_set_dlg.h"

#include "chosen_file_dialog.h"
#include "english_labels.h"
#include "error_display.h"
#include "form_look.h"
#include "message_line.h"
#include "settings_store.h"
#include "text_table.h"
#include "ui_edset.h"
#include "user_prompts.h"

#include <QDir>
#include <QFileInfo>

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
                           nameFieldForScreenReaders(labels);
                           if (const auto stored = SettingsStore::storedPaintProgram())
                               ui->Editor->setText(*stored);
                       });
}

// No label stands by the field: the dialog's caption names it.
void TEdSetDlg::nameFieldForScreenReaders(const TextTable &labels)
{
    ui->Editor->setAccessibleName(labels.line(LabelLine::ImageEditorCaption));
    ui->Editor->setAccessibleDescription(
        labelOrEnglish(labels, LabelLine::PaintProgramFieldDescription));
}

void TEdSetDlg::OpnBtnClick()
{
    // The dialog opens in the folder last chosen in it, also at a later start.
    const QString folder = SettingsStore::lastFolder(FileToChoose::PaintProgram);
    const QString chosen = chooseFile(this, fileDialogSetup(FileToChoose::PaintProgram),
                                      QFileInfo(folder).isDir() ? folder : QString());
    if (chosen.isEmpty())
        return;
    ui->Editor->setText(QDir::toNativeSeparators(chosen));
    try {
        SettingsStore::setLastFolder(FileToChoose::PaintProgram, QFileInfo(chosen).absolutePath());
    } catch (const SettingsWriteError &error) {
        // Only the folder is not remembered; the choice stands.
        qWarning("%s", error.what());
    }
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
