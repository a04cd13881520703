#include "locale/t_ed_set_dlg.h"

#include "app/main_form.h"
#include "locale/error_display.h"
#include "locale/form_look.h"
#include "locale/settings_store.h"
#include "ui_edset.h"

#include <QFileDialog>
#include <QShowEvent>

TEdSetDlg *EdSetDlg = nullptr;

namespace {

const QString GeditName = QStringLiteral("GEDIT");

QFileDialog *MakeProgramDialog(QWidget *parent)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is taken even when no such file exists.
    dialog->setFileMode(QFileDialog::AnyFile);
#ifdef Q_OS_WIN
    dialog->setNameFilter(QStringLiteral("*.exe"));
#else
    // Programs carry no extension here: list the files one may run, and the
    // folders to move through.
    dialog->setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
#endif
    return dialog;
}

} // namespace

TEdSetDlg::TEdSetDlg(QWidget *parent)
    : ModalFormDialog(parent)
    , ui(std::make_unique<Ui::TEdSetDlg>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    ApplyLayoutLook(this);
    move(286, 188);

    OpenDialog = MakeProgramDialog(this);
    connect(ui->OpnBtn, &QPushButton::clicked, this, &TEdSetDlg::OpnBtnClick);
    connect(ui->OkBtn, &QPushButton::clicked, this, &TEdSetDlg::OkBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TEdSetDlg::~TEdSetDlg() = default;

void TEdSetDlg::showEvent(QShowEvent *event)
{
    ModalFormDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// A failing step is shown and the later steps do not run: the dialog opens
// with what was done before it.
void TEdSetDlg::FormShow()
{
    RunShowingErrors([this] {
        const TextTable &labels = *MainForm->LabelTexts;
        SetFaceName(this, labels.lineBytes(0));
        setWindowTitle(WindowCaption(labels.line(11)));
        SetFaceName(ui->Editor, labels.lineBytes(0));
        SetFaceName(ui->OpnBtn, labels.lineBytes(0));
        ui->OpnBtn->setText(labels.line(12));
        if (const auto stored = SettingsStore::ReadStringIfExists(GeditName))
            ui->Editor->setText(*stored);
    });
}

void TEdSetDlg::OpnBtnClick()
{
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog->selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty())
        ui->Editor->setText(QDir::toNativeSeparators(files.first()));
}

void TEdSetDlg::OkBtnClick()
{
    const QString path = ui->Editor->text();
    if (path.isEmpty())
        return;
    // A failed write is shown and the dialog stays open.
    if (RunShowingErrors([&] { SettingsStore::WriteString(GeditName, path); }))
        accept();
}
