// The Edit menu of the main window: its items and keys in each language,
// Undo and Redo named after their steps, the editing keys of the text fields
// and of the window, the treasure commands from the menu, the keys and a
// drag in the list, and the list model kept right under Qt's model tester
// all along.
#include "message_line.h"
#include "pack_builders.h"
#include "settings_store.h"
#include "test_window.h"
#include "treasure_list_model.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

QList<QByteArray> namesOf(const PackEditor &editor)
{
    QList<QByteArray> names;
    for (int slot = 0; slot < editor.entryCount(); ++slot)
        names << editor.entry(slot)->Name;
    return names;
}

const QString DeleteQuestion = QStringLiteral("question %1").arg(MessageLine::DeleteQuestion);

} // namespace

class TestEditMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void undoAndRedoNameTheirSteps_data();
    void undoAndRedoNameTheirSteps();

    void keysRunTheCommands_data();
    void keysRunTheCommands();
    void editingKeysFollowTheFocus_data();
    void editingKeysFollowTheFocus();
    void editItemsActOnTheFocusedField_data();
    void editItemsActOnTheFocusedField();
    void undoKeysTakeBackWholeSteps();
    void typingInAMemoIsOneStep();
    void deleteTheOnlyEntry();
    void commandsFollowTheCurrentEntry();

    void dragMovesTheEntry_data();
    void dragMovesTheEntry();

private:
    // The window on a pack of entries with these names, entry `current`
    // current and the list model under the tester.
    bool openPack(const QList<QByteArray> &names, int current = 0);
    // A drop of data at the place of row in the list (below the last row
    // when row is past it); whether the list took it.
    bool drop(QMimeData *data, int row);

    std::unique_ptr<TestWindow> m_w;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestEditMenu::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestEditMenu::cleanup()
{
    m_tester.reset();
    if (m_w)
        QCOMPARE(m_w->prompts.misplaced, QStringList());
    m_w.reset();
}

bool TestEditMenu::openPack(const QList<QByteArray> &names, int current)
{
    if (!m_w->open())
        return false;
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_w->ui.TreasureList->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_w->form().openPackFile(writePack(m_w->scratch, QStringLiteral("tzlmenu.pac"), packOf(names)));
    m_w->editor().setCurrentIndex(current);
    return m_w->editor().entryCount() == names.size();
}

bool TestEditMenu::drop(QMimeData *data, int row)
{
    const std::unique_ptr<QMimeData> carried(data);
    TreasureListBox *list = m_w->ui.TreasureList;
    const int rows = list->model()->rowCount();
    const QRect last = m_w->itemRect(rows - 1);
    const QPoint at =
        row < rows ? m_w->itemRect(row).center() : QPoint(last.center().x(), last.bottom() + 4);
    // As the platform delivers a drag: to the window, entered, moved, dropped.
    QWindow *window = m_w->form().windowHandle();
    const QPoint pos = list->viewport()->mapTo(&m_w->form(), at);
    QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted())
        move.accept();
    QCoreApplication::sendEvent(window, &move);
    if (!move.isAccepted() || move.dropAction() != Qt::MoveAction)
        return false;
    QDropEvent dropped(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &dropped);
    return dropped.isAccepted();
}

// ---- The menu ------------------------------------------------------------

void TestEditMenu::menuItems_data()
{
    QTest::addColumn<QString>("lang"); // "tt": a language made before the Edit menu
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("items");

    const QStringList english{"&Undo",       "&Redo",     "",    "Cu&t",       "C&opy",  "Pa&ste",
                              "Select &All", "",          "Add", "Dupli&cate", "Delete", "",
                              "Move U&p",    "Move Do&wn"};
    QTest::addRow("en") << "en" << QStringList{"&File", "&Edit", "&View", "&Config", "&Help"}
                        << english;
    QTest::addRow("ja") << "ja"
                        << QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "設定(&C)",
                                       "ヘルプ(&H)"}
                        << QStringList{"元に戻す(&U)",
                                       "やり直し(&R)",
                                       "",
                                       "切り取り(&T)",
                                       "コピー(&O)",
                                       "貼り付け(&S)",
                                       "すべて選択(&A)",
                                       "",
                                       "追加",
                                       "複製(&C)",
                                       "削除",
                                       "",
                                       "上へ移動(&P)",
                                       "下へ移動(&W)"};
    QStringList withoutLines = english;
    withoutLines[8] = QStringLiteral("12");
    withoutLines[10] = QStringLiteral("13");
    QTest::addRow("without the lines")
        << "tt" << QStringList{"F", "&Edit", "&View", "C", "H"} << withoutLines;
}

