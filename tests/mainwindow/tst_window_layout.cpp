// The main window's layout in each shipped language: every text shows
// whole in its control (labels, list names, fields, the notice in the status
// bar, the image editor dialog's path), the client area between the menu bar
// and the status bar keeps its height, the
// controls stand at their laid-out places at the layout's own size and the
// list and the memos take the room of a larger window.
#include "code_page.h"
#include "default_images.h"
#include "ed_set_dlg.h"
#include "hoardwick_application.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "settings_store.h"
#include "test_window.h"
#include "treasure_list_delegate.h"

#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>

namespace {

// Whether two pixels differ by more than the faint fringe that smoothing
// leaves around a glyph (an eighth of the way between the colours).
bool Visibly(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) >= 32 || std::abs(qGreen(a) - qGreen(b)) >= 32
        || std::abs(qBlue(a) - qBlue(b)) >= 32;
}

// Rows of area in which the two pictures differ visibly.
int RowsThatDiffer(const QImage &a, const QImage &b, const QRect &area)
{
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Visibly(a.pixel(x, y), b.pixel(x, y))) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// Rows the glyphs of text cover in font, drawn in the text colour on the
// background of a control with this palette, with nothing to cut them.
int UncutInkRows(const QFont &font, const QString &text, const QPalette &palette,
                 QPalette::ColorRole foreground, QPalette::ColorRole background)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 20, metrics.height() * 3);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(palette.color(background));
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(palette.color(foreground));
    painter.drawText(QPoint(10, metrics.height() + metrics.ascent()), text);
    painter.end();
    return RowsThatDiffer(blank, drawn, drawn.rect());
}

// Rows of a control's text that show: the control drawn with the text and
// without it (setText), compared.
int ShownInkRows(QWidget *control, const std::function<void(const QString &)> &setText,
                 const QString &text)
{
    setText(text);
    const QImage with = control->grab().toImage();
    setText(QString());
    const QImage without = control->grab().toImage();
    return RowsThatDiffer(with, without, with.rect());
}

// Columns of area in which the two pictures differ visibly.
int ColumnsThatDiffer(const QImage &a, const QImage &b, const QRect &area)
{
    int columns = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (Visibly(a.pixel(x, y), b.pixel(x, y))) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// Columns the glyphs of text cover in font, drawn with nothing to cut them.
int UncutInkColumns(const QFont &font, const QString &text, const QPalette &palette)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 20, metrics.height() * 3);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(palette.color(QPalette::Base));
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QPoint(10, metrics.height() + metrics.ascent()), text);
    painter.end();
    return ColumnsThatDiffer(blank, drawn, drawn.rect());
}

// The client area and the controls as the layout places them (forms/
// main_form.ui). A label's height follows its font (textsShowWhole): 0 here.
const QSize LaidOutClient(418, 262);
const struct
{
    const char *name;
    QRect geometry;
} LaidOut[] = {
    {"TListLabel", {8, 8, 80, 0}},         {"TreasureList", {8, 24, 82, 225}},
    {"ImageLabel", {152, 8, 45, 0}},       {"MaskLabel", {208, 8, 49, 0}},
    {"TreasureImage", {160, 24, 32, 32}},  {"TreasureMask", {216, 24, 32, 32}},
    {"TSCheck", {288, 24, 121, 17}},       {"ImageBase", {280, 40, 32, 32}},
    {"MaskBase", {312, 40, 32, 32}},       {"NameLabel", {96, 80, 57, 0}},
    {"ShortName", {160, 80, 241, 20}},     {"DetailLabel", {96, 112, 57, 0}},
    {"TreasureName", {160, 112, 241, 41}}, {"ComLabel", {96, 160, 57, 0}},
    {"Comments", {160, 160, 241, 41}},     {"CopyLabel", {96, 208, 57, 0}},
    {"Copyright", {160, 208, 241, 41}},
};

QWidget *Control(const TMainForm &form, const char *name)
{
    return form.findChild<QWidget *>(QLatin1String(name));
}

