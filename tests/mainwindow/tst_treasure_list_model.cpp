// The treasure list's model over the pack editor, checked by Qt's model
// tester while the window's commands change the document: the items' own
// texts, the entries' names, what a screen reader reads of them and their
// pictures.
#include "code_page.h"
#include "default_images.h"
#include "hoardwick_application.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "pictures.h"
#include "test_window.h"
#include "treasure_list_model.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

} // namespace

class TestTreasureListModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsAndNames_data();
    void textsAndNames();
    void readTextsSayTheSlotAndTheFlag_data();
    void readTextsSayTheSlotAndTheFlag();
    void pictureIsSharedWithTheBox();
    void anotherPackShowsItsOwnPictures();

private:
    QAbstractItemModel *model() { return m_w->ui.TreasureList->model(); }
    QStringList roleTexts(int role);

    std::unique_ptr<TestWindow> m_w;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestTreasureListModel::init()
{
    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    QCOMPARE(model(), &m_w->form().treasureListModel());
    // Checks the model's structure and signals after every change from now
    // on; a fault fails the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestTreasureListModel::cleanup()
{
    m_tester.reset();
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

QStringList TestTreasureListModel::roleTexts(int role)
{
    QStringList texts;
    for (int row = 0; row < model()->rowCount(); ++row)
        texts.append(model()->index(row, 0).data(role).toString());
    return texts;
}

void TestTreasureListModel::textsAndNames_data()
{
    // Steps: "open" (a pack of Alpha, Beta and a name that does not decode),
    // "open empty" (a pack without entries), "add", "name <row> <text>"
    // (the name typed into that item's entry and committed with Enter).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("texts"); // Qt::DisplayRole
    QTest::addColumn<QStringList>("names"); // NameRole

    // Bytes that form no character show as the code page's decoder shows them.
    const QString odd = CodePage::decode("bad\x82");
    QTest::newRow("names as read") << QStringList{"open"} << QStringList{"Alpha", "Beta", odd}
                                   << QStringList{"Alpha", "Beta", odd};
    QTest::newRow("added entries by their slot")
        << QStringList{"add", "add"} << QStringList{"NewT0", "NewT1"} << QStringList{"New", "New"};
    QTest::newRow("added after opening")
        << QStringList{"open", "add"} << QStringList{"Alpha", "Beta", odd, "NewT3"}
        << QStringList{"Alpha", "Beta", odd, "New"};
    QTest::newRow("a committed name is no item text")
        << QStringList{"open", "name 1 Zircon"} << QStringList{"Alpha", "Beta", odd}
        << QStringList{"Alpha", "Zircon", odd};
    QTest::newRow("an added entry renamed")
        << QStringList{"add", "add", "name 0 Ruby"} << QStringList{"NewT0", "NewT1"}
        << QStringList{"Ruby", "New"};
    QTest::newRow("reading again")
        << QStringList{"open", "name 0 Zircon", "add", "open"} << QStringList{"Alpha", "Beta", odd}
        << QStringList{"Alpha", "Beta", odd};
    QTest::newRow("a pack without entries")
        << QStringList{"add", "name 0 Ruby", "open empty"} << QStringList() << QStringList();
}

void TestTreasureListModel::textsAndNames()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, names);
    PackDocument three;
    three.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    three.appendEntry(entryOf("Beta", true, solidPicture(Green)));
    three.appendEntry(entryOf("bad\x82", true, solidPicture(Blue)));
    const QString pack = writePack(m_w->scratch, QStringLiteral("tzl3.pac"), three);
    const QString empty = writePack(m_w->scratch, QStringLiteral("tzl0.pac"), PackDocument());

    for (const QString &step : std::as_const(steps)) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("open")) {
            m_w->prompts.chosenFiles << (words.size() > 1 ? empty : pack);
            // Opening over changes asks first: the user discards them.
            if (m_w->editor().isModified())
                m_w->prompts.answers << QStringLiteral("Discard");
            m_w->form().OpenTFileClick();
        } else if (words.first() == QLatin1String("add")) {
            m_w->form().AddTreasureClick();
        } else {
            m_w->clickItem(words.at(1).toInt());
            m_w->typeName(words.at(2));
            QTest::keyClick(m_w->ui.ShortName, Qt::Key_Return);
        }
    }
    QCOMPARE(model()->rowCount(), m_w->editor().entryCount());
    QCOMPARE(roleTexts(Qt::DisplayRole), texts);
    QCOMPARE(roleTexts(TreasureListModel::NameRole), names);
    // Opening over changes asks first (and goes on); nothing else is shown.
    for (const QString &event : std::as_const(m_w->prompts.events)) {
        QVERIFY2(event == QLatin1String("save question")
                     || event.startsWith(QLatin1String("choose ")),
                 qPrintable(event));
    }
}

void TestTreasureListModel::readTextsSayTheSlotAndTheFlag_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("read");      // as the pack is opened
    QTest::addColumn<QStringList>("readMoved"); // after the last entry moved to slot 0
    QTest::addColumn<QString>("alphaOff");      // then Alpha's flag switched off

    QTest::newRow("en") << "en"
                        << QStringList{"Slot 0: Alpha, enabled", "Slot 1: Beta, disabled",
                                       "Slot 2: %1 100%, enabled"}
                        << QStringList{"Slot 0: %1 100%, enabled", "Slot 1: Alpha, enabled",
                                       "Slot 2: Beta, disabled"}
                        << "Slot 1: Alpha, disabled";
    QTest::newRow("ja") << "ja"
                        << QStringList{QStringLiteral(u"スロット 0: Alpha、有効"),
                                       QStringLiteral(u"スロット 1: Beta、無効"),
                                       QStringLiteral(u"スロット 2: %1 100%、有効")}
                        << QStringList{QStringLiteral(u"スロット 0: %1 100%、有効"),
                                       QStringLiteral(u"スロット 1: Alpha、有効"),
                                       QStringLiteral(u"スロット 2: Beta、無効")}
                        << QStringLiteral(u"スロット 1: Alpha、無効");
}

