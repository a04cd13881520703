// The main window by keyboard alone and as a screen reader sees it: the tab
// order through the picture boxes, their focus frame, their popup opened by
// the Menu key and Shift+F10, a whole round of editing by keys, and the
// names, roles and descriptions of the controls in each language.
#include "message_line.h"
#include "pack_builders.h"
#include "pictures.h"
#include "settings_store.h"
#include "test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest>

#include <memory>

namespace {

// The controls that take the focus, in the order Tab visits them.
QList<QWidget *> tabCycle(const WindowControls &ui)
{
    return {ui.ShortName,    ui.TreasureName,  ui.Comments,     ui.Copyright,
            ui.TreasureList, ui.TreasureImage, ui.TreasureMask, ui.TSCheck};
}

// A key as the user presses it: at the control that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "no control has the focus");
    QTest::keyClick(focused, key, modifiers);
}

// Text typed at the control that has the focus: Latin-1 as key presses,
// other characters as an input method hands them over.
void type(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "no control has the focus");
    if (text == QString::fromLatin1(text.toLatin1())) {
        QTest::keyClicks(focused, text);
        return;
    }
    QInputMethodEvent committed;
    committed.setCommitString(text);
    QApplication::sendEvent(focused, &committed);
}

// Tab until target has the focus; fails after a whole round without it.
void tabTo(QWidget *target)
{
    for (int step = 0; step < 12 && QApplication::focusWidget() != target; ++step)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
}

// Down in an open menu until item is active; fails when it never is.
void downTo(QMenu *menu, QAction *item)
{
    for (int step = 0; step < 8 && menu->activeAction() != item; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), item);
}

QAccessibleInterface *accessibleOf(QWidget *control)
{
    return QAccessible::queryAccessibleInterface(control);
}

// Every object of the tree a screen reader walks from accessible down.
void collectTree(QAccessibleInterface *accessible, QList<QAccessibleInterface *> &tree)
{
    tree.append(accessible);
    for (int i = 0; i < accessible->childCount(); ++i) {
        if (QAccessibleInterface *child = accessible->child(i))
            collectTree(child, tree);
    }
}

// The objects of the window's tree that report the focus, by name.
QStringList focusedObjects(QWidget *window)
{
    QList<QAccessibleInterface *> tree;
    collectTree(accessibleOf(window), tree);
    QStringList focused;
    for (QAccessibleInterface *accessible : tree) {
        if (accessible->state().focused)
            focused << accessible->text(QAccessible::Name);
    }
    return focused;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabVisitsTheBoxesAfterTheList();
    void focusFrameShowsOnTheBoxOnly_data();
    void focusFrameShowsOnTheBoxOnly();
    void menuKeysOpenThePopupAtTheBox_data();
    void menuKeysOpenThePopupAtTheBox();
    void wholeRoundByKeys_data();
    void wholeRoundByKeys();

    void screenReaderNamesAndRoles_data();
    void screenReaderNamesAndRoles();
    void screenReaderSeesWhatIsShownWithOneFocus();
    void boxesDescribeTheirPopup_data();
    void boxesDescribeTheirPopup();

private:
    // The window in the shipped language lang on a pack of these names.
    QString openPack(const QString &lang, const QList<QByteArray> &names);

    std::unique_ptr<TestWindow> m_w;
};

void TestKeyboard::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestKeyboard::cleanup()
{
    if (m_w) {
        // A popup left open would take the next test's keys.
        if (m_w->ui.PopupMenu1)
            m_w->ui.PopupMenu1->close();
        QCOMPARE(m_w->prompts.misplaced, QStringList());
        QCOMPARE(m_w->leftovers(), QStringList());
    }
    m_w.reset();
}

QString TestKeyboard::openPack(const QString &lang, const QList<QByteArray> &names)
{
    SettingsStore::WriteString(QStringLiteral("LANG"), lang);
    if (!m_w->open())
        return QString();
    const QString path = writePack(m_w->scratch, QStringLiteral("tzlkeys.pac"), packOf(names));
    m_w->form().openPackFile(path);
    return m_w->editor().entryCount() == names.size() ? path : QString();
}

// ---- Focus and the popup -------------------------------------------------

// Tab goes round every control once, the boxes right after the list;
// Shift+Tab goes the same way back.
void TestKeyboard::tabVisitsTheBoxesAfterTheList()
{
    QVERIFY(!openPack(QStringLiteral("en"), {"one", "two"}).isEmpty());
    const QList<QWidget *> cycle = tabCycle(m_w->ui);
    m_w->ui.ShortName->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> visited;
    for (int step = 0; step < cycle.size(); ++step) {
        visited << QApplication::focusWidget();
        press(Qt::Key_Tab);
    }
    QCOMPARE(visited, cycle);
    QCOMPARE(QApplication::focusWidget(), cycle.first());
    QList<QWidget *> back;
    for (int step = 0; step < cycle.size(); ++step) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(QApplication::focusWidget());
    }
    QCOMPARE(back, cycle);
}