QString Described(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every control that does not stand where the layout puts it, with where
// it stands.
QStringList Misplaced(const TMainForm &form)
{
    QStringList wrong;
    for (const auto &[name, laidOut] : LaidOut) {
        const QRect at = Control(form, name)->geometry();
        const bool right = at.topLeft() == laidOut.topLeft() && at.width() == laidOut.width()
            && (laidOut.height() == 0 || at.height() == laidOut.height());
        if (!right)
            wrong.append(QStringLiteral("%1 at %2").arg(QLatin1String(name), Described(at)));
    }
    return wrong;
}

// Every two shown controls that overlap, and every shown control that
// leaves the client area.
QStringList Collisions(const TMainForm &form)
{
    QStringList found;
    const QRect client = form.centralWidget()->rect();
    for (auto a = std::begin(LaidOut); a != std::end(LaidOut); ++a) {
        const QWidget *first = Control(form, a->name);
        if (!first->isVisible())
            continue;
        if (!client.contains(first->geometry()))
            found.append(QStringLiteral("%1 leaves the client area").arg(QLatin1String(a->name)));
        for (auto b = std::next(a); b != std::end(LaidOut); ++b) {
            const QWidget *second = Control(form, b->name);
            if (second->isVisible() && first->geometry().intersects(second->geometry()))
                found.append(QStringLiteral("%1 overlaps %2")
                                 .arg(QLatin1String(a->name), QLatin1String(b->name)));
        }
    }
    return found;
}

// A name of as many bytes as a pack holds, of a wide letter.
const QByteArray LongName = QByteArray(TreasureEntry::MaxNameBytes, 'W');

// What reaches lowest and highest in a text of the program (CP932 has no
// accented capitals): descenders and a tall kanji; short enough for the
// narrowest label.
const QString Sample = QStringLiteral(u"gy宝");

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsShowWhole_data();
    void textsShowWhole();
    void clientAreaKeepsItsHeight_data();
    void clientAreaKeepsItsHeight();
    void controlsStandAtLaidOutPlaces_data();
    void controlsStandAtLaidOutPlaces();
    void listAndMemosTakeTheRoom_data();
    void listAndMemosTakeTheRoom();
    void grownWindowThroughLanguageSwitch_data();
    void grownWindowThroughLanguageSwitch();

private:
    // Opens the window over the shipped program folder in that language.
    void openInLanguage(const QString &langCode);
    // Chooses the line of the shipped language list and presses OK.
    void switchLanguage(int line);
    // Opens a pack of eight entries (more than the list shows at the
    // layout's size, so that it scrolls): LongName in item 1, no name in
    // item 2.
    void openLongNamePack();
    // Checks how the window shares a client area of listGrowth + memoWidth
    // more pixels in width and the sum of memoHeights in height than the
    // layout's, and that the long name shows whole as nameWhole says.
    void verifyGrowth(int listGrowth, int memoWidth, const QList<int> &memoHeights, bool nameWhole);

    std::unique_ptr<TestWindow> m_w;
};

void TestWindowLayout::init()
{
    m_w = std::make_unique<TestWindow>();
}

void TestWindowLayout::cleanup()
{
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

void TestWindowLayout::openInLanguage(const QString &langCode)
{
    SettingsStore::WriteString(QStringLiteral("LANG"), langCode);
    QVERIFY(m_w->open());
    QCOMPARE(m_w->editor().language().langCode(), langCode);
}

void TestWindowLayout::switchLanguage(int line)
{
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *list = modal->findChild<QListWidget *>(QStringLiteral("LangList"));
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("OkBtn"));
        QVERIFY(list && ok);
        list->setCurrentRow(line);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    m_w->ui.LanguageSet->trigger();
    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->prompts.errors(), QStringList());
}

void TestWindowLayout::openLongNamePack()
{
    QList<QByteArray> names(8, QByteArrayLiteral("Gem"));
    names[1] = LongName;
    names[2] = QByteArray();
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzllong.pac"),
                                          packOf(names));
    m_w->form().OpenTFileClick();
    QCOMPARE(m_w->itemTexts().size(), 8);
    QVERIFY(m_w->ui.TreasureList->verticalScrollBar()->isVisible());
}

