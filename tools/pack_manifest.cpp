/*
 * Turns a pack into manifest text and builds a pack from such a text and the bitmap files it
 * names. Writing is a straight walk over the document. Reading goes in stages that depend on each
 * other: the folder's real path is found first, then the lines are split into a map from key to
 * value and line number, and then typed getters take the values out and check them. Problems in
 * the manifest or its files are thrown as a ManifestError, so the caller gets a complete document
 * or none.
 */
#include "pack_manifest.h"

#include "display_text.h"
#include "file_read_limits.h"
#include "pack_io.h"
#include "pack_size_budget.h"
#include "regular_file_read.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace {

// Copied to the top of each manifest. Each line of it must start with '#', or build would try to
// read it as a key.
const char Header[] = "# Treasure pack manifest, written by \"hoardwick-pack extract\" and read\n"
                      "# by \"hoardwick-pack build\".\n"
                      "#\n"
                      "# One \"key = value\" per line. Blank lines and lines that start with '#'\n"
                      "# are ignored. On every line except the picture and mask lines, a '#'\n"
                      "# ends the value and starts a comment.\n"
                      "#\n"
                      "# Byte strings are hexadecimal, two digits per byte, nothing for no\n"
                      "# bytes. The comment behind one shows its bytes decoded from CP932 (the\n"
                      "# Windows Japanese code page) for reading only: build uses the digits.\n"
                      "# A text or a name holds no 00 byte (a pack would end it there); a\n"
                      "# code may.\n"
                      "#\n"
                      "#   detail           the detail text, bytes (a pack keeps at most 255)\n"
                      "#   comment          the comment text, bytes (at most 255 kept)\n"
                      "#   copyright        the copyright text, bytes (at most 255 kept)\n"
                      "#   code             the pack code, exactly 4 bytes\n"
                      "#   entries          the number of entries, 0 to 256\n"
                      "#\n"
                      "# Then for every entry N, counted from 0 in slot order:\n"
                      "#\n"
                      "#   entry.N.name     the short name, bytes (a pack keeps at most 31)\n"
                      "#   entry.N.value0   a number the editor carries through, signed 32-bit\n"
                      "#   entry.N.enabled  1 when the treasure is enabled, 0 when not\n"
                      "#   entry.N.code     a code the editor carries through, exactly 4 bytes\n"
                      "#   entry.N.value1   carried through, signed 32-bit\n"
                      "#   entry.N.value2   carried through, signed 32-bit\n"
                      "#   entry.N.value3   carried through, signed 32-bit\n"
                      "#   entry.N.picture  the picture's bitmap file, relative to this folder\n"
                      "#   entry.N.mask     the mask's bitmap file, relative to this folder\n";

// The last part of an entry key. write() and Reader::read() spell these names out again, so a new
// field has to be added in all three places; one missing here is refused as an unknown key.
const char *const EntryKeys[] = {"name",   "value0", "enabled", "code", "value1",
                                 "value2", "value3", "picture", "mask"};
const char *const PackKeys[] = {"detail", "comment", "copyright", "code", "entries"};

// A value with its comment and outer blanks removed, and the line it came from, counted from 1,
// for messages.
struct Value
{
    QByteArray text;
    int line = 0;
};

class Reader
{
public:
    explicit Reader(const QString &dir)
        : m_dir(dir)
        , m_path(QDir(dir).filePath(PackManifest::fileName()))
    {
    }

    PackDocument read();

private:
    // Does not return, and the callers rely on that: they go on to use what they just checked. A
    // line of 0 means that no single line is to blame, as for a missing key, and is left out of
    // the message.
    [[noreturn]] void fail(int line, const QString &problem) const
    {
        // The folder comes from the command line: shown as names from the
        // manifest are.
        const QString where = line > 0
            ? QStringLiteral("%1: line %2: ").arg(displayText(m_path), QString::number(line))
            : displayText(m_path) + QStringLiteral(": ");
        throw ManifestError((where + problem).toStdString());
    }

    bool insideFolder(const QString &canonicalPath) const;
    QByteArray readManifest() const;
    void parseLines(const QByteArray &content);
    const Value &require(const QByteArray &key) const;
    QByteArray bytes(const QByteArray &key) const;
    QByteArray text(const QByteArray &key) const;
    std::array<char, 4> code(const QByteArray &key) const;
    std::int64_t number(const QByteArray &key, std::int64_t low, std::int64_t high) const;
    Bitmap bitmap(const QByteArray &key);

