/*
 * Shows a picture, its mask and the two combined as the game shows them, side by side and
 * enlarged, for the user to accept or reject. The constructor builds the widgets and sets the
 * images from m_art but leaves the texts empty; FormShow fills in the texts from the labels and
 * then settles the size. In m_captions and m_images the index 0, 1 or 2 stands for picture, mask
 * or game look throughout.
 */
#include "art_preview_dlg.h"

#include "bitmap_image.h"
#include "error_display.h"
#include "form_look.h"
#include "game_look_image.h"
#include "language_texts.h"
#include "message_line.h"
#include "user_prompts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QImage enlarged(const QImage &image)
{
    // A null image has nothing to scale and goes back as it is. The fast transformation does not
    // blend neighbours, so each pixel becomes a plain square of Zoom by Zoom and single cells stay
    // countable.
    return image.isNull() ? image
                          : image.scaled(image.size() * TArtPreviewDlg::Zoom, Qt::IgnoreAspectRatio,
                                         Qt::FastTransformation);
}

} // namespace

TArtPreviewDlg::TArtPreviewDlg(ArtToStore art, const TextTable &labels, UserPrompts &prompts,
                               QWidget *parent)
    : ModalFormDialog(parent)
    , m_art(std::move(art))
    , m_labels(labels)
    , m_prompts(prompts)
{
    auto *grid = new QGridLayout;
    // Built from m_art, as the parameter art was moved from in the initialiser list.
    const QImage shown[] = {
        enlarged(bitmapToImage(m_art.picture)),
        enlarged(bitmapToImage(m_art.mask)),
        enlarged(gameLookImage(m_art.picture, m_art.mask, std::nullopt)),
    };
    // In the same order as shown: i picks the image, its object name, its caption and its grid
    // column together, so a change of order must be made in both arrays and in FormShow.
    const char *names[] = {"picture", "mask", "game"};
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLabel;
        m_images[i] = new QLabel;
        m_images[i]->setObjectName(QLatin1String(names[i]));
        m_images[i]->setPixmap(QPixmap::fromImage(shown[i]));
        m_images[i]->setFrameShape(QFrame::Box);
        m_images[i]->setAlignment(Qt::AlignCenter);
        m_captions[i]->setBuddy(m_images[i]);
        grid->addWidget(m_captions[i], 0, i);
        grid->addWidget(m_images[i], 1, i);
    }
    m_notes = new QLabel;
    m_notes->setObjectName(QStringLiteral("notes"));

    auto *buttons = new QDialogButtonBox;
    // The role, not the text, ties a button to accepted or rejected, so the text can stay empty
    // until FormShow.
    m_ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_notes);
    layout->addWidget(buttons);
    // Ties the dialog's size to the layout's size hint, so the user cannot resize it and it
    // follows the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_ok->setFocus(Qt::OtherFocusReason);
}

// Read back from the label, so this is the enlarged image on display, not the bitmap in m_art; the
// next two methods do the same for their columns.
QImage TArtPreviewDlg::shownPicture() const
{
    return m_images[0]->pixmap().toImage();
}

QImage TArtPreviewDlg::shownMask() const
{
    return m_images[1]->pixmap().toImage();
}

QImage TArtPreviewDlg::shownGameLook() const
{
    return m_images[2]->pixmap().toImage();
}

QString TArtPreviewDlg::notes() const
{
    return m_notes->text();
}

// A failing step is shown and the later steps do not run.
void TArtPreviewDlg::FormShow()
{
    runShowingErrorsOn(
        [this](const QString &text) { m_prompts.showError(text); },
        [this] {
            const TextTable &labels = m_labels;
            setFaceName(this, faceName(labels));
            const auto label = [&](LabelLine::Line line) { return labelText(labels, line); };
            // The file's name after the dialog's word.
            setWindowTitle(windowCaption(label(LabelLine::ArtPreviewCaption) + QStringLiteral(" - ")
                                         + QFileInfo(m_art.path).fileName()));
            // Adding to the enumerator gives an int, so it is cast back to the type that label
            // takes.
            m_captions[0]->setText(
                labelCaption(label(LabelLine::Line(LabelLine::FirstMainLabel + 1))));
            m_captions[1]->setText(
                labelCaption(label(LabelLine::Line(LabelLine::FirstMainLabel + 2))));
            m_captions[2]->setText(labelCaption(label(LabelLine::AsTheGameShowsIt)));
            // A screen reader names each image by its caption.
            for (int i = 0; i < 3; ++i)
                m_images[i]->setAccessibleName(m_captions[i]->text());
            // One line per note: a picture with reducedBy 2 gets three lines (changed cells,
            // reduction, where its mask comes from), a mask with reducedBy 1 just the first.
            QStringList notes{
                label(LabelLine::ChangedCells).arg(QString::number(m_art.changedCells))};
            if (m_art.reducedBy > 1)
                notes << label(LabelLine::ReducedBy).arg(QString::number(m_art.reducedBy));
            if (m_art.kind == ImageKind::Picture)
                notes << label(m_art.maskFromImage ? LabelLine::MaskFromAlpha
                                                   : LabelLine::MaskKept);
            m_notes->setText(notes.join(QLatin1Char('\n')));
            m_ok->setText(label(LabelLine::OkButton));
            m_cancel->setText(label(LabelLine::CancelButton));
            // At the size its texts give it, to be centred so.
            layout()->activate();
            // Has to follow the setting of the texts and the activation of the layout, or the size
            // would be worked out from outdated hints.
            adjustSize();
        });
}
