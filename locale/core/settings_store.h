#pragma once

#include "drawing_window_look.h"
#include "game_look.h"
#include "user_prompts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// Raised when a settings value cannot be written; the message names the value.
class SettingsWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when a settings value is not a string; the message names the value.
class SettingsTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The per-user settings: string values under one key (organisation
// "Orlund", application "Vessmark"), the language code and the paint
// program. Every call is one short access: a fresh store is opened, used,
// synced and closed again.
namespace SettingsStore {

// A missing value reads as empty; a NUL inside the data ends the string;
// a value that is not a string raises SettingsTypeError.
QString ReadString(const QString &name);
// One access that reads a value only when it exists (read as ReadString).
std::optional<QString> readStringIfExists(const QString &name);
// Raises SettingsWriteError when the value cannot be stored.
void WriteString(const QString &name, const QString &value);

// The language code, read at start-up: the one stored (even when empty), or
// when none is, firstStart() (never called otherwise), written at once.
QString languageCode(const std::function<QString()> &firstStart);
// The same with "en" for a first start.
QString languageCode();
void setLanguageCode(const QString &code);

// The paint program's path: empty when none is stored.
QString paintProgram();
// The same, nothing when none is stored (one access).
std::optional<QString> storedPaintProgram();
void setPaintProgram(const QString &path);

// What the editor remembers between starts. A stored value that cannot be
// read as its kind (another type, damaged text) reads as the default, never
// raises; the setters raise SettingsWriteError as WriteString does.

// The packs opened or saved last, newest first, as stored (at most
// RecentPackList::MaxPacks; empty names left out). Nothing stored: none.
QStringList recentPacks();
void setRecentPacks(const QStringList &packs);

// The window's geometry and its bars' state as Qt saves them; empty when
// none is stored or it is damaged.
QByteArray windowGeometry();
void setWindowGeometry(const QByteArray &geometry);
QByteArray windowState();
void setWindowState(const QByteArray &state);

// How the drawing window was left; what is missing or damaged in the
// stored value is not known.
DrawingWindowLook drawingWindowLook();
void setDrawingWindowLook(const DrawingWindowLook &look);

// View > As the game shows it and its background; what is missing or
// damaged in the stored value reads as the default (not shown, the
// checkerboard).
GameLook gameLook();
void setGameLook(const GameLook &look);

// The folder last chosen in the file dialog of kind; empty when none is.
QString lastFolder(FileToChoose kind);
void setLastFolder(FileToChoose kind, const QString &folder);

} // namespace SettingsStore