    QString m_dir;
    // Set by read() before anything else; insideFolder() compares against it.
    QString m_canonicalDir;
    QString m_path;
    std::map<QByteArray, Value> m_values;
    PackSizeBudget m_budget{0}; // the saved size of the pack so far
};

bool isEntryKey(const QByteArray &key, int *slot)
{
    // "entry.12.name" splits into three parts and gives slot 12. "entry.0.name" is fine, while
    // "entry.012.name" is refused. slot is written only when the result is true.
    const QList<QByteArray> parts = key.split('.');
    // Slot numbers are plain decimals without leading zeros, so that every
    // entry has one spelling.
    if (parts.size() != 3 || parts[0] != "entry" || parts[1].isEmpty()
        || (parts[1].size() > 1 && parts[1][0] == '0'))
        return false;
    for (const char c : parts[1]) {
        if (c < '0' || c > '9')
            return false;
    }
    bool known = false;
    for (const char *name : EntryKeys)
        known = known || parts[2] == name;
    if (!known)
        return false;
    // A number too large for an int still counts as an entry key. It becomes the largest int,
    // which is above any permitted count, so read() reports an entry beyond the count instead of
    // an unknown key.
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    *slot = ok ? n : std::numeric_limits<int>::max();
    return true;
}

// Whether a file's canonical path (empty for none) lies inside the
// manifest's folder.
bool Reader::insideFolder(const QString &canonicalPath) const
{
    // For the folder /a/b, the file /a/b/c.bmp gives "c.bmp" and is inside, and /a/bc/d.bmp gives
    // "../bc/d.bmp" and is not, though its path starts with the same letters. A name such as "..x"
    // is still inside. The result is absolute when the two are on different Windows drives.
    const QString inside = QDir(m_canonicalDir).relativeFilePath(canonicalPath);
    return !canonicalPath.isEmpty() && !QDir::isAbsolutePath(inside)
        && inside != QLatin1String("..") && !inside.startsWith(QLatin1String("../"));
}

// The manifest is read as the bitmaps it names are: a regular file (a pipe
// would stall the read, a device never end) inside its folder (a link to
// /proc/self/environ would have its lines echoed as unknown keys), of text
// (no NUL byte), at most MaxManifestBytes.
QByteArray Reader::readManifest() const
{
    const QFileInfo info(m_path);
    if (info.exists() && !insideFolder(info.canonicalFilePath())) {
        fail(0,
             QStringLiteral("lies outside its folder (it is %1)")
                 .arg(displayText(info.canonicalFilePath())));
    }
    RegularFileRead file = readRegularFile(m_path, MaxManifestBytes);
    if (!file)
        fail(0, file.problem().problem);
    QByteArray &bytes = *file;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        fail(int(bytes.left(nul).count('\n')) + 1, QStringLiteral("a NUL byte: not a text file"));
    }
    // Some editors save UTF-8 with a byte-order mark in front.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return std::move(bytes);
}

void Reader::parseLines(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        // Trimming also drops the '\r' of files with Windows line ends.
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Only the first '=' separates, so "entry.0.picture = a=b.bmp" names the file a=b.bmp.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            fail(lineNumber, QStringLiteral("expected \"key = value\""));
        const QByteArray key = line.left(eq).trimmed();
        QByteArray value = line.mid(eq + 1);
        int slot = 0;
        const bool entryKey = isEntryKey(key, &slot);
        bool packKey = false;
        for (const char *name : PackKeys)
            packKey = packKey || key == name;
        // Refused here, where the line is known; a misspelt key would otherwise only show up as a
        // missing one.
        if (!entryKey && !packKey)
            fail(lineNumber, QStringLiteral("unknown key %1").arg(displayUtf8Text(key)));
        // File names keep every character; other values may carry a comment.
        if (!key.endsWith(".picture") && !key.endsWith(".mask")) {
            // In a line such as detail = 4142 # "AB" this leaves the digits and blanks, trimmed
            // below to "4142". A '#' cannot be part of hexadecimal digits or a number.
            const qsizetype hash = value.indexOf('#');
            if (hash >= 0)
                value.truncate(hash);
        }
        // emplace() leaves an existing entry alone, so on a repeated key "it" points to the first
        // one and its line.
        const auto [it, inserted] = m_values.emplace(key, Value{value.trimmed(), lineNumber});
        if (!inserted) {
            fail(lineNumber,
                 QStringLiteral("%1 is given again (first on line %2)")
                     .arg(displayUtf8Text(key), QString::number(it->second.line)));
        }
    }
}

const Value &Reader::require(const QByteArray &key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        fail(0, QStringLiteral("no \"%1\" line").arg(QString::fromUtf8(key)));
    return it->second;
}

