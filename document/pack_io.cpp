#include "pack_io.h"

#include "atomic_file.h"
#include "code_page.h"
#include "regular_file_read.h"

#include <QtEndian>

#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <utility>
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

// How long the text in the field at p is: a length byte and up to `field`
// bytes behind it; the text ends early at a zero byte, and never runs
// beyond its field whatever the length byte says.
int fieldLength(const char *p, int field)
{
    const int length = qMin(int(static_cast<unsigned char>(p[0])), field);
    const char *text = p + 1;
    const void *zero = std::memchr(text, 0, std::size_t(length));
    return zero ? int(static_cast<const char *>(zero) - text) : length;
}

QByteArray readField(const char *p, int field)
{
    return QByteArray(p + 1, fieldLength(p, field));
}

// The entries' names, read into one array that every name shares, as a
// bitmap in saved form shares the pack's bytes: an array of its own for
// each of up to 256 names took over a tenth of the time a full pack takes
// to read.
// Each name is followed by a zero byte, as the data of any QByteArray is. A
// name changed later is copied first like any shared array, or changed in
// place once no other name shares the array.
class NameArray
{
public:
    explicit NameArray(int names)
        : m_bytes(qsizetype(names) * (NameFieldSize + 1), Qt::Uninitialized)
        , m_next(m_bytes.data())
    {
    }

    // The name in the name field at p.
    QByteArray read(const char *p)
    {
        const int length = fieldLength(p, NameFieldSize);
        std::memcpy(m_next, p + 1, std::size_t(length));
        m_next[length] = '\0';
        // One more holder of the array, showing only the name.
        QByteArray::DataPointer name = m_bytes.data_ptr();
        name.setBegin(m_next);
        name.size = length;
        m_next += length + 1;
        return QByteArray(std::move(name));
    }

private:
    QByteArray m_bytes;
    char *m_next; // where the next name goes
};

// The field is already zero-filled. A text that fits is copied as it is:
// only a longer one needs the cut at whole characters.
void writeField(char *p, const QByteArray &text, int field)
{
    if (text.size() <= field) {
        p[0] = char(text.size());
        std::memcpy(p + 1, text.constData(), std::size_t(text.size()));
        return;
    }
    const QByteArray cut = CodePage::cutToWholeCharacters(text, field);
    p[0] = char(cut.size());
    std::memcpy(p + 1, cut.constData(), std::size_t(cut.size()));
}

FileProblem failure(FileProblem::Kind kind, const QString &path, const QString &problem,
                    FileProblem::Reason reason, const QString &value = QString())
{
    FileProblem failed;
    failed.kind = kind;
    failed.path = path;
    failed.problem = problem;
    failed.reason = reason;
    failed.value = value;
    return failed;
}

FileProblem damaged(const QString &fileName, const QString &problem, FileProblem::Reason reason,
                    const QString &value = QString())
{
    return failure(FileProblem::Kind::Damaged, fileName, problem, reason, value);
}

// The same failure of a file read or written on the way, under the kind
// the pack's message lines know.
FileProblem failure(FileProblem::Kind kind, const FileProblem &problem)
{
    FileProblem failed =
        failure(kind, problem.path, problem.problem, problem.reason, problem.value);
    failed.systemReason = problem.systemReason;
    return failed;
}

// The record's name in the pack format's own terms.
using TARRAY = TreasureEntry;

TARRAY readRecord(const char *r, NameArray &names)
{
    TARRAY entry;
    entry.Value0 = std::int32_t(readU32(r));
    entry.Name = names.read(r + 4);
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
    if (FileResult<Bitmap> own = Bitmap::fromBytes(bitmap.toBytes()))
        bitmap = std::move(*own);
}

// The pack holds all pictures, then all masks: bitmap k of a pack of
// entries entries is a picture or a mask.
ImageKind kindOfBitmap(int k, int entries)
{
    return ImageKinds[k / entries];
}

QString bitmapName(int entry, ImageKind kind)
{
    return QStringLiteral("entry %1 %2")
        .arg(QString::number(entry),
             kind == ImageKind::Picture ? QStringLiteral("picture") : QStringLiteral("mask"));
}

// Writes the fixed part and the entry records, everything before the
// bitmaps, into the packHeadSize() bytes at d.
void writePackHead(char *d, const PackDocument &document)
{
    const int n = document.entryCount();
    std::memset(d, 0, std::size_t(packHeadSize(n)));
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
}

// The fixed part and the entry records on their own.
QByteArray packHead(const PackDocument &document)
{
    QByteArray out(packHeadSize(document.entryCount()), Qt::Uninitialized);
    writePackHead(out.data(), document);
    return out;
}

