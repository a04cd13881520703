// Files dropped on the main window, delivered as the platform delivers a
// drag to the window (enter, move, drop): a pack anywhere opens, a bitmap
// on the picture or the mask box loads as Load from bitmapfile does, and
// anything else is refused.
#include "art_files.h"
#include "art_preview_dlg.h"
#include "default_images.h"
#include "failure_report.h"
#include "file_drag.h"
#include "hoardwick_application.h"
#include "message_line.h"
#include "other_image_files.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "pictures.h"
#include "test_window.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <memory>

// Each test row drives a fresh main window through a simulated drag and then looks at three
// places: the editor's document, the controls on the form, and the record of prompts shown. The
// usual path is to write files to the scratch folder, queue the answers a prompt will need, move
// the drag over a control, drop, and compare. Answers go in before the drop because the questions
// come up while the drop is being handled. Qt Test finds the private slots by name, so a data slot
// must keep the name of its test plus "_data".
class TestFileDrops : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, not once per test function, so no row
    // sees a document or prompt left by another.
    void init();
    void cleanup();

    void dropsByFileAndPlace_data();
    void dropsByFileAndPlace();
    void refusalFollowsTheDragAcrossTheWindow();
    void droppedPackAsksAboutUnsavedChanges_data();
    void droppedPackAsksAboutUnsavedChanges();
    void droppedPackThatCannotBeReadIsNamed_data();
    void droppedPackThatCannotBeReadIsNamed();
    void droppedBitmapIsJudgedAsLoaded_data();
    void droppedBitmapIsJudgedAsLoaded();
    void droppedImageIsPreviewed_data();
    void droppedImageIsPreviewed();

private:
    // The centre of a control of the main window, in the window's coordinates.
    QPoint centreOf(const QString &control);
    // A QWidget has a window handle only once its native window exists, so this is for use after
    // init has opened the form.
    QWindow *window() { return m_w->form().windowHandle(); }

    // Owned here; made in init and released in cleanup.
    std::unique_ptr<TestWindow> m_w;
};

void TestFileDrops::init()
{
    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
}

// The leftovers are read while the window still exists, so this check has to stay ahead of the
// reset.
void TestFileDrops::cleanup()
{
    QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
}

// The result is in the form's coordinates, which is what Drag::moveTo is given. A control 100
// pixels wide has its centre at x = 49 of its own rectangle, since QRect counts from 0 to 99, and
// mapTo then adds the offsets of the parents up to the form.
QPoint TestFileDrops::centreOf(const QString &control)
{
    // findChild searches the whole tree under the form by object name, so the place names in the
    // data tables must match object names. The QtTest macros return without a value and cannot be
    // used in a function returning a QPoint, hence the fatal stop on an unknown name.
    auto *widget = m_w->form().findChild<QWidget *>(control);
    if (!widget)
        qFatal("the main window has no %s", qPrintable(control));
    return widget->mapTo(&m_w->form(), widget->rect().center());
}

// The values of a row are streamed in the order of the columns, and each column name must match a
// QFETCH in the test. A plain literal is stored as a QString, so it fits the QString columns.
void TestFileDrops::dropsByFileAndPlace_data()
{
    QTest::addColumn<QStringList>("files"); // written as named, "http:" ones are remote
    QTest::addColumn<QString>("place");     // the control the drop is over
    QTest::addColumn<bool>("entries");      // an entry is current when the drop comes
    QTest::addColumn<QString>("effect");    // "open", "picture", "mask" or "refused"

    const QStringList pack{QStringLiteral("tzl2.pac")};
    const QStringList bitmap{QStringLiteral("blue.bmp")};
    QTest::newRow("pack on the list") << pack << "TreasureList" << true << "open";
    QTest::newRow("pack on a memo") << pack << "Comments" << true << "open";
    QTest::newRow("pack on the name field") << pack << "ShortName" << false << "open";
    QTest::newRow("pack on the picture box") << pack << "TreasureImage" << true << "open";
    QTest::newRow("pack named in capitals")
        << QStringList{"TZL2.PAC"} << "TreasureList" << false << "open";
    QTest::newRow("pack first of several")
        << QStringList{"tzl2.pac", "blue.bmp"} << "TreasureImage" << true << "open";
    QTest::newRow("bitmap on the picture box") << bitmap << "TreasureImage" << true << "picture";
    QTest::newRow("bitmap on the mask box") << bitmap << "TreasureMask" << true << "mask";
    QTest::newRow("bitmap named in capitals")
        << QStringList{"BLUE.BMP"} << "TreasureMask" << true << "mask";
    // The first file decides: the pack in second place does not make this drop acceptable over the
    // list, just as the bitmap in second place above does not stop the pack from opening.
    QTest::newRow("bitmap first of several")
        << QStringList{"blue.bmp", "tzl2.pac"} << "TreasureList" << true << "refused";
    QTest::newRow("bitmap on the list") << bitmap << "TreasureList" << true << "refused";
    QTest::newRow("bitmap on a label") << bitmap << "ImageLabel" << true << "refused";
    QTest::newRow("bitmap without a current entry")
        << bitmap << "TreasureImage" << false << "refused";
    QTest::newRow("another file") << QStringList{"notes.txt"} << "TreasureImage" << true
                                  << "refused";
    QTest::newRow("a remote pack")
        << QStringList{"http://example.invalid/tzl2.pac"} << "TreasureList" << true << "refused";
}

