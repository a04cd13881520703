/*
 * Reads and writes the user's settings as text values in a per-user QSettings store that is opened
 * anew for each access. Richer values are built on text: bytes as base64, the recent list and the
 * two looks as compact JSON. Reads of the language code and the paint program let
 * SettingsTypeError out, while the remembered values go through readRemembered, which turns it
 * into an empty text. Writes end in writeTo, which raises SettingsWriteError when the store
 * reports a failure.
 */
#include "settings_store.h"

#include "recent_pack_list.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace {

// The names the values are stored under.
const QString LanguageCodeName = QStringLiteral("LANG");
const QString PaintProgramName = QStringLiteral("GEDIT");
const QString RecentPacksName = QStringLiteral("RecentPacks");
const QString WindowGeometryName = QStringLiteral("WindowGeometry");
const QString WindowStateName = QStringLiteral("WindowState");
const QString DrawingWindowName = QStringLiteral("DrawingWindow");
const QString GameLookName = QStringLiteral("GameLook");

QString lastFolderName(FileToChoose kind)
{
    // These names are what is on disk: a changed one leaves the folder stored under the old name
    // unread. The slash puts them into one QSettings group.
    switch (kind) {
    case FileToChoose::OpenPack:
        return QStringLiteral("LastFolder/OpenPack");
    case FileToChoose::SavePack:
        return QStringLiteral("LastFolder/SavePack");
    case FileToChoose::OpenPicture:
        return QStringLiteral("LastFolder/OpenPicture");
    case FileToChoose::PaintProgram:
        return QStringLiteral("LastFolder/PaintProgram");
    case FileToChoose::SaveImage:
        return QStringLiteral("LastFolder/SaveImage");
    case FileToChoose::OpenSheet:
        return QStringLiteral("LastFolder/OpenSheet");
    case FileToChoose::SaveSheet:
        return QStringLiteral("LastFolder/SaveSheet");
    }
    return QStringLiteral("LastFolder/Other");
}

// One access: a fresh store for the one key; it is synced and closed when
// the caller's scope ends.
QSettings openStore()
{
    // QSettings cannot be copied; the returned object is built directly in the caller's variable,
    // so its lifetime is the caller's scope.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orlund"),
                     QStringLiteral("Vessmark"));
}

QString storeName(const QSettings &settings)
{
    return QDir::toNativeSeparators(settings.fileName());
}

QString readFrom(const QSettings &settings, const QString &name)
{
    const QVariant value = settings.value(name);
    // A missing key gives a null text here, so a caller that must tell it from a stored empty text
    // has to ask contains() first, as readStringIfExists does.
    if (!value.isValid())
        return QString();
    // Only a text is a string value; a list, a map, raw bytes or a number
    // stored by another program is a different type of data.
    if (value.metaType().id() != QMetaType::QString) {
        throw SettingsTypeError(
            QStringLiteral(
                "The setting \"%1\" in %2 is not a text value (it holds data of type %3).")
                .arg(name, storeName(settings), QString::fromLatin1(value.metaType().name()))
                .toStdString());
    }
    QString text = value.toString();
    // The text ends at its first NUL: "ab", NUL, "cd" reads as "ab".
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void writeTo(QSettings &settings, const QString &name, const QString &value)
{
    // A value the store holds already is not written again: a write
    // replaces the whole file and waits until it is on disk, milliseconds
    // that Open would spend each time it puts the first recent pack first.
    const QVariant stored = settings.value(name);
    // The type is compared too, since toString() also converts: a stored number 5 would equal the
    // text "5", stay in place and make readFrom throw at the next read. A store already in error
    // is not taken as a match either.
    if (settings.status() == QSettings::NoError && stored.metaType().id() == QMetaType::QString
        && stored.toString() == value)
        return;
    settings.setValue(name, value);
    // setValue changes only the copy in memory; the sync carries it to the store, and only after
    // it does status() tell whether the write worked.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        // AccessError and FormatError are the two failures QSettings knows, so the other branch
        // stands for FormatError.
        const QString reason = settings.status() == QSettings::AccessError
            ? QStringLiteral("it cannot be written")
            : QStringLiteral("its contents are damaged");
        throw SettingsWriteError(QStringLiteral("The setting \"%1\" could not be saved in %2: %3.")
                                     .arg(name, storeName(settings), reason)
                                     .toStdString());
    }
}

