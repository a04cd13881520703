#pragma once

#include <QString>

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

// The per-user settings: string values "LANG" and "GEDIT" under one key
// (organisation "Orlund", application "Vessmark"). Every call is one short
// access: a fresh store is opened, used, synced and closed again.
namespace SettingsStore {

// A missing value reads as empty; a NUL inside the data ends the string;
// a value that is not a string raises SettingsTypeError.
QString ReadString(const QString &name);
// One access that reads a value only when it exists (read as ReadString).
std::optional<QString> readStringIfExists(const QString &name);
// Raises SettingsWriteError when the value cannot be stored.
void WriteString(const QString &name, const QString &value);

// Start-up: the language code stored in "LANG" (even when empty), or "en"
// written at once when the value is missing.
QString readLanguageCodeAtStartup();

} // namespace SettingsStore
