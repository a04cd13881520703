// The main window's layout in each shipped language: every text shows
// whole in its control (labels, list names, fields, the image editor
// dialog's path) and the client area below the menu bar keeps its height.
#include "code_page.h"
#include "default_images.h"
#include "ed_set_dlg.h"
#include "hoardwick_application.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "settings_store.h"
#include "test_window.h"

#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <functional>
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

private:
    // Opens the window over the shipped program folder in that language.
    void openInLanguage(const QString &langCode);
    // Chooses the line of the shipped language list and presses OK.
    void switchLanguage(int line);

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
// is as high as that area and the menu bar, once the language has set the
// fonts and again after a switch. The bar has the drop-down menus' font,
// whatever the window's face.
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
    QCOMPARE(form.height() - bar->height(), clientHeight);

    switchLanguage(switchTo);
    QVERIFY(m_w->editor().language().langCode() != first);
    QCOMPARE(bar->font(), m_w->ui.File1->font());
    QTRY_COMPARE(form.centralWidget()->height(), clientHeight);
    QCOMPARE(form.height() - bar->height(), clientHeight);
}

int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestWindowLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_layout.moc"
