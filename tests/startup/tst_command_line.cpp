// The editor's command line: what the arguments ask for, the pack that
// start-up opens, and the program answering on the terminal.
#include "editor_arguments.h"
#include "editor_start.h"
#include "failure_report.h"
#include "hoardwick_application.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "test_window.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>

// Tests the command line at three depths: EditorArguments on its own, runEditor inside this
// process, and the built program as a child process. Qt Test calls init and cleanup around every
// data row, so each row has a fresh TestWindow with its own scratch folder and recorded prompts.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void argumentsAreRead_data();
    void argumentsAreRead();
    void startUpOpensTheNamedPack_data();
    void startUpOpensTheNamedPack();
    void missingPackBoxIsCentredBeforeTheWindowShows();
    void programAnswersOnTheTerminal_data();
    void programAnswersOnTheTerminal();

private:
    std::unique_ptr<TestWindow> m_w;
};

void TestCommandLine::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestCommandLine::cleanup()
{
    // Asked before the reset, while the object that knows the leftovers still exists.
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

void TestCommandLine::argumentsAreRead_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program
    // EditorArguments gives an optional status; the test maps an empty one to -1, which no row
    // uses as a real exit status.
    QTest::addColumn<int>("exitStatus");        // -1: the editor starts
    QTest::addColumn<QString>("output");        // what standard output begins with
    QTest::addColumn<QString>("errorOutput");   // what standard error contains
    QTest::addColumn<QString>("pack");          // relative to the working folder

    const QString usage = QStringLiteral("Usage: hoardwick [options] [pack]\n");
    const QString version = QStringLiteral("hoardwick " HOARDWICK_VERSION "\n");
    QTest::newRow("nothing") << QStringList() << -1 << QString() << QString() << QString();
    QTest::newRow("a pack") << QStringList{"tzl01.pac"} << -1 << QString() << QString()
                            << "tzl01.pac";
    // The expected path has no "packs/..", so the path must come back tidied as well as absolute.
    // The test creates none of these files: reading the arguments must not depend on their
    // existence.
    QTest::newRow("a pack in a folder")
        << QStringList{"packs/../tzl01.pac"} << -1 << QString() << QString() << "tzl01.pac";
    QTest::newRow("several packs")
        << QStringList{"tzl01.pac", "tzl02.pac", "tzl03.pac"} << -1 << QString()
        << "opening only the first pack; ignored: tzl02.pac tzl03.pac"
        << "tzl01.pac";
    QTest::newRow("a pack named like an option")
        << QStringList{"--", "-x.pac"} << -1 << QString() << QString() << "-x.pac";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString() << QString();
    // Help wins although the pack comes first, and the pack is then not reported.
    QTest::newRow("-h with a pack")
        << QStringList{"tzl01.pac", "-h"} << 0 << usage << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString()
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString() << QString();
    QTest::newRow("an unknown option") << QStringList{"--open", "tzl01.pac"} << 2 << QString()
                                       << "hoardwick: Unknown option 'open'." << QString();
    // Qt's own options, still in the command line read before the
    // application object exists, are left to it, with their values.
    QTest::newRow("Qt's options with their values")
        << QStringList{"-style", "fusion", "--platform", "offscreen", "tzl01.pac", "-reverse"} << -1
        << QString() << QString() << "tzl01.pac";
    QTest::newRow("a Qt option with its value joined, then --version")
        << QStringList{"-style=fusion", "--version"} << 0 << version << QString() << QString();
    QTest::newRow("a Qt option's name as a pack, after --")
        << QStringList{"--", "-style"} << -1 << QString() << QString() << "-style";
    QTest::newRow("an unknown option beside Qt's")
        << QStringList{"-platform", "offscreen", "--bogus"} << 2 << QString()
        << "hoardwick: Unknown option 'bogus'." << QString();
    // Here "-x" is consumed as the value of "-style", so it is neither an unknown option nor a
    // pack, and the editor starts with nothing to open.
    QTest::newRow("a Qt option's value taken for an option")
        << QStringList{"-style", "-x"} << -1 << QString() << QString() << QString();
}

