/*
 * Settles in the constructor how the program goes on: with a text and a status to end on, or with
 * no status and perhaps a pack path. commandLine() supplies the list, the constructor only fills
 * the members, and print() later writes whatever texts they hold. The parser is local, so only
 * those members carry the result.
 */
#include "editor_arguments.h"

#include "qt_own_options.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("hoardwick");
enum ExitStatus { Success = 0, WrongUsage = 2 };

// Qt's help text begins with the program as it was started; the launcher
// starts it by its full path inside the installation, so name it plainly.
QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype optionsAt = text.indexOf(QLatin1String(" [options]"));
    // The 7 is the length of "Usage: ": "Usage: /opt/bin/hoardwick [options] [pack]" becomes
    // "Usage: hoardwick [options] [pack]". A first line of another form is left as it is.
    if (text.startsWith(QLatin1String("Usage: ")) && optionsAt > 0 && optionsAt < lineEnd)
        text.replace(7, optionsAt - 7, ProgramName);
    return text;
}

} // namespace

EditorArguments::EditorArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Edits treasure pack files (tzl*.pac)."));
    // Our own help option: Qt's would add --help-all, whose Qt options only
    // QCommandLineParser::process() can print.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("pack"),
                                 QStringLiteral("The pack file to open at start-up."),
                                 QStringLiteral("[pack]"));

    // Errors come before the other answers, so --help beside an unknown option still gives the
    // error and status 2.
    if (!parser.parse(withoutQtOwnOptions(arguments))) {
        m_errorOutput = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                            .arg(ProgramName, parser.errorText());
        m_exitStatus = WrongUsage;
        return;
    }
    if (parser.isSet(help)) {
        m_output = helpText(parser);
        m_exitStatus = Success;
        return;
    }
    if (parser.isSet(version)) {
        m_output = QStringLiteral("%1 %2\n").arg(ProgramName, QStringLiteral(HOARDWICK_VERSION));
        m_exitStatus = Success;
        return;
    }
    const QStringList packs = parser.positionalArguments();
    if (packs.isEmpty())
        return;
    // Resolved against the working directory of this moment: "a.pac" given in /tmp becomes
    // "/tmp/a.pac".
    m_packPath = QFileInfo(packs.first()).absoluteFilePath();
    // The status stays unset here, so the note is printed and the editor still starts.
    if (packs.size() > 1) {
        m_errorOutput = QStringLiteral("%1: opening only the first pack; ignored: %2\n")
                            .arg(ProgramName, packs.mid(1).join(QLatin1Char(' ')));
    }
}

void EditorArguments::print() const
{
    std::fputs(m_output.toLocal8Bit().constData(), stdout);
    // Standard output may be buffered; flushing it first keeps the two texts in order when both
    // streams end in the same place.
    std::fflush(stdout);
    std::fputs(m_errorOutput.toLocal8Bit().constData(), stderr);
}

QStringList commandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
