// The window tells why a pack, a picture or a paint program cannot be used
// in the language in use: the Japanese lines in Japanese, the English texts
// from a language file made before those lines. A file name holding "%1"
// shows as it stands.
#include "error_display.h"
#include "message_line.h"
#include "pictures.h"
#include "settings_store.h"
#include "test_window.h"
#include "text_table.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include <memory>

class TestWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reasonsInTheLanguageInUse_data();
    void reasonsInTheLanguageInUse();

private:
    std::unique_ptr<TestWindow> m_w;
};

void TestWindowLanguage::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestWindowLanguage::cleanup()
{
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

void TestWindowLanguage::reasonsInTheLanguageInUse_data()
{
    QTest::addColumn<bool>("newLines"); // the Japanese message file has the lines of this round
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown"); // the box's text; <file> stands for the file

    const QString cannotOpen = QStringLiteral("ファイルを開けません。\n<file>\n");
    const QString damagedPack = QStringLiteral("tzl %1 damaged.pac");
    QTest::newRow("damaged pack, ja")
        << true << "open damaged pack"
        << QStringLiteral("パック「<file>」を読み込めません: パックとしては短すぎます");
    QTest::newRow("damaged pack, ja without the line")
        << false << "open damaged pack"
        << QStringLiteral("The pack \"<file>\" cannot be read: the file is too short for a pack");
    // A reason of ours, not the system's: a missing pack is told in the
    // system's words.
    QTest::newRow("folder as a pack, ja") << true << "open folder"
                                          << cannotOpen
            + QStringLiteral("通常のファイルではありません（フォルダ、パイプまたはデバイスです）");
    QTest::newRow("folder as a pack, ja without the line")
        << false << "open folder"
        << cannotOpen + QStringLiteral("it is not a regular file (a folder, pipe or device)");
    // A bitmap whose header the rules take but whose pixels are cut short.
    QTest::newRow("picture cut short, ja")
        << true << "load picture"
        << QStringLiteral("「<file>」は使用できるビットマップではありません: "
                          "ビットマップの途中でファイルが終わっています");
    QTest::newRow("picture cut short, ja without the lines")
        << false << "load picture"
        << QStringLiteral(
               "\"<file>\" is not a usable bitmap: the file ends before the bitmap does");
    // One it refuses is read as an image of any format: its size is wrong.
    QTest::newRow("16 x 16 picture, ja")
        << true << "load small picture"
        << QStringLiteral("画像「<file>」は使えません: 画像が 16x16 ピクセルです。宝物の画像は "
                          "32x32 か、それをちょうど整数倍に拡大したものです");
    QTest::newRow("16 x 16 picture, ja without the lines")
        << false << "load small picture"
        << QStringLiteral("The image \"<file>\" cannot be used: The image is 16x16 pixels; a "
                          "treasure's picture is 32x32 or an exact enlargement of it");
    // The warning's own line was there before: its arguments, the program
    // and the reason, are what is new.
    QTest::newRow("no such paint program, ja")
        << true << "paint" << QStringLiteral("<file> | 見つからないか、実行が許可されていません");
    QTest::newRow("no such paint program, ja without the lines")
        << false << "paint" << QStringLiteral("<file> | it was not found, or it may not be run");
    QTest::newRow("an error without a message, ja")
        << true << "unknown error" << QStringLiteral("予期しないエラーが発生しました。");
    QTest::newRow("an error without a message, ja without the line")
        << false << "unknown error" << QStringLiteral("An unexpected error occurred.");
}

void TestWindowLanguage::reasonsInTheLanguageInUse()
{
    QFETCH(bool, newLines);
    QFETCH(QString, action);
    QFETCH(QString, shown);

    ProgramFolder &program = m_w->programFolder();
    if (!newLines) {
        // The Japanese messages as they were before this round's lines.
        const QByteArray shipped = ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.ja"));
        QList<QByteArray> lines = TextTable::splitLines(shipped).mid(0, MessageLine::NoPreview);
        program.write(QStringLiteral("ltexts/hkmessages.ja"), lines.join("\r\n") + "\r\n");
    }
    SettingsStore::setLanguageCode(QStringLiteral("ja"));
    QVERIFY(m_w->open(program.path()));

    QString file;
    QString text;
    if (action == QLatin1String("open damaged pack")) {
        file = m_w->scratch.write(QStringLiteral("tzl %1 damaged.pac"), QByteArray(100, 'x'));
        m_w->prompts.chosenFiles << file;
        m_w->form().OpenTFileClick();
        QCOMPARE(m_w->prompts.errors().size(), 1);
        text = m_w->prompts.errors().first();
    } else if (action == QLatin1String("open folder")) {
        file = m_w->scratch.path(QStringLiteral("tzl %1 folder"));
        QVERIFY(QDir().mkdir(file));
        m_w->prompts.chosenFiles << file;
        m_w->form().OpenTFileClick();
        QCOMPARE(m_w->prompts.texts(QStringLiteral("warning")).size(), 1);
        text = m_w->prompts.texts(QStringLiteral("warning")).first();
    } else if (action.startsWith(QLatin1String("load ")) || action == QLatin1String("paint")) {
        m_w->form().AddTreasureClick();
        QAction *item = m_w->ui.OpenBMP;
        if (action == QLatin1String("load picture")) {
            const QByteArray red = solidPicture(Red).toBytes();
            file = m_w->scratch.write(QStringLiteral("picture %1.bmp"), red.left(red.size() - 100));
            m_w->prompts.chosenFiles << file;
        } else if (action == QLatin1String("load small picture")) {
            file = m_w->scratch.write(QStringLiteral("picture %1.bmp"),
                                      solidPicture(Red, 16).toBytes());
            m_w->prompts.chosenFiles << file;
        } else {
            file = m_w->scratch.path(QStringLiteral("no such %1 painter"));
            SettingsStore::setPaintProgram(file);
            item = m_w->ui.EditImage;
        }
        QTest::mouseClick(m_w->ui.TreasureImage, Qt::RightButton);
        QMenu *menu = m_w->ui.PopupMenu1;
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (action == QLatin1String("load picture")) {
            QCOMPARE(m_w->prompts.errors().size(), 1);
            text = m_w->prompts.errors().first();
        } else if (action == QLatin1String("load small picture")) {
            QCOMPARE(m_w->prompts.texts(QStringLiteral("warning")).size(), 1);
            text = m_w->prompts.texts(QStringLiteral("warning")).first();
        } else {
            // The warning as recorded: its line, then the program and the reason.
            QCOMPARE(m_w->prompts.warnings, QList<int>{MessageLine::PaintProgramNotStarted});
            const QString line =
                QStringLiteral("warning %1: ").arg(int(MessageLine::PaintProgramNotStarted));
            const QString event = m_w->prompts.events.last();
            QVERIFY2(event.startsWith(line), qPrintable(event));
            text = event.mid(line.size());
        }
    } else {
        text = ErrorDisplay::unknownErrorText();
    }
    QCOMPARE(text, shown.replace(QStringLiteral("<file>"), QDir::toNativeSeparators(file)));
}

QTEST_MAIN(TestWindowLanguage)
#include "tst_window_language.moc"