void TestFileDrops::dropsByFileAndPlace()
{
    QFETCH(QStringList, files);
    QFETCH(QString, place);
    QFETCH(bool, entries);
    QFETCH(QString, effect);
    const QByteArray blue = solidPicture(Blue).toBytes();
    QList<QUrl> urls;
    for (const QString &name : std::as_const(files)) {
        // A remote address is passed on untouched and no file is written for it. The row ends in a
        // refusal although its name ends in .pac.
        if (name.startsWith(QLatin1String("http:"))) {
            urls.append(QUrl(name));
            continue;
        }
        // The name picks the contents: "TZL2.PAC" gets a real pack because the case is ignored,
        // "notes.txt" gets plain text, and other names such as "BLUE.BMP" get the blue bitmap. A
        // refusal of a pack or bitmap row therefore comes from the place or the order, not from
        // bad contents.
        const bool isPack = name.endsWith(QLatin1String(".pac"), Qt::CaseInsensitive);
        urls.append(QUrl::fromLocalFile(m_w->scratch.write(name,
                                                           isPack ? serializePack(twoEntryPack())
                                                               : name.endsWith(QLatin1String("txt"))
                                                               ? "text"
                                                               : blue)));
    }
    if (entries)
        m_w->form().AddTreasureClick();
    // Cleared after the entry is added, so that a tag found later was set by the drop. The refused
    // rows rely on this when they check that it is still empty.
    m_w->editor().setImageTag(std::nullopt);
    // Both snapshots are taken after the entry is added and the tag cleared, so they hold the
    // state just before the drag. One covers the document, the other the text on screen.
    const QByteArray before = serializePack(m_w->editor().document());
    const QString textBefore = m_w->ui.Comments->toPlainText() + m_w->ui.ShortName->text();
    // A pack dropped over the entry added discards it; a picture keeps its palette.
    m_w->prompts.answers << QStringLiteral("Discard");
    m_w->prompts.palette = PaletteAnswer::Keep;

    Drag drag(window(), urls);
    // The answer given while hovering must agree with the one given on release, so the drop is
    // compared with this value and not only with the table.
    const bool taken = drag.moveTo(centreOf(place));
    QCOMPARE(taken, effect != QLatin1String("refused"));
    QCOMPARE(drag.drop(), taken);
    if (taken)
        QCOMPARE(drag.action(), Qt::CopyAction);

    PackEditor &editor = m_w->editor();
    if (effect == QLatin1String("open")) {
        // The path must be that of the first file, also when several were dropped. The two text
        // checks below show that the form was refilled from the first entry and not just that the
        // document was replaced.
        QCOMPARE(editor.packPath(), urls.first().toLocalFile());
        QCOMPARE(editor.document(), twoEntryPack());
        QCOMPARE(m_w->ui.ShortName->text(), QStringLiteral("First"));
        QCOMPARE(m_w->ui.Comments->toPlainText(), QStringLiteral("A comment"));
    } else if (effect == QLatin1String("refused")) {
        // Comparing serialized bytes covers the whole document, so a refused drop that altered any
        // stored part of it fails here.
        QCOMPARE(serializePack(editor.document()), before);
        QCOMPARE(m_w->ui.Comments->toPlainText() + m_w->ui.ShortName->text(), textBefore);
        QVERIFY(!editor.imageTag());
    } else {
        const bool picture = effect == QLatin1String("picture");
        const ImageKind kind = picture ? ImageKind::Picture : ImageKind::Mask;
        const ImageKind other = picture ? ImageKind::Mask : ImageKind::Picture;
        QCOMPARE(editor.imageTag(), std::optional(kind));
        const TreasureEntry &entry = *editor.currentEntry();
        QCOMPARE(entry.image(kind), solidPicture(Blue));
        // The image of the other box must still equal that of a new entry, which catches a drop
        // that lands in both boxes or in the wrong one.
        QCOMPARE(entry.image(other), TreasureEntry::newEntry().image(other));
        QCOMPARE((picture ? m_w->ui.TreasureImage : m_w->ui.TreasureMask)->bitmap(),
                 solidPicture(Blue));
    }
    // Only a pack dropped over the added entry asks first.
    const QStringList asked = effect == QLatin1String("open") && entries
        ? QStringList{QStringLiteral("save question")}
        : QStringList();
    // An answer is queued for every row, needed or not, so a needless question would not stall the
    // test but would show up here. "pack on the list" expects one save question, while "pack on
    // the name field" has no added entry and expects none.
    QCOMPARE(m_w->prompts.events, asked);
}

