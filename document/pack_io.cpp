#include "pack_io.h"

#include "atomic_file.h"
#include "code_page.h"
#include "regular_file_read.h"

#include <QtEndian>

#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace {

// The fixed part of a pack: header, three text fields, the pack code, a
// constant block and the number of embedded bitmaps.
constexpr int FixedSize = 896;
constexpr int RecordSize = 56;
constexpr int TextFieldSize = PackDocument::MaxTextBytes;
constexpr int NameFieldSize = TreasureEntry::MaxNameBytes;
constexpr int TextOffsets[3] = {32, 288, 544};
constexpr int CodeOffset = 800;
constexpr int CountOffset = 884;
constexpr int BitmapFileHeaderSize = 14;

quint32 readU32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

void writeU32(char *p, quint32 v)
{
    qToLittleEndian(v, p);
}

// A length byte and up to `field` bytes behind it; the text ends early at a
// zero byte, and never runs beyond its field whatever the length byte says.
QByteArray readField(const char *p, int field)
{
    const int length = qMin(int(static_cast<unsigned char>(p[0])), field);
    const char *text = p + 1;
    const void *zero = std::memchr(text, 0, std::size_t(length));
    const int used = zero ? int(static_cast<const char *>(zero) - text) : length;
    return QByteArray(text, used);
}

// The field is already zero-filled.
void writeField(char *p, const QByteArray &text, int field)
{
    const QByteArray cut = CodePage::cutToWholeCharacters(text, field);
    p[0] = char(cut.size());
    std::memcpy(p + 1, cut.constData(), std::size_t(cut.size()));
}

PackStatus failure(PackStatus::Code code, const QString &message)
{
    PackStatus status;
    status.code = code;
    status.message = message;
    return status;
}

PackStatus damaged(const QString &fileName, const QString &problem)
{
    return failure(PackStatus::Code::Damaged, QStringLiteral("%1: %2").arg(fileName, problem));
}

TARRAY readRecord(const char *r)
{
    TARRAY entry;
    entry.Value0 = std::int32_t(readU32(r));
    entry.Name = readField(r + 4, NameFieldSize);
    std::memcpy(entry.EntryCode.data(), r + 36, 4);
    entry.Value1 = std::int32_t(readU32(r + 40));
    entry.Value2 = std::int32_t(readU32(r + 44));
    entry.Value3 = std::int32_t(readU32(r + 48));
    // Only the first byte of the flag counts.
    entry.Enabled = r[52] == 1 ? 1 : 0;
    return entry;
}

void writeRecord(char *r, const TARRAY &entry)
{
    writeU32(r, quint32(entry.Value0));
    writeField(r + 4, entry.Name, NameFieldSize);
    std::memcpy(r + 36, entry.EntryCode.data(), 4);
    writeU32(r + 40, quint32(entry.Value1));
    writeU32(r + 44, quint32(entry.Value2));
    writeU32(r + 48, quint32(entry.Value3));
    writeU32(r + 52, entry.Enabled ? 1 : 0);
}

// Leaves the bitmap holding its saved form alone, not a larger array.
void keepOwnBytes(Bitmap &bitmap)
{
    if (std::optional<Bitmap> own = Bitmap::fromBytes(bitmap.toBytes()))
        bitmap = std::move(*own);
}

// Why a pack is refused once its saved size passes MaxPackBytes; where
// names the bitmap that passed it.
QString beyondLimit(const QString &where, qint64 total)
{
    return QStringLiteral("%1: with it the pack holds %2 bytes saved, more than the limit of %3")
        .arg(where, QString::number(total), QString::number(MaxPackBytes));
}

QString bitmapName(int entry, ImageKind kind)
{
    return QStringLiteral("entry %1 %2")
        .arg(QString::number(entry),
             kind == ImageKind::Picture ? QStringLiteral("picture") : QStringLiteral("mask"));
}

// The fixed part and the entry records: everything before the bitmaps.
QByteArray packHead(const PackDocument &document)
{
    const int n = document.entryCount();
    QByteArray out(packHeadSize(n), '\0');
    char *d = out.data();
    writeU32(d + 0, 0xFFFFFFFFu);
    std::memcpy(d + 4, "PGAC", 4);
    writeU32(d + 8, 1);
    writeU32(d + 24, 1);
    writeU32(d + 28, 1);
    writeField(d + TextOffsets[0], document.text(PackText::Detail), TextFieldSize);
    writeField(d + TextOffsets[1], document.text(PackText::Comment), TextFieldSize);
    writeField(d + TextOffsets[2], document.text(PackText::Copyright), TextFieldSize);
    std::memcpy(d + CodeOffset, document.PackCode.data(), 4);
    writeU32(d + 808, 3);
    writeU32(d + 872, 1);
    writeU32(d + 876, 880);
    writeU32(d + CountOffset, quint32(2 * n));
    for (int i = 0; i < n; ++i)
        writeRecord(d + FixedSize + qsizetype(RecordSize) * i, *document.entry(i));
    return out;
}