void TestWindowLayout::verifyGrowth(int listGrowth, int memoWidth, const QList<int> &memoHeights,
                                    bool nameWhole)
{
    const TMainForm &form = m_w->form();
    const WindowControls &ui = m_w->ui;
    const int extraHeight = memoHeights[0] + memoHeights[1] + memoHeights[2];
    QCOMPARE(form.centralWidget()->size(),
             LaidOutClient + QSize(listGrowth + memoWidth, extraHeight));

    // The list and the memos grew; each memo's label stays at its top.
    QCOMPARE(ui.TreasureList->geometry(), QRect(8, 24, 82 + listGrowth, 225 + extraHeight));
    QPlainTextEdit *const memos[] = {ui.TreasureName, ui.Comments, ui.Copyright};
    QLabel *const memoLabels[] = {ui.DetailLabel, ui.ComLabel, ui.CopyLabel};
    int top = 112;
    for (int memo = 0; memo < 3; ++memo) {
        const QRect expected(160 + listGrowth, top, 241 + memoWidth, 41 + memoHeights[memo]);
        QVERIFY2(memos[memo]->geometry() == expected,
                 qPrintable(QStringLiteral("%1 at %2, expected %3")
                                .arg(memos[memo]->objectName(), Described(memos[memo]->geometry()),
                                     Described(expected))));
        QCOMPARE(memoLabels[memo]->pos(), QPoint(96 + listGrowth, top));
        top = expected.bottom() + 1 + 7;
    }

    // The others keep their sizes and their distance to the list; its
    // caption stays centred over it.
    for (const auto &[name, laidOut] : LaidOut) {
        const QWidget *control = Control(form, name);
        if (control == ui.TreasureList || control == ui.TListLabel
            || std::find(std::begin(memos), std::end(memos), control) != std::end(memos)
            || std::find(std::begin(memoLabels), std::end(memoLabels), control)
                != std::end(memoLabels))
            continue;
        const QRect at = control->geometry();
        QVERIFY2(at.topLeft() == laidOut.topLeft() + QPoint(listGrowth, 0)
                     && at.width() == laidOut.width()
                     && (laidOut.height() == 0 || at.height() == laidOut.height()),
                 qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(name), Described(at))));
    }
    // Centres in half pixels: a pixel apart at the layout's size already.
    const auto doubleCentre = [](const QWidget *control) {
        return 2 * control->x() + control->width();
    };
    QVERIFY(std::abs(doubleCentre(ui.TListLabel) - doubleCentre(ui.TreasureList)) <= 3);
    QCOMPARE(ui.TListLabel->width(), 80);
    QCOMPARE(Collisions(form), QStringList());

    // The long name, in its item of the widened list as it scrolls.
    const QRect item = m_w->itemRect(1);
    const QString name = QString::fromLatin1(LongName);
    const QFontMetrics metrics(ui.TreasureList->font());
    QCOMPARE(TreasureListDelegate::shownName(name, metrics, item.width()) == name, nameWhole);
    if (nameWhole) {
        const QImage shot = ui.TreasureList->viewport()->grab().toImage();
        const QImage withName = shot.copy(item);
        const QImage withoutName = shot.copy(m_w->itemRect(2));
        QCOMPARE(ColumnsThatDiffer(withName, withoutName, QRect(0, 35, item.width(), 15)),
                 UncutInkColumns(ui.TreasureList->font(), name, ui.TreasureList->palette()));
    }
}

void TestWindowLayout::textsShowWhole_data()
{
    QTest::addColumn<QString>("langCode");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Japanese") << QStringLiteral("ja");
}

