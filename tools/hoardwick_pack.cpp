// hoardwick-pack: creates, shows, unpacks, rebuilds and rewrites treasure
// pack files from the command line, and exchanges a pack's pictures as one
// sheet image.

#include "art_import.h"
#include "art_render.h"
#include "art_sheet.h"
#include "atomic_file.h"
#include "default_images.h"
#include "display_text.h"
#include "file_size_signal.h"
#include "folder_writer.h"
#include "pack_io.h"
#include "pack_manifest.h"
#include "raw_arguments.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Goes to standard output for --help and to standard error after a wrong-usage message. The limits
// and exit codes in it are plain text, so they must be changed together with the checks in
// runNew() and with ExitCode.
const char Usage[] = "Usage: hoardwick-pack COMMAND ARGUMENTS\n"
                     "Creates, shows, unpacks and rebuilds treasure pack files, and exchanges\n"
                     "their pictures as one sheet image.\n"
                     "\n"
                     "  new [--entries N] OUT.pac  write a pack of N new entries (0 to 256,\n"
                     "                             default 0), empty texts and the code NONE\n"
                     "  info PACK                  show the texts, the code and every entry\n"
                     "  extract PACK DIR           write every picture and mask as a bitmap file\n"
                     "                             and every other field into DIR/manifest.txt;\n"
                     "                             DIR must be new or an empty folder, which is\n"
                     "                             kept as it is\n"
                     "  build DIR OUT.pac          write the pack that DIR/manifest.txt describes\n"
                     "  resave IN OUT              read a pack and write it again\n"
                     "  sheet export PACK OUT.png [--masks MASKS.png]\n"
                     "                             write every treasure as the game shows it\n"
                     "                             into one PNG sheet, 16 treasures of 32x32 a\n"
                     "                             row, transparent where the mask is; with\n"
                     "                             --masks the masks alone, black and white\n"
                     "  sheet import PACK SHEET.png OUT.pac\n"
                     "                             write PACK to OUT.pac with the pictures and\n"
                     "                             masks of the sheet's cells that differ from\n"
                     "                             what they show (colours mapped to the nearest\n"
                     "                             of the default palette), cells after the\n"
                     "                             last treasure that are not wholly\n"
                     "                             transparent added as new treasures\n"
                     "  --help                     show this text\n"
                     "  --version                  show the version\n"
                     "\n"
                     "Exit status: 0 on success; 1 when a file cannot be read, is damaged or\n"
                     "cannot be written (nothing is left behind then) or when standard output\n"
                     "cannot be written; 2 on wrong usage.\n";

// The commands return these values up to main() as the exit status that Usage promises, so the
// numbers are part of the interface.
enum ExitCode { Success = 0, Failure = 1, WrongUsage = 2 };

// Writes the text as UTF-8 whatever the locale. fputs stops at a NUL, so text that may hold one
// has to go through displayText() first, which shows it as \x00. Write errors are not looked at
// here: checkStandardOutput() finds those of standard output at the end.
void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// Reports a failure on one line of standard error.
int fail(const QString &message)
{
    QString line = message;
    // Exception and library messages may span lines; each break becomes a space, so "a\nb" is
    // reported as "a b".
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    printLine(stderr, QStringLiteral("hoardwick-pack: ") + line);
    return Failure;
}

// A file problem on one line, the file's name as displayText shows it: a
// name from the command line may hold anything a file name can.
int fail(const FileProblem &problem)
{
    if (problem.path.isEmpty())
        return fail(problem.problem);
    // displayText quotes the name itself: a form's own quotes would double.
    QString form = problem.form;
    form.replace(QLatin1String("\"%1\""), QLatin1String("%1"));
    // Both values go in with one arg() call, which replaces the markers in a single pass. With two
    // calls, a file named "a%2.pac" would have its own %2 filled in with the problem.
    return fail(form.arg(displayText(problem.path), problem.problem));
}

int wrongUsage(const QString &problem)
{
    printLine(stderr, QStringLiteral("hoardwick-pack: ") + problem);
    std::fputs(Usage, stderr);
    return WrongUsage;
}

// Positional arguments; no options are taken.
bool plainArguments(const QStringList &args, int count, QString *problem)
{
    for (const QString &a : args) {
        // Tested before the count, so that "info --x", which has the right number of arguments, is
        // not taken for a file. A file whose name starts with two dashes can be given as "./--x";
        // a single dash is no option here.
        if (a.startsWith(QLatin1String("--"))) {
            *problem = QStringLiteral("unknown option %1").arg(displayText(a));
            return false;
        }
    }
    if (args.size() != count) {
        *problem = QStringLiteral("expected %1 argument(s), got %2").arg(count).arg(args.size());
        return false;
    }
    return true;
}