void TestKeyboard::focusFrameShowsOnTheBoxOnly_data()
{
    QTest::addColumn<QString>("way"); // how the focus is sought
    QTest::addColumn<bool>("focused");
    QTest::newRow("Tab from the list") << "tab" << true;
    QTest::newRow("a left click") << "click" << false;
    QTest::newRow("a right click") << "right click" << false;
}

// The box that has the focus draws a frame in the highlight colour over its
// edge; a click neither takes the focus (a name being typed stays in its
// field) nor shows the frame.
void TestKeyboard::focusFrameShowsOnTheBoxOnly()
{
    QFETCH(QString, way);
    QFETCH(bool, focused);
    QVERIFY(!openPack(QStringLiteral("en"), {"one"}).isEmpty());
    PictureBox *box = m_w->ui.TreasureImage;
    const QImage before = box->grab().toImage();
    if (way == QLatin1String("tab")) {
        m_w->ui.TreasureList->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Tab);
    } else {
        m_w->ui.ShortName->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(box, way == QLatin1String("click") ? Qt::LeftButton : Qt::RightButton);
        m_w->ui.PopupMenu1->close();
    }
    QCOMPARE(box->hasFocus(), focused);
    const QImage after = box->grab().toImage();
    const QColor highlight = box->palette().color(QPalette::Highlight);
    const QPoint edge(1, box->height() / 2);
    const QPoint middle(box->width() / 2, box->height() / 2);
    QCOMPARE(after.pixelColor(edge) == highlight, focused);
    QCOMPARE(before.pixelColor(edge) == highlight, false);
    // The picture itself shows through inside the frame.
    QCOMPARE(after.pixelColor(middle), before.pixelColor(middle));
}

void TestKeyboard::menuKeysOpenThePopupAtTheBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("makeMask"); // Make mask image enabled
    QTest::newRow("picture, Menu") << "picture" << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("picture, Shift+F10")
        << "picture" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("mask, Menu") << "mask" << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
    QTest::newRow("mask, Shift+F10")
        << "mask" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    QTest::newRow("picture, F10 alone: no popup")
        << "picture" << int(Qt::Key_F10) << int(Qt::NoModifier) << true;
}

// The Menu key and Shift+F10 at a box open the picture popup below its
// corner, for that box: the commands act on it (Make mask image only from
// the picture), the first item active for Enter, the popup named after the
// box. Escape closes it and the box keeps the focus.
void TestKeyboard::menuKeysOpenThePopupAtTheBox()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, makeMask);
    QVERIFY(!openPack(QStringLiteral("en"), {"one"}).isEmpty());
    const bool picture = box == QLatin1String("picture");
    PictureBox *target = picture ? m_w->ui.TreasureImage : m_w->ui.TreasureMask;
    // The other box named last: the key must name this one.
    m_w->editor().setImageTag(picture ? ImageKind::Mask : ImageKind::Picture);
    tabTo(target);
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *menu = m_w->ui.PopupMenu1;
    const bool opens = modifiers != Qt::NoModifier || key == Qt::Key_Menu;
    QCOMPARE(menu->isVisible(), opens);
    if (!opens) {
        QCOMPARE(QApplication::focusWidget(), target);
        return;
    }
    QCOMPARE(m_w->editor().imageTag(), std::optional(target->kind()));
    QCOMPARE(menu->pos(), target->mapToGlobal(QPoint(0, target->height())));
    QCOMPARE(m_w->ui.CreateMask->isEnabled(), makeMask);
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction(), menu->actions().first());
    QCOMPARE(menu->accessibleName(), target->accessibleName());
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), target);
}

void TestKeyboard::wholeRoundByKeys_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored"); // the name in the pack
    QTest::newRow("en") << "en"
                        << "Ruby" << QByteArray("Ruby");
    QTest::newRow("ja") << "ja"
                        << "ルビー" << QByteArray("\x83\x8B\x83\x72\x81\x5B");
}

