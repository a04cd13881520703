// What the main window remembers between starts (the packs of File > Open
// Recent, its place on the screen, the drawing window's look, the folders
// of the file dialogs) and File > New. A second start is a new window on the same settings folder.
#include "drawing_session.h"
#include "drawing_window.h"
#include "ed_set_dlg.h"
#include "game_look.h"
#include "hoardwick_application.h"
#include "language_texts.h"
#include "message_line.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "pictures.h"
#include "pixel_canvas_view.h"
#include "remembered_choices.h"
#include "settings_store.h"
#include "test_window.h"
#include "text_table.h"
#include "treasure_list_model.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <array>
#include <functional>
#include <memory>

namespace {

QMenu *recentMenu(TestWindow &w)
{
    return w.form().findChild<QMenu *>(QStringLiteral("OpenRecent"));
}

// The items of Open Recent: each pack as "text | tooltip", "---" for a
// separator, Clear list by its text.
QStringList recentItems(TestWindow &w)
{
    QStringList items;
    const QList<QAction *> actions = recentMenu(w)->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator())
            items << QStringLiteral("---");
        else if (action->objectName() == QLatin1String("ClearRecentPacks"))
            items << action->text();
        else
            items << action->text() + QStringLiteral(" | ") + action->toolTip();
    }
    return items;
}

QAction *recentItem(TestWindow &w, const QString &fileName)
{
    const QList<QAction *> actions = recentMenu(w)->actions();
    for (QAction *action : actions) {
        if (action->text().endsWith(QLatin1Char(' ') + fileName))
            return action;
    }
    return nullptr;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Ends the window as the user would and starts the editor again on the same
// settings; false when the window refused to close or cannot be made.
bool restart(TestWindow &w, const QString &programDir = ShippedProgramDir(),
             const std::function<void()> &meanwhile = {})
{
    w.form().close();
    if (w.form().isVisible()) {
        qWarning("the window did not close");
        return false;
    }
    if (meanwhile)
        meanwhile();
    return w.open(programDir);
}

} // namespace

class TestRemembered : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recentPacksAcrossStarts_data();
    void recentPacksAcrossStarts();
    void choosingRecentPack_data();
    void choosingRecentPack();
    void clearList();
    void languageWithoutTheNewLines();

    void placeAcrossStarts_data();
    void placeAcrossStarts();
    void unwritableSettingsDoNotHoldTheWindow();
    void drawingWindowAcrossStarts_data();
    void drawingWindowAcrossStarts();
    void gameLookAcrossStarts_data();
    void gameLookAcrossStarts();

    void lastFolderAcrossStarts_data();
    void lastFolderAcrossStarts();
    void paintProgramFolderAcrossStarts();

    void newPack_data();
    void newPack();

private:
    std::unique_ptr<TestWindow> m_w;
};

void TestRemembered::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestRemembered::cleanup()
{
    QCOMPARE(m_w->prompts.misplaced, QStringList());
    m_w.reset();
}

void TestRemembered::recentPacksAcrossStarts_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Open") << "open";
    QTest::newRow("Save As") << "save as";
    QTest::newRow("command line or drop") << "named";
}