// Hands each bitmap's saved form to put in the order the pack holds them:
// all pictures, then all masks. Bitmap k of them is entry k % n of kind
// kindOfBitmap(k, n).
template<class Put>
void forEachSavedBitmap(const PackDocument &document, Put put)
{
    for (const ImageKind kind : ImageKinds) {
        for (int i = 0; i < document.entryCount(); ++i)
            put(document.entry(i)->image(kind).savedForm());
    }
}

// The pieces of the pack file in order, each a view of bytes that live on:
// the head, then the bitmaps.
std::vector<QByteArrayView> packPieces(const PackDocument &document, const QByteArray &head)
{
    std::vector<QByteArrayView> pieces;
    pieces.reserve(std::size_t(1 + 2 * document.entryCount()));
    pieces.push_back(head);
    forEachSavedBitmap(document, [&pieces](QByteArrayView saved) { pieces.push_back(saved); });
    return pieces;
}

// The one walk over a pack's size fields: the count in the fixed part gives
// the entries, the records follow, and from their end each bitmap's size
// field gives where the next one starts, up to the end of the last mask.
// It can be given a file's bytes as they are read, walking on from where it
// stopped each time, or all of them at once; it reads no pixels.
class SizeFieldWalk
{
public:
    enum class State { NeedBytes, Done, Damaged };
    enum class Fault {
        ShortFixedPart,
        TooManyEntries,
        ShortRecords,
        NoSizeField,
        SizeBelowHeader,
        SizeBeyondFile
    };

    // Walks the held bytes, the first of a file of size bytes.
    State walk(const char *data, qint64 held, qint64 size)
    {
        if (m_state != State::NeedBytes)
            return m_state;
        m_size = size;
        if (m_next < 0) {
            if (size < FixedSize)
                return stop(Fault::ShortFixedPart);
            if (held < FixedSize)
                return need(FixedSize);
            m_bitmapCount = readU32(data + CountOffset);
            // The count is twice the entries; an odd count is rounded down.
            if (m_bitmapCount / 2 > quint32(PackDocument::MaxEntries))
                return stop(Fault::TooManyEntries);
            m_entries = int(m_bitmapCount / 2);
            m_next = packHeadSize(m_entries);
            if (size < m_next)
                return stop(Fault::ShortRecords);
            m_starts.reserve(std::size_t(2 * m_entries + 1));
        }
        while (int(m_starts.size()) < 2 * m_entries) {
            if (size - m_next < 6)
                return stop(Fault::NoSizeField);
            if (held - m_next < 6)
                return need(m_next + 6);
            m_sizeField = readU32(data + m_next + 2);
            if (m_sizeField < quint32(BitmapFileHeaderSize))
                return stop(Fault::SizeBelowHeader);
            if (qint64(m_sizeField) > size - m_next)
                return stop(Fault::SizeBeyondFile);
            m_starts.push_back(m_next);
            m_next += m_sizeField;
        }
        m_starts.push_back(m_next);
        m_state = State::Done;
        return m_state;
    }

    // How many bytes from the start the walk needs next (NeedBytes), where
    // the pack ends (Done), or the whole file, for its problem to be told
    // (Damaged).
    State state() const { return m_state; }
    qint64 needed() const { return m_state == State::Done ? m_starts.back() : m_needed; }
    // Whether the walk was made over these very bytes, or a part of them
    // that holds the whole pack: a file that changed while it was read is
    // walked again.
    bool fits(qsizetype bytes) const
    {
        return m_state == State::Done ? m_starts.back() <= bytes
                                      : m_state == State::Damaged && m_size == bytes;
    }
    int entries() const { return m_entries; }
    // Where bitmap k starts (k up to twice the entries, the pack's end).
    qint64 start(int k) const { return m_starts[std::size_t(k)]; }
    // What is wrong, named as the pack's reader tells it.
    QString problem() const;
    FileProblem::Reason reason() const;

private:
    State need(qint64 bytes)
    {
        m_needed = bytes;
        return m_state;
    }
    State stop(Fault fault)
    {
        m_fault = fault;
        m_needed = m_size;
        m_state = State::Damaged;
        return m_state;
    }

    State m_state = State::NeedBytes;
    Fault m_fault = Fault::ShortFixedPart;
    qint64 m_size = 0;
    qint64 m_needed = 0;
    quint32 m_bitmapCount = 0;
    int m_entries = 0;
    qint64 m_next = -1; // where the next bitmap starts, once the count is read
    quint32 m_sizeField = 0;
    std::vector<qint64> m_starts; // of the bitmaps passed, then the end
};

