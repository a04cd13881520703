#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The editor's command line, `hoardwick [options] [PACK]`, read as the
// program was given it (the program first) before the application object
// exists, Qt's own options left to that object: --help and --version answer and
// end the program, a wrong option ends it with status 2, and a pack named
// is opened after start-up (of several, the first; the rest are ignored
// with a note on standard error).
class EditorArguments
{
public:
    explicit EditorArguments(const QStringList &arguments);

    // The status to end with at once, after printing; nothing when the
    // editor is to start.
    std::optional<int> exitStatus() const { return m_exitStatus; }
    // What goes to standard output and to standard error first.
    const QString &output() const { return m_output; }
    const QString &errorOutput() const { return m_errorOutput; }
    // Writes output() and errorOutput() to their streams.
    void print() const;

    // The pack to open after start-up, made absolute; empty for none.
    const QString &packPath() const { return m_packPath; }

private:
    std::optional<int> m_exitStatus;
    QString m_output;
    QString m_errorOutput;
    QString m_packPath;
};

// The command line as the program was given it, program first, decoded as
// QCoreApplication::arguments() decodes it, for reading before the
// application object exists (Qt's own options are still in it then).
QStringList commandLine(int argc, char **argv);