// Each text is drawn once in its control and once without anything to cut
// it: the same rows hold ink, so nothing is lost at the top or bottom.
void TestWindowLayout::textsShowWhole()
{
    QFETCH(QString, langCode);
    openInLanguage(langCode);
    const WindowControls &ui = m_w->ui;
    const QString sample = Sample;

    // The labels: tall enough for their font, and clear of the controls
    // they stand over.
    for (QLabel *label : {ui.TListLabel, ui.ImageLabel, ui.MaskLabel, ui.NameLabel, ui.DetailLabel,
                          ui.ComLabel, ui.CopyLabel}) {
        QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(label->objectName()));
        QCOMPARE(ShownInkRows(
                     label, [&](const QString &t) { label->setText(t); }, sample),
                 UncutInkRows(label->font(), sample, label->palette(), QPalette::WindowText,
                              QPalette::Window));
    }
    for (QWidget *box :
         {static_cast<QWidget *>(ui.TreasureList), static_cast<QWidget *>(ui.TreasureImage),
          static_cast<QWidget *>(ui.TreasureMask)}) {
        for (QLabel *label : {ui.TListLabel, ui.ImageLabel, ui.MaskLabel}) {
            if (label->geometry().left() < box->geometry().right()
                && box->geometry().left() < label->geometry().right())
                QVERIFY2(label->geometry().bottom() + 1 < box->geometry().top(),
                         qPrintable(label->objectName()));
        }
    }

    // The notice in the status bar.
    auto *notice = m_w->form().statusBar()->findChild<QLabel *>(QStringLiteral("Notice"));
    QVERIFY(notice);
    QCOMPARE(ShownInkRows(
                 notice, [&](const QString &t) { notice->setText(t); }, sample),
             UncutInkRows(notice->font(), sample, notice->palette(), QPalette::WindowText,
                          QPalette::Window));

    // The name field, without the focus (so no caret is drawn).
    ui.TreasureName->setFocus();
    QCOMPARE(ShownInkRows(
                 ui.ShortName, [&](const QString &t) { ui.ShortName->setText(t); }, sample),
             UncutInkRows(ui.ShortName->font(), sample, ui.ShortName->palette(), QPalette::Text,
                          QPalette::Base));

    // A list item draws its name from 35 pixels down in its 50: the font's
    // line must fit in the 15 left. Item 1 has the name, item 2 none.
    const QFontMetrics listMetrics(ui.TreasureList->font());
    QVERIFY(listMetrics.ascent() + listMetrics.descent() <= 15);
    const QByteArray name = CodePage::encode(sample);
    const PackDocument pack = packOf({name, name, QByteArray()});
    m_w->prompts.chosenFiles << writePack(m_w->scratch, QStringLiteral("tzlnames.pac"), pack);
    m_w->form().OpenTFileClick();
    QCOMPARE(m_w->itemTexts().size(), 3);
    const QImage shot = ui.TreasureList->viewport()->grab().toImage();
    const QRect named = m_w->itemRect(1);
    const QImage withName = shot.copy(named);
    const QImage withoutName = shot.copy(m_w->itemRect(2));
    QCOMPARE(RowsThatDiffer(withName, withoutName, QRect(0, 35, named.width(), 15)),
             UncutInkRows(ui.TreasureList->font(), sample, ui.TreasureList->palette(),
                          QPalette::Text, QPalette::Base));

    // The image editor dialog's path field.
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *editor = modal->findChild<QLineEdit *>(QStringLiteral("Editor"));
        auto *browse = modal->findChild<QPushButton *>(QStringLiteral("OpnBtn"));
        QVERIFY(editor && browse);
        browse->setFocus();
        QCOMPARE(ShownInkRows(
                     editor, [&](const QString &t) { editor->setText(t); }, sample),
                 UncutInkRows(editor->font(), sample, editor->palette(), QPalette::Text,
                              QPalette::Base));
        static_cast<QDialog *>(modal)->reject();
    });
    ui.ImageEditor->trigger();
    QVERIFY(run->ran && !run->forced);
}

void TestWindowLayout::clientAreaKeepsItsHeight_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("switchTo"); // the line of the shipped language list
    QTest::newRow("English, then Japanese") << QStringLiteral("en") << 1;
    QTest::newRow("Japanese, then English") << QStringLiteral("ja") << 0;
}