// A screen reader reads each item as its slot, its name as the entry holds
// it now and its flag, in the language in use; the items whose slot
// changes are read anew.
void TestTreasureListModel::readTextsSayTheSlotAndTheFlag()
{
    QFETCH(QString, code);
    QFETCH(QStringList, read);
    QFETCH(QStringList, readMoved);
    QFETCH(QString, alphaOff);
    PackDocument three;
    three.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    three.appendEntry(entryOf("Beta", false, solidPicture(Green)));
    // A name that holds a place marker is read as it is.
    three.appendEntry(entryOf("%1 100%", true, solidPicture(Blue)));
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl3.pac"), three);
    m_w->editor().language().setLangCode(code);
    m_w->form().ApplyLanguage();
    m_w->form().OpenTFileClick();

    // What the list's own accessible items say, as a screen reader asks.
    const auto readAloud = [this] {
        QStringList texts;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_w->ui.TreasureList);
        for (int row = 0; list && row < list->childCount(); ++row)
            texts.append(list->child(row)->text(QAccessible::Name));
        return texts;
    };
    QCOMPARE(roleTexts(Qt::AccessibleTextRole), read);
    QCOMPARE(readAloud(), read);

    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    QVERIFY(m_w->editor().moveEntry(2, 0));
    // Qt's accessible items follow a move only while a screen reader is
    // active; the model's texts are what they read then.
    QCOMPARE(roleTexts(Qt::AccessibleTextRole), readMoved);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 2);
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Qt::AccessibleTextRole});

    // The flag switched off is read at once.
    m_w->clickItem(1);
    changed.clear();
    m_w->ui.TSCheck->click();
    QCOMPARE(model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), alphaOff);
    QVERIFY(!changed.isEmpty());
    QVERIFY(changed.last().at(2).value<QList<int>>().contains(Qt::AccessibleTextRole));
}

// The picture is converted once after each change and shared: the list
// item and the picture box show the same image.
void TestTreasureListModel::pictureIsSharedWithTheBox()
{
    PackDocument two;
    two.appendEntry(entryOf("Alpha", true, solidPicture(Red)));
    two.appendEntry(entryOf("Beta", true, solidPicture(Green)));
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzl2.pac"), two);
    m_w->form().OpenTFileClick();

    const auto picture = [this](int row) {
        return model()->index(row, 0).data(TreasureListModel::PictureRole).value<QImage>();
    };
    const QImage first = picture(0);
    const QImage second = picture(1);
    QCOMPARE(first.pixel(16, 16), solidPicture(Red).pixelRgb(16, 16));
    QCOMPARE(first.cacheKey(), m_w->ui.TreasureImage->image().cacheKey());
    // Asked again without a change, the same image.
    QCOMPARE(picture(0).cacheKey(), first.cacheKey());

    // Load from bitmapfile into the picture of entry 0.
    const QString file = m_w->scratch.path(QStringLiteral("blue.bmp"));
    writeFile(file, solidPicture(Blue).toBytes());
    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    m_w->prompts.chosenFiles << file;
    QTest::mouseClick(m_w->ui.TreasureImage, Qt::LeftButton);
    m_w->form().OpenBMPClick();
    QCOMPARE(m_w->boxes(), QStringList());

    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 0);
    QVERIFY(changed.first().at(2).value<QList<int>>().contains(TreasureListModel::PictureRole));
    const QImage loaded = picture(0);
    QVERIFY(loaded.cacheKey() != first.cacheKey());
    QCOMPARE(loaded.pixel(16, 16), solidPicture(Blue).pixelRgb(16, 16));
    QCOMPARE(loaded.cacheKey(), m_w->ui.TreasureImage->image().cacheKey());
    // The other entry keeps its image.
    QCOMPARE(picture(1).cacheKey(), second.cacheKey());

    // Showing the other entry and coming back shows the one image again.
    m_w->clickItem(1);
    QCOMPARE(m_w->ui.TreasureImage->image().cacheKey(), second.cacheKey());
    m_w->clickItem(0);
    QCOMPARE(m_w->ui.TreasureImage->image().cacheKey(), loaded.cacheKey());
}

// Opening another pack shows its pictures, in the list and in the box:
// nothing made for the pack open before is shown again.
void TestTreasureListModel::anotherPackShowsItsOwnPictures()
{
    const auto openPack = [this](const QString &name, int colour) {
        PackDocument pack;
        pack.appendEntry(entryOf("Alpha", true, solidPicture(colour)));
        m_w->prompts.chosenFiles << writePack(m_w->scratch, name, pack);
        m_w->form().OpenTFileClick();
    };
    const auto shownInList = [this] {
        return model()
            ->index(0, 0)
            .data(TreasureListModel::PictureRole)
            .value<QImage>()
            .pixel(16, 16);
    };
    openPack(QStringLiteral("tzl1.pac"), Red);
    QCOMPARE(shownInList(), solidPicture(Red).pixelRgb(16, 16));
    openPack(QStringLiteral("tzl2.pac"), Blue);
    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(shownInList(), solidPicture(Blue).pixelRgb(16, 16));
    QCOMPARE(m_w->ui.TreasureImage->image().pixel(16, 16), solidPicture(Blue).pixelRgb(16, 16));
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestTreasureListModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_treasure_list_model.moc"
