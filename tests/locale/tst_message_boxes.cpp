// The warning, information and question boxes: their captions from the
// label table, the text as it stands, the owner; and the window's prompts
// shown in them with the texts of the language in use.
#include "error_display.h"
#include "language_tables.h"
#include "message_boxes.h"
#include "message_line.h"
#include "modal_driver.h"
#include "program_folder.h"
#include "text_table.h"
#include "widget_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

using Lines = QList<QByteArray>;

// Qt Test keeps table cells as QVariant, so an enum used as a column in addColumn and QFETCH has
// to be declared to the meta type system first.
Q_DECLARE_METATYPE(QuestionAnswer)
Q_DECLARE_METATYPE(SaveAnswer)

namespace {

// Counting starts at 0, so the text of a line names its own index: with the prefix "caption " and
// a count of 17 the lines run from "caption 0" to "caption 16". The tests rely on this to tell
// from a shown text which line was looked up.
Lines NumberedLines(const char *prefix, int count)
{
    Lines lines;
    for (int n = 0; n < count; ++n)
        lines.append(QByteArray(prefix) + QByteArray::number(n));
    return lines;
}

// What a real box showed, read while it was up.
struct Shown
{
    // readNextBox fills this struct by position in a braced list, so the order of the fields must
    // stay icon, owner, caption, text, buttons.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *owner = nullptr;
    QString caption;
    QString text;
    QStringList buttons; // their texts, sorted
};

// Reads the next box into shown and presses the button whose text is
// press, or else the standard button pressed.
std::shared_ptr<const ModalRun> readNextBox(ModalDriver &modals, QList<Shown> &shown,
                                            QMessageBox::StandardButton pressed,
                                            const QString &press = QString())
{
    // The handler runs later, while the box is up, and writes through the reference to shown, so
    // that list must outlive the box; pressed and press are copied into the lambda. A failed
    // QVERIFY in here returns from the lambda, not from the test that called readNextBox.
    return modals.onNext([&shown, pressed, press](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        Shown read{box->icon(), box->parentWidget(), box->windowTitle(), box->text(), {}};
        // Null when the box has no such standard button, as with NoButton. Then a text match in
        // the loop below must supply the button.
        QAbstractButton *toPress = box->button(pressed);
        for (QAbstractButton *button : box->buttons()) {
            read.buttons << button->text();
            // A button added with its own text has no StandardButton value to ask for, so it is
            // found by its text, access key mark included. A match replaces the standard button
            // chosen above.
            if (!press.isEmpty() && button->text() == press)
                toPress = button;
        }
        // The order of buttons in a box depends on the platform's layout. Sorted, the texts
        // compare equal everywhere; "&" sorts before the letters, so "&Yes" comes before
        // "Convert".
        read.buttons.sort();
        // Recorded before the button is checked, so the test can still compare what was shown when
        // no button fits.
        shown << read;
        QVERIFY(toPress);
        toPress->click();
    });
}

// Lines "<prefix><n>" ended by CR LF, as a language file holds them.
QByteArray LanguageFile(const char *prefix, int count)
{
    // join puts CR LF between the lines only, so the last line gets its own: prefix "m" and count
    // 2 give "m0", CR LF, "m1", CR LF.
    return NumberedLines(prefix, count).join("\r\n") + "\r\n";
}

} // namespace

// Qt Test runs the private slots as tests, takes the rows for a test from the slot of the same
// name ending in _data, and calls init and cleanup around each row. The members are therefore set
// up anew for every row, and no row sees boxes or labels left by another.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void warningShowsTextAsItStands_data();
    void warningShowsTextAsItStands();
    void captionsLookedUpAtEachCall();
    void missingCaptionLineIsIndexError();
    void questionAnswer_data();
    void questionAnswer();
    void realOkBox_data();
    void realOkBox();
    void realOkCancelBox_data();
    void realOkCancelBox();
    void realQuestionBox_data();
    void realQuestionBox();
    void threeWayQuestionRecorded();
    void realThreeWayQuestionBox_data();
    void realThreeWayQuestionBox();
    void realSaveQuestionBox_data();
    void realSaveQuestionBox();
    void boxIsOverAVisibleOwnerElseCentred_data();
    void boxIsOverAVisibleOwnerElseCentred();
    void widgetPromptsShowTheLanguagesTexts_data();
    void widgetPromptsShowTheLanguagesTexts();
    void widgetPromptsLookTextsUpAtEachBox();