void TestCommandLine::argumentsAreRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, errorOutput);
    QFETCH(QString, pack);

    // The first element stands for the program's own path, which the rows leave out.
    const EditorArguments read(QStringList{QStringLiteral("/opt/somewhere/hoardwick")} + arguments);
    QCOMPARE(read.exitStatus().value_or(-1), exitStatus);
    QVERIFY2(read.output().startsWith(output), qPrintable(read.output()));
    // Every string starts with and contains the empty string, so the checks on the text alone
    // would pass for a row that expects silence. Comparing emptiness makes an empty column mean
    // that nothing is printed.
    QCOMPARE(read.output().isEmpty(), output.isEmpty());
    QVERIFY2(read.errorOutput().contains(errorOutput), qPrintable(read.errorOutput()));
    QCOMPARE(read.errorOutput().isEmpty(), errorOutput.isEmpty());
    // An empty name is kept apart, because resolving it against the current folder would give the
    // folder itself instead of no pack.
    QCOMPARE(read.packPath(), pack.isEmpty() ? QString() : QDir::current().absoluteFilePath(pack));
}

void TestCommandLine::startUpOpensTheNamedPack_data()
{
    QTest::addColumn<QString>("pack"); // "good", "missing", "damaged"

    QTest::newRow("a pack") << "good";
    QTest::newRow("a missing pack") << "missing";
    QTest::newRow("a damaged pack") << "damaged";
}

// As File > Open after its dialog: the pack is shown, or the same warning or
// error is shown and the window stays empty.
void TestCommandLine::startUpOpensTheNamedPack()
{
    QFETCH(QString, pack);
    const bool missing = pack == QLatin1String("missing");
    const bool damaged = pack == QLatin1String("damaged");
    const QString path = m_w->scratch.path(QStringLiteral("tzl01.pac"));
    if (!missing) {
        const QByteArray bytes = serializePack(twoEntryPack());
        // The damaged pack is a valid one cut after 500 bytes. The file exists and opens, so the
        // failure comes from its contents, unlike the missing pack, which is never written.
        writeFile(path, pack == QLatin1String("good") ? bytes : bytes.left(500));
    }

    // Stays empty if the callback finds no main window, which the check after the run reports.
    std::optional<PackDocument> shown;
    QString caption, firstName, cannotOpen;
    // Queued before runEditor, which blocks until the editor ends, so the window can only be
    // examined from inside its event loop. Everything needed later is copied out before the window
    // is closed.
    QTimer::singleShot(0, this, [&] {
        TMainForm *form = shownMainForm();
        if (!form) {
            // Without a window there is nothing to close, so the loop is ended here to keep the
            // test from hanging.
            QCoreApplication::quit();
            return;
        }
        shown = form->editor().document();
        caption = form->windowHandle()->title();
        firstName = form->findChild<QLineEdit *>(QStringLiteral("ShortName"))->text();
        cannotOpen = form->editor().language().messageTexts().line(MessageLine::CannotOpen);
        form->close();
    });
    // The status is 0 for all three rows: a pack that cannot be opened does not make start-up
    // fail. Passing the prompts lets the test read the messages afterwards without answering a
    // box.
    QCOMPARE(runEditor(*qApp, ShippedProgramDir(), path, &m_w->prompts), 0);

    QVERIFY(shown);
    if (pack == QLatin1String("good")) {
        QCOMPARE(*shown, twoEntryPack());
        QCOMPARE(caption, QStringLiteral("tzl01.pac - Hoardwick"));
        QCOMPARE(firstName, QStringLiteral("First"));
    } else {
        QCOMPARE(*shown, PackDocument());
        QCOMPARE(caption, QStringLiteral("Hoardwick"));
    }
    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    // A missing pack gives one warning and no error; a damaged one gives one error and no warning.
    QCOMPARE(warnings.size(), missing ? 1 : 0);
    if (missing) {
        QVERIFY2(isFailureReport(warnings[0], cannotOpen, path, systemReason(ENOENT)),
                 qPrintable(warnings[0]));
    }
    const QStringList errors = m_w->prompts.errors();
    QCOMPARE(errors.size(), damaged ? 1 : 0);
    if (damaged)
        QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
    // Counts prompts of every kind, so an additional question or notice fails the row too.
    QCOMPARE(m_w->prompts.events.size(), missing || damaged ? 1 : 0);
}

