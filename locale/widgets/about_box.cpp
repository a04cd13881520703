#include "about_box.h"

#include "error_display.h"
#include "form_look.h"
#include "language_texts.h"
#include "message_line.h"
#include "text_table.h"
#include "ui_about.h"
#include "user_prompts.h"

namespace {

const char CopyrightLine[] = "(C) 2026 Hoardwick developers";

// The labels that size themselves to their text.
void fitToText(QLabel *label)
{
    label->resize(label->sizeHint());
}

// The word before the version number and the number, one line centred
// across the frame whatever the word's length in the language in use.
void placeVersionLine(QLabel *word, QLabel *number, const QWidget *frame)
{
    const int gap = word->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int width = word->width() + gap + number->width();
    const int left = frame->geometry().center().x() - width / 2;
    word->move(left, word->y());
    number->move(left + word->width() + gap, number->y());
}

// The program name keeps its width and place, but is never lower than one
// line of its font: faces with a taller line than the layout's would
// otherwise lose their lower part.
void fitLineHeight(QLabel *label)
{
    label->resize(label->width(), qMax(label->height(), label->fontMetrics().height()));
}

} // namespace

TAboutBox::TAboutBox(const TextTable &labels, UserPrompts &prompts, QWidget *parent)
    : ModalFormDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
    , m_labels(labels)
    , m_prompts(prompts)
{
    ui->setupUi(this);
    // A fixed border without any border icon: no close box, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    applyLayoutLook(this);

    // The one version of the project, as --version prints it.
    ui->VersinNo->setText(QStringLiteral(HOARDWICK_VERSION));
    ui->Copyright->setText(QString::fromUtf8(CopyrightLine));
    for (QLabel *label : {ui->Version, ui->VersinNo, ui->Copyright})
        fitToText(label);
    placeVersionLine(ui->Version, ui->VersinNo, ui->Bevel1);
    fitLineHeight(ui->ApName);
    for (QWidget *own : {static_cast<QWidget *>(ui->ApName), static_cast<QWidget *>(ui->Button1)}) {
        QPalette palette = own->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
        own->setPalette(palette);
    }
    ui->Button1->setFocus(Qt::OtherFocusReason);
    connect(ui->Button1, &QPushButton::clicked, this, &TAboutBox::Button1Click);
}

TAboutBox::~TAboutBox() = default;

// A failing step is shown and the later steps do not run.
void TAboutBox::FormShow()
{
    runShowingErrorsOn(
        [this](const QString &text) { m_prompts.showError(text); },
        [this] {
            const TextTable &labels = m_labels;
            setFaceName(this, faceName(labels));
            // The labels without a font of their own follow the window's face.
            ui->Version->setText(labelText(labels, LabelLine::VersionLabel));
            for (QLabel *label : {ui->Version, ui->VersinNo, ui->Copyright})
                fitToText(label);
            placeVersionLine(ui->Version, ui->VersinNo, ui->Bevel1);
            setWindowTitle(windowCaption(labelText(labels, LabelLine::AboutCaption)));
            setFaceName(ui->ApName, faceName(labels));
            fitLineHeight(ui->ApName);
            ui->ApName->setText(labelCaption(labelText(labels, LabelLine::ProgramName)));
            ui->Button1->setText(labelText(labels, LabelLine::OkButton));
            // The icon shows no text of its own.
            ui->ProgramIcon->setAccessibleName(ui->ApName->text());
        });
}

void TAboutBox::Button1Click()
{
    accept();
}