// The Edit menu stands between File and Config (View after it), its items in their
// language; a language file without their lines shows them in English.
void TestEditMenu::menuItems()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, items);
    if (lang == QLatin1String("tt")) {
        QByteArray menus;
        for (const char *line :
             {"F", "O", "S", "X", "C", "I", "L", "H", "A", "E", "B", "M", "12", "13", "&Save"})
            menus += QByteArray(line) + "\r\n";
        QVERIFY(m_w->openInLanguage(menus, QByteArray("l\r\n").repeated(17)));
    } else {
        SettingsStore::WriteString(QStringLiteral("LANG"), lang);
        QVERIFY(m_w->open());
    }
    QStringList shownTitles;
    for (QAction *menu : m_w->ui.MainMenu1->actions())
        shownTitles << menu->text();
    QCOMPARE(shownTitles, titles);

    const QMenu *edit = m_w->ui.MainMenu1->actions().at(1)->menu();
    QVERIFY(edit);
    QStringList shownItems;
    for (const QAction *item : edit->actions()) {
        shownItems << item->text();
        QVERIFY(item->isSeparator() || item->isVisible());
    }
    QCOMPARE(shownItems, items);
}

void TestEditMenu::undoAndRedoNameTheirSteps_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("undo"); // after a rename
    QTest::addColumn<QString>("redo"); // once it is undone
    QTest::addRow("en") << "en"
                        << "&Undo Rename"
                        << "&Redo Rename";
    QTest::addRow("ja") << "ja"
                        << "元に戻す 名前の変更(&U)"
                        << "やり直し 名前の変更(&R)";
}

// Undo and Redo say what they would take back or do again, and are
// disabled when there is nothing.
void TestEditMenu::undoAndRedoNameTheirSteps()
{
    QFETCH(QString, lang);
    QFETCH(QString, undo);
    QFETCH(QString, redo);
    SettingsStore::WriteString(QStringLiteral("LANG"), lang);
    QVERIFY(openPack({"a", "b"}));
    QAction *undoItem = m_w->form().findChild<QAction *>(QStringLiteral("UndoStep"));
    QAction *redoItem = m_w->form().findChild<QAction *>(QStringLiteral("RedoStep"));
    QVERIFY(undoItem && redoItem);
    QVERIFY(!undoItem->isEnabled());
    QVERIFY(!redoItem->isEnabled());

    m_w->typeName(QStringLiteral("Ruby"));
    QTest::keyClick(m_w->ui.ShortName, Qt::Key_Return);
    QCOMPARE(undoItem->text(), undo);
    QVERIFY(undoItem->isEnabled());
    QVERIFY(!redoItem->isEnabled());
    undoItem->trigger();
    QCOMPARE(redoItem->text(), redo);
    QVERIFY(!undoItem->isEnabled());
    QVERIFY(redoItem->isEnabled());
    QCOMPARE(m_w->ui.ShortName->text(), QStringLiteral("a"));
}

// ---- Keys and commands ---------------------------------------------------

void TestEditMenu::keysRunTheCommands_data()
{
    QTest::addColumn<QString>("focus"); // the control the key goes to
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("answer"); // to the delete question, if any
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shownName"); // the name field then

    using Names = QList<QByteArray>;
    const QKeySequence del(Qt::Key_Delete);
    QTest::addRow("Insert adds") << "list" << QKeySequence(Qt::Key_Insert) << ""
                                 << Names{"a", "b", "c", "New"} << 3 << "New";
    QTest::addRow("Ctrl+D duplicates") << "name" << QKeySequence(Qt::CTRL | Qt::Key_D) << ""
                                       << Names{"a", "b", "c", "b"} << 3 << "b";
    QTest::addRow("Alt+Up moves up")
        << "list" << QKeySequence(Qt::ALT | Qt::Key_Up) << "" << Names{"b", "a", "c"} << 0 << "b";
    QTest::addRow("Alt+Down moves down")
        << "memo" << QKeySequence(Qt::ALT | Qt::Key_Down) << "" << Names{"a", "c", "b"} << 2 << "b";
    QTest::addRow("Delete in the list, Yes")
        << "list" << del << "Yes" << Names{"a", "c"} << 1 << "c";
    QTest::addRow("Delete in the list, No")
        << "list" << del << "No" << Names{"a", "b", "c"} << 1 << "b";
    // In the name field the key deletes a character, as ever.
    QTest::addRow("Delete in the name field")
        << "name" << del << "" << Names{"a", "", "c"} << 1 << "";
}