// A remembered value: one of another type reads as empty, as none stored.
QString readRemembered(const QString &name)
{
    try {
        return SettingsStore::ReadString(name);
    } catch (const SettingsTypeError &) {
        return QString();
    }
}

// Bytes are kept as base64 text, the store holding text only; text that is
// not base64 reads as none.
QByteArray readBytes(const QString &name)
{
    // Without the abort option the decoder skips characters that are not base64 and returns bytes
    // from the rest, so a damaged text would pass as a value.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        readRemembered(name).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

void writeBytes(const QString &name, const QByteArray &bytes)
{
    SettingsStore::WriteString(name, QString::fromLatin1(bytes.toBase64()));
}

// A pair of colour indexes, as stored: an array of two numbers 0..255.
std::optional<DrawingWindowLook::ButtonColours> readColours(const QJsonValue &value)
{
    // toArray() gives an empty array for a missing key or another type, so the size check turns
    // those away as well.
    const QJsonArray indexes = value.toArray();
    if (indexes.size() != 2)
        return std::nullopt;
    DrawingWindowLook::ButtonColours colours{};
    for (int i = 0; i < 2; ++i) {
        // toInt(-1) gives -1 for anything but a whole number, so 3.5 fails the range check. One
        // bad index drops the pair: [12, 300] reads as none, not as half a pair.
        const int index = indexes.at(i).toInt(-1);
        if (!indexes.at(i).isDouble() || index < 0 || index > 255)
            return std::nullopt;
        colours[std::size_t(i)] = index;
    }
    return colours;
}

QJsonArray storedColours(const DrawingWindowLook::ButtonColours &colours)
{
    return QJsonArray{colours[0], colours[1]};
}

} // namespace