QByteArray Reader::bytes(const QByteArray &key) const
{
    const Value &v = require(key);
    // fromHex() skips characters it does not know, so "41zz42" would quietly become the same bytes
    // as "4142". Hence the check of every character and of the even length. An empty value passes
    // and gives no bytes.
    bool hex = v.text.size() % 2 == 0;
    for (const char c : v.text) {
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    }
    if (!hex) {
        fail(v.line,
             QStringLiteral("%1: expected hexadecimal bytes, two digits each")
                 .arg(QString::fromUtf8(key)));
    }
    return QByteArray::fromHex(v.text);
}

// A text or a name: a pack ends it at its first NUL, so one inside would
// be built, but read back (by info, the editor, resave) as less.
QByteArray Reader::text(const QByteArray &key) const
{
    const QByteArray b = bytes(key);
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0) {
        fail(require(key).line,
             QStringLiteral("%1: byte %2 is 00 (NUL), which ends a text or a name in a pack")
                 .arg(QString::fromUtf8(key), QString::number(nul + 1)));
    }
    return b;
}

std::array<char, 4> Reader::code(const QByteArray &key) const
{
    // Uses bytes() and not text(), since a zero byte is allowed in a code. The digits 4E4F4E45
    // give NONE.
    const QByteArray b = bytes(key);
    if (b.size() != 4) {
        fail(require(key).line,
             QStringLiteral("%1: expected exactly 4 bytes, found %2")
                 .arg(QString::fromUtf8(key), QString::number(b.size())));
    }
    return {{b[0], b[1], b[2], b[3]}};
}

std::int64_t Reader::number(const QByteArray &key, std::int64_t low, std::int64_t high) const
{
    const Value &v = require(key);
    bool ok = false;
    // Parsed as 64 bits and then compared, so 2147483648 is refused for a 32-bit field before
    // read() narrows it. Both limits are included.
    const qlonglong n = v.text.toLongLong(&ok, 10);
    if (!ok || n < low || n > high) {
        fail(v.line,
             QStringLiteral("%1: expected a whole number from %2 to %3")
                 .arg(QString::fromUtf8(key), QString::number(low), QString::number(high)));
    }
    return n;
}

// Only regular files inside the manifest's folder are read, however the
// name gets there (an absolute path, "..", a symbolic link), and none larger
// than a pack may be; the pack they add up to is checked against its limit
// from their headers, before any pixels are decoded.
Bitmap Reader::bitmap(const QByteArray &key)
{
    const Value &v = require(key);
    const QString name = QString::fromUtf8(v.text);
    const auto refuse = [&](const QString &problem) {
        fail(v.line, QStringLiteral("%1: %2").arg(QString::fromUtf8(key), problem));
    };
    if (name.isEmpty())
        refuse(QStringLiteral("no file name"));
    // Has to come before filePath(), which returns an absolute name unchanged and would ignore
    // m_dir.
    if (QDir::isAbsolutePath(name))
        refuse(
            QStringLiteral("%1 is not relative to the manifest's folder").arg(displayText(name)));
    const QString path = QDir(m_dir).filePath(name);
    const QString shown = displayText(path);
    const QFileInfo info(path);
    if (!info.exists())
        refuse(QStringLiteral("%1: no such file").arg(shown));
    // The canonical path has links and ".." resolved, so "x/../a.bmp" may stay while a link
    // leading out is refused. The read below opens this same path.
    const QString real = info.canonicalFilePath();
    if (!insideFolder(real)) {
        refuse(QStringLiteral("%1 lies outside the manifest's folder (it is %2)")
                   .arg(shown, displayText(real)));
    }

    const RegularFileRead file = readRegularFile(real, MaxPackBytes);
    if (!file)
        refuse(QStringLiteral("%1: %2").arg(shown, file.problem().problem));
    // The headers are read once: their saved size is counted before any
    // pixels are decoded.
    bool beyond = false;
    // Called back with the bitmap's saved size. beyond records that the refusal came from the
    // budget, so that the pack's limit is named below and not a fault of the bitmap.
    const auto admit = [&](qint64 savedSize) {
        beyond = !m_budget.admit(savedSize);
        return !beyond;
    };
    FileResult<Bitmap> b = Bitmap::fromBytes(*file, 0, file->size(), admit);
    if (beyond)
        refuse(m_budget.overLimit(shown));
    if (!b)
        refuse(QStringLiteral("%1 is not a usable bitmap: %2").arg(shown, b.problem().problem));
    return std::move(*b);
}