// The keys of the Edit menu run its commands wherever the focus is in the
// window; Delete only in the list, after the question.
void TestEditMenu::keysRunTheCommands()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, answer);
    QFETCH(QList<QByteArray>, names);
    QFETCH(int, current);
    QFETCH(QString, shownName);
    QVERIFY(openPack({"a", "b", "c"}, 1));
    QWidget *target = focus == QLatin1String("list") ? static_cast<QWidget *>(m_w->ui.TreasureList)
        : focus == QLatin1String("name")             ? static_cast<QWidget *>(m_w->ui.ShortName)
                                                     : static_cast<QWidget *>(m_w->ui.Comments);
    if (focus == QLatin1String("list"))
        m_w->clickItem(1);
    target->setFocus();
    if (focus == QLatin1String("name"))
        m_w->ui.ShortName->setCursorPosition(0);
    if (!answer.isEmpty())
        m_w->prompts.answers << answer;

    QTest::keySequence(target, key);

    QCOMPARE(namesOf(m_w->editor()), names);
    QCOMPARE(m_w->editor().currentIndex(), current);
    QCOMPARE(m_w->selectedRow(), current);
    QCOMPARE(m_w->ui.ShortName->text(), shownName);
    QCOMPARE(m_w->prompts.events, answer.isEmpty() ? QStringList() : QStringList{DeleteQuestion});
    // Whatever the command did, Undo takes it back.
    if (names != QList<QByteArray>{"a", "b", "c"}) {
        QTest::keySequence(target, QKeySequence::Undo);
        QCOMPARE(namesOf(m_w->editor()), (QList<QByteArray>{"a", "b", "c"}));
        QCOMPARE(m_w->selectedRow(), m_w->editor().currentIndex());
        QVERIFY(!m_w->form().isWindowModified());
    }
}

void TestEditMenu::editingKeysFollowTheFocus_data()
{
    QTest::addColumn<QString>("focus"); // name, text (the Comment memo), list
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("shown");    // the field's text then (the list: the name's)
    QTest::addColumn<QString>("selected"); // in the field then
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("asked"); // file choices and boxes

    // Before the key: four entries, the fourth added and current, with an
    // Add to undo and one to redo; "Ne" of the name or "Co" of the comment
    // selected, "clip" on the clipboard.
    const QKeySequence cut(Qt::CTRL | Qt::Key_X);
    const QKeySequence copy(Qt::CTRL | Qt::Key_C);
    const QKeySequence paste(Qt::CTRL | Qt::Key_V);
    const QKeySequence all(Qt::CTRL | Qt::Key_A);
    const QKeySequence insert(Qt::Key_Insert);
    const QKeySequence undo(Qt::CTRL | Qt::Key_Z);
    const QKeySequence redo(Qt::CTRL | Qt::Key_Y);
    const QStringList none;
    QTest::addRow("name, Ctrl+X cuts") << "name" << cut << "w"
                                       << ""
                                       << "Ne" << 4 << none;
    QTest::addRow("name, Ctrl+C copies") << "name" << copy << "New"
                                         << "Ne"
                                         << "Ne" << 4 << none;
    QTest::addRow("name, Ctrl+V pastes") << "name" << paste << "clipw"
                                         << ""
                                         << "clip" << 4 << none;
    QTest::addRow("name, Ctrl+A selects all") << "name" << all << "New"
                                              << "New"
                                              << "clip" << 4 << none;
    QTest::addRow("name, Insert adds nothing") << "name" << insert << "New"
                                               << "Ne"
                                               << "clip" << 4 << none;
    QTest::addRow("name, Ctrl+Z undoes the Add") << "name" << undo << "c"
                                                 << ""
                                                 << "clip" << 3 << none;
    QTest::addRow("name, Ctrl+Y redoes the Add") << "name" << redo << "New"
                                                 << ""
                                                 << "clip" << 5 << none;
    QTest::addRow("text, Ctrl+X cuts") << "text" << cut << "mment"
                                       << ""
                                       << "Co" << 4 << none;
    QTest::addRow("text, Ctrl+C copies") << "text" << copy << "Comment"
                                         << "Co"
                                         << "Co" << 4 << none;
    QTest::addRow("text, Ctrl+V pastes") << "text" << paste << "clipmment"
                                         << ""
                                         << "clip" << 4 << none;
    QTest::addRow("text, Ctrl+A selects all") << "text" << all << "Comment"
                                              << "Comment"
                                              << "clip" << 4 << none;
    QTest::addRow("text, Insert adds nothing") << "text" << insert << "Comment"
                                               << "Co"
                                               << "clip" << 4 << none;
    QTest::addRow("text, Ctrl+Z undoes the Add") << "text" << undo << "Comment"
                                                 << "Co"
                                                 << "clip" << 3 << none;
    QTest::addRow("text, Ctrl+Y redoes the Add") << "text" << redo << "Comment"
                                                 << "Co"
                                                 << "clip" << 5 << none;
    // Exit asks about the Add first: Cancel.
    QTest::addRow("list, Ctrl+X exits")
        << "list" << cut << "New"
        << ""
        << "clip" << 4 << QStringList{QStringLiteral("save question")};
    QTest::addRow("list, Ctrl+C does nothing") << "list" << copy << "New"
                                               << ""
                                               << "clip" << 4 << none;
    QTest::addRow("list, Ctrl+V does nothing") << "list" << paste << "New"
                                               << ""
                                               << "clip" << 4 << none;
    // Save As's dialog is cancelled.
    QTest::addRow("list, Ctrl+A saves as")
        << "list" << all << "New"
        << ""
        << "clip" << 4 << QStringList{QStringLiteral("choose save pack")};
    QTest::addRow("list, Insert adds") << "list" << insert << "New"
                                       << ""
                                       << "clip" << 5 << none;
    QTest::addRow("list, Ctrl+Z undoes the Add") << "list" << undo << "c"
                                                 << ""
                                                 << "clip" << 3 << none;
    QTest::addRow("list, Ctrl+Y redoes the Add") << "list" << redo << "New"
                                                 << ""
                                                 << "clip" << 5 << none;
}

