#include "settings_store.h"

#include <QDir>
#include <QSettings>
#include <QVariant>

namespace {

// The names the values are stored under.
const QString LanguageCodeName = QStringLiteral("LANG");
const QString PaintProgramName = QStringLiteral("GEDIT");

// One access: a fresh store for the one key; it is synced and closed when
// the caller's scope ends.
QSettings openStore()
{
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
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void writeTo(QSettings &settings, const QString &name, const QString &value)
{
    settings.setValue(name, value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        const QString reason = settings.status() == QSettings::AccessError
            ? QStringLiteral("it cannot be written")
            : QStringLiteral("its contents are damaged");
        throw SettingsWriteError(QStringLiteral("The setting \"%1\" could not be saved in %2: %3.")
                                     .arg(name, storeName(settings), reason)
                                     .toStdString());
    }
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

QString languageCode()
{
    QSettings settings = openStore();
    if (settings.contains(LanguageCodeName)) {
        const QString code = readFrom(settings, LanguageCodeName);
        settings.sync();
        return code;
    }
    const QString code = QStringLiteral("en");
    writeTo(settings, LanguageCodeName, code);
    return code;
}

void setLanguageCode(const QString &code)
{
    WriteString(LanguageCodeName, code);
}

QString paintProgram()
{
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

} // namespace SettingsStore