// Where the pack in a file ends: behind its last mask, following the
// bitmaps' size fields from the records on, in the bytes read so far. What
// lies behind is ignored, so it need not be read. Called again as more of
// the file is read, it walks on from where it stopped. Gives how many bytes
// it needs next while the end is not known yet; when a field cannot be
// right, the whole file, for parsePack to say what is wrong.
class PackEnd
{
public:
    qint64 operator()(const QByteArray &read, qint64 size)
    {
        if (m_end >= 0)
            return m_end;
        const char *data = read.constData();
        const qint64 held = read.size();
        if (m_next < 0) {
            if (size < FixedSize)
                return finish(size);
            if (held < FixedSize)
                return FixedSize;
            const quint32 entries = readU32(data + CountOffset) / 2;
            if (entries > quint32(PackDocument::MaxEntries))
                return finish(size);
            m_next = packHeadSize(int(entries));
            m_left = 2 * int(entries);
        }
        for (; m_left > 0; --m_left) {
            if (size - m_next < 6)
                return finish(size);
            if (held - m_next < 6)
                return m_next + 6;
            const quint32 s = readU32(data + m_next + 2);
            if (s < quint32(BitmapFileHeaderSize) || qint64(s) > size - m_next)
                return finish(size);
            m_next += s;
        }
        return finish(m_next);
    }

private:
    qint64 finish(qint64 end)
    {
        m_end = end;
        return end;
    }

    qint64 m_next = -1; // where the next bitmap starts, once the count is read
    int m_left = 0;     // bitmaps not yet passed
    qint64 m_end = -1;  // once known
};

} // namespace

PackStatus parsePack(const QByteArray &bytes, PackDocument &into, const QString &fileName)
{
    try {
        const qsizetype size = bytes.size();
        const char *data = bytes.constData();
        if (size < FixedSize) {
            return damaged(fileName,
                           QStringLiteral("the file is %1 bytes long, shorter than the "
                                          "%2-byte fixed part of a pack")
                               .arg(size)
                               .arg(FixedSize));
        }
        // The count is twice the entries; an odd count is rounded down.
        const quint32 bitmapCount = readU32(data + CountOffset);
        if (bitmapCount / 2 > quint32(PackDocument::MaxEntries)) {
            return damaged(fileName,
                           QStringLiteral("byte %1 gives %2 embedded bitmaps, which is %3 entries, "
                                          "more than the %4 a pack holds")
                               .arg(QString::number(CountOffset), QString::number(bitmapCount),
                                    QString::number(bitmapCount / 2),
                                    QString::number(PackDocument::MaxEntries)));
        }
        const int n = int(bitmapCount / 2);
        const qsizetype recordsEnd = FixedSize + qsizetype(RecordSize) * n;
        if (size < recordsEnd) {
            const int first = int((size - FixedSize) / RecordSize);
            return damaged(fileName,
                           QStringLiteral("entry %1 record at byte %2 runs past the end of the "
                                          "file (%3 bytes; %4 entries need %5)")
                               .arg(first)
                               .arg(FixedSize + qsizetype(RecordSize) * first)
                               .arg(size)
                               .arg(n)
                               .arg(recordsEnd));
        }

        PackDocument document;
        document.text(PackText::Detail) = readField(data + TextOffsets[0], TextFieldSize);
        document.text(PackText::Comment) = readField(data + TextOffsets[1], TextFieldSize);
        document.text(PackText::Copyright) = readField(data + TextOffsets[2], TextFieldSize);
        std::memcpy(document.PackCode.data(), data + CodeOffset, 4);
        for (int i = 0; i < n; ++i)
            document.appendEntry(readRecord(data + FixedSize + qsizetype(RecordSize) * i));

        qsizetype p = recordsEnd;
        qint64 savedTotal = packHeadSize(n);
        for (const ImageKind kind : ImageKinds) {
            for (int i = 0; i < n; ++i) {
                // Formatted only on failure: this runs for up to 512 bitmaps.
                const auto where = [&] {
                    return QStringLiteral("%1 at byte %2").arg(bitmapName(i, kind), QString::number(p));
                };
                if (size - p < 6) {
                    return damaged(fileName,
                                   QStringLiteral("%1: the file ends before the bitmap's size "
                                                  "field (file is %2 bytes)")
                                       .arg(where(), QString::number(size)));
                }
                const quint32 s = readU32(data + p + 2);
                if (s < quint32(BitmapFileHeaderSize)) {
                    return damaged(fileName,
                                   QStringLiteral("%1: size field gives %2 bytes, less than a "
                                                  "%3-byte bitmap file header")
                                       .arg(where(), QString::number(s),
                                            QString::number(BitmapFileHeaderSize)));
                }
                if (qint64(s) > qint64(size - p)) {
                    return damaged(fileName,
                                   QStringLiteral("%1: size field gives %2 bytes, but only %3 "
                                                  "remain in the file")
                                       .arg(where(), QString::number(s),
                                            QString::number(size - p)));
                }
                // The saved size comes from the headers, before any pixels
                // are decoded: a few bytes of RLE data must not cost more
                // memory than the limit allows. A bitmap in saved form
                // shares the pack's bytes: no copy.
                bool beyond = false;
                const auto admit = [&](qint64 savedSize) {
                    savedTotal += savedSize;
                    beyond = savedTotal > MaxPackBytes;
                    return !beyond;
                };
                QString reason;
                std::optional<Bitmap> bitmap = Bitmap::fromBytes(bytes, p, qsizetype(s), admit, &reason);
                if (beyond)
                    return damaged(fileName, beyondLimit(where(), savedTotal));
                if (!bitmap) {
                    return damaged(fileName, QStringLiteral("%1: not a readable bitmap: %2")
                                                 .arg(where(), reason));
                }
                document.entry(i)->image(kind) = std::move(*bitmap);
                p += qsizetype(s);
            }
        }
        // Sharing would keep bytes behind the bitmaps alive that are more
        // than the bitmaps themselves; then each takes its own copy.
        if (size - p > p - recordsEnd) {
            for (int i = 0; i < n; ++i) {
                TARRAY *entry = document.entry(i);
                keepOwnBytes(entry->Image);
                keepOwnBytes(entry->Mask);
            }
        }
        // Only a fully read pack replaces the open one.
        into = std::move(document);
        return {};
    } catch (const std::bad_alloc &) {
        return failure(PackStatus::Code::NoMemory,
                       QStringLiteral("%1: not enough memory to read the pack").arg(fileName));
    }
}