// In a text field its standard editing keys act on its text, and Insert
// adds nothing; elsewhere Ctrl+X is Exit, Ctrl+A Save As and Insert adds a
// treasure. Ctrl+Z and Ctrl+Y are the editor's Undo and Redo everywhere.
// The fields and the document agree afterwards, and no window opens or
// closes but the one the key asks for.
void TestEditMenu::editingKeysFollowTheFocus()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    QFETCH(int, entries);
    QFETCH(QStringList, asked);
    QVERIFY(m_w->open());
    PackDocument pack = packOf({"a", "b", "c"});
    pack.text(PackText::Comment) = "Comment";
    m_w->form().openPackFile(writePack(m_w->scratch, QStringLiteral("tzlkeys.pac"), pack));
    m_w->editor().setCurrentIndex(2);
    m_w->ui.AddTreasure->trigger();
    m_w->ui.AddTreasure->trigger();
    m_w->form().findChild<QAction *>(QStringLiteral("UndoStep"))->trigger();
    QCOMPARE(m_w->editor().entryCount(), 4);
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));

    QLineEdit *name = m_w->ui.ShortName;
    QPlainTextEdit *memo = m_w->ui.Comments;
    const auto text = [&] {
        return focus == QLatin1String("text") ? memo->toPlainText() : name->text();
    };
    const auto selection = [&] {
        return focus == QLatin1String("text") ? memo->textCursor().selectedText()
                                              : name->selectedText();
    };
    QWidget *target = m_w->ui.TreasureList;
    if (focus == QLatin1String("name")) {
        target = name;
        name->setFocus();
        name->setSelection(0, 2);
    } else if (focus == QLatin1String("text")) {
        target = memo;
        memo->setFocus();
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    } else {
        m_w->ui.TreasureList->setFocus();
    }
    m_w->prompts.answers << QStringLiteral("Cancel"); // to Exit's question, if it comes
    m_w->prompts.events.clear();

    QTest::keySequence(target, key);

    QCOMPARE(text(), shown);
    if (focus != QLatin1String("list"))
        QCOMPARE(selection(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(m_w->editor().entryCount(), entries);
    QCOMPARE(m_w->fileChoices() + m_w->boxes(), asked);
    QVERIFY(m_w->form().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(m_w->editor().entryName(m_w->editor().currentIndex()), name->text());
    QCOMPARE(m_w->editor().packText(PackText::Comment), memo->toPlainText());
    if (asked.isEmpty())
        m_w->prompts.answers.clear();
}

void TestEditMenu::editItemsActOnTheFocusedField_data()
{
    QTest::addColumn<QString>("focus");       // name, text (the Comment memo), list
    QTest::addColumn<bool>("selection");      // "Ne" of "New", "Co" of "Comment"
    QTest::addColumn<bool>("byMouse");        // else Alt+E and the items' access keys
    QTest::addColumn<QStringList>("enabled"); // of Cut, Copy, Paste, Select All
    QTest::addColumn<QStringList>("chosen");  // the items chosen, one menu each
    QTest::addColumn<QString>("shown");       // the field's text then
    QTest::addColumn<QString>("clipboard");

    const QStringList all{"CutText", "CopyText", "PasteText", "SelectAllText"};
    const QStringList noSelection{"PasteText", "SelectAllText"};
    // A line edit drops its selection when the menu bar takes the focus
    // from the keyboard: the name's menu is opened with the mouse.
    QTest::addRow("name, a selection, Cut")
        << "name" << true << true << all << QStringList{"CutText"} << "w"
        << "Ne";
    QTest::addRow("name, no selection, Paste")
        << "name" << false << true << noSelection << QStringList{"PasteText"} << "clipNew"
        << "clip";
    QTest::addRow("text, a selection, Copy")
        << "text" << true << false << all << QStringList{"CopyText"} << "Comment"
        << "Co";
    QTest::addRow("text, no selection, Select All, then Cut")
        << "text" << false << false << noSelection << QStringList{"SelectAllText", "CutText"} << ""
        << "Comment";
    QTest::addRow("list: none") << "list" << false << false << QStringList() << QStringList()
                                << "New"
                                << "clip";
}

// Edit > Cut, Copy, Paste and Select All act on the text field that had the
// focus when the menu was opened (from the keyboard the menu bar then has
// it), and are enabled only where they would do something.
void TestEditMenu::editItemsActOnTheFocusedField()
{
    QFETCH(QString, focus);
    QFETCH(bool, selection);
    QFETCH(bool, byMouse);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, chosen);
    QFETCH(QString, shown);
    QFETCH(QString, clipboard);
    QVERIFY(m_w->open());
    PackDocument pack = packOf({"New"});
    pack.text(PackText::Comment) = "Comment";
    m_w->form().openPackFile(writePack(m_w->scratch, QStringLiteral("tzlmenu.pac"), pack));
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QLineEdit *name = m_w->ui.ShortName;
    QPlainTextEdit *memo = m_w->ui.Comments;
    QWidget *target = focus == QLatin1String("name") ? static_cast<QWidget *>(name)
        : focus == QLatin1String("text")             ? static_cast<QWidget *>(memo)
                                                     : m_w->ui.TreasureList;
    target->setFocus();
    if (target == name) {
        name->setCursorPosition(0);
        if (selection)
            name->setSelection(0, 2);
    } else if (target == memo) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(0);
        if (selection)
            cursor.setPosition(2, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    }
    QMenuBar *bar = m_w->ui.MainMenu1;
    QMenu *edit = bar->actions().at(1)->menu();
    const auto item = [&](const QString &objectName) {
        return m_w->form().findChild<QAction *>(objectName);
    };
    const auto enabledItems = [&] {
        QStringList names;
        for (const char *name : {"CutText", "CopyText", "PasteText", "SelectAllText"}) {
            if (item(QLatin1String(name))->isEnabled())
                names << QLatin1String(name);
        }
        return names;
    };

    for (int i = 0; i < std::max(int(chosen.size()), 1); ++i) {
        if (byMouse)
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(edit->menuAction()).center());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        if (i == 0)
            QCOMPARE(enabledItems(), enabled);
        if (chosen.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Escape);
            if (bar->hasFocus())
                QTest::keyClick(bar, Qt::Key_Escape);
        } else if (byMouse) {
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              edit->actionGeometry(item(chosen[i])).center());
        } else {
            // The access key of the item's text.
            const QString text = item(chosen[i])->text();
            QTest::keyClick(edit, text.at(text.indexOf(QLatin1Char('&')) + 1).toLower().toLatin1());
        }
        QTRY_VERIFY(!edit->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), target);
    }
    QCOMPARE(target == memo ? memo->toPlainText() : name->text(), shown);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(m_w->editor().entryName(0), name->text());
    QCOMPARE(m_w->editor().packText(PackText::Comment), memo->toPlainText());
}

