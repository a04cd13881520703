/*
 * Makes one test row from each file in the targets' corpus folders and passes its bytes to the
 * function listed with that folder, which must return 0. A row carries its target as an index into
 * targets(), so both slots have to read the same unchanged list. If no folder yields a file, a
 * single row with index -1 takes their place and fails with the path that was searched.
 */
#include "fuzz_targets.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using FuzzFunction = int (*)(const std::uint8_t *, std::size_t);

// Replays the kept fuzzing corpus (seeds and every past finding) through the
// same property checks the fuzzers run. A violated property aborts.
class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

static const QList<QPair<QString, FuzzFunction>> &targets()
{
    static const QList<QPair<QString, FuzzFunction>> list = {
        {QStringLiteral("bitmap"), FuzzBitmap},
        {QStringLiteral("pack"), FuzzPack},
        {QStringLiteral("language_lines"), FuzzLanguageLines},
        {QStringLiteral("bitmap_header"), FuzzBitmapHeader},
    };
    return list;
}

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(HOARDWICK_FUZZ_CORPUS));
    int inputs = 0;
    for (int t = 0; t < targets().size(); ++t) {
        const QDir dir(corpus.filePath(targets()[t].first));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            const QString row = targets()[t].first + QLatin1Char('/') + name;
            QTest::newRow(row.toUtf8().constData()) << t << dir.filePath(name);
            ++inputs;
        }
    }
    // Without this row an empty or misplaced corpus would give replay() no data to report on.
    if (inputs == 0)
        QTest::newRow("corpus missing") << -1 << corpus.path();
}

void TestFuzzReplay::replay()
{
    QFETCH(int, target);
    QFETCH(QString, path);
    // This has to come before targets() is indexed below, since -1 is no position in the list.
    QVERIFY2(target >= 0, qPrintable(QStringLiteral("no corpus under ") + path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    QCOMPARE(targets()[target].second(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      std::size_t(bytes.size())),
             0);
}

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
