#pragma once

#include "art_to_store.h"
#include "modal_form_dialog.h"

#include <QImage>
#include <QString>

class QLabel;
class QPushButton;
class TextTable;
class UserPrompts;

// The preview of an image loaded from a file that is no bitmap the rules
// take: what would be stored once it is mapped to the reference palette,
// the picture, the mask and the treasure as the game shows it (over a
// checkerboard), with how many cells the mapping changed in colour and
// the factor an enlarged image was reduced by. OK stores it (the caller
// does), Cancel, Escape or the close box store nothing. Created for one
// showing.
class TArtPreviewDlg : public ModalFormDialog
{
    Q_OBJECT

public:
    // The images are shown at this many screen pixels a cell.
    static constexpr int Zoom = 4;

    // labels: the LabelTexts of the language in use, read at every showing;
    // prompts: where its failures are shown.
    TArtPreviewDlg(ArtToStore art, const TextTable &labels, UserPrompts &prompts,
                   QWidget *parent = nullptr);

    // The images as shown, enlarged: picture, mask, the game's look.
    QImage shownPicture() const;
    QImage shownMask() const;
    QImage shownGameLook() const;
    // The lines below them (cells changed, reduction, the mask's source).
    QString notes() const;

protected:
    void FormShow() override;

private:
    ArtToStore m_art;
    const TextTable &m_labels;
    UserPrompts &m_prompts;
    QLabel *m_captions[3] = {};
    QLabel *m_images[3] = {};
    QLabel *m_notes = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