namespace SettingsStore {

QString ReadString(const QString &name)
{
    QSettings settings = openStore();
    const QString text = readFrom(settings, name);
    settings.sync();
    return text;
}

std::optional<QString> readStringIfExists(const QString &name)
{
    QSettings settings = openStore();
    std::optional<QString> text;
    // Tells a key that is not there (nothing) from one stored with an empty text (an empty
    // string).
    if (settings.contains(name))
        text = readFrom(settings, name);
    settings.sync();
    return text;
}

void WriteString(const QString &name, const QString &value)
{
    QSettings settings = openStore();
    writeTo(settings, name, value);
}

QString languageCode(const std::function<QString()> &firstStart)
{
    QSettings settings = openStore();
    // A stored code counts even when it is empty, and one that is not text raises
    // SettingsTypeError instead of falling back to firstStart.
    if (settings.contains(LanguageCodeName)) {
        const QString code = readFrom(settings, LanguageCodeName);
        settings.sync();
        return code;
    }
    // Called only when no code is stored. The result is written at once, so later starts find it
    // and do not ask again; if that write fails, the exception leaves and no code is returned.
    const QString code = firstStart();
    writeTo(settings, LanguageCodeName, code);
    return code;
}

QString languageCode()
{
    // This read can write: on a store without a code, "en" is stored as well as returned.
    return languageCode([] { return QStringLiteral("en"); });
}

void setLanguageCode(const QString &code)
{
    WriteString(LanguageCodeName, code);
}

QString paintProgram()
{
    // Gives an empty text both for no program stored and for an empty one; storedPaintProgram
    // keeps the two apart.
    return ReadString(PaintProgramName);
}

std::optional<QString> storedPaintProgram()
{
    return readStringIfExists(PaintProgramName);
}

void setPaintProgram(const QString &path)
{
    WriteString(PaintProgramName, path);
}

// The list is one text, a JSON array of names, so that any character a
// file name may hold survives.
QStringList recentPacks()
{
    // An empty or damaged text gives a null document, whose array() is empty, so the list then
    // reads as empty without an error.
    const QJsonDocument json = QJsonDocument::fromJson(readRemembered(RecentPacksName).toUtf8());
    QStringList packs;
    const QJsonArray names = json.array();
    for (const QJsonValue &name : names) {
        // Entries that are no text or are empty are passed over and do not use up one of the
        // MaxPacks places; the order of the others stays.
        if (name.isString() && !name.toString().isEmpty()
            && packs.size() < RecentPackList::MaxPacks)
            packs.append(name.toString());
    }
    return packs;
}

void setRecentPacks(const QStringList &packs)
{
    // Cut from the end, so the packs at the front survive: of ten given, the first eight are
    // stored.
    const QJsonArray names = QJsonArray::fromStringList(packs.mid(0, RecentPackList::MaxPacks));
    WriteString(RecentPacksName,
                QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
}

QByteArray windowGeometry()
{
    return readBytes(WindowGeometryName);
}

void setWindowGeometry(const QByteArray &geometry)
{
    writeBytes(WindowGeometryName, geometry);
}

QByteArray windowState()
{
    return readBytes(WindowStateName);
}

void setWindowState(const QByteArray &state)
{
    writeBytes(WindowStateName, state);
}

// One text, a JSON object: one access reads or writes it all.
DrawingWindowLook drawingWindowLook()
{
    // A text that is not a JSON object gives an empty one; each field below then fails its own
    // check and stays unset.
    const QJsonObject stored =
        QJsonDocument::fromJson(readRemembered(DrawingWindowName).toUtf8()).object();
    DrawingWindowLook look;
    const QByteArray::FromBase64Result geometry = QByteArray::fromBase64Encoding(
        stored.value(QLatin1String("geometry")).toString().toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (geometry)
        look.geometry = *geometry;
    const QJsonValue zoom = stored.value(QLatin1String("zoom"));
    // The type is checked first because toInt() gives 0 for a missing value, which would look like
    // a stored zoom.
    if (zoom.isDouble())
        look.zoom = zoom.toInt();
    const QJsonValue grid = stored.value(QLatin1String("grid"));
    if (grid.isBool())
        look.grid = grid.toBool();
    // Each pair is judged by itself, so a damaged one leaves the other usable.
    look.pictureColours = readColours(stored.value(QLatin1String("pictureColours")));
    look.maskColours = readColours(stored.value(QLatin1String("maskColours")));
    return look;
}

void setDrawingWindowLook(const DrawingWindowLook &look)
{
    // The object is built from nothing and replaces the stored text whole, so a field that is
    // unset in look disappears from the store rather than keeping its old value.
    QJsonObject stored;
    if (!look.geometry.isEmpty())
        stored.insert(QLatin1String("geometry"), QString::fromLatin1(look.geometry.toBase64()));
    if (look.zoom)
        stored.insert(QLatin1String("zoom"), *look.zoom);
    if (look.grid)
        stored.insert(QLatin1String("grid"), *look.grid);
    if (look.pictureColours)
        stored.insert(QLatin1String("pictureColours"), storedColours(*look.pictureColours));
    if (look.maskColours)
        stored.insert(QLatin1String("maskColours"), storedColours(*look.maskColours));
    WriteString(DrawingWindowName,
                QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}

GameLook gameLook()
{
    const QJsonObject stored =
        QJsonDocument::fromJson(readRemembered(GameLookName).toUtf8()).object();
    GameLook look;
    look.shown = stored.value(QLatin1String("shown")).toBool(false);
    // "#rrggbb", as a colour is written.
    const QString colour = stored.value(QLatin1String("colour")).toString();
    const QString digits = colour.mid(1);
    // toUInt() alone would also take a sign or a "0x" prefix, so every character is checked. For
    // an empty text all_of is true; the size test below refuses that case.
    const bool hex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    });
    // Seven characters are the "#" and six digits: "#1a2B3c" gives 0x1A2B3C, while "#fff" leaves
    // the colour unset.
    if (colour.size() == 7 && colour.startsWith(QLatin1Char('#')) && hex)
        look.colour = std::uint32_t(digits.toUInt(nullptr, 16));
    return look;
}

void setGameLook(const GameLook &look)
{
    QJsonObject stored;
    stored.insert(QLatin1String("shown"), look.shown);
    // The mask drops the bits above the 24 of the colour, and the zero padding keeps six digits:
    // 0xFF is stored as "#0000ff". A shorter text would fail the length check in gameLook.
    if (look.colour)
        stored.insert(QLatin1String("colour"),
                      QStringLiteral("#%1").arg(*look.colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
    WriteString(GameLookName,
                QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}

QString lastFolder(FileToChoose kind)
{
    // Empty when no folder is stored or the value is not text; whether the folder still exists is
    // left to the caller.
    return readRemembered(lastFolderName(kind));
}

void setLastFolder(FileToChoose kind, const QString &folder)
{
    WriteString(lastFolderName(kind), folder);
}

} // namespace SettingsStore
