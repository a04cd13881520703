// Help > Manual (F1): the manual opened as the desktop opens a file, or a
// warning naming what was not found or could not be opened.
#include "hoardwick_application.h"
#include "manual_file.h"
#include "message_line.h"
#include "test_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QTest>
#include <QUrl>

#include <memory>

class TestHelpManual : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's program for files.
    void openedByTheDesktop(const QUrl &url) { m_opened.append(url); }

private slots:
    void init();
    void cleanup();

    void f1OpensTheManual_data();
    void f1OpensTheManual();

private:
    std::unique_ptr<TestWindow> m_w;
    QList<QUrl> m_opened;
};

void TestHelpManual::init()
{
    m_w = std::make_unique<TestWindow>();
    m_opened.clear();
}

void TestHelpManual::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

void TestHelpManual::f1OpensTheManual_data()
{
    QTest::addColumn<bool>("manual");  // the program folder holds README.md
    QTest::addColumn<bool>("desktop"); // the desktop has a program for it
    QTest::addColumn<QString>("box");  // the warning that comes, with %1

    QTest::newRow("opened") << true << true << QString();
    QTest::newRow("nothing opens it")
        << true << false << QStringLiteral("warning %1: %2").arg(MessageLine::ManualNotOpened);
    QTest::newRow("no manual") << false << true
                               << QStringLiteral("warning %1: %2").arg(MessageLine::ManualNotFound);
}

void TestHelpManual::f1OpensTheManual()
{
    QFETCH(bool, manual);
    QFETCH(bool, desktop);
    QFETCH(QString, box);

    ProgramFolder &program = m_w->programFolder();
    if (manual)
        program.write(QStringLiteral("README.md"), "# The manual\n");
    // The offscreen platform opens nothing by itself.
    if (desktop)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedByTheDesktop");
    QVERIFY(m_w->open(program.path()));

    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key_F1);

    const QString readme = QDir::toNativeSeparators(program.filePath(QStringLiteral("README.md")));
    if (box.isEmpty()) {
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(readme)});
        QCOMPARE(m_w->prompts.events, QStringList());
        return;
    }
    QCOMPARE(m_opened, QList<QUrl>());
    const QString named = manual ? readme : manualPlaces(program.path()).join(QStringLiteral(", "));
    QCOMPARE(m_w->prompts.events, QStringList{box.arg(named)});
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestHelpManual test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_help_manual.moc"
