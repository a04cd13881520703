#pragma once

#include <QByteArray>
#include <QString>

class TextTable;

// A bitmap file of the edit command in a given folder, named
// "hdwk<seconds>.bmp" after the current time. The file is created new,
// never opened if anything (file or link) already has its name, and only
// its owner may read or write it; a taken name moves on to the next number.
// The file is deleted when the object goes, on every path.
class TempBitmapFile
{
public:
    // How many names are tried before giving up.
    static constexpr int MaxAttempts = 100;

    // Creates the file in folder (normally paintFileFolder()) and writes the
    // bytes. Raises ImageFileError naming the folder or file on failure, in
    // the lines of messages; nothing is left behind then.
    TempBitmapFile(const QString &folder, const QByteArray &bytes, const TextTable &messages);
    ~TempBitmapFile();

    TempBitmapFile(const TempBitmapFile &) = delete;
    TempBitmapFile &operator=(const TempBitmapFile &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};
