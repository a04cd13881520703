#pragma once

#include "bitmap_judgement.h"
#include "file_preview.h"
#include "text_table.h"

#include <QString>

class PictureBox;
class QLabel;

// The pane of the picture dialog: the bitmap the user is on at its own size
// in a box like the window's (so a 32x32 picture shows as it will look
// there) and enlarged, then the size and depth the acceptance rules read
// and what they will say about it, in the lines of the message table. It
// only reads the file: nothing reaches the document until the command's
// own steps run. A file the codec cannot load, or that is refused before it
// is read (not a regular file, larger than MaxBitmapFileBytes), shows no
// picture but the reason.
class PicturePreview : public FilePreview
{
    Q_OBJECT

public:
    // How much larger the enlarged view shows a 32x32 picture.
    static constexpr int Zoom = 4;
    static constexpr int EnlargedSide = 32 * Zoom;

    // programDir: where the reference palette is; messages: the message
    // table of the language in use (copied); kind: whose rules judge the
    // picture.
    PicturePreview(const QString &programDir, const TextTable &messages, ImageKind kind,
                   QWidget *parent = nullptr);

    void showFile(const QString &path) override;

private:
    void clear();
    // The message line, or what the lookup says of a line a short table
    // lacks: the pane shows the picture all the same.
    QString findingText(MessageLine::Line line) const;

    QString m_programDir;
    TextTable m_messages;
    ImageKind m_kind;
    PictureBox *m_actualSize;
    QLabel *m_enlarged;
    QLabel *m_facts;
    QLabel *m_findings;
};