// The real box about a missing pack comes before the main window shows: it
// has no owner and is centred on the screen, not placed from a window the
// window manager has not placed yet. The window follows once it is closed.
void TestCommandLine::missingPackBoxIsCentredBeforeTheWindowShows()
{
    const QString path = m_w->scratch.path(QStringLiteral("tzlmissing.pac"));
    // The starting values are the failing ones: if the handler never runs, the checks below cannot
    // pass by accident.
    bool windowShownFirst = true;
    QPoint boxCentre;
    QString text;
    bool ownerless = false;
    // Registered before the run, because the box blocks inside runEditor and can only be inspected
    // and answered from its own event loop.
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        TMainForm *form = shownMainForm();
        windowShownFirst = form && form->isVisible();
        ownerless = box->parentWidget() == nullptr;
        boxCentre = box->frameGeometry().center();
        text = box->text();
        // Must come last: the click closes the box and lets start-up go on to show the window.
        box->button(QMessageBox::Ok)->click();
    });
    // Runs in the box's event loop too: it waits for the window to show.
    bool shownAfter = false;
    int tries = 0;
    QTimer closer;
    closer.setInterval(10);
    // Captures locals by reference, which holds because runEditor returns before they go out of
    // scope.
    connect(&closer, &QTimer::timeout, this, [&] {
        TMainForm *form = shownMainForm();
        shownAfter = form && form->isVisible();
        if (shownAfter) {
            closer.stop();
            form->close();
        } else if (++tries > 1000) {
            closer.stop();
            QCoreApplication::quit();
        }
    });
    closer.start();
    // No prompts are passed here, so the real message box appears.
    runEditor(*qApp, ShippedProgramDir(), path);

    QVERIFY(run->ran && !run->forced);
    QVERIFY(!windowShownFirst);
    QVERIFY(ownerless);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance is the horizontal and vertical offsets added: 2 and 2 pixels pass, 3 and 2 do
    // not. This leaves room for rounding when sizes are halved.
    QVERIFY2((boxCentre - screenCentre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                            .arg(boxCentre.x())
                            .arg(boxCentre.y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY(shownAfter);
}

void TestCommandLine::programAnswersOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QByteArray>("output");      // what standard output begins with
    QTest::addColumn<QByteArray>("errorOutput"); // what standard error contains
    // With false the child gets neither a display nor a platform name, so a Qt GUI application
    // object could not start in it; the answer has to come before one is needed.
    QTest::addColumn<bool>("display");           // false: no display of any kind

    const QByteArray usage("Usage: hoardwick [options] [pack]\n");
    const QByteArray version("hoardwick " HOARDWICK_VERSION "\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArray() << true;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray() << true;
    // On a terminal without a display, as over ssh: no window is needed.
    QTest::newRow("--help, no display")
        << QStringList{"--help"} << 0 << usage << QByteArray() << false;
    QTest::newRow("-v with a pack, no display")
        << QStringList{"tzl01.pac", "-v"} << 0 << version << QByteArray() << false;
    // Qt's own options are taken away by the application object first.
    QTest::newRow("a Qt option, then --version")
        << QStringList{"-style", "fusion", "--version"} << 0 << version << QByteArray() << true;
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << 2 << QByteArray()
                                       << QByteArray("hoardwick: Unknown option 'bogus'.") << true;
    // Every wrong command line is told without a window too.
    QTest::newRow("an unknown option, no display")
        << QStringList{"--bogus"} << 2 << QByteArray()
        << QByteArray("hoardwick: Unknown option 'bogus'.") << false;
    QTest::newRow("a Qt option, then an unknown one, no display")
        << QStringList{"-style", "fusion", "tzl01.pac", "-x"} << 2 << QByteArray()
        << QByteArray("hoardwick: Unknown option 'x'.") << false;
}

// The program itself, with settings of its own: it answers and ends
// without a window.
void TestCommandLine::programAnswersOnTheTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errorOutput);
    QFETCH(bool, display);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Home and configuration folders point into the scratch folder, so the user's own settings
    // play no part and any file written there can be detected.
    environment.insert(QStringLiteral("HOME"), m_w->scratch.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_w->scratch.path(QStringLiteral("config")));
    if (display) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // All three go: any one left over from the calling environment could still lead Qt to a
        // display or a platform plugin.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HOARDWICK_EXE), arguments);
    // Also false when the program cannot be started at all, not only after a minute's wait.
    QVERIFY2(program.waitForFinished(60000), "the program did not end");
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitStatus);
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(out.startsWith(output), out.constData());
    QCOMPARE(out.isEmpty(), output.isEmpty());
    // Standard error is only searched, not required to be empty, so other lines there do not fail
    // a row. Standard output is held to silence where none is expected.
    QVERIFY2(err.contains(errorOutput), err.constData());
    // The program wrote no settings.
    QVERIFY(!QFile::exists(m_w->scratch.path(QStringLiteral("config"))));
}

int main(int argc, char *argv[])
{
    // A main of its own, since the tests hand this application object to runEditor through qApp.
    // It is declared before the test object and so outlives it.
    HoardwickApplication app(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_command_line.moc"