private:
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<ModalDriver> m_modals;
    QList<Shown> m_shown;
    // Not recreated between rows, but init replaces its lines, so a test may set a shorter or
    // differently worded table without restoring it.
    TextTable m_labels;
};

void TestMessageBoxes::init()
{
    m_owner = std::make_unique<QWidget>();
    // The owner has to be visible: a box asked for over a hidden window gets no parent, and the
    // comparisons with m_owner would fail.
    m_owner->show();
    m_shown.clear();
    m_modals = std::make_unique<ModalDriver>();
    // 17 lines give the indexes 0 to 16, which cover the captions for warnings (13), questions
    // (14) and information (16). Index 15 is the text of the palette question's Convert button.
    m_labels.setLines(NumberedLines("caption ", 17));
}

void TestMessageBoxes::cleanup()
{
    // A test that passed its own checks still fails here if the driver noted an unexpected box or
    // a handler is still waiting for one. A failed comparison returns at once and skips the resets
    // below; the next init then replaces both objects.
    QCOMPARE(m_modals->unexpected(), QStringList());
    QCOMPARE(m_modals->waiting(), 0);
    m_modals.reset();
    m_owner.reset();
}

void TestMessageBoxes::warningShowsTextAsItStands_data()
{
    QTest::addColumn<QString>("text");
    // Each text holds something that a formatting call, a rich text label or an access key parser
    // would change, so any such step between the caller and the box shows up as a difference.
    QTest::newRow("printf directive") << QStringLiteral("cannot open %s (%d%%)");
    QTest::newRow("markup") << QStringLiteral("<b>bold</b> &amp; <br>");
    QTest::newRow("access key and blanks") << QStringLiteral("  &Save  ");
    QTest::newRow("empty") << QString();
    QTest::newRow("Japanese") << QStringLiteral(u"ファイルを開けません。");
}

void TestMessageBoxes::warningShowsTextAsItStands()
{
    QFETCH(QString, text);
    // The handler must be in place before the call, since ShowWarning comes back only once its box
    // has been closed.
    readNextBox(*m_modals, m_shown, QMessageBox::Ok);
    ShowWarning(m_owner.get(), m_labels, text);
    QCOMPARE(m_shown.size(), 1);
    const Shown &shown = m_shown.first();
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.owner, m_owner.get());
    // The warning caption is the label line at index 13, the fourteenth line.
    QCOMPARE(shown.caption, QStringLiteral("caption 13"));
    QCOMPARE(shown.text, text);
}

void TestMessageBoxes::captionsLookedUpAtEachCall()
{
    // All four handlers are queued before the first box and used up in order. Even n answers a
    // warning with OK, odd n a question with No, matching the alternating calls below.
    for (int n = 0; n < 4; ++n)
        readNextBox(*m_modals, m_shown, n % 2 == 0 ? QMessageBox::Ok : QMessageBox::No);
    // 15 lines end at index 14, the question caption, so this is the shortest table that serves
    // both kinds of box.
    m_labels.setLines(NumberedLines("first ", 15));
    ShowWarning(m_owner.get(), m_labels, QStringLiteral("one"));
    askQuestion(m_owner.get(), m_labels, QStringLiteral("question one"));
    // The same table object gets new lines between the calls. A caption remembered from the first
    // round would make the third box say "first 13" instead of "second 13".
    m_labels.setLines(NumberedLines("second ", 15));
    ShowWarning(m_owner.get(), m_labels, QStringLiteral("two"));
    askQuestion(m_owner.get(), m_labels, QStringLiteral("question two"));

    const QList<Shown> &shown = m_shown;
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].caption, QStringLiteral("first 13"));
    QCOMPARE(shown[1].caption, QStringLiteral("first 14"));
    QCOMPARE(shown[1].text, QStringLiteral("question one"));
    QCOMPARE(shown[2].caption, QStringLiteral("second 13"));
    QCOMPARE(shown[3].caption, QStringLiteral("second 14"));
    QCOMPARE(shown[3].text, QStringLiteral("question two"));
}

void TestMessageBoxes::missingCaptionLineIsIndexError()
{
    // 13 label lines: the warning caption is missing; 14: the question's.
    m_labels.setLines(NumberedLines("label ", 13));
    // The last index is 12 here, so the lookup of 13 throws. No handler is queued, because no box
    // may come.
    QVERIFY_THROWS_EXCEPTION(IndexError,
                             ShowWarning(m_owner.get(), m_labels, QStringLiteral("lost")));
    // One more line makes index 13 valid and leaves 14 missing: the warning works again while the
    // question still throws.
    m_labels.setLines(NumberedLines("label ", 14));
    readNextBox(*m_modals, m_shown, QMessageBox::Ok);
    ShowWarning(m_owner.get(), m_labels, QStringLiteral("shown"));
    // Written as try and catch because the message of the exception is checked too. QFAIL returns
    // from the test if askQuestion comes back without throwing.
    try {
        askQuestion(m_owner.get(), m_labels, QStringLiteral("never asked"));
        QFAIL("no IndexError");
    } catch (const IndexError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("Line 14 ")), e.what());
    }
    // Only the warning was recorded, so the question threw before its box came up.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().text, QStringLiteral("shown"));
}