// A round by keys alone, each at the control that has the focus: Ctrl+O
// opens the pack, Down picks the second treasure, the picture is loaded
// through the box's popup opened by the Menu key, Space clears the flag,
// the name is typed over, the three texts typed, Ctrl+S saves; the saved
// pack holds every change and the other treasures as they were.
void TestKeyboard::wholeRoundByKeys()
{
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    SettingsStore::WriteString(QStringLiteral("LANG"), lang);
    QVERIFY(m_w->open());
    const QString path = writePack(m_w->scratch, QStringLiteral("tzlround.pac"),
                                   packOf({"first", "second", "third"}));
    const QString picturePath =
        m_w->scratch.write(QStringLiteral("red.bmp"), redOnBlack().toBytes());
    m_w->prompts.chosenFiles << path << picturePath;
    const WindowControls &ui = m_w->ui;

    press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_w->editor().packPath(), path);
    tabTo(ui.TreasureList);
    press(Qt::Key_Down);
    QCOMPARE(m_w->editor().currentIndex(), 1);
    QCOMPARE(ui.ShortName->text(), QStringLiteral("second"));

    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.TreasureImage);
    press(Qt::Key_Menu);
    QMenu *menu = ui.PopupMenu1;
    QVERIFY(menu->isVisible());
    downTo(menu, ui.OpenBMP);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(!menu->isVisible());
    QCOMPARE(m_w->editor().currentEntry()->Image, redOnBlack());
    QCOMPARE(ui.TreasureImage->bitmap(), redOnBlack());

    tabTo(ui.TSCheck);
    press(Qt::Key_Space);
    QVERIFY(!ui.TSCheck->isChecked());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.ShortName);
    // Tab selected the whole name: typing replaces it.
    type(name);
    const std::pair<QPlainTextEdit *, QString> memos[] = {
        {ui.TreasureName, QStringLiteral("A red gem")},
        {ui.Comments, QStringLiteral("Found in the cave")},
        {ui.Copyright, QStringLiteral("(C) us")},
    };
    for (const auto &[memo, text] : memos) {
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), memo);
        type(text);
    }
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_w->editor().isModified());

    PackDocument saved;
    QVERIFY(ReadPack(path, saved).ok());
    QCOMPARE(saved.entryCount(), 3);
    QCOMPARE(saved.entry(1)->Name, stored);
    QCOMPARE(int(saved.entry(1)->Enabled), 0);
    QCOMPARE(saved.entry(1)->Image, redOnBlack());
    QVERIFY(*saved.entry(0) == *packOf({"first"}).entry(0));
    QVERIFY(*saved.entry(2) == *packOf({"third"}).entry(0));
    QCOMPARE(m_w->editor().packText(PackText::Detail), memos[0].second);
    PackEditor reread(ShippedProgramDir());
    QVERIFY(reread.openPack(path).ok());
    QCOMPARE(reread.packText(PackText::Detail), memos[0].second);
    QCOMPARE(reread.packText(PackText::Comment), memos[1].second);
    QCOMPARE(reread.packText(PackText::Copyright), memos[2].second);
    QCOMPARE(m_w->boxes(), QStringList());
    QCOMPARE(
        m_w->fileChoices(),
        (QStringList{QStringLiteral("choose open pack"), QStringLiteral("choose open picture")}));
}

// ---- What a screen reader sees --------------------------------------------

void TestKeyboard::screenReaderNamesAndRoles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("control"); // its layout name
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    const struct
    {
        const char *control;
        QAccessible::Role role;
        const char *en;
        const char *ja;
    } rows[] = {
        {"TreasureList", QAccessible::List, "Treasures", "宝物リスト"},
        {"TreasureImage", QAccessible::Graphic, "Image", "画像"},
        {"TreasureMask", QAccessible::Graphic, "Mask", "マスク"},
        {"TSCheck", QAccessible::CheckBox, "Enabled", "有効"},
        {"ShortName", QAccessible::EditableText, "Name", "名前"},
        {"TreasureName", QAccessible::EditableText, "Detail", "詳細"},
        {"Comments", QAccessible::EditableText, "Comment", "コメント"},
        {"Copyright", QAccessible::EditableText, "Copyright", "著作権"},
    };
    for (const auto &row : rows) {
        QTest::addRow("en %s", row.control) << "en" << row.control << int(row.role) << row.en;
        QTest::addRow("ja %s", row.control)
            << "ja" << row.control << int(row.role) << QString::fromUtf8(row.ja);
    }
}

// Each control has the role and the name in the language in use that a
// screen reader reads: the caption of the label over it; the boxes are
// graphics with a popup that take the focus.
void TestKeyboard::screenReaderNamesAndRoles()
{
    QFETCH(QString, lang);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QVERIFY(!openPack(lang, {"one"}).isEmpty());
    auto *widget = m_w->form().findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *accessible = accessibleOf(widget);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY(accessible->state().focusable);
    if (role == QAccessible::Graphic)
        QVERIFY(accessible->state().hasPopup);
}

