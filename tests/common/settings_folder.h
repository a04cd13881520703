#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// The per-user settings of the program (and of Qt's own dialogs) in a fresh
// temporary folder for as long as this object lives: every format of the
// user scope is pointed there. Afterwards they point at an empty folder of
// the test program's own, never back at the user's real settings.
class SettingsFolder
{
public:
    // The folder is made in QDir::tempPath(), or in within when given.
    explicit SettingsFolder(const QString &within = QString())
        : m_dir(folderIn(within) + QStringLiteral("/settings-XXXXXX"))
        , m_parking(parking(within))
    {
        if (!m_dir.isValid())
            qFatal("cannot make a temporary settings folder");
        pointAt(m_dir.filePath(QStringLiteral("settings")));
    }
    ~SettingsFolder() { pointAt(m_parking); }

    SettingsFolder(const SettingsFolder &) = delete;
    SettingsFolder &operator=(const SettingsFolder &) = delete;

    // Points the settings at folder from now on.
    static void pointAt(const QString &folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    // From now on nothing can be stored: the settings folder would lie
    // below a regular file, which nobody (not even root) can create.
    // Returns that file's path, which the write errors name.
    QString block()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            qFatal("cannot write %s", qPrintable(blocker));
        pointAt(blocker + QStringLiteral("/settings"));
        return blocker;
    }

    // The program's own store opened directly, for values the program
    // itself would never write (lists, numbers, strings with a NUL).
    static std::unique_ptr<QSettings> raw()
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Orlund"), QStringLiteral("Vessmark"));
    }

    // Whether the store holds the value at all (also an empty one).
    static bool holds(const QString &name) { return raw()->contains(name); }

private:
    static QString folderIn(const QString &within)
    {
        return within.isEmpty() ? QDir::tempPath() : within;
    }
    // One empty folder for the whole test program, made with its first
    // settings folder.
    static QString parking(const QString &within)
    {
        static QTemporaryDir dir(folderIn(within) + QStringLiteral("/no-settings-XXXXXX"));
        if (!dir.isValid())
            qFatal("cannot make a temporary settings folder");
        return dir.path();
    }

    QTemporaryDir m_dir;
    QString m_parking;
};