// Whatever way a pack goes through the editor, it comes first in the list
// of the next start; a pack entered again under another name of its file
// moves up instead of coming twice, and a file that could not be opened is
// not listed.
void TestRemembered::recentPacksAcrossStarts()
{
    QFETCH(QString, way);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    QVERIFY(!recentMenu(*m_w)->menuAction()->isEnabled());

    QDir(m_w->scratch.path()).mkdir(QStringLiteral("sub"));
    const QString a = m_w->scratch.path(QStringLiteral("tzla.pac"));
    const QString b = m_w->scratch.path(QStringLiteral("sub/tzl&b.pac"));
    const QString aAgain = m_w->scratch.path(QStringLiteral("sub/../tzla.pac"));
    const auto enter = [&](const QString &path) {
        if (way == QLatin1String("save as")) {
            m_w->prompts.chosenFiles << path;
            form.SaveTFileClick();
        } else if (way == QLatin1String("open")) {
            m_w->prompts.chosenFiles << path;
            form.OpenTFileClick();
        } else {
            form.openPackFile(path);
        }
    };
    if (way != QLatin1String("save as")) {
        writePack(m_w->scratch, QStringLiteral("tzla.pac"), packOf({"One"}));
        writePack(m_w->scratch, QStringLiteral("sub/tzl&b.pac"), packOf({"Two"}));
    }
    enter(a);
    enter(b);
    enter(aAgain);
    QCOMPARE(m_w->editor().packPath(), aAgain);
    // Not a pack: reported, not listed.
    form.openPackFile(m_w->scratch.write(QStringLiteral("tzlbad.pac"), "not a pack"));
    QVERIFY(!m_w->prompts.events.isEmpty());

    QVERIFY(restart(*m_w));
    QMenu *menu = recentMenu(*m_w);
    QVERIFY(menu->menuAction()->isEnabled());
    QVERIFY(menu->toolTipsVisible());
    QCOMPARE(recentItems(*m_w),
             (QStringList{QStringLiteral("&1 tzla.pac | ") + native(a),
                          QStringLiteral("&2 tzl&&b.pac | ") + native(b), QStringLiteral("---"),
                          QStringLiteral("&Clear list")}));
    // The list sits in the File menu below Open.
    const QList<QAction *> file = m_w->ui.File1->actions();
    QCOMPARE(file.indexOf(menu->menuAction()), file.indexOf(m_w->ui.OpenTFile) + 1);
}

void TestRemembered::choosingRecentPack_data()
{
    QTest::addColumn<QString>("file");   // there, removed, unreadable
    QTest::addColumn<QString>("answer"); // to the save question; empty: no changes

    for (const char *file : {"there", "removed", "unreadable"}) {
        QTest::addRow("%s", file) << file << QString();
        QTest::addRow("%s after changes, Discard", file) << file << "Discard";
    }
    QTest::newRow("after changes, Cancel") << "there"
                                           << "Cancel";
}

// Choosing a pack asks before unsaved changes are dropped, as Open does,
// then opens it; one that cannot be read is reported as Open reports it. A
// pack that is gone is said so and taken off the list without the question:
// nothing would replace the changes.
void TestRemembered::choosingRecentPack()
{
    QFETCH(QString, file);
    QFETCH(QString, answer);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    const QString a = writePack(m_w->scratch, QStringLiteral("tzla.pac"), packOf({"One", "Two"}));
    const QString b = writePack(m_w->scratch, QStringLiteral("tzlb.pac"), packOf({"Three"}));
    form.openPackFile(a);
    form.openPackFile(b);
    QVERIFY(restart(*m_w));
    m_w->form().openPackFile(b);
    if (!answer.isEmpty()) {
        m_w->form().AddTreasureClick();
        m_w->prompts.answers << answer;
    }
    if (file == QLatin1String("removed"))
        QVERIFY(QFile::remove(a));
    else if (file == QLatin1String("unreadable"))
        m_w->scratch.write(QStringLiteral("tzla.pac"), "damaged");
    m_w->prompts.events.clear();

    recentItem(*m_w, QStringLiteral("tzla.pac"))->trigger();

    QStringList events = m_w->prompts.events;
    if (!answer.isEmpty() && file != QLatin1String("removed"))
        QCOMPARE(events.takeFirst(), QStringLiteral("save question"));
    const bool goesOn = answer != QLatin1String("Cancel");
    const QStringList bothListed{QStringLiteral("&1 tzlb.pac | ") + native(b),
                                 QStringLiteral("&2 tzla.pac | ") + native(a)};
    if (!goesOn) {
        QCOMPARE(events, QStringList());
        QCOMPARE(m_w->editor().packPath(), b);
        QCOMPARE(recentItems(*m_w).mid(0, 2), bothListed);
        return;
    }
    if (file == QLatin1String("there")) {
        QCOMPARE(events, QStringList());
        QCOMPARE(m_w->editor().packPath(), a);
        QCOMPARE(m_w->editor().entryCount(), 2);
        QCOMPARE(recentItems(*m_w).first(), QStringLiteral("&1 tzla.pac | ") + native(a));
    } else if (file == QLatin1String("removed")) {
        QCOMPARE(events, QStringList{QStringLiteral("warning 22: ") + native(a)});
        QCOMPARE(m_w->editor().packPath(), b);
        QCOMPARE(
            recentItems(*m_w).mid(0, 2),
            (QStringList{QStringLiteral("&1 tzlb.pac | ") + native(b), QStringLiteral("---")}));
        QCOMPARE(m_w->editor().isModified(), !answer.isEmpty());
        // Gone from the store too.
        m_w->prompts.answers = QStringList{QStringLiteral("Discard")};
        QVERIFY(restart(*m_w));
        QCOMPARE(recentItem(*m_w, QStringLiteral("tzla.pac")), nullptr);
    } else {
        // As Open reports it, naming the file; it stays listed.
        QCOMPARE(events.size(), 1);
        QVERIFY2(events.first().contains(native(a)), qPrintable(events.first()));
        QVERIFY(!events.first().startsWith(QLatin1String("warning 22")));
        QCOMPARE(m_w->editor().packPath(), b);
        QCOMPARE(recentItems(*m_w).mid(0, 2), bothListed);
    }
}