FileProblem::Reason SizeFieldWalk::reason() const
{
    switch (m_fault) {
    case Fault::ShortFixedPart:
        return FileProblem::Reason::PackTooShort;
    case Fault::TooManyEntries:
        return FileProblem::Reason::PackTooManyEntries;
    default:
        return FileProblem::Reason::PackCut;
    }
}

QString SizeFieldWalk::problem() const
{
    switch (m_fault) {
    case Fault::ShortFixedPart:
        return QStringLiteral(
                   "the file is %1 bytes long, shorter than the %2-byte fixed part of a pack")
            .arg(m_size)
            .arg(FixedSize);
    case Fault::TooManyEntries:
        return QStringLiteral("byte %1 gives %2 embedded bitmaps, which is %3 entries, "
                              "more than the %4 a pack holds")
            .arg(QString::number(CountOffset), QString::number(m_bitmapCount),
                 QString::number(m_bitmapCount / 2), QString::number(PackDocument::MaxEntries));
    case Fault::ShortRecords: {
        const qint64 first = (m_size - FixedSize) / RecordSize;
        return QStringLiteral("entry %1 record at byte %2 runs past the end of the "
                              "file (%3 bytes; %4 entries need %5)")
            .arg(first)
            .arg(FixedSize + RecordSize * first)
            .arg(m_size)
            .arg(m_entries)
            .arg(m_next);
    }
    case Fault::NoSizeField:
    case Fault::SizeBelowHeader:
    case Fault::SizeBeyondFile:
        break;
    }
    const int k = int(m_starts.size());
    const QString where =
        QStringLiteral("%1 at byte %2")
            .arg(bitmapName(k % m_entries, kindOfBitmap(k, m_entries)), QString::number(m_next));
    if (m_fault == Fault::NoSizeField) {
        return QStringLiteral("%1: the file ends before the bitmap's size field (file is %2 bytes)")
            .arg(where, QString::number(m_size));
    }
    if (m_fault == Fault::SizeBelowHeader) {
        return QStringLiteral(
                   "%1: size field gives %2 bytes, less than a %3-byte bitmap file header")
            .arg(where, QString::number(m_sizeField), QString::number(BitmapFileHeaderSize));
    }
    return QStringLiteral("%1: size field gives %2 bytes, but only %3 remain in the file")
        .arg(where, QString::number(m_sizeField), QString::number(m_size - m_next));
}

// Parses a pack whose size fields have been walked, over these bytes or a
// part of them that holds the whole pack; `into` is replaced only when the
// whole pack has been read.
FileResult<void> parseWalked(const QByteArray &bytes, const SizeFieldWalk &walk, PackDocument &into,
                             const QString &fileName)
{
    if (!walk.fits(bytes.size())) {
        SizeFieldWalk again;
        again.walk(bytes.constData(), bytes.size(), bytes.size());
        return parseWalked(bytes, again, into, fileName);
    }
    if (walk.state() == SizeFieldWalk::State::Damaged)
        return damaged(fileName, walk.problem(), walk.reason());
    try {
        const char *data = bytes.constData();
        const int n = walk.entries();
        PackDocument document;
        document.text(PackText::Detail) = readField(data + TextOffsets[0], TextFieldSize);
        document.text(PackText::Comment) = readField(data + TextOffsets[1], TextFieldSize);
        document.text(PackText::Copyright) = readField(data + TextOffsets[2], TextFieldSize);
        std::memcpy(document.PackCode.data(), data + CodeOffset, 4);
        // Room for every entry at once: growing would move them all again
        // and again.
        document.reserveEntries(n);
        NameArray names(n);
        for (int i = 0; i < n; ++i)
            document.appendEntry(readRecord(data + FixedSize + qsizetype(RecordSize) * i, names));

        // The saved size comes from the headers, before any pixels are
        // decoded: a few bytes of RLE data must not cost more memory than
        // the limit allows. Made once for all the bitmaps.
        PackSizeBudget budget(packHeadSize(n));
        bool beyond = false;
        const std::function<bool(qint64)> admit = [&budget, &beyond](qint64 savedSize) {
            beyond = !budget.admit(savedSize);
            return !beyond;
        };
        int k = 0; // the bitmap's place in the pack
        for (const ImageKind kind : ImageKinds) {
            for (int i = 0; i < n; ++i, ++k) {
                const qsizetype p = qsizetype(walk.start(k));
                // Formatted only on failure: this runs for up to 512 bitmaps.
                const auto where = [&] {
                    return QStringLiteral("%1 at byte %2")
                        .arg(bitmapName(i, kind), QString::number(p));
                };
                // A bitmap in saved form shares the pack's bytes: no copy.
                FileResult<Bitmap> bitmap =
                    Bitmap::fromBytes(bytes, p, qsizetype(walk.start(k + 1)) - p, admit);
                if (beyond)
                    return damaged(fileName, budget.overLimit(where()),
                                   FileProblem::Reason::PackTooLarge,
                                   QString::number(MaxPackBytes));
                if (!bitmap)
                    return damaged(fileName,
                                   QStringLiteral("%1: not a readable bitmap: %2")
                                       .arg(where(), bitmap.problem().problem),
                                   kind == ImageKind::Picture ? FileProblem::Reason::PackPicture
                                                              : FileProblem::Reason::PackMask,
                                   QString::number(i));
                document.entry(i)->image(kind) = std::move(*bitmap);
            }
        }
        // Sharing would keep bytes behind the bitmaps alive that are more
        // than the bitmaps themselves; then each takes its own copy.
        const qint64 end = walk.start(2 * n);
        const qint64 recordsEnd = walk.start(0);
        if (bytes.size() - end > end - recordsEnd) {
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
        return failure(FileProblem::Kind::NoMemory, fileName,
                       QStringLiteral("not enough memory to read the pack"),
                       FileProblem::Reason::NoMemory);
    }
}

} // namespace