// What a field shows is in the document as it is typed, so the only undo is
// the editor's: Ctrl+Z and the Redo keys, and Undo and Redo in a field's
// context menu, take back and do again whole steps, in the field and the
// document alike. The field's own undo, which would take back all typed
// since the field was filled, never runs.
void TestEditMenu::undoKeysTakeBackWholeSteps()
{
    QVERIFY(openPack({"a", "b"}, 1));
    QLineEdit *name = m_w->ui.ShortName;
    const auto shows = [&](const QString &text) {
        return name->text() == text && m_w->editor().entryName(1) == text;
    };
    m_w->typeName(QStringLiteral("Ruby"));
    QTest::keyClick(name, Qt::Key_Return); // ends the step
    QTest::keyClicks(name, QStringLiteral("X"));
    QVERIFY(shows(QStringLiteral("RubyX")));

    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(shows(QStringLiteral("Ruby")));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(shows(QStringLiteral("b")));
    QVERIFY(!m_w->form().isWindowModified());
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier); // nothing left to undo
    QVERIFY(shows(QStringLiteral("b")));
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(shows(QStringLiteral("Ruby")));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(shows(QStringLiteral("RubyX")));
    QVERIFY(m_w->form().isWindowModified());

    // The context menu's Undo is the window's.
    QStringList items;
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (const QAction *item : menu->actions())
            items << item->objectName();
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions().first()).center());
    });
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5),
                              name->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(name, &context);
    QCOMPARE(items.mid(0, 2), (QStringList{"UndoStep", "RedoStep"}));
    QVERIFY(items.contains(QStringLiteral("CutText")));
    QVERIFY(shows(QStringLiteral("Ruby")));
    m_w->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_w->form()));

    // The flag toggled, undone and done again with the focus on it; the
    // entry's other changes stay.
    QCheckBox *flag = m_w->ui.TSCheck;
    flag->setFocus();
    QTest::keyClick(flag, Qt::Key_Space);
    QCOMPARE(m_w->editor().entry(1)->Enabled, 0);
    QTest::keyClick(flag, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(flag->isChecked());
    QCOMPARE(m_w->editor().entry(1)->Enabled, 1);
    m_w->clickItem(0);
    QTest::keyClick(m_w->ui.TreasureList, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_w->editor().currentIndex(), 1);
    QCOMPARE(m_w->selectedRow(), 1);
    QVERIFY(!flag->isChecked());
    QVERIFY(shows(QStringLiteral("Ruby")));
}