// The answer changes with the place under the drag: a bitmap is taken over
// the boxes only, and a drag that offers no copy is never taken.
void TestFileDrops::refusalFollowsTheDragAcrossTheWindow()
{
    m_w->form().AddTreasureClick();
    const QUrl bitmap = QUrl::fromLocalFile(
        m_w->scratch.write(QStringLiteral("red.bmp"), solidPicture(Red).toBytes()));
    // One Drag is used for the whole path, so the answers no, yes, no, yes show that an earlier
    // refusal does not stick. The drop lands at the last position, the mask box, and that is where
    // the red picture is looked for.
    Drag drag(window(), {bitmap});
    QVERIFY(!drag.moveTo(centreOf(QStringLiteral("TreasureList"))));
    QVERIFY(drag.moveTo(centreOf(QStringLiteral("TreasureImage"))));
    QVERIFY(!drag.moveTo(centreOf(QStringLiteral("NameLabel"))));
    QVERIFY(drag.moveTo(centreOf(QStringLiteral("TreasureMask"))));
    QVERIFY(drag.drop());
    QCOMPARE(m_w->editor().currentEntry()->Mask, solidPicture(Red));

    const QUrl pack = QUrl::fromLocalFile(
        m_w->scratch.write(QStringLiteral("tzl2.pac"), serializePack(twoEntryPack())));
    // The same kind of file over the same control is accepted elsewhere when the drag is made with
    // its default actions, so the offered action is what causes this refusal.
    Drag moveOnly(window(), {pack}, Qt::MoveAction);
    QVERIFY(!moveOnly.moveTo(centreOf(QStringLiteral("TreasureList"))));
    QVERIFY(!moveOnly.drop());
    // The document holds only an added entry and was not saved, so its path stays empty unless the
    // pack was opened.
    QCOMPARE(m_w->editor().packPath(), QString());
}

void TestFileDrops::droppedPackAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<bool>("yes"); // Discard, else Cancel
    QTest::newRow("Discard") << true;
    QTest::newRow("Cancel") << false;
}

void TestFileDrops::droppedPackAsksAboutUnsavedChanges()
{
    QFETCH(bool, yes);
    m_w->form().AddTreasureClick();
    const QByteArray before = serializePack(m_w->editor().document());
    const QString path =
        m_w->scratch.write(QStringLiteral("tzl2.pac"), serializePack(twoEntryPack()));
    m_w->prompts.answers << (yes ? QStringLiteral("Discard") : QStringLiteral("Cancel"));

    Drag drag(window(), {QUrl::fromLocalFile(path)});
    QVERIFY(drag.moveTo(centreOf(QStringLiteral("TreasureList"))));
    // The drop counts as taken even when the user then answers Cancel: acceptance concerns the
    // file and the place, and the question about unsaved changes is settled afterwards.
    QVERIFY(drag.drop());

    QCOMPARE(m_w->prompts.events, QStringList{QStringLiteral("save question")});
    if (yes) {
        QCOMPARE(m_w->editor().document(), twoEntryPack());
        // Opening replaces the modified document, so the flag must be clear again. After Cancel it
        // must still be set, with the old bytes and no path.
        QVERIFY(!m_w->editor().isModified());
    } else {
        QCOMPARE(serializePack(m_w->editor().document()), before);
        QVERIFY(m_w->editor().isModified());
        QCOMPARE(m_w->editor().packPath(), QString());
    }
}

