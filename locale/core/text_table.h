#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

// Raised when a language or list file cannot be opened; the message names
// the file. Messages of all our exceptions are UTF-8.
class FileOpenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when a line beyond the end of a table is looked up; the message
// gives the line number.
class IndexError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One language text table: the lines of a text file, numbered from 0, held
// as bytes of the code page (CP932) and decoded at every lookup.
class TextTable
{
public:
    // Splits text into lines at CR, LF and CR LF. A last line without a line
    // end is still a line, an empty text has no lines, a NUL ends the text,
    // and every line is kept whole with its blanks.
    static QList<QByteArray> splitLines(const QByteArray &text);

    // Reads the file whole and replaces every line. A file that cannot be
    // read, is not a regular file (a pipe would stall the read) or is larger
    // than MaxLanguageFileBytes (file_read_limits.h) raises FileOpenError,
    // naming the file and the problem, and leaves the table as it was.
    void LoadFromFile(const QString &path);

    int count() const { return int(m_lines.size()); }
    // Whether n is a line of the table; a lookup of any other n raises
    // IndexError.
    bool has(int n) const { return n >= 0 && n < count(); }
    // Line n decoded from CP932; IndexError when n is not a line.
    QString line(int n) const;
    QByteArray lineBytes(int n) const;

    void setLines(QList<QByteArray> lines)
    {
        m_lines = std::move(lines);
        m_source.clear();
    }

    // The file that the lines came from (native separators), named by the
    // index error; empty until a file has been loaded.
    QString source() const { return m_source; }

private:
    // What a lookup of line n beyond the table says (the IndexError's
    // message): the line number, the file and how many lines it has.
    QString missingLineText(int n) const;

    QList<QByteArray> m_lines;
    QString m_source;
};