// Typing in a memo is one step until the focus leaves it; Undo shows the
// text as it was, and undone to the pack as opened the caption loses its
// mark.
void TestEditMenu::typingInAMemoIsOneStep()
{
    QVERIFY(openPack({"a"}));
    QPlainTextEdit *memo = m_w->ui.Comments;
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("abc"));
    m_w->ui.ShortName->setFocus();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("de"));
    QCOMPARE(m_w->editor().packText(PackText::Comment), QStringLiteral("abcde"));
    QVERIFY(m_w->form().isWindowModified());

    QTest::keySequence(memo, QKeySequence::Undo);
    QCOMPARE(memo->toPlainText(), QStringLiteral("abc"));
    QTest::keyClicks(memo, QStringLiteral("X"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("abcX"));
    QTest::keySequence(memo, QKeySequence::Undo);
    QTest::keySequence(memo, QKeySequence::Undo);
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(m_w->editor().packText(PackText::Comment), QString());
    QVERIFY(!m_w->form().isWindowModified());
}

// The last entry may be deleted: the fields show no entry and the commands
// that need one are disabled; Undo brings it back.
void TestEditMenu::deleteTheOnlyEntry()
{
    QVERIFY(openPack({"only"}));
    m_w->prompts.answers << QStringLiteral("Yes");
    m_w->ui.DeleteTreasure->trigger();
    QCOMPARE(m_w->prompts.events, QStringList{DeleteQuestion});
    QCOMPARE(m_w->editor().entryCount(), 0);
    QCOMPARE(m_w->itemTexts(), QStringList());
    QCOMPARE(m_w->ui.ShortName->text(), QString());
    QVERIFY(!m_w->ui.TSCheck->isChecked());
    QVERIFY(!m_w->ui.DeleteTreasure->isEnabled());
    for (const char *name : {"DuplicateTreasure", "MoveTreasureUp", "MoveTreasureDown"})
        QVERIFY(!m_w->form().findChild<QAction *>(QLatin1String(name))->isEnabled());
    QVERIFY(m_w->ui.AddTreasure->isEnabled());

    m_w->form().findChild<QAction *>(QStringLiteral("UndoStep"))->trigger();
    QCOMPARE(m_w->itemTexts(), QStringList{QStringLiteral("only")});
    QCOMPARE(m_w->ui.ShortName->text(), QStringLiteral("only"));
    QCOMPARE(m_w->selectedRow(), 0);
    QVERIFY(m_w->ui.DeleteTreasure->isEnabled());
}