void TestFileDrops::droppedPackThatCannotBeReadIsNamed_data()
{
    QTest::addColumn<QString>("dropped"); // folder, damaged
    QTest::newRow("a folder named like a pack") << "folder";
    QTest::newRow("a damaged pack") << "damaged";
}

// As File > Open: a warning names the file and the reason, or the error
// display the damage; the window keeps what it showed.
void TestFileDrops::droppedPackThatCannotBeReadIsNamed()
{
    QFETCH(QString, dropped);
    // The folder row needs a path where nothing exists yet, because mkdir fails on an existing
    // name. The damaged row writes a file there holding only the first 500 bytes of a valid pack.
    QString path = m_w->scratch.path(QStringLiteral("tzlbad.pac"));
    if (dropped == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        path = m_w->scratch.write(QStringLiteral("tzlbad.pac"),
                                  serializePack(twoEntryPack()).left(500));

    Drag drag(window(), {QUrl::fromLocalFile(path)});
    // Both bad packs are accepted while hovering, so what is wrong with them is reported only
    // after the drop.
    QVERIFY(drag.moveTo(centreOf(QStringLiteral("TreasureList"))));
    QVERIFY(drag.drop());

    QCOMPARE(m_w->editor().packPath(), QString());
    const QStringList warnings = m_w->prompts.texts(QStringLiteral("warning"));
    const QStringList errors = m_w->prompts.errors();
    // Exactly one event is allowed in total. It is the warning or the error checked below, and no
    // save question can be hidden beside it, as nothing was added to the document in this test.
    QCOMPARE(m_w->prompts.events.size(), 1);
    if (dropped == QLatin1String("folder")) {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(
            isFailureReport(warnings[0],
                            m_w->editor().language().messageTexts().line(MessageLine::CannotOpen),
                            path, QStringLiteral("it is not a regular file")),
            qPrintable(warnings[0]));
        QCOMPARE(errors, QStringList());
    } else {
        QCOMPARE(warnings, QStringList());
        QCOMPARE(errors.size(), 1);
        // The message shows the path with the platform's separators, so the expected text converts
        // it too.
        QCOMPARE(errors[0],
                 QStringLiteral("The pack \"%1\" cannot be read: the file is too short "
                                "for a pack")
                     .arg(QDir::toNativeSeparators(path)));
    }
}

void TestFileDrops::droppedBitmapIsJudgedAsLoaded_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("yes");        // the answer to the palette question
    QTest::addColumn<int>("warningLine"); // -1: none
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("error"); // the standard error display names the file
    QTest::addColumn<bool>("stored");
    // A bitmap the rules take no other way than this: one they refuse is
    // mapped and previewed as any image (droppedImageIsPreviewed).
    QTest::newRow("foreign palette, No")
        << "TreasureImage" << foreignPicture().toBytes() << false << -1 << 1 << false << false;
    QTest::newRow("foreign palette, Yes")
        << "TreasureImage" << foreignPicture().toBytes() << true << -1 << 1 << false << true;
    // The queued answer is a refusal and yet the image is stored, because a mask raises no palette
    // question and the answer stays unused.
    QTest::newRow("foreign palette on the mask")
        << "TreasureMask" << foreignPicture().toBytes() << false << -1 << 0 << false << true;
    // No image either: a warning names the file.
    QTest::newRow("no BM") << "TreasureImage" << withoutSignature(solidPicture(Red)) << true << -1
                           << 0 << false << false;
}