int runNew(const QStringList &args)
{
    int entries = 0;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString value;
        if (a == QLatin1String("--entries")) {
            if (i + 1 >= args.size())
                return wrongUsage(QStringLiteral("--entries needs a number"));
            value = args[++i];
        } else if (a.startsWith(QLatin1String("--entries="))) {
            value = a.mid(10);
        } else if (a.startsWith(QLatin1String("--"))) {
            return wrongUsage(QStringLiteral("unknown option %1").arg(displayText(a)));
        } else {
            positional << a;
            continue;
        }
        bool ok = false;
        // toInt() gives 0 for text that is no number, which is a valid count, so ok has to be
        // looked at too. An empty value, as in "--entries=", is refused this way.
        entries = value.toInt(&ok);
        if (!ok || entries < 0 || entries > PackDocument::MaxEntries)
            return wrongUsage(QStringLiteral("--entries takes a number from 0 to 256, not %1")
                                  .arg(displayText(value)));
    }
    if (positional.size() != 1)
        return wrongUsage(QStringLiteral("new takes one output file"));

    PackDocument document;
    for (int i = 0; i < entries; ++i)
        document.addNewEntry();
    const FileResult<void> status = WritePack(positional[0], document);
    return status.ok() ? Success : fail(status.problem());
}

QString describeBitmap(const Bitmap &b)
{
    // Chained arg() calls do no harm here, since numbers cannot bring in a marker such as %2.
    return QStringLiteral("%1x%2, %3 bit(s) per pixel, %4 bytes saved")
        .arg(b.width())
        .arg(b.height())
        .arg(b.bitsPerPixel())
        .arg(b.savedForm().size());
}

QString describeText(const QByteArray &text)
{
    return QStringLiteral("%1 (%2 bytes)")
        .arg(displayCodePageText(text), QString::number(text.size()));
}

// Reads the entire pack before printing, so a damaged one leaves standard output empty.
int runInfo(const QStringList &args)
{
    QString problem;
    if (!plainArguments(args, 1, &problem))
        return wrongUsage(problem);
    PackDocument document;
    const FileResult<void> status = ReadPack(args[0], document);
    if (!status.ok())
        return fail(status.problem());

    printLine(stdout, QStringLiteral("detail: ") + describeText(document.text(PackText::Detail)));
    printLine(stdout, QStringLiteral("comment: ") + describeText(document.text(PackText::Comment)));
    printLine(stdout,
              QStringLiteral("copyright: ") + describeText(document.text(PackText::Copyright)));
    printLine(stdout,
              QStringLiteral("code: ")
                  + displayCodePageText(QByteArray(document.PackCode.data(), 4)));
    printLine(stdout, QStringLiteral("entries: %1").arg(document.entryCount()));
    for (int i = 0; i < document.entryCount(); ++i) {
        const TreasureEntry &e = *document.entry(i);
        printLine(stdout,
                  QStringLiteral("entry %1: name %2, enabled %3, value0 %4, code %5, "
                                 "value1 %6, value2 %7, value3 %8")
                      .arg(QString::number(i), displayCodePageText(e.Name),
                           QString::number(e.Enabled), QString::number(e.Value0),
                           displayCodePageText(QByteArray(e.EntryCode.data(), 4)),
                           QString::number(e.Value1), QString::number(e.Value2),
                           QString::number(e.Value3)));
        printLine(stdout, QStringLiteral("  picture: ") + describeBitmap(e.Image));
        printLine(stdout, QStringLiteral("  mask: ") + describeBitmap(e.Mask));
    }
    return Success;
}

// Every file is new; a failure removes what was written.
int runExtract(const QStringList &args)
{
    QString problem;
    if (!plainArguments(args, 2, &problem))
        return wrongUsage(problem);
    PackDocument document;
    const FileResult<void> status = ReadPack(args[0], document);
    if (!status.ok())
        return fail(status.problem());

    // The folder is touched only once the pack has been read, so a damaged pack creates nothing.
    FolderWriter folder(args[1]);
    problem = folder.open();
    // The first problem ends the loop. For a pack of two entries the files are picture-000.bmp,
    // mask-000.bmp, picture-001.bmp, mask-001.bmp and then the manifest; if mask-001.bmp fails,
    // what was created so far is removed when folder goes out of scope.
    for (int i = 0; i < document.entryCount() && problem.isEmpty(); ++i) {
        problem =
            folder.add(PackManifest::pictureFileName(i), document.entry(i)->Image.savedForm());
        if (problem.isEmpty())
            problem =
                folder.add(PackManifest::maskFileName(i), document.entry(i)->Mask.savedForm());
    }
    if (problem.isEmpty())
        problem = folder.add(PackManifest::fileName(), PackManifest::write(document));
    if (!problem.isEmpty())
        return fail(problem);
    // Has to come after the last add(): any return before this line leaves the clean-up to the
    // destructor.
    folder.keep();
    return Success;
}