void TestMessageBoxes::questionAnswer_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes goes on") << true;
    QTest::newRow("No abandons") << false;
}

void TestMessageBoxes::questionAnswer()
{
    QFETCH(bool, yes);
    // The button follows the row, and the call must return true for Yes and false for No.
    readNextBox(*m_modals, m_shown, yes ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(askQuestion(m_owner.get(), m_labels, QStringLiteral("Use it?")), yes);
    QCOMPARE(m_shown.size(), 1);
    const Shown &shown = m_shown.first();
    QCOMPARE(shown.icon, QMessageBox::Question);
    QCOMPARE(shown.owner, m_owner.get());
    QCOMPARE(shown.text, QStringLiteral("Use it?"));
    QCOMPARE(shown.caption, QStringLiteral("caption 14"));
}

// What a real box must look like: the caption and text as given, shown as
// plain text, over its owner, application modal.
static void verifyBox(QMessageBox *box, QWidget *owner, const QString &caption, const QString &text,
                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    // This returns from verifyBox alone, as do the comparisons below. The failure is recorded but
    // the caller goes on, which is why the callers test box for null again before using it.
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    // Qt gives this object name to the label inside a QMessageBox. Checking the label as well as
    // the box shows that the text and its plain format reached the widget that draws them.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), icon);
    // standardButtons leaves out buttons added with a text of their own, so for a three-way box
    // the mask still has only Yes and No.
    QCOMPARE(box->standardButtons(), buttons);
    QCOMPARE(box->parentWidget(), owner);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TestMessageBoxes::realOkBox_data()
{
    QTest::addColumn<bool>("warning"); // else the information box
    // The number of lines decides whether index 16, the information caption, exists: 17 lines have
    // it, 16 lines end at index 15. Without it the information box falls back to the question
    // caption at index 14, where the warning and question boxes throw when theirs is missing.
    QTest::addColumn<int>("labelLines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QMessageBox::Icon>("icon");
    // The texts carry "%s", "%1" and tags, which have to reach the box unchanged.
    QTest::newRow("warning") << true << 17 << QStringLiteral("<b>%s</b> cannot be opened")
                             << QStringLiteral("caption 13") << QMessageBox::Warning;
    QTest::newRow("information") << false << 17 << QStringLiteral("Kept in /tmp/<i>%1</i>.bmp")
                                 << QStringLiteral("caption 16") << QMessageBox::Information;
    // Made before the information caption: the question's, as then.
    QTest::newRow("information, labels without its caption")
        << false << 16 << QStringLiteral("Kept in x.bmp") << QStringLiteral("caption 14")
        << QMessageBox::Information;
}

void TestMessageBoxes::realOkBox()
{
    QFETCH(bool, warning);
    QFETCH(int, labelLines);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QMessageBox::Icon, icon);
    // Replaces the table from init, so that a row can leave out the last line.
    m_labels.setLines(NumberedLines("caption ", labelLines));
    // Capturing by reference works because the box functions below do not return until the box is
    // closed, so the locals are still there when the handler runs.
    const auto run = m_modals->onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        verifyBox(box, m_owner.get(), caption, text, icon, QMessageBox::Ok);
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    if (warning)
        ShowWarning(m_owner.get(), m_labels, text);
    else
        showInformation(m_owner.get(), m_labels, text);
    // The checks on the box are made inside the handler. Without this line a handler that never
    // ran would have checked nothing and gone unnoticed here.
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

// How the user leaves a real question box.
enum class Leave { Yes, No, Enter, Escape, CloseBox, Rejected };
// The macro needs the enum to be declared already and must stand outside any function, so it
// follows Leave here instead of joining the ones at the top.
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(DefaultAnswer)

void TestMessageBoxes::realOkCancelBox_data()
{
    // The string literals in the rows below are stored as QString by Qt Test's own stream
    // operator, so they fit the QString columns.
    QTest::addColumn<int>("labelLines");
    QTest::addColumn<QString>("press"); // "OK", "Cancel", "Escape" or "close"
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("caption");
    QTest::newRow("OK") << 17 << "OK" << true << "caption 16";
    QTest::newRow("Cancel") << 17 << "Cancel" << false << "caption 16";
    // Only an explicit OK judges the file.
    QTest::newRow("Escape") << 17 << "Escape" << false << "caption 16";
    QTest::newRow("close box") << 17 << "close" << false << "caption 16";
    // 16 lines end at index 15, so the caption falls back to index 14 as in showInformation. The
    // answer does not depend on the caption.
    QTest::newRow("labels without the information caption") << 16 << "OK" << true << "caption 14";
}

// The information box that waits for a step: information icon, OK (the
// default) and Cancel.
void TestMessageBoxes::realOkCancelBox()
{
    QFETCH(int, labelLines);
    QFETCH(QString, press);
    QFETCH(bool, result);
    QFETCH(QString, caption);
    m_labels.setLines(NumberedLines("caption ", labelLines));
    const QString text = QStringLiteral("Save it, then press OK. <i>%1</i>");
    const auto run = m_modals->onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        verifyBox(box, m_owner.get(), caption, text, QMessageBox::Information,
                  QMessageBox::Ok | QMessageBox::Cancel);
        // verifyBox has already recorded a failure for a null box; this only keeps the lines below
        // from using it.
        if (!box)
            return;
        // OK is the button that Enter would press, so the default has to be checked here; no row
        // sends Enter.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        if (press == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == QLatin1String("close"))
            box->close();
        else
            box->button(press == QLatin1String("OK") ? QMessageBox::Ok : QMessageBox::Cancel)
                ->click();
        // By now the box must be hidden, whichever way was taken. A key or a close request that
        // the box ignored would be caught here.
        QVERIFY(!box->isVisible());
    });
    QCOMPARE(confirmInformation(m_owner.get(), m_labels, text), result);
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestMessageBoxes::realQuestionBox_data()
{
    QTest::addColumn<DefaultAnswer>("byDefault");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("result");
    // The six ways out are repeated for both defaults, which makes twelve rows. Only Enter gives a
    // different result between the two rounds: true with Yes as the default, false with No.
    for (const DefaultAnswer byDefault : {DefaultAnswer::Yes, DefaultAnswer::No}) {
        const char *named = byDefault == DefaultAnswer::Yes ? "Yes" : "No";
        QTest::addRow("%s by default: Yes", named) << byDefault << Leave::Yes << true;
        QTest::addRow("%s by default: No", named) << byDefault << Leave::No << false;
        // Enter gives the default: a question whose Yes throws work away
        // keeps it.
        QTest::addRow("%s by default: Enter", named)
            << byDefault << Leave::Enter << (byDefault == DefaultAnswer::Yes);
        // Only an explicit Yes takes the picture.
        QTest::addRow("%s by default: Escape", named) << byDefault << Leave::Escape << false;
        QTest::addRow("%s by default: close box", named) << byDefault << Leave::CloseBox << false;
        // Closing from code must count as a refusal, just like the user's own ways out.
        QTest::addRow("%s by default: closed by the program", named)
            << byDefault << Leave::Rejected << false;
    }
}

void TestMessageBoxes::realQuestionBox()
{
    QFETCH(DefaultAnswer, byDefault);
    QFETCH(Leave, leave);
    QFETCH(bool, result);
    // Holds a printf directive and markup, so this test also covers a question's text being shown
    // as it stands.
    const QString text = QStringLiteral("Use it? 100%s <i>x</i>");
    const auto run = m_modals->onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        verifyBox(box, m_owner.get(), QStringLiteral("caption 14"), text, QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No);
        if (!box)
            return;
        // The default button has to follow byDefault, because it decides what Enter answers.
        QCOMPARE(box->defaultButton(),
                 box->button(byDefault == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No));
        switch (leave) {
        case Leave::Yes:
            box->button(QMessageBox::Yes)->click();
            break;
        case Leave::No:
            box->button(QMessageBox::No)->click();
            break;
        case Leave::Enter:
            // Return goes to the box itself, which passes it to its default button.
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Leave::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Leave::CloseBox:
            box->close();
            break;
        case Leave::Rejected:
            // reject() ends the box without any button having been clicked, so there is no clicked
            // button to take the answer from; the result still has to be false, also when Yes is
            // the default.
            box->reject();
            break;
        }
        QVERIFY(!box->isVisible());
    });
    QCOMPARE(askQuestion(m_owner.get(), m_labels, text, byDefault), result);
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestMessageBoxes::threeWayQuestionRecorded()
{
    // NoButton names no standard button, so the third button must be found by its text. If it is
    // missing, the check in readNextBox fails instead of another button being pressed.
    readNextBox(*m_modals, m_shown, QMessageBox::NoButton, QStringLiteral("Convert"));
    QCOMPARE(askThreeWayQuestion(m_owner.get(), m_labels, QStringLiteral("Which?"),
                                 QStringLiteral("Convert")),
             QuestionAnswer::Third);
    QCOMPARE(m_shown.size(), 1);
    const Shown &shown = m_shown.first();
    QCOMPARE(shown.icon, QMessageBox::Question);
    QCOMPARE(shown.owner, m_owner.get());
    QCOMPARE(shown.caption, QStringLiteral("caption 14"));
    QCOMPARE(shown.text, QStringLiteral("Which?"));
    // In sorted order, not in the order on the screen.
    QCOMPARE(shown.buttons, QStringList({"&No", "&Yes", "Convert"}));
}

void TestMessageBoxes::realThreeWayQuestionBox_data()
{
    QTest::addColumn<QString>("press"); // a button's text, "Escape" or "close"
    QTest::addColumn<QuestionAnswer>("answer");
    // The texts include the "&" of the access key, since text() of a button returns it along with
    // the words.
    QTest::newRow("Yes") << "&Yes" << QuestionAnswer::Yes;
    QTest::newRow("No") << "&No" << QuestionAnswer::No;
    // The "&" and "%" in this text would be altered by escaping or formatting, so finding the
    // button by this exact text also shows that it was passed on as given.
    QTest::newRow("the third button") << "Convert & keep 100%" << QuestionAnswer::Third;
    QTest::newRow("Escape") << "Escape" << QuestionAnswer::No;
    QTest::newRow("closed") << "close" << QuestionAnswer::No;
}

// Yes and No as in the two-button box, the third button with its text as
// given; only a button pressed is an answer of its own, anything else is No.
void TestMessageBoxes::realThreeWayQuestionBox()
{
    QFETCH(QString, press);
    QFETCH(QuestionAnswer, answer);
    const QString text = QStringLiteral("Which palette? <b>%1</b>");
    const QString third = QStringLiteral("Convert & keep 100%");
    const auto run = m_modals->onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // The third button is not a standard one and does not count in this mask; it is checked by
        // its text further down.
        verifyBox(box, m_owner.get(), QStringLiteral("caption 14"), text, QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No);
        if (!box)
            return;
        QStringList texts;
        for (QAbstractButton *button : box->buttons())
            texts << button->text();
        texts.sort();
        QCOMPARE(texts, QStringList({"&No", "&Yes", third}));
        // Adding a third button must not take the default away from Yes.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (press == QLatin1String("close")) {
            box->close();
        } else {
            // The box still exists after the click, as its call cannot return before this handler
            // does, so the loop may run on over the remaining buttons.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == press)
                    button->click();
        }
    });
    QCOMPARE(askThreeWayQuestion(m_owner.get(), m_labels, text, third), answer);
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestMessageBoxes::realSaveQuestionBox_data()
{
    QTest::addColumn<QString>("labels");      // a shipped label file's code, or "old": one before
                                              // the buttons' lines
    QTest::addColumn<QStringList>("buttons"); // Save, Discard, Cancel as shown
    QTest::addColumn<QString>("leave"); // Save, Discard, Cancel, Alt+<letter>, Enter, Escape, close
    QTest::addColumn<SaveAnswer>("answer");
    // Also expected for "old", whose table has no lines for these buttons.
    const QStringList english{QStringLiteral("&Save"), QStringLiteral("&Discard"),
                              QStringLiteral("&Cancel")};
    const QStringList japanese{QStringLiteral(u"保存(&S)"), QStringLiteral(u"破棄(&D)"),
                               QStringLiteral(u"キャンセル(&C)")};
    // Six rows for each of three tables, and three more after the loop that need no repeating by
    // language: 21 rows in all.
    for (const char *labels : {"en", "ja", "old"}) {
        // qstrcmp compares the characters; == between two const char pointers would compare
        // addresses.
        const QStringList &buttons = qstrcmp(labels, "ja") == 0 ? japanese : english;
        QTest::addRow("%s: Save", labels) << labels << buttons << "Save" << SaveAnswer::Save;
        QTest::addRow("%s: Discard", labels)
            << labels << buttons << "Discard" << SaveAnswer::Discard;
        QTest::addRow("%s: Cancel", labels) << labels << buttons << "Cancel" << SaveAnswer::Cancel;
        // Each button has its access key, in every language the same letter.
        QTest::addRow("%s: Alt+S", labels) << labels << buttons << "Alt+S" << SaveAnswer::Save;
        QTest::addRow("%s: Alt+D", labels) << labels << buttons << "Alt+D" << SaveAnswer::Discard;
        QTest::addRow("%s: Alt+C", labels) << labels << buttons << "Alt+C" << SaveAnswer::Cancel;
    }
    // Enter keeps the work; the ways out of the box cancel.
    QTest::addRow("Enter") << "en" << english << "Enter" << SaveAnswer::Save;
    QTest::addRow("Escape") << "en" << english << "Escape" << SaveAnswer::Cancel;
    QTest::addRow("close box") << "en" << english << "close" << SaveAnswer::Cancel;
}