// The acceptance rules, their warnings and question, and the error display
// for what the codec refuses, exactly as after the Load dialog.
void TestFileDrops::droppedBitmapIsJudgedAsLoaded()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, file);
    QFETCH(bool, yes);
    QFETCH(int, warningLine);
    QFETCH(int, questions);
    QFETCH(bool, error);
    QFETCH(bool, stored);
    m_w->form().AddTreasureClick();
    // A copy, not a reference, since the drop may change the current entry and the old image is
    // needed for the comparison at the end.
    const TreasureEntry before = *m_w->editor().currentEntry();
    const QString path = m_w->scratch.write(QStringLiteral("dropped.bmp"), file);
    m_w->prompts.palette = yes ? PaletteAnswer::Keep : PaletteAnswer::Refuse;

    Drag drag(window(), {QUrl::fromLocalFile(path)});
    QVERIFY(drag.moveTo(centreOf(place)));
    QVERIFY(drag.drop());

    const QList<int> warnings = warningLine >= 0 ? QList<int>{warningLine} : QList<int>();
    QCOMPARE(m_w->prompts.warnings, warnings);
    QCOMPARE(m_w->prompts.paletteQuestions, questions);
    // Both counts must equal the same number, so a question of another kind would make this one
    // too high.
    QCOMPARE(m_w->prompts.questions(), questions);
    const QStringList errors = m_w->prompts.errors();
    QCOMPARE(errors.size(), error ? 1 : 0);
    if (error)
        QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
    const QStringList warned = m_w->prompts.texts(QStringLiteral("warning"));
    // This branch is chosen by the row's tag. If the row is renamed here or in the table alone, it
    // falls into the other branch, which expects no warning text.
    if (QTest::currentDataTag() == QLatin1String("no BM")) {
        QCOMPARE(warned.size(), 1);
        QVERIFY2(warned.first().contains(QDir::toNativeSeparators(path)),
                 qPrintable(warned.first()));
    } else {
        QCOMPARE(warned, QStringList());
    }
    const bool picture = place == QLatin1String("TreasureImage");
    const TreasureEntry &entry = *m_w->editor().currentEntry();
    const ImageKind kind = picture ? ImageKind::Picture : ImageKind::Mask;
    // The file is decoded only for rows that expect it to be stored. The row without a signature
    // must not reach the dereference, and it compares with the image from before the drop instead.
    const Bitmap expected = stored ? *Bitmap::fromBytes(file) : before.image(kind);
    QCOMPARE(entry.image(kind), expected);
}

void TestFileDrops::droppedImageIsPreviewed_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok"); // the preview's answer

    const QByteArray png = encodedImage(twoColourImage(true));
    QTest::newRow("PNG on the picture, OK") << "TreasureImage"
                                            << "alpha.png" << png << true;
    QTest::newRow("PNG on the mask, OK") << "TreasureMask"
                                         << "alpha.png" << png << true;
    QTest::newRow("PNG on the picture, Cancel") << "TreasureImage"
                                                << "alpha.png" << png << false;
    // A .bmp name does not by itself mean a direct load: this bitmap must go through the preview
    // like the PNG and GIF rows.
    QTest::newRow("4-bit bitmap on the picture") << "TreasureImage"
                                                 << "four.bmp" << fourBit().toBytes() << true;
    QTest::newRow("GIF on the picture") << "TreasureImage"
                                        << "red.GIF" << gifPicture() << true;
}

// An image other than the bitmaps the rules take, dropped on a box, is
// previewed as after Load from bitmap file; OK stores it, Cancel nothing.
void TestFileDrops::droppedImageIsPreviewed()
{
    QFETCH(QString, place);
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    m_w->form().AddTreasureClick();
    const TreasureEntry before = *m_w->editor().currentEntry();
    const QString path = m_w->scratch.write(name, file);
    // The handler is registered before the drop because the preview opens during it and needs its
    // button clicked from inside. A failing check in the lambda leaves only the lambda, so the
    // test goes on and looks at the run record afterwards.
    const auto run = m_w->modals.onNext([ok](QWidget *modal) {
        QVERIFY(qobject_cast<TArtPreviewDlg *>(modal));
        auto *button =
            modal->findChild<QPushButton *>(ok ? QStringLiteral("ok") : QStringLiteral("cancel"));
        QVERIFY(button);
        button->click();
    });

    Drag drag(window(), {QUrl::fromLocalFile(path)});
    QVERIFY(drag.moveTo(centreOf(place)));
    QVERIFY(drag.drop());

    QVERIFY(run->ran && !run->forced);
    QCOMPARE(m_w->boxes(), QStringList());
    const TreasureEntry &entry = *m_w->editor().currentEntry();
    const ImageKind kind =
        place == QLatin1String("TreasureImage") ? ImageKind::Picture : ImageKind::Mask;
    // The image must differ from the old one exactly when OK was pressed. With OK the comparison
    // is true against true; with Cancel the images are equal, giving false against false.
    QCOMPARE(entry.image(kind) != before.image(kind), ok);
    QCOMPARE(m_w->editor().isModified(), true); // the treasure added
    // Adding the treasure is itself undoable, so this holds in the Cancel row as well and does not
    // show that the drop stored anything.
    QCOMPARE(m_w->editor().canUndo(), true);
}

// A hand-written main is used because the form runs under HoardwickApplication, not a plain
// QApplication. The application object is built before the test and outlives it, as widgets need
// one to exist. The result of qExec is nonzero when a test fails and becomes the exit code.
int main(int argc, char *argv[])
{
    HoardwickApplication app(argc, argv);
    TestFileDrops test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_drops.moc"