// The hidden base boxes are not in the tree, and the focus is where the
// keys go: the list's current line has it only while the list has it.
void TestKeyboard::screenReaderSeesWhatIsShownWithOneFocus()
{
    QVERIFY(!openPack(QStringLiteral("en"), {"one", "two"}).isEmpty());
    QList<QAccessibleInterface *> tree;
    collectTree(accessibleOf(&m_w->form()), tree);
    for (QAccessibleInterface *accessible : tree) {
        QVERIFY(accessible->object() != m_w->ui.ImageBase);
        QVERIFY(accessible->object() != m_w->ui.MaskBase);
    }
    QVERIFY(tree.contains(accessibleOf(m_w->ui.TreasureImage)));
    QCOMPARE(m_w->ui.ImageBase->focusPolicy(), Qt::NoFocus);

    QAccessibleInterface *list = accessibleOf(m_w->ui.TreasureList);
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface *second = list->child(1);
    QVERIFY(second);
    QCOMPARE(int(second->role()), int(QAccessible::ListItem));
    QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Slot 1: two, enabled"));
    QCOMPARE(list->indexOfChild(second), 1);
    QCOMPARE(second->parent(), list);

    m_w->clickItem(1);
    QTRY_VERIFY(m_w->ui.TreasureList->hasFocus());
    QVERIFY(second->state().selected);
    QCOMPARE(list->focusChild(), second);
    QCOMPARE(focusedObjects(&m_w->form()),
             (QStringList{list->text(QAccessible::Name), second->text(QAccessible::Name)}));

    m_w->ui.ShortName->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_w->ui.ShortName->hasFocus());
    QVERIFY(second->state().selected);
    QVERIFY(!list->focusChild());
    QCOMPARE(focusedObjects(&m_w->form()),
             QStringList{accessibleOf(m_w->ui.ShortName)->text(QAccessible::Name)});
}

void TestKeyboard::boxesDescribeTheirPopup_data()
{
    QTest::addColumn<QString>("lang"); // tt: a language file without the lines
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("mask");
    const QString enExports = QStringLiteral(", Export as PNG, Export as the game shows it");
    const QString enItems =
        QStringLiteral("Draw, Edit, Load from bitmap file, Make mask image") + enExports;
    QTest::newRow("en") << "en"
                        << "Shows the treasure's picture. The Menu key or Shift+F10 opens its "
                           "menu: "
            + enItems
                        << "Shows the treasure's mask. The Menu key or Shift+F10 opens its menu: "
            + enItems;
    const QString jaItems =
        QStringLiteral("描画, 編集, ビットマップファイルから読み込む, マスク画像を作成, PNG "
                       "でエクスポート, ゲームでの見た目でエクスポート");
    QTest::newRow("ja") << "ja"
                        << QStringLiteral("宝物の画像を表示します。メニューキーまたは Shift+F10 "
                                          "でメニューを開きます: ")
            + jaItems
                        << QStringLiteral(
                               "宝物のマスク画像を表示します。メニューキーまたは Shift+F10 "
                               "でメニューを開きます: ")
            + jaItems;
    QTest::newRow("without the lines")
        << "tt"
        << "Shows the treasure's picture. The Menu key or Shift+F10 opens its menu: Draw, E, B, M"
            + enExports
        << "Shows the treasure's mask. The Menu key or Shift+F10 opens its menu: Draw, E, B, M"
            + enExports;
}

// The boxes say what they show and name the items of their popup, in the
// language in use; a language file without the lines says it in English.
// The popup's action for a screen reader opens it at the box.
void TestKeyboard::boxesDescribeTheirPopup()
{
    QFETCH(QString, lang);
    QFETCH(QString, picture);
    QFETCH(QString, mask);
    if (lang == QLatin1String("tt")) {
        QByteArray menus;
        for (const char *line :
             {"F", "O", "S", "X", "C", "I", "L", "H", "A", "E", "B", "M", "12", "13"})
            menus += QByteArray(line) + "\r\n";
        // Every label line before the screen reader's.
        QVERIFY(m_w->openInLanguage(
            menus, QByteArray("l\r\n").repeated(LabelLine::PictureBoxDescription)));
        QCOMPARE(accessibleOf(m_w->ui.TreasureImage)->text(QAccessible::Name), QStringLiteral("l"));
    } else {
        QVERIFY(!openPack(lang, {"one"}).isEmpty());
    }
    QCOMPARE(accessibleOf(m_w->ui.TreasureImage)->text(QAccessible::Description), picture);
    QCOMPARE(accessibleOf(m_w->ui.TreasureMask)->text(QAccessible::Description), mask);

    QAccessibleActionInterface *actions = accessibleOf(m_w->ui.TreasureMask)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QVERIFY(m_w->ui.PopupMenu1->isVisible());
    QCOMPARE(m_w->editor().imageTag(), std::optional(ImageKind::Mask));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