void TestRemembered::clearList()
{
    QVERIFY(m_w->open());
    m_w->form().openPackFile(writePack(m_w->scratch, QStringLiteral("tzla.pac"), packOf({"One"})));
    QVERIFY(recentMenu(*m_w)->menuAction()->isEnabled());
    m_w->form().findChild<QAction *>(QStringLiteral("ClearRecentPacks"))->trigger();
    QCOMPARE(recentItems(*m_w), QStringList{QStringLiteral("&Clear list")});
    QVERIFY(!recentMenu(*m_w)->menuAction()->isEnabled());
    QVERIFY(restart(*m_w));
    QCOMPARE(recentItems(*m_w), QStringList{QStringLiteral("&Clear list")});
    QVERIFY(!recentMenu(*m_w)->menuAction()->isEnabled());
}

// A language made before File > New and Open Recent shows their English
// texts, and says in English that a pack is gone.
void TestRemembered::languageWithoutTheNewLines()
{
    const QByteArray menus = QByteArray("m\r\n").repeated(15);
    const QByteArray labels = "DejaVu Sans\r\nTitle\r\n" + QByteArray("l\r\n").repeated(15);
    QVERIFY(m_w->openInLanguage(menus, labels));
    const QString gone = m_w->scratch.path(QStringLiteral("tzlgone.pac"));
    SettingsStore::setRecentPacks({gone});
    QVERIFY(restart(*m_w, m_w->programFolder().path()));
    QCOMPARE(m_w->form().findChild<QAction *>(QStringLiteral("NewPack"))->text(),
             QStringLiteral("&New"));
    QCOMPARE(recentMenu(*m_w)->title(), QStringLiteral("Open &Recent"));
    recentItem(*m_w, QStringLiteral("tzlgone.pac"))->trigger();
    QCOMPARE(m_w->prompts.events,
             QStringList{QStringLiteral("warning %1: ").arg(int(MessageLine::RecentPackGone))
                         + native(gone)});
    QCOMPARE(messageText(m_w->editor().language().messageTexts(), MessageLine::RecentPackGone,
                         {native(gone)}),
             QStringLiteral("The pack no longer exists and was taken off the list: ")
                 + native(gone));
    QVERIFY(!recentMenu(*m_w)->menuAction()->isEnabled());
}

void TestRemembered::placeAcrossStarts_data()
{
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<bool>("centred");
    QTest::newRow("on the screen") << QPoint(37, 41) << false;
    QTest::newRow("left of every screen") << QPoint(-20000, 50) << true;
    QTest::newRow("below every screen") << QPoint(60, 30000) << true;
}