// Save, Discard and Cancel in the label table's words, with their access
// keys (a table made before those lines: the English words); Save is the
// default.
void TestMessageBoxes::realSaveQuestionBox()
{
    QFETCH(QString, labels);
    QFETCH(QStringList, buttons);
    QFETCH(QString, leave);
    QFETCH(SaveAnswer, answer);
    // For "old" the table from init stays. Its 17 lines end at index 16, before the lines for the
    // buttons, so the box has to use its English words.
    if (labels != QLatin1String("old"))
        m_labels.setLines(TextTable::splitLines(
            ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.") + labels)));
    // Taken from the table in use, because a shipped file has its own wording; for "old" this
    // gives "caption 14".
    const QString caption = m_labels.line(LabelLine::QuestionCaption);
    const QString text = QStringLiteral("Save <b>them</b>? 100%s");
    const auto run = m_modals->onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        verifyBox(box, m_owner.get(), caption, text, QMessageBox::Question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (!box)
            return;
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{box->button(QMessageBox::Save)->text(),
                              box->button(QMessageBox::Discard)->text(),
                              box->button(QMessageBox::Cancel)->text()}),
                 buttons);
        // For a name such as "Alt+S" the last character is taken in lower case, and 's' is sent
        // with Alt held. The Japanese texts carry the same letters in brackets, so one row format
        // serves all the tables.
        if (leave == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (leave == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (leave == QLatin1String("close"))
            box->close();
        else if (leave.startsWith(QLatin1String("Alt+")))
            QTest::keyClick(box, leave.back().toLower().toLatin1(), Qt::AltModifier);
        else
            box->button(leave == QLatin1String("Save")          ? QMessageBox::Save
                            : leave == QLatin1String("Discard") ? QMessageBox::Discard
                                                                : QMessageBox::Cancel)
                ->click();
        // A key presses its button as a click that shows, a moment later.
        QTRY_VERIFY(!box->isVisible());
    });
    QCOMPARE(askToSaveChanges(m_owner.get(), m_labels, text), answer);
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
}

void TestMessageBoxes::boxIsOverAVisibleOwnerElseCentred_data()
{
    QTest::addColumn<bool>("ownerVisible");
    QTest::newRow("over the visible window") << true;
    QTest::newRow("centred before the window shows") << false;
}

// A window not shown yet has no place on the screen a box could follow.
void TestMessageBoxes::boxIsOverAVisibleOwnerElseCentred()
{
    QFETCH(bool, ownerVisible);
    // A window of its own, because init has already shown m_owner and one of the rows needs an
    // owner that was never shown.
    QWidget owner;
    owner.setGeometry(40, 60, 500, 400);
    if (ownerVisible) {
        owner.show();
        // The frame and the final position are known only after the window system has mapped the
        // window, and the expected centre is computed from them.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    // Copied out by the handler while the box is up, since the box may be gone once ShowWarning
    // returns.
    QWidget *parent = nullptr;
    QPoint centre;
    const auto run = m_modals->onNext([&](QWidget *modal) {
        parent = modal->parentWidget();
        centre = modal->frameGeometry().center();
        static_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
    });
    ShowWarning(&owner, m_labels, QStringLiteral("Where am I?"));
    QVERIFY(run->ran);
    // A hidden owner is not used as parent at all, so the box stands alone.
    QCOMPARE(parent, ownerVisible ? &owner : nullptr);
    // Read back from the window instead of worked out from setGeometry, as a window manager may
    // move it and add a frame. Without a visible owner the centre is that of the screen area left
    // free by panels.
    const QPoint expected = ownerVisible
        ? owner.frameGeometry().center()
        : QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance is the sum of both axes, so offsets of 3 and 1 pass and 3 and 2 fail. The slack
    // allows for rounding when sizes are halved.
    QVERIFY2((centre - expected).manhattanLength() <= 4,
             qPrintable(QStringLiteral("box centre %1,%2, expected %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

void TestMessageBoxes::widgetPromptsShowTheLanguagesTexts_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("labelLines"); // 15: made before the Convert and information lines
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("caption");
    // For the calls that take a finished text (warnText, discard and error) this is the input as
    // well as the expected text. For the others it is the message line after its arguments are
    // filled in.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons"); // sorted
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("answer"); // what the call gave back

    const QStringList ok{QStringLiteral("OK")};
    const QStringList yesNo{QStringLiteral("&No"), QStringLiteral("&Yes")};
    // The message file has lines such as "m15 [%1] [%2]", so the number shows which line was
    // looked up and the brackets show where each argument went.
    QTest::newRow("warning, its arguments filled in")
        << "warn" << 17 << QMessageBox::Warning << "label 13"
        << "m15 [paint] [gone]" << ok << "OK"
        << "";
    QTest::newRow("warning with a made text")
        << "warnText" << 17 << QMessageBox::Warning << "label 13"
        << "made <b>text</b> %1" << ok << "OK"
        << "";
    // With a single argument "%2" stays in the text as it is.
    QTest::newRow("information, one argument")
        << "inform" << 17 << QMessageBox::Information << "label 16"
        << "m21 [/kept.bmp] [%2]" << ok << "OK"
        << "";
    // 15 lines end at index 14, so the information caption is missing and the question's is used.
    QTest::newRow("information, labels without its caption")
        << "inform" << 15 << QMessageBox::Information << "label 14"
        << "m21 [/kept.bmp] [%2]" << ok << "OK"
        << "";
    QTest::newRow("OK box") << "confirm" << 17 << QMessageBox::Information << "label 16"
                            << "m14 [%1] [%2]" << QStringList{"Cancel", "OK"} << "OK"
                            << "true";
    QTest::newRow("question, its argument filled in")
        << "ask" << 17 << QMessageBox::Question << "label 14"
        << "m13 [again] [%2]" << yesNo << "&Yes"
        << "true";
    QTest::newRow("question whose Yes throws work away")
        << "discard" << 17 << QMessageBox::Question << "label 14"
        << "made <b>text</b> %1" << yesNo << "&Yes"
        << "true";
    QTest::newRow("palette question, Convert")
        << "palette" << 17 << QMessageBox::Question << "label 14"
        << "m6 [%1] [%2]" << QStringList{"&No", "&Yes", "label 15"} << "label 15"
        << "Convert";
    // Without index 15 there is no text for the third button. The box then offers only Yes and No
    // instead of throwing, and Yes keeps the palette.
    QTest::newRow("palette question, labels without the Convert line")
        << "palette" << 15 << QMessageBox::Question << "label 14"
        << "m6 [%1] [%2]" << yesNo << "&Yes"
        << "Keep";
    // The 17 label lines do not reach the texts of the save buttons, so the English words appear.
    QTest::newRow("save question")
        << "save" << 17 << QMessageBox::Question << "label 14"
        << "m12 [%1] [%2]" << QStringList{"&Cancel", "&Discard", "&Save"} << "&Discard"
        << "Discard";
    // The caption comes from ErrorDisplay, not from the label table.
    QTest::newRow("error display") << "error" << 17 << QMessageBox::Critical
                                   << ErrorDisplay::title() << "made <b>text</b> %1" << ok << "OK"
                                   << "";
}

// Each of the window's prompts in its real box: the caption and the message
// line of the language in use, the arguments filled in, the buttons it
// offers and the answer the button pressed gives.
void TestMessageBoxes::widgetPromptsShowTheLanguagesTexts()
{
    QFETCH(QString, call);
    QFETCH(int, labelLines);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(QString, answer);
    ProgramFolder folder;
    Lines messages;
    // The bound is included, so the last line is the one RefusedDrawingKept names: lines m0 to
    // m21.
    for (int n = 0; n <= MessageLine::RefusedDrawingKept; ++n)
        messages << "m" + QByteArray::number(n) + " [%1] [%2]";
    // The files have to be in the folder before load() reads them below.
    folder.addLanguage(QStringLiteral("tt"), LanguageFile("menu ", 15),
                       LanguageFile("label ", labelLines), messages.join("\r\n") + "\r\n");
    LanguageTables language(folder.path(), QStringLiteral("tt"));
    language.load();
    WidgetPrompts prompts(m_owner.get(), language);

    // With NoButton as the standard choice, press has to match a button's text exactly, or the
    // handler fails.
    const auto run = readNextBox(*m_modals, m_shown, QMessageBox::NoButton, press);
    // Stays empty for the calls that return nothing; QCOMPARE takes a null QString and the "" of
    // those rows as equal.
    QString given;
    if (call == QLatin1String("warn")) {
        prompts.warn(MessageLine::PaintProgramNotStarted,
                     {QStringLiteral("paint"), QStringLiteral("gone")});
    } else if (call == QLatin1String("warnText")) {
        prompts.warnText(text);
    } else if (call == QLatin1String("inform")) {
        prompts.inform(MessageLine::RefusedDrawingKept, {QStringLiteral("/kept.bmp")});
    } else if (call == QLatin1String("confirm")) {
        given = prompts.confirm(MessageLine::SaveThenPressOk) ? "true" : "false";
    } else if (call == QLatin1String("ask")) {
        given = prompts.ask(MessageLine::ReopenPaintProgram, {QStringLiteral("again")}) ? "true"
                                                                                        : "false";
    } else if (call == QLatin1String("discard")) {
        given = prompts.askToDiscard(text) ? "true" : "false";
    } else if (call == QLatin1String("palette")) {
        // The answer is turned into a word, so that one QString column can hold the results of
        // calls with different return types.
        const PaletteAnswer palette = prompts.askPalette();
        given = palette == PaletteAnswer::Convert ? "Convert"
            : palette == PaletteAnswer::Keep      ? "Keep"
                                                  : "Refuse";
    } else if (call == QLatin1String("save")) {
        const SaveAnswer save = prompts.askToSaveChanges();
        given = save == SaveAnswer::Save  ? "Save"
            : save == SaveAnswer::Discard ? "Discard"
                                          : "Cancel";
    } else {
        prompts.showError(text);
    }

    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_shown.size(), 1);
    const Shown &shown = m_shown.first();
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.buttons, buttons);
    if (call != QLatin1String("error")) // the error display is owned by the active window
        QCOMPARE(shown.owner, m_owner.get());
    QCOMPARE(given, answer);
}

// The texts are those of the language in use when each box comes; a line
// the language lacks is an IndexError, and no box comes.
void TestMessageBoxes::widgetPromptsLookTextsUpAtEachBox()
{
    ProgramFolder folder;
    // 22 message lines run to "tt m21" and so include the palette question at index 6.
    folder.addLanguage(QStringLiteral("tt"), LanguageFile("menu ", 15),
                       LanguageFile("tt label ", 17), LanguageFile("tt m", 22));
    // The constant is used as a count here: PaletteQuestion is 6, so the lines are 0 to 5 and the
    // palette question is the first one missing.
    folder.addLanguage(QStringLiteral("uu"), LanguageFile("menu ", 15),
                       LanguageFile("uu label ", 17),
                       LanguageFile("uu m", MessageLine::PaletteQuestion));
    LanguageTables language(folder.path(), QStringLiteral("tt"));
    language.load();
    WidgetPrompts prompts(m_owner.get(), language);

    readNextBox(*m_modals, m_shown, QMessageBox::No);
    QCOMPARE(prompts.askPalette(), PaletteAnswer::Refuse);
    // The same prompts object is used after the switch. Texts copied when it was made would still
    // be the "tt" ones in the next box.
    language.setLangCode(QStringLiteral("uu"));
    language.load();
    readNextBox(*m_modals, m_shown, QMessageBox::Ok);
    // Index 3 exists in the short "uu" file, so this box comes up and shows the new language's
    // caption and message.
    prompts.warn(MessageLine::PictureDepth);
    try {
        prompts.askPalette();
        QFAIL("no IndexError");
    } catch (const IndexError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("Line 6 ")), e.what());
    }

    // The box for "tt" and the warning for "uu"; the failed question added none.
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[0].caption, QStringLiteral("tt label 14"));
    QCOMPARE(m_shown[0].text, QStringLiteral("tt m6"));
    QCOMPARE(m_shown[0].buttons, QStringList({"&No", "&Yes", "tt label 15"}));
    QCOMPARE(m_shown[1].caption, QStringLiteral("uu label 13"));
    QCOMPARE(m_shown[1].text, QStringLiteral("uu m3"));
}

// The application object has to exist before any widget is made and is declared first so that it
// outlives the test object. qExec returns 0 when all tests pass, and that becomes the exit code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestMessageBoxes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_message_boxes.moc"