// Reads the folder completely before the output is touched, so a bad manifest or bitmap leaves
// OUT.pac as it was.
int runBuild(const QStringList &args)
{
    QString problem;
    if (!plainArguments(args, 2, &problem))
        return wrongUsage(problem);
    PackDocument document;
    try {
        // Unlike the pack functions, this one throws. The message already holds the quoted path
        // and the line, so it is reported as plain text.
        document = PackManifest::read(args[0]);
    } catch (const ManifestError &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    const FileResult<void> status = WritePack(args[1], document);
    return status.ok() ? Success : fail(status.problem());
}

int runResave(const QStringList &args)
{
    QString problem;
    if (!plainArguments(args, 2, &problem))
        return wrongUsage(problem);
    PackDocument document;
    FileResult<void> status = ReadPack(args[0], document);
    // IN is in memory by now and OUT is only written when the read went well; one status carries
    // whichever problem came first.
    if (status.ok())
        status = WritePack(args[1], document);
    return status.ok() ? Success : fail(status.problem());
}

// The pack as a sheet, and its masks as a second one when asked: both
// files are written, or neither.
int runSheetExport(const QStringList &args)
{
    QStringList positional;
    QString masksPath;
    // Kept apart from masksPath so that an option with an empty value, as in "--masks=", can be
    // told from no option and is refused below.
    bool masks = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--masks")) {
            if (i + 1 >= args.size())
                return wrongUsage(QStringLiteral("--masks needs a file"));
            masks = true;
            masksPath = args[++i];
        } else if (a.startsWith(QLatin1String("--masks="))) {
            masks = true;
            masksPath = a.mid(8);
        } else if (a.startsWith(QLatin1String("--"))) {
            return wrongUsage(QStringLiteral("unknown option %1").arg(displayText(a)));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2)
        return wrongUsage(QStringLiteral("sheet export takes a pack and an output file"));
    if (masks) {
        if (masksPath.isEmpty())
            return wrongUsage(QStringLiteral("--masks needs a file"));
        // Compared as absolute paths, so "sheet.png" and the full path to the same name count as
        // one file. Writing both would leave just one of the two images.
        if (QFileInfo(masksPath).absoluteFilePath() == QFileInfo(positional[1]).absoluteFilePath())
            return wrongUsage(QStringLiteral("the sheet and its masks need two files"));
    }

    PackDocument document;
    const FileResult<void> status = ReadPack(positional[0], document);
    if (!status.ok())
        return fail(status.problem());
    if (document.entryCount() == 0)
        return fail(QStringLiteral("%1: the pack holds no treasure: there is no sheet to write")
                        .arg(displayText(positional[0])));

    const QString form = QStringLiteral("Cannot write image file %1: %2");
    // The lists run in parallel: index 0 is the sheet and index 1, if asked for, the masks.
    // Whatever is added to paths must be added to images in the same step.
    std::vector<QString> paths{positional[1]};
    std::vector<QImage> images{gameSheet(document)};
    if (masks) {
        paths.push_back(masksPath);
        images.push_back(maskSheet(document));
    }
    std::vector<QByteArray> encoded;
    // Everything is encoded before the first file is written, so an encoding failure leaves both
    // outputs untouched.
    for (size_t i = 0; i < images.size(); ++i) {
        FileResult<QByteArray> png = encodePng(images[i]);
        if (!png) {
            FileProblem problem = png.problem();
            problem.path = paths[i];
            problem.form = form;
            return fail(problem);
        }
        encoded.push_back(std::move(*png));
    }
    std::vector<FileToWrite> files;
    for (size_t i = 0; i < paths.size(); ++i)
        files.push_back(FileToWrite{paths[i], encoded[i]});
    const FileResult<void> written = writeFilesAtomically(files);
    if (!written) {
        FileProblem problem = written.problem();
        problem.form = form;
        return fail(problem);
    }
    return Success;
}

