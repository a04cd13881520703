#include "picture_preview.h"

#include "bitmap.h"
#include "bitmap_header.h"
#include "bitmap_image.h"
#include "file_problem_text.h"
#include "language_texts.h"
#include "picture_box.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The name of a compression the header gives; nothing for none. The names
// are those of the format and stay as they are in every language.
QString compressionName(const TextTable &messages, std::uint32_t compression)
{
    switch (compression) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("RLE8");
    case 2:
        return QStringLiteral("RLE4");
    case 3:
        return QStringLiteral("BITFIELDS");
    default:
        return messageText(messages, MessageLine::PreviewCompression,
                           {QString::number(compression)});
    }
}

// Width, height, depth and compression as the rules read them; an old core
// header has none of those fields where the rules look, so the loaded
// bitmap tells its size and depth then.
QString factsText(const TextTable &messages, const BitmapHeader &header, const Bitmap &bitmap)
{
    const auto size = [&](auto width, auto height, auto depth) {
        return messageText(
            messages, MessageLine::PreviewSize,
            {QString::number(width), QString::number(height), QString::number(depth)});
    };
    if (header.HeaderSize == 12)
        return size(bitmap.width(), bitmap.height(), bitmap.bitsPerPixel());
    QString facts = size(header.Width, header.Height, header.BitsPerPixel);
    const QString compression = compressionName(messages, header.Compression);
    if (!compression.isEmpty())
        facts += QStringLiteral(", ") + compression;
    return facts;
}

} // namespace

PicturePreview::PicturePreview(const QString &programDir, const TextTable &messages, ImageKind kind,
                               QWidget *parent)
    : FilePreview(parent)
    , m_programDir(programDir)
    , m_messages(messages)
    , m_kind(kind)
    , m_actualSize(new PictureBox(this))
    , m_enlarged(new QLabel(this))
    , m_facts(new QLabel(this))
    , m_findings(new QLabel(this))
{
    m_actualSize->setObjectName(QStringLiteral("ActualSize"));
    m_actualSize->setFixedSize(32, 32);
    m_enlarged->setObjectName(QStringLiteral("Enlarged"));
    m_enlarged->setFixedSize(EnlargedSide, EnlargedSide);
    m_enlarged->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel *text : {m_facts, m_findings}) {
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_facts->setObjectName(QStringLiteral("Facts"));
    m_findings->setObjectName(QStringLiteral("Findings"));

    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_actualSize, 0, Qt::AlignTop);
    pictures->addWidget(m_enlarged, 0, Qt::AlignTop);
    pictures->addStretch();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pictures);
    column->addWidget(m_facts);
    column->addWidget(m_findings);
    column->addStretch();
    setFixedWidth(32 + EnlargedSide + 3 * pictures->spacing() + 8);
}

void PicturePreview::clear()
{
    m_actualSize->clear();
    m_enlarged->clear();
    m_facts->clear();
    m_findings->clear();
}

QString PicturePreview::findingText(MessageLine::Line line) const
{
    try {
        return messageText(m_messages, line);
    } catch (const IndexError &error) {
        return QString::fromUtf8(error.what());
    }
}

void PicturePreview::showFile(const QString &path)
{
    clear();
    // Folders and names not (or no longer) there show nothing; any other
    // file is read, once, through the checked reader, whose refusal (a
    // pipe, a device, a file too large) is the reason for no preview.
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir() || !info.exists())
        return;

    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    const FileResult<Bitmap> bitmap = bytes ? Bitmap::fromFileBytes(path, *bytes) : bytes.problem();
    if (!bitmap) {
        m_facts->setText(messageText(m_messages, MessageLine::NoPreview));
        m_findings->setText(problemText(
            m_messages, bytes ? MessageLine::BitmapUnusable : MessageLine::BitmapReadFailed,
            bitmap.problem()));
        return;
    }
    const BitmapHeader header = parseBitmapHeader(*bytes);

    m_actualSize->setBitmap(*bitmap);
    // Enlarged as far as the view holds it: four times a 32x32 picture,
    // less for a larger one, whose top-left part shows beyond 128 pixels.
    const int side = std::max(bitmap->width(), bitmap->height());
    const int zoom = std::clamp(EnlargedSide / std::max(side, 1), 1, Zoom);
    const QImage image = bitmapToImage(*bitmap, QSize(EnlargedSide, EnlargedSide));
    m_enlarged->setPixmap(QPixmap::fromImage(
        image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)));

    m_facts->setText(factsText(m_messages, header, *bitmap));
    QStringList findings;
    for (const MessageLine::Line line : judgeBitmap(header, m_kind, m_programDir).findings())
        findings.append(findingText(line));
    m_findings->setText(findings.join(QLatin1Char('\n')));
}