// The next start shows the window where and as large as it was; one that
// would show off every screen comes centred on the primary screen.
void TestRemembered::placeAcrossStarts()
{
    QFETCH(QPoint, moveTo);
    QFETCH(bool, centred);
    QVERIFY(m_w->open());
    TMainForm &first = m_w->form();
    const QSize size = first.size() + QSize(53, 31);
    first.resize(size);
    first.move(moveTo);
    QTRY_COMPARE(first.pos(), moveTo);

    QVERIFY(restart(*m_w));
    TMainForm &second = m_w->form();
    QCOMPARE(second.size(), size);
    if (!centred) {
        QCOMPARE(second.pos(), moveTo);
        return;
    }
    // Centred as far as the window knows its frame before it shows: the
    // margins the window system adds may shift it by as much.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = second.frameGeometry();
    const int margins = frame.width() - second.width() + frame.height() - second.height();
    const QPoint offCentre = frame.center() - screen.center();
    QVERIFY2(offCentre.manhattanLength() <= margins + 2,
             qPrintable(QStringLiteral("frame at %1,%2 %3x%4 on a screen of %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(screen.x())
                            .arg(screen.y())
                            .arg(screen.width())
                            .arg(screen.height())));
}

// Settings that cannot be written neither keep the window open nor get in
// the way of opening a pack; damaged stored values are passed over.
void TestRemembered::unwritableSettingsDoNotHoldTheWindow()
{
    {
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        raw->setValue(QStringLiteral("WindowGeometry"), QStringLiteral("!!damaged!!"));
        raw->setValue(QStringLiteral("WindowState"), QByteArray("\x01\x02"));
        raw->setValue(QStringLiteral("RecentPacks"), QStringLiteral("[1, 2"));
    }
    QVERIFY(m_w->open());
    QVERIFY(!recentMenu(*m_w)->menuAction()->isEnabled());
    m_w->settings.block();
    const QString a = writePack(m_w->scratch, QStringLiteral("tzla.pac"), packOf({"One"}));
    m_w->prompts.chosenFiles << a;
    m_w->form().OpenTFileClick();
    QCOMPARE(m_w->editor().packPath(), a);
    m_w->form().close();
    QVERIFY(!m_w->form().isVisible());
    QCOMPARE(m_w->prompts.events, QStringList{QStringLiteral("choose open pack: ")});
}

void TestRemembered::drawingWindowAcrossStarts_data()
{
    QTest::addColumn<bool>("mask"); // else the picture

    QTest::newRow("picture") << false;
    QTest::newRow("mask") << true;
}

// The drawing window opens as it was left, closed with Cancel, at the next
// start too: its size, zoom, grid and the buttons' colours of each kind,
// the other kind's too as they were left after Tab.
void TestRemembered::drawingWindowAcrossStarts()
{
    QFETCH(bool, mask);
    const ImageKind kind = mask ? ImageKind::Mask : ImageKind::Picture;
    const ImageKind otherKind = kind == ImageKind::Picture ? ImageKind::Mask : ImageKind::Picture;
    struct Look
    {
        QSize size;
        int zoom = 0;
        bool grid = false;
        std::array<int, 2> colours{};
    };
    const auto lookOf = [](DrawingWindow &window) {
        return Look{window.size(),
                    window.canvasView()->zoom(),
                    window.canvasView()->gridShown(),
                    {window.session().color(DrawingButton::Primary),
                     window.session().color(DrawingButton::Secondary)}};
    };
    // Draw on the box of kind, handler running in the window; false when no
    // drawing window came up.
    const auto draw = [this](ImageKind on, const std::function<void(DrawingWindow &)> &handler) {
        bool shown = false;
        m_w->modals.onNext([&](QWidget *modal) {
            auto *window = qobject_cast<DrawingWindow *>(modal);
            if (!window)
                return;
            shown = true;
            handler(*window);
            window->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        });
        m_w->form().TreasureImageMouseDown(on);
        m_w->form().DrawImageClick();
        return shown;
    };
    const QString pack = writePack(m_w->scratch, QStringLiteral("tzla.pac"), packOf({"One"}));

    QVERIFY(m_w->open());
    m_w->form().openPackFile(pack);
    Look first, left, otherFirst, otherLeft;
    QVERIFY(draw(otherKind, [&](DrawingWindow &window) { otherFirst = lookOf(window); }));
    QVERIFY(draw(kind, [&](DrawingWindow &window) {
        first = lookOf(window);
        window.canvasView()->setZoom(first.zoom == PixelCanvasView::MinZoom
                                         ? PixelCanvasView::MaxZoom
                                         : PixelCanvasView::MinZoom);
        window.findChild<QAction *>(QStringLiteral("grid"))->trigger();
        window.session().setColor(DrawingButton::Primary, std::uint8_t(first.colours[1]));
        window.session().setColor(DrawingButton::Secondary, std::uint8_t(first.colours[0]));
        window.resize(window.size() + QSize(41, 29));
        // The other kind in the same window: its colours swapped.
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(window.session().canvas().kind(), otherKind);
        window.session().swapColors();
        otherLeft = lookOf(window);
        QTest::keyClick(&window, Qt::Key_Tab);
        left = lookOf(window);
    }));
    QVERIFY(otherLeft.colours != otherFirst.colours);
    QVERIFY(left.zoom != first.zoom && left.grid != first.grid && left.colours != first.colours
            && left.size != first.size);

    QVERIFY(restart(*m_w));
    m_w->form().openPackFile(pack);
    Look again, otherAgain;
    QVERIFY(draw(kind, [&](DrawingWindow &window) { again = lookOf(window); }));
    QCOMPARE(again.size, left.size);
    QCOMPARE(again.zoom, left.zoom);
    QCOMPARE(again.grid, left.grid);
    QCOMPARE(again.colours, left.colours);
    QVERIFY(draw(otherKind, [&](DrawingWindow &window) { otherAgain = lookOf(window); }));
    QCOMPARE(otherAgain.colours, otherLeft.colours);
}

void TestRemembered::gameLookAcrossStarts_data()
{
    QTest::addColumn<bool>("shown");     // View > As the game shows it, clicked on
    QTest::addColumn<QString>("colour"); // the colour chosen; empty: the checkerboard
    QTest::addColumn<bool>("cancelled"); // the colour dialog left with Cancel
    QTest::newRow("shown over the checkerboard") << true << "" << false;
    QTest::newRow("shown over a colour") << true << "#123456" << false;
    QTest::newRow("a colour, not shown") << false << "#fedcba" << false;
    QTest::newRow("colour dialog cancelled") << true << "#123456" << true;
}

// The list's pictures and both boxes show the treasure as the game draws it
// (the picture's colour where the mask is black, the background where it is
// white) while the item is checked, over the background chosen; both are
// remembered for the next start. Cancel in the colour dialog keeps the
// background in use.
void TestRemembered::gameLookAcrossStarts()
{
    QFETCH(bool, shown);
    QFETCH(QString, colour);
    QFETCH(bool, cancelled);
    PackDocument document;
    TreasureEntry entry = entryOf("red", true, redOnBlack());
    entry.Mask = redOnBlack().mask(0x000000);
    document.appendEntry(entry);
    const QString pack = writePack(m_w->scratch, QStringLiteral("tzlgame.pac"), document);
    QVERIFY(m_w->open());
    m_w->form().openPackFile(pack);
    auto *showAsGame = m_w->form().findChild<QAction *>(QStringLiteral("ShowAsGame"));
    auto *checkerboard = m_w->form().findChild<QAction *>(QStringLiteral("Checkerboard"));
    auto *colourItem = m_w->form().findChild<QAction *>(QStringLiteral("ColourBackground"));
    QVERIFY(showAsGame && checkerboard && colourItem);
    QVERIFY(!showAsGame->isChecked());
    QVERIFY(checkerboard->isChecked());

    if (shown)
        showAsGame->trigger();
    if (!colour.isEmpty()) {
        const auto run = m_w->modals.onNext([&](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Background colour"));
            dialog->setCurrentColor(QColor(colour));
            if (cancelled)
                dialog->reject();
            else
                dialog->accept();
        });
        colourItem->trigger();
        QVERIFY(run->ran && !run->forced);
    }
    const bool coloured = !colour.isEmpty() && !cancelled;

    const auto check = [&] {
        QCOMPARE(showAsGame->isChecked(), shown);
        QCOMPARE(colourItem->isChecked(), coloured);
        QCOMPARE(checkerboard->isChecked(), !coloured);
        const QImage listed = m_w->form().treasureListModel().picture(0);
        QCOMPARE(m_w->ui.TreasureImage->image(), listed);
        const QRgb red = listed.pixel(16, 16);
        QCOMPARE(QColor(red), QColor(redOnBlack().pixelRgb(16, 16)));
        // A black cell of the picture, white in the mask.
        const QColor corner(listed.pixel(0, 0));
        if (!shown) {
            QCOMPARE(corner, QColor(Qt::black));
            QCOMPARE(m_w->ui.TreasureMask->image().pixel(0, 0), qRgb(255, 255, 255));
        } else {
            QCOMPARE(m_w->ui.TreasureMask->image(), listed);
            if (coloured)
                QCOMPARE(corner, QColor(colour));
            else // the checkerboard's two squares
                QVERIFY(QColor(listed.pixel(0, 0)) != QColor(listed.pixel(4, 0)));
        }
    };
    check();
    QVERIFY(restart(*m_w));
    m_w->form().openPackFile(pack);
    showAsGame = m_w->form().findChild<QAction *>(QStringLiteral("ShowAsGame"));
    checkerboard = m_w->form().findChild<QAction *>(QStringLiteral("Checkerboard"));
    colourItem = m_w->form().findChild<QAction *>(QStringLiteral("ColourBackground"));
    check();
}

void TestRemembered::lastFolderAcrossStarts_data()
{
    QTest::addColumn<QString>("dialog"); // open pack, save pack, open picture
    QTest::addColumn<bool>("removed");   // the folder is gone at the next start
    QTest::addColumn<QString>("before"); // what the dialog proposed at the first start
    QTest::addColumn<QString>("after");  // at the next, "FOLDER" for the chosen one

    QTest::newRow("open pack") << "open pack" << false << QString() << "FOLDER";
    QTest::newRow("save pack") << "save pack" << false << "tzlxxx"
                               << "FOLDER/tzlxxx";
    QTest::newRow("open picture") << "open picture" << false << QString() << "FOLDER";
    QTest::newRow("open pack, folder gone") << "open pack" << true << QString() << QString();
    QTest::newRow("save pack, folder gone") << "save pack" << true << "tzlxxx"
                                            << "tzlxxx";
}

// Each dialog proposes at the next start the folder last chosen in it (Save
// As with the name of a new pack); a folder gone since proposes what a first
// start does.
void TestRemembered::lastFolderAcrossStarts()
{
    QFETCH(QString, dialog);
    QFETCH(bool, removed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString folder = m_w->scratch.path(QStringLiteral("chosen"));
    QVERIFY(QDir().mkdir(folder));
    const QString other = writePack(m_w->scratch, QStringLiteral("tzlother.pac"), packOf({"One"}));
    const auto runDialog = [&](const QString &answer) {
        TMainForm &form = m_w->form();
        m_w->prompts.events.clear();
        m_w->prompts.chosenFiles << answer;
        if (dialog == QLatin1String("open pack")) {
            form.OpenTFileClick();
        } else if (dialog == QLatin1String("save pack")) {
            form.SaveTFileClick();
        } else {
            form.openPackFile(other);
            m_w->prompts.events.clear();
            form.OpenBMPClick();
        }
        return m_w->prompts.events.value(0)
            .section(QStringLiteral(": "), 1)
            .remove(QStringLiteral(", with preview"));
    };

    QVERIFY(m_w->open());
    QCOMPARE(runDialog(folder + QStringLiteral("/tzlpicked.pac")), before);
    QVERIFY(restart(*m_w, ShippedProgramDir(), [&] {
        if (removed)
            QDir(folder).removeRecursively();
    }));
    QCOMPARE(runDialog(QString()), QString(after).replace(QStringLiteral("FOLDER"), folder));
}

// The paint program's Browse opens in the folder last chosen there, also in
// the dialog of a later start.
void TestRemembered::paintProgramFolderAcrossStarts()
{
    QVERIFY(m_w->open());
    const QString folder = m_w->scratch.path(QStringLiteral("tools"));
    QVERIFY(QDir().mkdir(folder));
    // Browse in the real file dialog: the folder it opens in, and the
    // program chosen there (none: the dialog is cancelled).
    QStringList opened;
    const auto browse = [&](const QString &chosen) {
        const auto run = m_w->modals.onNext([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            opened << QDir::cleanPath(dialog->directory().absolutePath());
            if (chosen.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(QFileInfo(chosen).absolutePath());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QFileInfo(chosen).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
        RememberedChoices remembered;
        TEdSetDlg dialog(m_w->editor().language().labelTexts(), remembered, m_w->prompts,
                         &m_w->form());
        dialog.OpnBtnClick();
        QVERIFY(run->ran && !run->forced);
    };
    const QString painter = m_w->scratch.write(QStringLiteral("tools/paint"), "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(painter, QFile::permissions(painter) | QFileDevice::ExeOwner));
    browse(painter);
    QVERIFY(restart(*m_w));
    browse(QString());
    QCOMPARE(opened.value(1), QDir::cleanPath(folder));
}

void TestRemembered::newPack_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer"); // to the save question
    QTest::newRow("no changes") << false << QString();
    QTest::newRow("changes, Discard") << true << "Discard";
    QTest::newRow("changes, Save") << true << "Save";
    QTest::newRow("changes, Cancel") << true << "Cancel";
}

// File > New (Ctrl+N) asks first as Open does; then the window shows an
// empty pack with no file, captioned and unmodified as at start-up.
void TestRemembered::newPack()
{
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QVERIFY(m_w->open());
    TMainForm &form = m_w->form();
    const QString startCaption = form.windowTitle();
    PackDocument opened = packOf({"One", "Two"});
    opened.text(PackText::Comment) = "A comment";
    opened.PackCode = {{'A', 'B', 'C', 'D'}};
    const QString a = writePack(m_w->scratch, QStringLiteral("tzla.pac"), opened);
    form.openPackFile(a);
    if (changed) {
        m_w->typeName(QStringLiteral("Ruby"));
        m_w->prompts.answers << answer;
    }
    m_w->prompts.events.clear();

    QTest::keyClick(m_w->ui.ShortName, Qt::Key_N, Qt::ControlModifier);

    QCOMPARE(m_w->prompts.events,
             changed ? QStringList{QStringLiteral("save question")} : QStringList());
    if (answer == QLatin1String("Cancel")) {
        QCOMPARE(m_w->editor().packPath(), a);
        QCOMPARE(m_w->ui.ShortName->text(), QStringLiteral("Ruby"));
        QCOMPARE(m_w->itemTexts().size(), 2);
        return;
    }
    if (answer == QLatin1String("Save")) {
        PackDocument saved;
        QVERIFY(ReadPack(a, saved).ok());
        QCOMPARE(saved.entry(0)->Name, QByteArray("Ruby"));
    }
    QVERIFY(m_w->editor().document() == PackDocument());
    QCOMPARE(m_w->editor().packPath(), QString());
    QVERIFY(!m_w->editor().isModified());
    QCOMPARE(form.windowTitle(), startCaption);
    QCOMPARE(m_w->itemTexts(), QStringList());
    QCOMPARE(m_w->ui.ShortName->text(), QString());
    QCOMPARE(m_w->ui.Comments->toPlainText(), QString());
    // Nothing to ask about when leaving the new pack.
    m_w->prompts.events.clear();
    form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(m_w->prompts.events, QStringList());
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestRemembered test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remembered.moc"