qint64 packHeadSize(int entries)
{
    return FixedSize + qint64(RecordSize) * entries;
}

QByteArray serializePack(const PackDocument &document)
{
    const QByteArray head = packHead(document);
    qsizetype total = head.size();
    // The head, then all pictures, then all masks, each as its saved form.
    for (const ImageKind kind : ImageKinds) {
        for (int i = 0; i < document.entryCount(); ++i)
            total += document.entry(i)->image(kind).savedForm().size();
    }
    QByteArray out;
    out.reserve(total);
    out += head;
    for (const ImageKind kind : ImageKinds) {
        for (int i = 0; i < document.entryCount(); ++i)
            out += document.entry(i)->image(kind).savedForm();
    }
    return out;
}

PackStatus ReadPack(const QString &path, PackDocument &into)
{
    PackEnd packEnd;
    const RegularFileRead file = readRegularFile(
        path, MaxPackBytes, [&packEnd](const QByteArray &read, qint64 size) { return packEnd(read, size); });
    switch (file.outcome) {
    case RegularFileRead::Outcome::Read:
        break;
    case RegularFileRead::Outcome::CannotOpen:
        return failure(PackStatus::Code::CannotOpen, QStringLiteral("%1: %2").arg(path, file.problem));
    case RegularFileRead::Outcome::TooLarge:
        return damaged(path, file.problem);
    case RegularFileRead::Outcome::NoMemory:
        return failure(PackStatus::Code::NoMemory, QStringLiteral("%1: %2").arg(path, file.problem));
    }
    return parsePack(file.bytes, into, path);
}

PackStatus WritePack(const QString &path, const PackDocument &document)
{
    std::vector<QByteArrayView> pieces;
    QByteArray head;
    try {
        head = packHead(document);
        pieces.reserve(std::size_t(1 + 2 * document.entryCount()));
    } catch (const std::bad_alloc &) {
        return failure(PackStatus::Code::NoMemory,
                       QStringLiteral("%1: not enough memory to write the pack").arg(path));
    }
    // The pieces are the document's own bytes: written one after the other,
    // the pack never exists whole in memory.
    pieces.push_back(head);
    qint64 total = head.size();
    for (const ImageKind kind : ImageKinds) {
        for (int i = 0; i < document.entryCount(); ++i) {
            pieces.push_back(document.entry(i)->image(kind).savedForm());
            total += pieces.back().size();
            if (total > MaxPackBytes) {
                return failure(PackStatus::Code::CannotOpen,
                               QStringLiteral("%1: %2").arg(path, beyondLimit(bitmapName(i, kind), total)));
            }
        }
    }
    // The new pack replaces the old file only once every byte is on disk.
    const QString problem = writeFileAtomically(path, pieces);
    if (!problem.isEmpty())
        return failure(PackStatus::Code::CannotOpen, QStringLiteral("%1: %2").arg(path, problem));
    return {};
}