// The pack with what the sheet changes and adds, written to a new pack.
int runSheetImport(const QStringList &args)
{
    QString problem;
    if (!plainArguments(args, 3, &problem))
        return wrongUsage(problem);
    PackDocument document;
    const FileResult<void> status = ReadPack(args[0], document);
    if (!status.ok())
        return fail(status.problem());
    const FileResult<QImage> image = readArtImage(args[1]);
    if (!image)
        return fail(image.problem());
    // Compares the image with the pack as it was read, so it has to run before the entries are
    // changed below.
    const FileResult<SheetImport> sheet = readSheet(*image, document, defaultPalette());
    if (!sheet) {
        FileProblem refused = sheet.problem();
        // readSheet() is given an image and no file name, so the path is added here.
        refused.path = args[1];
        refused.form = QStringLiteral("%1 is not a usable sheet: %2");
        return fail(refused);
    }

    for (const SheetCellChange &change : sheet->changed) {
        TreasureEntry *entry = document.entry(change.slot);
        entry->Image = change.picture;
        entry->Mask = change.mask;
    }
    // Appended behind the existing entries in the order of the list, so the slots already in use
    // keep their numbers. The fields other than picture and mask are those of a new entry.
    for (const SheetCellChange &added : sheet->added) {
        TreasureEntry entry = TreasureEntry::newEntry();
        entry.Image = added.picture;
        entry.Mask = added.mask;
        document.appendEntry(std::move(entry));
    }
    const FileResult<void> written = WritePack(args[2], document);
    if (!written.ok())
        return fail(written.problem());
    printLine(stdout,
              QStringLiteral("%1 treasure(s) changed, %2 added, %3 unchanged")
                  .arg(sheet->changed.size())
                  .arg(sheet->added.size())
                  .arg(sheet->unchanged));
    return Success;
}

// args begins after the word "sheet": for "sheet import A B C" it holds import, A, B and C, and
// runSheetImport() gets the last three.
int runSheet(const QStringList &args)
{
    if (args.isEmpty())
        return wrongUsage(QStringLiteral("sheet needs export or import"));
    if (args[0] == QLatin1String("export"))
        return runSheetExport(args.mid(1));
    if (args[0] == QLatin1String("import"))
        return runSheetImport(args.mid(1));
    return wrongUsage(QStringLiteral("unknown sheet command %1").arg(displayText(args[0])));
}

int run(const QStringList &arguments)
{
    // Looked for among all arguments, so "info --help" shows the usage too and no command runs.
    // With both options given, --help wins.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(Usage, stdout);
        return Success;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        // The version macro must be a string literal, since it is joined to the text at compile
        // time.
        printLine(stdout, QStringLiteral("hoardwick-pack " HOARDWICK_VERSION));
        return Success;
    }
    if (arguments.isEmpty())
        return wrongUsage(QStringLiteral("no command given"));
    const QString command = arguments[0];
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("new"))
        return runNew(rest);
    if (command == QLatin1String("info"))
        return runInfo(rest);
    if (command == QLatin1String("extract"))
        return runExtract(rest);
    if (command == QLatin1String("build"))
        return runBuild(rest);
    if (command == QLatin1String("resave"))
        return runResave(rest);
    if (command == QLatin1String("sheet"))
        return runSheet(rest);
    return wrongUsage(QStringLiteral("unknown command %1").arg(displayText(command)));
}

// Whatever went to standard output must have arrived: a full disk or
// /dev/full fails the run, which would otherwise end with 0 and a cut or
// empty output. Buffered output shows its error only once flushed.
int checkStandardOutput(int status)
{
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    // fflush() only tells about the bytes still waiting. ferror() also remembers a write that
    // failed earlier, when the buffer filled up in the middle of the run.
    if (flushed && !std::ferror(stdout))
        return status;
    // errno belongs to the flush just made; for an earlier failure its value is gone, so the
    // general text is used.
    const QString reason = !flushed && errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                  : QStringLiteral("write error");
    fail(QStringLiteral("cannot write to standard output: ") + reason);
    // An earlier failure keeps its own code: 2 stays 2, and only 0 turns into 1.
    return status == Success ? Failure : status;
}

} // namespace

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    // Looks at the raw arguments before run() uses the ones Qt decoded, since a name that does not
    // survive decoding would point to another file.
    const QString undecodable = firstArgumentNotInSystemEncoding(argc, argv);
    if (!undecodable.isEmpty()) {
        return fail(undecodable
                    + QStringLiteral(": not a valid name in this system's encoding; no file is "
                                     "read or written under another name"));
    }
    int status = Failure;
    try {
        // arguments() starts with the program's name, which run() does not expect, so it is cut
        // off. What no command catches itself ends in the handlers below as a one-line message.
        status = run(QCoreApplication::arguments().mid(1));
    } catch (const std::bad_alloc &) {
        // bad_alloc is a std::exception as well, so its handler has to come first to give this
        // message.
        status = fail(QStringLiteral("not enough memory"));
    } catch (const std::exception &e) {
        status = fail(QString::fromUtf8(e.what()));
    }
    return checkStandardOutput(status);
}