// The controls sit at fixed places in the layout's client area: the window
// is as high as that area, the menu bar and the status bar below it, once
// the language has set the fonts and again after a switch. The menu bar has
// the drop-down menus' font, whatever the window's face.
void TestWindowLayout::clientAreaKeepsItsHeight()
{
    QFETCH(QString, first);
    QFETCH(int, switchTo);
    openInLanguage(first);
    TMainForm &form = m_w->form();
    const int clientHeight = form.property("clientHeight").toInt();
    QCOMPARE(clientHeight, 262);
    QMenuBar *bar = m_w->ui.MainMenu1;
    QCOMPARE(bar->font(), m_w->ui.File1->font());
    QTRY_COMPARE(form.centralWidget()->height(), clientHeight);
    QCOMPARE(form.height() - bar->height() - form.statusBar()->height(), clientHeight);
    QCOMPARE(form.statusBar()->y(), form.centralWidget()->geometry().bottom() + 1);

    switchLanguage(switchTo);
    QVERIFY(m_w->editor().language().langCode() != first);
    QCOMPARE(bar->font(), m_w->ui.File1->font());
    QTRY_COMPARE(form.centralWidget()->height(), clientHeight);
    QCOMPARE(form.height() - bar->height() - form.statusBar()->height(), clientHeight);
    QCOMPARE(form.statusBar()->y(), form.centralWidget()->geometry().bottom() + 1);
}

void TestWindowLayout::controlsStandAtLaidOutPlaces_data()
{
    QTest::addColumn<QString>("langCode");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Japanese") << QStringLiteral("ja");
}

// At the layout's own size every control stands on its laid-out pixel, and
// the window cannot be made smaller than that client area and the bars.
void TestWindowLayout::controlsStandAtLaidOutPlaces()
{
    QFETCH(QString, langCode);
    openInLanguage(langCode);
    openLongNamePack();
    TMainForm &form = m_w->form();
    QTRY_COMPARE(form.centralWidget()->size(), LaidOutClient);
    QCOMPARE(Misplaced(form), QStringList());
    QCOMPARE(Collisions(form), QStringList());

    const QSize smallest =
        LaidOutClient + QSize(0, m_w->ui.MainMenu1->height() + form.statusBar()->height());
    QCOMPARE(form.minimumSize(), smallest);
    form.resize(300, 200);
    QCOMPARE(form.size(), smallest);
    QCOMPARE(Misplaced(form), QStringList());
}

void TestWindowLayout::listAndMemosTakeTheRoom_data()
{
    QTest::addColumn<QSize>("extra");   // the client area's, beyond the layout's
    QTest::addColumn<bool>("maximise"); // instead of extra
    // The list's extra width; -1: as much as the widest name needs, less
    // than the extra width.
    QTest::addColumn<int>("listGrowth");
    QTest::addColumn<QList<int>>("memoHeights"); // empty: in thirds
    QTest::addColumn<bool>("nameWhole");

    QTest::newRow("wider") << QSize(100, 0) << false << 100 << QList<int>{0, 0, 0} << false;
    QTest::newRow("taller") << QSize(0, 90) << false << 0 << QList<int>{30, 30, 30} << false;
    QTest::newRow("both, a pixel left over")
        << QSize(150, 100) << false << 150 << QList<int>{34, 33, 33} << false;
    QTest::newRow("wider than the widest name needs")
        << QSize(700, 41) << false << -1 << QList<int>{14, 14, 13} << true;
    QTest::newRow("maximised") << QSize() << true << -1 << QList<int>() << true;
}