PackDocument Reader::read()
{
    m_canonicalDir = QFileInfo(m_dir).canonicalFilePath();
    parseLines(readManifest());

    PackDocument document;
    document.text(PackText::Detail) = text("detail");
    document.text(PackText::Comment) = text("comment");
    document.text(PackText::Copyright) = text("copyright");
    document.PackCode = code("code");
    const int count = int(number("entries", 0, PackDocument::MaxEntries));
    m_budget = PackSizeBudget(packHeadSize(count));
    // With "entries = 2" the slots are 0 and 1, so entry.2.name is refused instead of being
    // ignored. The map is sorted by bytes, not numbers, so with several strays entry.10 is
    // reported before entry.2.
    for (const auto &[key, value] : m_values) {
        int slot = 0;
        if (isEntryKey(key, &slot) && slot >= count) {
            fail(value.line,
                 QStringLiteral("entry %1 is beyond the %2 entries the "
                                "\"entries\" line gives")
                     .arg(QString::fromUtf8(key.split('.')[1]), QString::number(count)));
        }
    }
    const auto lo = std::int64_t(std::numeric_limits<std::int32_t>::min());
    const auto hi = std::int64_t(std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < count; ++i) {
        const QByteArray prefix = "entry." + QByteArray::number(i) + '.';
        TreasureEntry entry;
        entry.Name = text(prefix + "name");
        entry.Value0 = std::int32_t(number(prefix + "value0", lo, hi));
        entry.Enabled = std::uint8_t(number(prefix + "enabled", 0, 1));
        entry.EntryCode = code(prefix + "code");
        entry.Value1 = std::int32_t(number(prefix + "value1", lo, hi));
        entry.Value2 = std::int32_t(number(prefix + "value2", lo, hi));
        entry.Value3 = std::int32_t(number(prefix + "value3", lo, hi));
        entry.Image = bitmap(prefix + "picture");
        entry.Mask = bitmap(prefix + "mask");
        document.appendEntry(std::move(entry));
    }
    return document;
}

// The bytes 41 42 under the key detail give detail = 4142 # "AB". The shown text has its line
// breaks escaped, so the comment cannot run on into a line of its own. An empty value leaves just
// the comment, which reads back as no bytes.
QByteArray bytesLine(const QByteArray &key, const QByteArray &value)
{
    return key + " = " + value.toHex() + "  # " + displayCodePageText(value).toUtf8() + '\n';
}

QByteArray numberLine(const QByteArray &key, qint64 value)
{
    return key + " = " + QByteArray::number(value) + '\n';
}

} // namespace

// Slot 7 gives picture-007.bmp. Three digits cover the slots 0 to 255 and keep the names in slot
// order when sorted. The extract command creates the files with these functions and write() lists
// them, so the two agree.
QString PackManifest::pictureFileName(int slot)
{
    return QStringLiteral("picture-%1.bmp").arg(slot, 3, 10, QLatin1Char('0'));
}

QString PackManifest::maskFileName(int slot)
{
    return QStringLiteral("mask-%1.bmp").arg(slot, 3, 10, QLatin1Char('0'));
}

QByteArray PackManifest::write(const PackDocument &document)
{
    QByteArray out = Header;
    out += '\n';
    out += bytesLine("detail", document.text(PackText::Detail));
    out += bytesLine("comment", document.text(PackText::Comment));
    out += bytesLine("copyright", document.text(PackText::Copyright));
    out += bytesLine("code", QByteArray(document.PackCode.data(), 4));
    out += numberLine("entries", document.entryCount());
    for (int i = 0; i < document.entryCount(); ++i) {
        const TreasureEntry &e = *document.entry(i);
        // No leading zeros here, unlike in the file names, because isEntryKey() refuses them.
        const QByteArray prefix = "entry." + QByteArray::number(i) + '.';
        out += '\n';
        out += bytesLine(prefix + "name", e.Name);
        out += numberLine(prefix + "value0", e.Value0);
        out += numberLine(prefix + "enabled", e.Enabled);
        out += bytesLine(prefix + "code", QByteArray(e.EntryCode.data(), 4));
        out += numberLine(prefix + "value1", e.Value1);
        out += numberLine(prefix + "value2", e.Value2);
        out += numberLine(prefix + "value3", e.Value3);
        // No comment may follow these two values: Reader keeps a '#' as part of the name.
        out += prefix + "picture = " + pictureFileName(i).toUtf8() + '\n';
        out += prefix + "mask = " + maskFileName(i).toUtf8() + '\n';
    }
    return out;
}

PackDocument PackManifest::read(const QString &dir)
{
    // A new Reader for each call, since its map and budget hold one manifest.
    return Reader(dir).read();
}
