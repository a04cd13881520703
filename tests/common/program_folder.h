#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The folder the build puts the program's data in: the shipped language
// files, the language list and the reference palette. Tests only read it.
inline QString ShippedProgramDir()
{
    return QDir::toNativeSeparators(QStringLiteral(HOARDWICK_PROGRAM_DIR));
}

// A program folder of the test's own, to change at will: a temporary folder
// holding copies of the shipped language files, language list and
// reference palette.
class ProgramFolder
{
public:
    // The folder is made in QDir::tempPath(), or in within when given.
    explicit ProgramFolder(const QString &within = QString())
        : m_dir((within.isEmpty() ? QDir::tempPath() : within) + QStringLiteral("/program-XXXXXX"))
    {
        if (!m_dir.isValid())
            qFatal("cannot make a temporary program folder");
        copyData(QDir(ShippedProgramDir()), QDir(m_dir.path()));
    }

    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    // As the program names its folder: native separators, none at the end.
    QString path() const { return QDir::toNativeSeparators(m_dir.path()); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Writes (or replaces) a file; relative to the folder.
    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = filePath(relative);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    void remove(const QString &relative) const { QFile::remove(filePath(relative)); }

    // Language code with these three files (lines ended as the bytes say).
    void addLanguage(const QString &code, const QByteArray &menus, const QByteArray &labels,
                     const QByteArray &messages) const
    {
        write(QStringLiteral("ltexts/hkmenuitems.") + code, menus);
        write(QStringLiteral("ltexts/hklabels.") + code, labels);
        write(QStringLiteral("ltexts/hkmessages.") + code, messages);
    }

    // The language list with these lines, each ended by CR LF.
    void setLanguageList(const QList<QByteArray> &lines) const
    {
        QByteArray bytes;
        for (const QByteArray &line : lines)
            bytes += line + "\r\n";
        write(QStringLiteral("Hdwkllist.cfg"), bytes);
    }

    // A shipped file's bytes; relative to the shipped folder.
    static QByteArray shipped(const QString &relative)
    {
        QFile file(QDir(ShippedProgramDir()).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the shipped %s", qPrintable(relative));
        return file.readAll();
    }

private:
    // The program's data only: the shipped folder also holds every program
    // the build makes.
    static void copyData(const QDir &from, const QDir &to)
    {
        QStringList names{QStringLiteral("Hdwkllist.cfg"), QStringLiteral("Hdwkpl.dat")};
        if (!to.mkdir(QStringLiteral("ltexts")))
            qFatal("cannot make %s", qPrintable(to.filePath(QStringLiteral("ltexts"))));
        const QDir texts(from.filePath(QStringLiteral("ltexts")));
        for (const QString &name : texts.entryList(QDir::Files))
            names.append(QStringLiteral("ltexts/") + name);
        for (const QString &name : std::as_const(names)) {
            if (!QFile::copy(from.filePath(name), to.filePath(name)))
                qFatal("cannot copy %s", qPrintable(from.filePath(name)));
        }
    }

    QTemporaryDir m_dir;
};