// A larger window: the list widens until the widest name shows whole and
// takes all the extra height, the memos take the rest of the width and
// share the height. The other controls keep their sizes. Back at the
// layout's size, everything is where it was.
void TestWindowLayout::listAndMemosTakeTheRoom()
{
    QFETCH(QSize, extra);
    QFETCH(bool, maximise);
    QFETCH(int, listGrowth);
    QFETCH(QList<int>, memoHeights);
    QFETCH(bool, nameWhole);
    openInLanguage(QStringLiteral("en"));
    openLongNamePack();
    TMainForm &form = m_w->form();
    QTRY_COMPARE(form.centralWidget()->size(), LaidOutClient);
    const QSize laidOutWindow = form.size();

    if (maximise) {
        form.showMaximized();
        QTRY_VERIFY(form.isMaximized());
        QTRY_VERIFY(form.centralWidget()->width() > LaidOutClient.width());
        extra = form.centralWidget()->size() - LaidOutClient;
    } else {
        form.resize(laidOutWindow + extra);
        QTRY_COMPARE(form.centralWidget()->size(), LaidOutClient + extra);
    }
    const int listWidth = m_w->ui.TreasureList->width() - 82;
    if (listGrowth < 0) {
        QVERIFY2(listWidth > 0 && listWidth < extra.width(),
                 qPrintable(QString::number(listWidth)));
        listGrowth = listWidth;
    }
    if (memoHeights.isEmpty()) {
        // In thirds, the upper memos taking a pixel left over.
        for (QPlainTextEdit *memo : {m_w->ui.TreasureName, m_w->ui.Comments, m_w->ui.Copyright})
            memoHeights.append(memo->height() - 41);
        QCOMPARE(memoHeights[0] + memoHeights[1] + memoHeights[2], extra.height());
        QVERIFY(memoHeights[0] >= memoHeights[1] && memoHeights[1] >= memoHeights[2]);
        QVERIFY(memoHeights[0] - memoHeights[2] <= 1);
    }
    verifyGrowth(listGrowth, extra.width() - listGrowth, memoHeights, nameWhole);

    if (maximise) {
        form.showNormal();
        QTRY_VERIFY(!form.isMaximized());
    } else {
        form.resize(laidOutWindow);
    }
    QTRY_COMPARE(form.centralWidget()->size(), LaidOutClient);
    QCOMPARE(Misplaced(form), QStringList());
}

void TestWindowLayout::grownWindowThroughLanguageSwitch_data()
{
    QTest::addColumn<bool>("maximise"); // else 800 x 60 pixels larger
    QTest::newRow("enlarged") << false;
    QTest::newRow("maximised") << true;
}

// A language switch keeps an enlarged client area (the bar's height may
// change) and a maximised window's size, and places the controls for the
// new font.
void TestWindowLayout::grownWindowThroughLanguageSwitch()
{
    QFETCH(bool, maximise);
    openInLanguage(QStringLiteral("en"));
    openLongNamePack();
    TMainForm &form = m_w->form();
    QTRY_COMPARE(form.centralWidget()->size(), LaidOutClient);
    if (maximise) {
        form.showMaximized();
        QTRY_VERIFY(form.isMaximized());
    } else {
        form.resize(form.size() + QSize(800, 60));
    }
    QTRY_VERIFY(form.centralWidget()->width() > LaidOutClient.width());
    const QSize window = form.size();
    const QSize client = form.centralWidget()->size();

    switchLanguage(1);
    QCOMPARE(m_w->editor().language().langCode(), QStringLiteral("ja"));
    if (maximise) {
        QVERIFY(form.isMaximized());
        QCOMPARE(form.size(), window);
        QTRY_COMPARE(form.centralWidget()->height(),
                     window.height() - m_w->ui.MainMenu1->height() - form.statusBar()->height());
    } else {
        QTRY_COMPARE(form.centralWidget()->size(), client);
    }
    const QSize extra = form.centralWidget()->size() - LaidOutClient;
    const int listGrowth = m_w->ui.TreasureList->width() - 82;
    QVERIFY(listGrowth > 0 && listGrowth < extra.width());
    QList<int> memoHeights;
    for (QPlainTextEdit *memo : {m_w->ui.TreasureName, m_w->ui.Comments, m_w->ui.Copyright})
        memoHeights.append(memo->height() - 41);
    QCOMPARE(memoHeights[0] + memoHeights[1] + memoHeights[2], extra.height());
    verifyGrowth(listGrowth, extra.width() - listGrowth, memoHeights, true);
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestWindowLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_layout.moc"