qint64 packHeadSize(int entries)
{
    return FixedSize + qint64(RecordSize) * entries;
}

FileResult<void> parsePack(const QByteArray &bytes, PackDocument &into, const QString &fileName)
{
    SizeFieldWalk walk;
    walk.walk(bytes.constData(), bytes.size(), bytes.size());
    return parseWalked(bytes, walk, into, fileName);
}

QByteArray serializePack(const PackDocument &document)
{
    // The pieces WritePack writes, each copied once, straight into an array
    // of the pack's size.
    const qsizetype headSize = packHeadSize(document.entryCount());
    qsizetype total = headSize;
    forEachSavedBitmap(document, [&total](QByteArrayView saved) { total += saved.size(); });
    QByteArray out(total, Qt::Uninitialized);
    writePackHead(out.data(), document);
    char *next = out.data() + headSize;
    forEachSavedBitmap(document, [&next](QByteArrayView saved) {
        std::memcpy(next, saved.data(), std::size_t(saved.size()));
        next += saved.size();
    });
    return out;
}

FileResult<void> ReadPack(const QString &path, PackDocument &into)
{
    // The walk that finds where the pack ends as the file is read is the
    // one the parse goes by.
    SizeFieldWalk walk;
    const RegularFileRead file =
        readRegularFile(path, MaxPackBytes, [&walk](const QByteArray &read, qint64 size) {
            walk.walk(read.constData(), read.size(), size);
            return walk.needed();
        });
    if (!file) {
        switch (file.problem().kind) {
        case FileProblem::Kind::CannotOpen:
            return failure(FileProblem::Kind::CannotOpen, file.problem());
        case FileProblem::Kind::TooLarge:
        case FileProblem::Kind::Damaged:
            return failure(FileProblem::Kind::Damaged, file.problem());
        case FileProblem::Kind::NoMemory:
            return failure(FileProblem::Kind::NoMemory, file.problem());
        }
    }
    return parseWalked(*file, walk, into, path);
}

FileResult<void> WritePack(const QString &path, const PackDocument &document)
{
    QByteArray head;
    std::vector<QByteArrayView> pieces;
    try {
        head = packHead(document);
        pieces = packPieces(document, head);
    } catch (const std::bad_alloc &) {
        return failure(FileProblem::Kind::NoMemory, path,
                       QStringLiteral("not enough memory to write the pack"),
                       FileProblem::Reason::NoMemory);
    }
    // The pieces are the document's own bytes: written one after the other,
    // the pack never exists whole in memory.
    const int n = document.entryCount();
    PackSizeBudget budget(head.size());
    for (int k = 0; k < 2 * n; ++k) {
        if (!budget.admit(pieces[std::size_t(k + 1)].size()))
            return failure(FileProblem::Kind::CannotOpen, path,
                           budget.overLimit(bitmapName(k % n, kindOfBitmap(k, n))),
                           FileProblem::Reason::PackTooLarge, QString::number(MaxPackBytes));
    }
    // The new pack replaces the old file only once every byte is on disk.
    const FileResult<void> written = writeFileAtomically(path, pieces);
    if (!written)
        return failure(FileProblem::Kind::CannotOpen, written.problem());
    return {};
}