// Move Up is disabled on the first entry, Move Down on the last, Add and
// Duplicate with every slot in use; the list's items move with their
// entries, and an entry whose delete is undone takes its name.
void TestEditMenu::commandsFollowTheCurrentEntry()
{
    QList<QByteArray> names;
    for (int i = 0; i < PackDocument::MaxEntries - 1; ++i)
        names << "e" + QByteArray::number(i);
    QVERIFY(openPack(names, 0));
    QAction *up = m_w->form().findChild<QAction *>(QStringLiteral("MoveTreasureUp"));
    QAction *down = m_w->form().findChild<QAction *>(QStringLiteral("MoveTreasureDown"));
    QAction *duplicate = m_w->form().findChild<QAction *>(QStringLiteral("DuplicateTreasure"));
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());
    down->trigger();
    QCOMPARE(m_w->itemTexts().mid(0, 2), (QStringList{"e1", "e0"}));
    QVERIFY(up->isEnabled());

    duplicate->trigger();
    QCOMPARE(m_w->editor().entryCount(), 256);
    QCOMPARE(m_w->itemTexts().last(), QStringLiteral("NewT255"));
    QVERIFY(!down->isEnabled());
    QVERIFY(!duplicate->isEnabled());
    QVERIFY(!m_w->ui.AddTreasure->isEnabled());

    m_w->editor().setCurrentIndex(1);
    m_w->prompts.answers << QStringLiteral("Yes");
    m_w->ui.DeleteTreasure->trigger();
    QCOMPARE(m_w->itemTexts().mid(0, 2), (QStringList{"e1", "e2"}));
    QVERIFY(duplicate->isEnabled());
    m_w->form().findChild<QAction *>(QStringLiteral("UndoStep"))->trigger();
    QCOMPARE(m_w->itemTexts().mid(0, 3), (QStringList{"e1", "e0", "e2"}));
    QCOMPARE(m_w->selectedRow(), 1);
}

// ---- Dragging in the list ------------------------------------------------

void TestEditMenu::dragMovesTheEntry_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto"); // 3: below the last line
    QTest::addColumn<QList<QByteArray>>("names");

    using Names = QList<QByteArray>;
    QTest::addRow("first onto last") << 0 << 2 << Names{"b", "c", "a"};
    QTest::addRow("last onto first") << 2 << 0 << Names{"c", "a", "b"};
    QTest::addRow("middle below the last") << 1 << 3 << Names{"a", "c", "b"};
    QTest::addRow("onto itself") << 1 << 1 << Names{"a", "b", "c"};
}

// A line dropped on another moves its entry there, made current, as one
// step; data from elsewhere is not taken.
void TestEditMenu::dragMovesTheEntry()
{
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(QList<QByteArray>, names);
    QVERIFY(openPack({"a", "b", "c"}, from));
    TreasureListBox *list = m_w->ui.TreasureList;

    QVERIFY(drop(list->slotDragData(from), onto));
    QCOMPARE(namesOf(m_w->editor()), names);
    const int at = names.indexOf(QByteArray(1, char('a' + from)));
    QCOMPARE(m_w->editor().currentIndex(), at);
    QCOMPARE(m_w->selectedRow(), at);
    QCOMPARE(m_w->form().isWindowModified(), from != std::min(onto, 2));

    // A drag that names a slot but comes from another list is refused.
    auto *foreign = new QMimeData;
    foreign->setData(QStringLiteral("application/x-hoardwick-treasure-slot"), "1 2 0");
    QVERIFY(!drop(foreign, 2));
    QCOMPARE(namesOf(m_w->editor()), names);
}

QTEST_MAIN(TestEditMenu)
#include "tst_edit_menu.moc"
