// The drawing window: real mouse events on its canvas at two zooms, its
// keys, palette, clipboard and buttons on their own, then through the main
// window (double click and the popup's Draw, OK and Cancel on an entry).

#include "canvas_image.h"
#include "canvas_scroll_area.h"
#include "default_images.h"
#include "drawing_session.h"
#include "drawing_window.h"
#include "language_tables.h"
#include "language_texts.h"
#include "message_line.h"
#include "modal_driver.h"
#include "pack_builders.h"
#include "pack_io.h"
#include "palette_rgb.h"
#include "palette_view.h"
#include "pictures.h"
#include "pixel_canvas_view.h"
#include "program_folder.h"
#include "recorded_prompts.h"
#include "test_window.h"
#include "text_table.h"
#include "treasure_canvases.h"
#include "treasure_drawing.h"
#include "treasure_previews.h"
#include "widget_prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <optional>

namespace {

// Where in its cell the pointer is: the first pixel, the middle or the
// last, so that a rounding fault shows at every zoom.
enum class InCell { First, Middle, Last };

// Gives a pixel in the canvas's own coordinates. At zoom 32 the cell (5, 7) gives (160, 224) for
// First, (176, 240) for Middle and (191, 255) for Last. Cells outside the grid work too: at zoom 4
// the column -3 with Middle gives x = -12 + 2 = -10. The zoom is read at the time of the call, so
// points must be taken after setZoom, not before.
QPoint pointIn(const PixelCanvasView *view, QPoint cell, InCell where)
{
    const int z = view->zoom();
    const int offset = where == InCell::First ? 0 : where == InCell::Middle ? z / 2 : z - 1;
    return QPoint(cell.x() * z + offset, cell.y() * z + offset);
}

// Primary maps to the left button and any other value to the right one, so a data row names the
// session's button once and the test derives the mouse button from it.
Qt::MouseButton qtButton(DrawingButton button)
{
    return button == DrawingButton::Primary ? Qt::LeftButton : Qt::RightButton;
}

// A move with a button held, as the platform sends it.
void moveHeld(QWidget *widget, QPoint pos, Qt::MouseButtons held)
{
    // In Qt a move carries NoButton as the button that caused it, and the held ones in its
    // buttons. sendEvent delivers at once, so the widget has handled the move when this returns,
    // and it takes points outside the widget, which the drag out of the grid needs.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Scrolls the window's canvas so that a point of it is in sight: the
// window delivers a press only where the canvas shows.
QPoint inSight(PixelCanvasView *view, QPoint pos)
{
    // A QScrollArea keeps its widget inside a viewport, so the area is two parents up. A view
    // without a scroll area around it fails the cast and the point comes back with nothing
    // scrolled. The zoom serves as margin on both axes, so that about a whole cell around the
    // point shows.
    QWidget *viewport = view->parentWidget();
    if (auto *area = qobject_cast<QScrollArea *>(viewport ? viewport->parentWidget() : nullptr))
        area->ensureVisible(pos.x(), pos.y(), view->zoom(), view->zoom());
    // The point is in canvas coordinates, which scrolling does not change, so the caller can use
    // the result directly as the position of a press, a move or a release.
    return pos;
}

// A stroke through the cells of path: a press on the first, moves over the
// others, the release on the last.
void stroke(PixelCanvasView *view, const QList<QPoint> &path, InCell where, Qt::MouseButton button)
{
    // The path must hold at least one cell, since both first() and last() are read. The press goes
    // through inSight because the canvas may be larger than its area at the zoom in use.
    QTest::mousePress(view, button, {}, inSight(view, pointIn(view, path.first(), where)));
    // Starts at 1 because the press took the first cell. A path of one cell therefore sends no
    // move at all and is a plain click.
    for (qsizetype i = 1; i < path.size(); ++i)
        moveHeld(view, pointIn(view, path[i], where), button);
    QTest::mouseRelease(view, button, {}, inSight(view, pointIn(view, path.last(), where)));
}

// Turns the wheel vertically with the pointer in the middle of the widget. A delta of 120 is one
// notch of an ordinary wheel in Qt's units, positive when turned away from the user. A test that
// needs another pointer position has to build its own event, as zoomKeepsTheCellUnderThePointer
// does.
void wheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Records the areas painted in a widget.
class PaintRecorder : public QObject
{
public:
    // The union of the regions of all paint events so far. It only grows, so a test that looks at
    // a single step has to empty it before that step.
    QRegion painted;
    // Tells a step that painted nothing from one that painted: without it an empty region would be
    // the only sign.
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is checked first because the cast to QPaintEvent is unchecked and other events
        // pass through here too.
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++count;
        }
        // False lets the event go on to the widget, so the canvas still paints while it is
        // recorded.
        return false;
    }
};

// The shipped label table of a language, or its first `lines` lines only, as
// a language file made before the drawing window's lines.
TextTable labelTable(const QString &code, int lines = -1)
{
    // With the default of -1 the table stays whole. Otherwise `lines` is the index of the first
    // line left out: passing int(LabelLine::DrawPictureCaption) keeps the lines before that
    // caption and drops it and what follows.
    TextTable table;
    table.LoadFromFile(ShippedProgramDir() + QStringLiteral("/ltexts/hklabels.") + code);
    if (lines >= 0) {
        QList<QByteArray> kept;
        for (int i = 0; i < lines; ++i)
            kept << table.lineBytes(i);
        // Replaces the whole content by the lines kept, so a lookup of a later line meets a table
        // that ends too early, as it would with an older file.
        table.setLines(kept);
    }
    return table;
}

// A picture in the default palette, white but for one red pixel at (2, 5).
Bitmap onePixelPicture()
{
    // The red cell lies off both axes and off the diagonal, so the commands can be told apart by
    // where it goes: a flip left to right gives (29, 5), top to bottom (2, 26), and a quarter turn
    // (26, 2).
    Bitmap picture = solidPicture(White);
    picture.setPixelIndex(2, 5, Red);
    return picture;
}

// Goes through the canvas's own colour table, so two calls compare what is seen, not the index.
// That is what lets the conversion test hold a cell to its colour although its index may have
// changed.
QRgb cellColour(DrawingSession &session, QPoint cell)
{
    return canvasColour(session.canvas(), session.canvas().indexAt(cell));
}

} // namespace

// QTest keeps the values of a data row by their meta type, so the types used in addColumn and
// QFETCH have to be declared to it. The macro must stand at global scope, outside the unnamed
// namespace above.
Q_DECLARE_METATYPE(Bitmap)
Q_DECLARE_METATYPE(ImageKind)
Q_DECLARE_METATYPE(InCell)
Q_DECLARE_METATYPE(DrawingButton)
Q_DECLARE_METATYPE(DrawingTool)

class TestDrawingWindow : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after every test function and every data row, also after one that failed.
    // The other private slots are the tests, run in the order they are declared, and a slot ending
    // in _data supplies the rows of the test of the same name.
    void cleanup();

    void strokeLandsUnderThePointer_data();
    void strokeLandsUnderThePointer();
    void pointsToCells_data();
    void pointsToCells();
    void shapeFollowsTheDrag_data();
    void shapeFollowsTheDrag();
    void pickerTakesTheIndexUnderThePointer_data();
    void pickerTakesTheIndexUnderThePointer();
    void zoom_data();
    void zoom();
    void startsAtTheZoomThatFits_data();
    void startsAtTheZoomThatFits();
    void toolKeys_data();
    void toolKeys();
    void commandKeys_data();
    void commandKeys();
    void undoAndRedoKeys_data();
    void undoAndRedoKeys();
    void repaintsOnlyTheChangedCells();
    void maskShowsThePictureUnderIt();
    void cursorShowsTheCellUnderIt();
    void zoomKeepsTheCellUnderThePointer_data();
    void zoomKeepsTheCellUnderThePointer();
    void cursorLineFollowsAZoom();
    void fitTakesTheLargestZoomThatFits();
    void dragsTheCanvas_data();
    void dragsTheCanvas();
    void pictureAndMaskInOneWindow();

    void paletteClicks_data();
    void paletteClicks();
    void convertToTheReferencePalette();
    void copyAndPaste();
    void selectAndMove_data();
    void selectAndMove();
    void commandsActOnTheSelection_data();
    void commandsActOnTheSelection();
    void floatingPasteThenDrop_data();
    void floatingPasteThenDrop();
    void copyGivesTheTreasureAsTheGameShowsIt();
    void drawingToolsFromTheKeys();

    void okCollectsOnlyAChange_data();
    void okCollectsOnlyAChange();
    void leavingAsksAfterDrawing_data();
    void leavingAsksAfterDrawing();
    void escapeDuringADragTakesBackTheShape();
    void realQuestionKeepsTheDrawing_data();
    void realQuestionKeepsTheDrawing();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();

    void drawFromTheMainWindow_data();
    void drawFromTheMainWindow();
    void cancelLeavesTheEntry();
    void keysStayInTheDrawingWindow();
    void drawItemFollowsTheLanguage_data();
    void drawItemFollowsTheLanguage();
    void imageTheCanvasCannotTake_data();
    void imageTheCanvasCannotTake();
    void okStoresPictureAndMaskAsOneStep();
    void otherKindTheCanvasCannotTake();

private:
    // A drawing window on a picture and its mask, the picture edited first,
    // shown at size so that the larger zooms scroll.
    DrawingWindow &openOnBoth(const Bitmap &picture, const Bitmap &mask,
                              QSize size = QSize(760, 560));
    // A drawing window shown on its own, the labels of `code`.
    DrawingWindow &openOn(const Bitmap &image, ImageKind kind, const Bitmap &picture = Bitmap(),
                          const QString &code = QStringLiteral("en"), int labelLines = -1);
    // Looks an action up by its object name and gives null when the window has none of that name.
    // It needs m_window, so it works after openOn or openOnBoth. The tests that go through the
    // main window search the modal window they are handed instead.
    QAction *action(const char *name) const
    {
        return m_window->findChild<QAction *>(QString::fromLatin1(name));
    }

    // Declared before m_window, as is m_prompts, because the window is built on both: members are
    // destroyed in reverse order, so the window goes first.
    TextTable m_labels;
    // Stands in for the question boxes: a test puts its answers here before it acts and reads the
    // recorded events afterwards.
    RecordedPrompts m_prompts;
    // Set by openOn and openOnBoth, empty in the tests that start from the main window.
    std::unique_ptr<DrawingWindow> m_window;
    // The main window with its editor, set only by the tests that go through it. The modal driver
    // and the prompts they use are its own, not m_prompts.
    std::unique_ptr<TestWindow> m_w;
};

// Takes a test's state down in order: the drawing window before the prompts it was given, and the
// main window after its leftovers were read. The prompts are then replaced, so no answer or event
// of one row reaches the next.
void TestDrawingWindow::cleanup()
{
    m_window.reset();
    // Most tests never make a main window, so its check runs only where there is one. It has to
    // come before the reset, which destroys the object it asks.
    if (m_w)
        QCOMPARE(m_w->leftovers(), QStringList());
    m_w.reset();
    QCOMPARE(m_prompts.misplaced, QStringList());
    m_prompts = RecordedPrompts();
}

// Opens a window that draws one image. The picture is a separate argument, used as the background
// when the image is a mask, and an empty Bitmap by default. Failures end the run with qFatal,
// because QVERIFY leaves its function without a value and this one has to return a reference.
DrawingWindow &TestDrawingWindow::openOn(const Bitmap &image, ImageKind kind, const Bitmap &picture,
                                         const QString &code, int labelLines)
{
    // The labels are replaced before the window is built, since it is handed m_labels and takes
    // its caption and tooltips from them.
    m_labels = labelTable(code, labelLines);
    std::optional<PixelCanvas> canvas = PixelCanvas::fromBitmap(image, kind);
    if (!canvas)
        qFatal("the test's image makes no canvas");
    // The canvas is moved into the window, so the local optional must not be read after this line.
    // The session seen through window.session() is where its cells are from now on.
    m_window = std::make_unique<DrawingWindow>(std::move(*canvas), picture, m_labels,
                                               ShippedProgramDir(), m_prompts);
    m_window->show();
    // The tests that follow send clicks, grab pixels and compare visibility, all of which need a
    // window that is really on the screen.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("the drawing window did not show");
    return *m_window;
}

// Opens a window that draws the picture and its mask, each with a canvas made from the same bitmap
// that is also passed on by itself. The default size is less than a canvas needs at zoom 24, 24 *
// 32 = 768 pixels, so the larger zooms have something to scroll.
DrawingWindow &TestDrawingWindow::openOnBoth(const Bitmap &picture, const Bitmap &mask, QSize size)
{
    m_labels = labelTable(QStringLiteral("en"));
    TreasureCanvases canvases;
    canvases.picture = PixelCanvas::fromBitmap(picture, ImageKind::Picture);
    canvases.mask = PixelCanvas::fromBitmap(mask, ImageKind::Mask);
    // Both canvases are required here. A window where one of the two is missing is tested through
    // the main window, in otherKindTheCanvasCannotTake.
    if (!canvases.picture || !canvases.mask)
        qFatal("the test's images make no canvas");
    m_window = std::make_unique<DrawingWindow>(std::move(canvases), picture, mask, m_labels,
                                               ShippedProgramDir(), m_prompts);
    // Sized before it is shown, so the first layout already has the size that the scrolling tests
    // count on.
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("the drawing window did not show");
    return *m_window;
}

// ---- The canvas under the pointer ---------------------------------------

void TestDrawingWindow::strokeLandsUnderThePointer_data()
{
    // Each row names the cells where the pointer goes (path) and the cells that must hold the
    // colour at the end (drawn). They differ where the pointer skips cells or leaves the grid.
    QTest::addColumn<int>("zoom");
    QTest::addColumn<DrawingButton>("button");
    QTest::addColumn<InCell>("where");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QList<QPoint>>("drawn");

    const auto primary = DrawingButton::Primary;
    const auto secondary = DrawingButton::Secondary;
    // At zoom 4 the last pixel of the cell (5, 7) is (23, 31): one pixel further on either axis
    // would be the next cell.
    QTest::newRow("zoom 4, a click, last pixel of its cell")
        << 4 << primary << InCell::Last << QList<QPoint>{{5, 7}} << QList<QPoint>{{5, 7}};
    QTest::newRow("zoom 32, a click, first pixel of its cell")
        << 32 << primary << InCell::First << QList<QPoint>{{5, 7}} << QList<QPoint>{{5, 7}};
    // The pointer jumps from column 2 to column 6 in one move, as a fast hand does. The three
    // cells between get no event of their own and have to be filled in by the stroke.
    QTest::newRow("zoom 32, a drag along a row")
        << 32 << primary << InCell::Middle << QList<QPoint>{{2, 3}, {6, 3}}
        << QList<QPoint>{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}};
    QTest::newRow("zoom 4, a diagonal drag")
        << 4 << primary << InCell::Last << QList<QPoint>{{10, 10}, {13, 13}}
        << QList<QPoint>{{10, 10}, {11, 11}, {12, 12}, {13, 13}};
    // The last pixel of column 31 is x = 31 * 32 + 31 = 1023, the last of the whole canvas. The
    // first move skips row 1, which the stroke must fill, and the second goes to the next row.
    QTest::newRow("zoom 32, moves down the last column")
        << 32 << primary << InCell::Last << QList<QPoint>{{31, 0}, {31, 2}, {31, 3}}
        << QList<QPoint>{{31, 0}, {31, 1}, {31, 2}, {31, 3}};
    // The move ends at the pixel (-10, 6), outside the canvas. The stroke still runs to the edge:
    // column 0 is drawn, and the columns left of it are simply left out.
    QTest::newRow("zoom 4, a drag out of the grid")
        << 4 << primary << InCell::Middle << QList<QPoint>{{1, 1}, {-3, 1}}
        << QList<QPoint>{{0, 1}, {1, 1}};
    // (QTest takes the point 0, 0 for the middle of the widget: row 1.)
    QTest::newRow("zoom 4, right button")
        << 4 << secondary << InCell::First << QList<QPoint>{{0, 1}, {2, 1}}
        << QList<QPoint>{{0, 1}, {1, 1}, {2, 1}};
    QTest::newRow("zoom 32, right button")
        << 32 << secondary << InCell::Last << QList<QPoint>{{20, 30}} << QList<QPoint>{{20, 30}};
}

void TestDrawingWindow::strokeLandsUnderThePointer()
{
    QFETCH(int, zoom);
    QFETCH(DrawingButton, button);
    QFETCH(InCell, where);
    QFETCH(QList<QPoint>, path);
    QFETCH(QList<QPoint>, drawn);

    DrawingWindow &window = openOn(solidPicture(White), ImageKind::Picture);
    // The two buttons get different colours, so a stroke made with the wrong one fails on the
    // colour even when its cells are right.
    window.session().setColor(DrawingButton::Primary, Red);
    window.session().setColor(DrawingButton::Secondary, Blue);
    PixelCanvasView *view = window.canvasView();
    view->setZoom(zoom);
    // The points of the stroke are computed from the view's zoom, so a zoom that was not taken
    // would make the row test something else.
    QCOMPARE(view->zoom(), zoom);

    stroke(view, path, where, qtButton(button));

    // The release must have ended the stroke. Until then the shape is still open and Escape would
    // take it back.
    QVERIFY(!window.session().strokeRunning());
    const int colour = button == DrawingButton::Primary ? Red : Blue;
    // Compares the whole grid, not just the cells of the path, so a stray cell fails as well as a
    // missing one. QFAIL stops at the first wrong cell and names it.
    for (int y = 0; y < PixelCanvas::Side; ++y) {
        for (int x = 0; x < PixelCanvas::Side; ++x) {
            const int want = drawn.contains(QPoint(x, y)) ? colour : White;
            if (window.session().canvas().indexAt(QPoint(x, y)) != want)
                QFAIL(qPrintable(QStringLiteral("cell %1, %2 holds %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(window.session().canvas().indexAt(QPoint(x, y)))
                                     .arg(want)));
        }
    }
    // Every row expects at least one drawn cell, in a colour that differs from the white below, so
    // this asks for a modified session each time.
    QCOMPARE(window.session().isModified(), !drawn.isEmpty());
}

// The rule behind the rows is a division rounded down on each axis, with no clamping: a point
// outside the grid gives a cell outside it, and the caller has to tell.
void TestDrawingWindow::pointsToCells_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("cell");

    QTest::newRow("zoom 4, first cell's last pixel") << 4 << QPoint(3, 3) << QPoint(0, 0);
    // 4 / 4 = 1 and 7 / 4 = 1: the first pixel of the cell across and its last one down, in one
    // row.
    QTest::newRow("zoom 4, next cell") << 4 << QPoint(4, 7) << QPoint(1, 1);
    QTest::newRow("zoom 32, last cell") << 32 << QPoint(1023, 1023) << QPoint(31, 31);
    // 1024 / 32 = 32, one past the last column. The view reports it as it is and does not pull it
    // back to 31.
    QTest::newRow("zoom 32, beyond the grid") << 32 << QPoint(1024, 0) << QPoint(32, 0);
    // A pixel left of or above the grid belongs to no cell of it: rounding
    // towards zero would put it in column or row 0.
    QTest::newRow("zoom 4, the pixel left of the grid") << 4 << QPoint(-1, 5) << QPoint(-1, 1);
    QTest::newRow("zoom 32, the pixel above the grid") << 32 << QPoint(40, -1) << QPoint(1, -1);
    // -33 / 32 rounded down is -2. Rounding towards zero would give -1, the cell beside it, so
    // this row catches a rule that treats only the first column outside as special.
    QTest::newRow("zoom 32, a cell further left") << 32 << QPoint(-33, 0) << QPoint(-2, 0);
}

void TestDrawingWindow::pointsToCells()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, point);
    QFETCH(QPoint, cell);

    DrawingWindow &window = openOn(solidPicture(White), ImageKind::Picture);
    window.canvasView()->setZoom(zoom);
    QCOMPARE(window.canvasView()->cellAt(point), cell);
}

// Each path overshoots and comes back, so the shape in progress is redrawn at least once before
// the release.
void TestDrawingWindow::shapeFollowsTheDrag_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QPoint>("inside");  // a cell the shape takes
    QTest::addColumn<QPoint>("outside"); // one it leaves, passed on the way

    // The shape runs from the press to the last cell, not through the
    // cells passed on the way.
    QTest::newRow("line, zoom 4") << 4 << Qt::Key_L << QList<QPoint>{{2, 2}, {9, 20}, {8, 2}}
                                  << QPoint(5, 2) << QPoint(9, 20);
    // The final outline runs from (1, 1) to (4, 3), so (4, 2) is on its right edge. The corner (6,
    // 6) belonged to the larger outline shown during the drag and has to be white again.
    QTest::newRow("rectangle, zoom 32")
        << 32 << Qt::Key_R << QList<QPoint>{{1, 1}, {6, 6}, {4, 3}} << QPoint(4, 2) << QPoint(6, 6);
    // The cell (2, 2) is inside the square from (1, 1) to (4, 4), where an outline alone would
    // leave it white. It tells F from R.
    QTest::newRow("filled rectangle, zoom 4")
        << 4 << Qt::Key_F << QList<QPoint>{{1, 1}, {9, 9}, {4, 4}} << QPoint(2, 2) << QPoint(9, 9);
}

void TestDrawingWindow::shapeFollowsTheDrag()
{
    QFETCH(int, zoom);
    QFETCH(Qt::Key, key);
    QFETCH(QList<QPoint>, path);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);

    DrawingWindow &window = openOn(solidPicture(White), ImageKind::Picture);
    window.session().setColor(DrawingButton::Primary, Red);
    window.canvasView()->setZoom(zoom);
    // The key goes to the window, not to the canvas, so it also shows that the tool's shortcut
    // works from there. It must come before the stroke, whose press takes the tool then chosen.
    QTest::keyClick(&window, key);

    stroke(window.canvasView(), path, InCell::Middle, Qt::LeftButton);

    QCOMPARE(int(window.session().canvas().indexAt(inside)), Red);
    // The outside cell was under the pointer during the drag and was part of the shape at that
    // moment. White here means the earlier shape was taken back before the new one was drawn.
    QCOMPARE(int(window.session().canvas().indexAt(outside)), White);
}

// The cells are taken on both sides of two corners of the red square, which covers 8 to 23 on both
// axes: (8, 8) is red and (7, 8) black, (23, 23) red and (24, 23) black. An error of one cell
// changes the colour taken.
void TestDrawingWindow::pickerTakesTheIndexUnderThePointer_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<DrawingButton>("button");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("taken");

    QTest::newRow("left, red, zoom 4") << 4 << DrawingButton::Primary << QPoint(8, 8) << Red;
    QTest::newRow("left, black, zoom 32") << 32 << DrawingButton::Primary << QPoint(7, 8) << Black;
    QTest::newRow("right, red, zoom 32") << 32 << DrawingButton::Secondary << QPoint(23, 23) << Red;
    QTest::newRow("right, black, zoom 4")
        << 4 << DrawingButton::Secondary << QPoint(24, 23) << Black;
}

void TestDrawingWindow::pickerTakesTheIndexUnderThePointer()
{
    QFETCH(int, zoom);
    QFETCH(DrawingButton, button);
    QFETCH(QPoint, cell);
    QFETCH(int, taken);

    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    DrawingSession &session = window.session();
    // Neither starting colour occurs in the picture, so a button that holds Red or Black
    // afterwards got it from the picker.
    session.setColor(DrawingButton::Primary, Green);
    session.setColor(DrawingButton::Secondary, Blue);
    window.canvasView()->setZoom(zoom);
    QTest::keyClick(&window, Qt::Key_I);
    QCOMPARE(session.tool(), DrawingTool::Picker);

    // The last pixel of the cell is used, where a point rounded up would take the cell beside it.
    stroke(window.canvasView(), {cell}, InCell::Last, qtButton(button));

    const DrawingButton other =
        button == DrawingButton::Primary ? DrawingButton::Secondary : DrawingButton::Primary;
    QCOMPARE(int(session.color(button)), taken);
    // The picker sets the colour of the button it was used with. The other one must still hold
    // what was set above, Green or Blue.
    QCOMPARE(int(session.color(other)), other == DrawingButton::Primary ? Green : Blue);
    QVERIFY(!session.isModified());
}

// The rows walk the steps 4, 6, 8, 12, 16, 24 and 32: one up from 8 is 12, one down is 6, and both
// ends stay where they are. From 10, which is no step, the zoom goes to the nearest step in the
// direction asked, 12 or 8.
void TestDrawingWindow::zoom_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("to");

    QTest::newRow("Ctrl+plus") << 8 << "Ctrl++" << 12;
    QTest::newRow("Ctrl+minus") << 8 << "Ctrl+-" << 6;
    QTest::newRow("Ctrl+=, plus's unshifted key") << 8 << "Ctrl+=" << 12;
    QTest::newRow("Ctrl+plus at the largest") << 32 << "Ctrl++" << 32;
    QTest::newRow("Ctrl+minus at the smallest") << 4 << "Ctrl+-" << 4;
    QTest::newRow("Ctrl+wheel up") << 16 << "Ctrl+wheel up" << 24;
    QTest::newRow("Ctrl+wheel down") << 16 << "Ctrl+wheel down" << 12;
    QTest::newRow("wheel alone scrolls") << 16 << "wheel up" << 16;
    QTest::newRow("between steps, up") << 10 << "Ctrl++" << 12;
    QTest::newRow("between steps, down") << 10 << "Ctrl+-" << 8;
}

void TestDrawingWindow::zoom()
{
    QFETCH(int, from);
    QFETCH(QString, how);
    QFETCH(int, to);

    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    PixelCanvasView *view = window.canvasView();
    view->setZoom(from);

    // The text of the row selects the event to send. What matches none of the names is the last
    // row, the wheel without Ctrl, which must leave the zoom alone.
    if (how == QLatin1String("Ctrl++"))
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+="))
        QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+-"))
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+wheel up"))
        wheel(view, 120, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+wheel down"))
        wheel(view, -120, Qt::ControlModifier);
    else
        wheel(view, 120, Qt::NoModifier);

    QCOMPARE(view->zoom(), to);
    // The widget is resized along with the zoom and has no margin: at zoom 12 it is 384 pixels on
    // each side.
    QCOMPARE(view->size(), QSize(32 * to, 32 * to));
    // The cells stay under the pointer at the new zoom.
    QCOMPARE(view->cellAt(pointIn(view, QPoint(9, 9), InCell::Last)), QPoint(9, 9));
}

// The zoom wanted is the largest step whose 32 cells fit both ways. 192 pixels hold exactly 6 *
// 32. 400 of height allow 12 (384), not 16 (512), and 511 of width just miss 16. Below 128 pixels
// the smallest step is taken although it does not fit, and the largest step caps the rest.
void TestDrawingWindow::startsAtTheZoomThatFits_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<int>("zoom");

    QTest::newRow("tiny") << QSize(50, 50) << 4;
    QTest::newRow("just 6") << QSize(192, 500) << 6;
    QTest::newRow("height limits") << QSize(1000, 400) << 12;
    QTest::newRow("just under 16") << QSize(511, 900) << 12;
    QTest::newRow("large") << QSize(4000, 3000) << 32;
}

// fittingZoom is called on the class and depends on the size alone, so no window is opened here.
void TestDrawingWindow::startsAtTheZoomThatFits()
{
    QFETCH(QSize, available);
    QFETCH(int, zoom);
    QCOMPARE(PixelCanvasView::fittingZoom(available), zoom);
}

// One row for each key, so a tool with two keys has two rows. The action column is the object name
// under which the button is looked up.
void TestDrawingWindow::toolKeys_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<DrawingTool>("tool");

    QTest::newRow("B") << QKeySequence(Qt::Key_B) << QByteArray("pencil") << DrawingTool::Pencil;
    QTest::newRow("P") << QKeySequence(Qt::Key_P) << QByteArray("pencil") << DrawingTool::Pencil;
    QTest::newRow("L") << QKeySequence(Qt::Key_L) << QByteArray("line") << DrawingTool::Line;
    QTest::newRow("U") << QKeySequence(Qt::Key_U) << QByteArray("rectangle")
                       << DrawingTool::Rectangle;
    QTest::newRow("R") << QKeySequence(Qt::Key_R) << QByteArray("rectangle")
                       << DrawingTool::Rectangle;
    QTest::newRow("Shift+U") << QKeySequence(Qt::SHIFT | Qt::Key_U) << QByteArray("filledRectangle")
                             << DrawingTool::FilledRectangle;
    QTest::newRow("F") << QKeySequence(Qt::Key_F) << QByteArray("filledRectangle")
                       << DrawingTool::FilledRectangle;
    QTest::newRow("G") << QKeySequence(Qt::Key_G) << QByteArray("fill") << DrawingTool::Fill;
    QTest::newRow("I") << QKeySequence(Qt::Key_I) << QByteArray("picker") << DrawingTool::Picker;
}

void TestDrawingWindow::toolKeys()
{
    QFETCH(QKeySequence, key);
    QFETCH(QByteArray, action);
    QFETCH(DrawingTool, tool);

    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    // From another tool, so that the key is what changes it.
    window.session().setTool(tool == DrawingTool::Line ? DrawingTool::Fill : DrawingTool::Line);
    // keySequence also sends the modifiers of the row, which Shift+U needs: without them it would
    // be U, the outline and not the filled rectangle.
    QTest::keySequence(&window, key);

    QCOMPARE(window.session().tool(), tool);
    // The local variable made by QFETCH hides the method of the same name, hence the this->.
    QAction *button = this->action(action.constData());
    QVERIFY(button);
    // The key has to do both: change the session's tool and mark the button, so the toolbar shows
    // what the next stroke will do.
    QVERIFY(button->isChecked());
    QVERIFY(!button->icon().isNull());
    // Every key of the tool in its tooltip, in brackets after its name.
    QStringList names;
    // Collects the shortcuts in the order the action holds them. That order is part of the text
    // wanted below: Pencil must read "(B, P)" and not "(P, B)".
    for (const QKeySequence &shortcut : button->shortcuts())
        names << shortcut.toString(QKeySequence::NativeText);
    QVERIFY(names.contains(key.toString(QKeySequence::NativeText)));
    // Just the first line is compared, so a tooltip may carry more text on the lines after it.
    const QString firstLine = button->toolTip().section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(firstLine,
             QStringLiteral("%1 (%2)").arg(button->text(), names.join(QStringLiteral(", "))));
}

// On a side of 32 cells, a flip takes x to 31 - x, so 2 becomes 29, and y to 31 - y, so 5 becomes
// 26. The clockwise turn takes (x, y) to (31 - y, x), here (26, 2). The arrows move by one cell.
void TestDrawingWindow::commandKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("red"); // where the red pixel at (2, 5) goes

    QTest::newRow("H flips left to right") << int(Qt::Key_H) << QPoint(29, 5);
    QTest::newRow("V flips top to bottom") << int(Qt::Key_V) << QPoint(2, 26);
    QTest::newRow("T turns clockwise") << int(Qt::Key_T) << QPoint(26, 2);
    QTest::newRow("Left") << int(Qt::Key_Left) << QPoint(1, 5);
    QTest::newRow("Right") << int(Qt::Key_Right) << QPoint(3, 5);
    QTest::newRow("Up") << int(Qt::Key_Up) << QPoint(2, 4);
    QTest::newRow("Down") << int(Qt::Key_Down) << QPoint(2, 6);
}

void TestDrawingWindow::commandKeys()
{
    QFETCH(int, key);
    QFETCH(QPoint, red);

    DrawingWindow &window = openOn(onePixelPicture(), ImageKind::Picture);
    // Nothing is selected, so the command works on the whole picture. The same keys with a
    // selection are tested in commandsActOnTheSelection.
    QTest::keyClick(&window, Qt::Key(key));

    const PixelCanvas &canvas = window.session().canvas();
    // Looks at every cell, so a command that copied the red pixel and left the old one behind
    // would fail too.
    for (int y = 0; y < PixelCanvas::Side; ++y) {
        for (int x = 0; x < PixelCanvas::Side; ++x) {
            const int want = QPoint(x, y) == red ? Red : White;
            if (canvas.indexAt(QPoint(x, y)) != want)
                QFAIL(qPrintable(QStringLiteral("cell %1, %2").arg(x).arg(y)));
        }
    }
}

// The rows are made at run time, because the keys for Redo differ from platform to platform.
// Ctrl+Y gets a row of its own just where the platform does not list it, so it is not tested
// twice.
void TestDrawingWindow::undoAndRedoKeys_data()
{
    QTest::addColumn<QKeySequence>("redoKey");

    // Every binding the platform has for Redo, and Ctrl+Y beside them.
    const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : platform)
        QTest::addRow("%s", qPrintable(key.toString())) << key;
    if (!platform.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

void TestDrawingWindow::undoAndRedoKeys()
{
    QFETCH(QKeySequence, redoKey);

    DrawingWindow &window = openOn(onePixelPicture(), ImageKind::Picture);
    DrawingSession &session = window.session();
    // The clear fills with this colour. Green occurs nowhere in the picture, so both the former
    // red cell and a white one show the change.
    session.setColor(DrawingButton::Secondary, Green);
    QVERIFY(!action("undo")->isEnabled());
    // Each key once: a key bound twice is ambiguous and does nothing.
    QCOMPARE(action("redo")->shortcuts().count(redoKey), 1);

    QTest::keyClick(&window, Qt::Key_Delete); // clear to the secondary colour
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 5))), Green);
    QCOMPARE(int(session.canvas().indexAt(QPoint(30, 30))), Green);
    QVERIFY(action("undo")->isEnabled());

    // The clear is one step, so one undo brings back the red cell, and the session counts as
    // unmodified again because it is back at the state it was opened with.
    QTest::keySequence(&window, QKeySequence::Undo);
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 5))), Red);
    QVERIFY(!session.isModified());
    QVERIFY(!action("undo")->isEnabled());
    QVERIFY(action("redo")->isEnabled());

    QTest::keySequence(&window, redoKey);
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 5))), Green);
    // Nothing is left to redo, which also shows that the key ran the action once.
    QVERIFY(!action("redo")->isEnabled());
}

void TestDrawingWindow::repaintsOnlyTheChangedCells()
{
    DrawingWindow &window = openOn(solidPicture(White), ImageKind::Picture);
    window.session().setColor(DrawingButton::Primary, Red);
    PixelCanvasView *view = window.canvasView();
    view->setZoom(16);
    // The new zoom asks for a repaint of the whole canvas. It has to be done before the recorder
    // is installed, or it would be counted as part of the press.
    QApplication::processEvents();
    PaintRecorder recorder;
    view->installEventFilter(&recorder);

    QTest::mousePress(view, Qt::LeftButton, {}, pointIn(view, QPoint(3, 4), InCell::Middle));
    QApplication::processEvents();
    QVERIFY(recorder.count > 0);
    // The press at (3, 4) changes one cell, and the area painted may be no larger than that cell,
    // outline of the pointer included.
    QCOMPARE(recorder.painted.boundingRect(), view->pixelsOf(QRect(3, 4, 1, 1)));

    // The recorded region is a union, so without this the cell of the press would be in the next
    // result even if the move had not repainted it.
    recorder.painted = QRegion();
    moveHeld(view, pointIn(view, QPoint(4, 4), InCell::Middle), Qt::LeftButton);
    QApplication::processEvents();
    // The cell drawn, and the one the pointer's outline left.
    QCOMPARE(recorder.painted.boundingRect(), view->pixelsOf(QRect(3, 4, 2, 1)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pointIn(view, QPoint(4, 4), InCell::Middle));

    // And what is painted shows the cells.
    const QImage shown = view->grab().toImage();
    // (The middle: the pointer's outline is on the edge of its cell.)
    QCOMPARE(shown.pixel(pointIn(view, QPoint(4, 4), InCell::Middle)), paletteRgb(Red));
    // The first pixel of the cell beside the stroke touches its edge: white here means neither the
    // stroke nor the outline ran over.
    QCOMPARE(shown.pixel(pointIn(view, QPoint(5, 4), InCell::First)), paletteRgb(White));
}

void TestDrawingWindow::maskShowsThePictureUnderIt()
{
    // The default mask over a red square on black: the mask's colour where
    // the picture is black, tinted red over the square.
    const Bitmap mask = defaultMask();
    // The red square is the picture under the mask, passed as the background argument. It is not
    // what the window edits.
    DrawingWindow &window = openOn(mask, ImageKind::Mask, redOnBlack());
    PixelCanvasView *view = window.canvasView();
    const QImage shown = view->grab().toImage();

    // The cell (2, 2) lies over the black of the picture and (12, 12) over the red square. Both
    // are read from the painted widget, not from the canvas, which knows nothing of the tint.
    const QRgb overBlack = shown.pixel(pointIn(view, QPoint(2, 2), InCell::Middle));
    const QRgb overRed = shown.pixel(pointIn(view, QPoint(12, 12), InCell::Middle));
    const QRgb maskColour = cellColour(window.session(), QPoint(12, 12));
    // Both cells hold the same mask colour, so a difference between the two painted pixels can
    // come from the picture below them and from nothing else.
    QCOMPARE(cellColour(window.session(), QPoint(2, 2)), maskColour); // a mask of one colour
    QVERIFY(overBlack != overRed);
    QVERIFY2(qRed(overRed) > qGreen(overRed) && qRed(overRed) > qBlue(overRed),
             qPrintable(QColor(overRed).name()));
    // The mask's own colour still leads: the picture shows faintly.
    QCOMPARE(qGreen(overRed) > 127, qGreen(maskColour) > 127);
    // The preview and the canvas's cells are the mask alone.
    QCOMPARE(canvasImage(window.session().canvas()).pixel(12, 12), maskColour);
}

// The label under the palette follows both the pointer and the drawing: a move changes the cell it
// names, and a stroke under a pointer that stays still changes the index and colour.
void TestDrawingWindow::cursorShowsTheCellUnderIt()
{
    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    PixelCanvasView *view = window.canvasView();
    view->setZoom(8);
    QTest::mouseMove(view, pointIn(view, QPoint(9, 10), InCell::Last));
    QCOMPARE(
        window.cursorLabel()->text(),
        QStringLiteral("Cell 9, 10: index %1, %2").arg(Red).arg(QColor(paletteRgb(Red)).name()));
    // Drawn under the pointer: the text follows.
    window.session().setColor(DrawingButton::Primary, Blue);
    // Pressed and released on the pixel where the pointer already was, so the new text cannot come
    // from a change of cell.
    QTest::mousePress(view, Qt::LeftButton, {}, pointIn(view, QPoint(9, 10), InCell::Last));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pointIn(view, QPoint(9, 10), InCell::Last));
    QVERIFY2(window.cursorLabel()->text().contains(QStringLiteral("index %1,").arg(Blue)),
             qPrintable(window.cursorLabel()->text()));
}

// The offsets put the pointer in different directions from the middle. A zoom that kept the middle
// of the area in place, as the keys do, would move the cell away from the pointer in these rows.
void TestDrawingWindow::zoomKeepsTheCellUnderThePointer_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("delta");     // of the wheel
    QTest::addColumn<QPoint>("offset"); // of the pointer from the area's middle
    QTest::addColumn<int>("to");

    QTest::newRow("in, 16 to 24, up and left") << 16 << 120 << QPoint(-120, -90) << 24;
    QTest::newRow("in, 24 to 32, down and right") << 24 << 120 << QPoint(100, 60) << 32;
    QTest::newRow("out, 32 to 24, down and left") << 32 << -120 << QPoint(-100, 80) << 24;
    QTest::newRow("out, 24 to 16, near the middle") << 24 << -120 << QPoint(40, -30) << 16;
}

// Ctrl+wheel over a cell of a canvas scrolled half way: after the zoom the
// same cell is under the same point of the screen (the scroll area
// scrolled to keep it there).
void TestDrawingWindow::zoomKeepsTheCellUnderThePointer()
{
    QFETCH(int, from);
    QFETCH(int, delta);
    QFETCH(QPoint, offset);
    QFETCH(int, to);

    DrawingWindow &window = openOnBoth(redOnBlack(), defaultMask());
    PixelCanvasView *view = window.canvasView();
    QWidget *viewport = window.scrollArea()->viewport();
    view->setZoom(from);
    // The scroll bars get their ranges when the area has laid out the resized canvas. Before that,
    // maximum() would still belong to the earlier zoom.
    QApplication::processEvents();
    for (QScrollBar *bar :
         {window.scrollArea()->horizontalScrollBar(), window.scrollArea()->verticalScrollBar()})
        bar->setValue(bar->maximum() / 2);
    // The point is fixed in the viewport, so it stands for a place on the screen. Its position in
    // the canvas has to be computed again after the zoom, since the canvas both grows and scrolls.
    const QPoint onScreen = viewport->rect().center() + offset;
    const QPoint at = view->mapFrom(viewport, onScreen);
    const QPoint cell = view->cellAt(at);

    // Built here and not with wheel(), which puts the pointer in the middle of the canvas. Both
    // the local and the global position name the chosen point.
    QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);

    QCOMPARE(view->zoom(), to);
    // The canvas is larger than the area at both zooms: it scrolled.
    QVERIFY(view->width() > viewport->width());
    // Mapped afresh from the same viewport point: with the scrolling wrong, it would now lie over
    // another cell.
    QCOMPARE(view->cellAt(view->mapFrom(viewport, onScreen)), cell);
    // No mouse move was sent, so the view has to work out the hovered cell from the zoom itself.
    QCOMPARE(view->hoveredCell(), std::optional<QPoint>(cell));
}

// The pointer stays still while the keys zoom around the middle of the
// area (the cell there stays there): the line under the palette names the
// cell now under the pointer.
void TestDrawingWindow::cursorLineFollowsAZoom()
{
    DrawingWindow &window = openOnBoth(redOnBlack(), defaultMask());
    PixelCanvasView *view = window.canvasView();
    QWidget *viewport = window.scrollArea()->viewport();
    view->setZoom(16);
    QApplication::processEvents();
    // A point a quarter of the way into the area: off its middle, so a zoom
    // around the middle moves the cells under it.
    const QPoint onScreen(viewport->width() / 4, viewport->height() / 4);
    QTest::mouseMove(view, view->mapFrom(viewport, onScreen));
    const QPoint before = view->cellAt(view->mapFrom(viewport, onScreen));
    // The part before the colon names the cell. The index and colour after it are left out here,
    // as they are tested in cursorShowsTheCellUnderIt.
    QCOMPARE(window.cursorLabel()->text().section(QLatin1Char(':'), 0, 0),
             QStringLiteral("Cell %1, %2").arg(before.x()).arg(before.y()));

    const QPoint middle = viewport->rect().center();
    // Taken before the zoom as the fixed point to compare with afterwards.
    const QPoint middleCell = view->cellAt(view->mapFrom(viewport, middle));

    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);

    QCOMPARE(view->zoom(), 24);
    // Around the middle of the area: the cell there stays there.
    QCOMPARE(view->cellAt(view->mapFrom(viewport, middle)), middleCell);
    const QPoint after = view->cellAt(view->mapFrom(viewport, onScreen));
    // A point d pixels from the middle is d / 16 cells away at zoom 16 and d / 24 at zoom 24, so
    // the cell under the still pointer changes. If it did not, the checks of the label below would
    // pass with an old text.
    QVERIFY(after != before);
    QCOMPARE(view->hoveredCell(), std::optional<QPoint>(after));
    QCOMPARE(window.cursorLabel()->text().section(QLatin1Char(':'), 0, 0),
             QStringLiteral("Cell %1, %2").arg(after.x()).arg(after.y()));
}

void TestDrawingWindow::fitTakesTheLargestZoomThatFits()
{
    DrawingWindow &window = openOnBoth(redOnBlack(), defaultMask());
    PixelCanvasView *view = window.canvasView();
    view->setZoom(32);
    QApplication::processEvents();

    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    QApplication::processEvents();

    // Read after the events were processed, because scroll bars that go away make the viewport
    // larger, and the zoom has to fit the final size.
    const QSize room = window.scrollArea()->viewport()->size();
    QVERIFY2(view->width() <= room.width() && view->height() <= room.height(),
             qPrintable(QStringLiteral("zoom %1 in %2x%3")
                            .arg(view->zoom())
                            .arg(room.width())
                            .arg(room.height())));
    // One more and it would not fit.
    const int larger = (view->zoom() + 1) * PixelCanvas::Side;
    QVERIFY(larger > room.width() || larger > room.height());
    // A maximum of 0 means that there is nothing left to scroll across.
    QCOMPARE(window.scrollArea()->horizontalScrollBar()->maximum(), 0);
}

void TestDrawingWindow::dragsTheCanvas_data()
{
    QTest::addColumn<bool>("space");

    QTest::newRow("middle button") << false;
    QTest::newRow("Space and the left button") << true;
}

// Dragging the canvas scrolls it by as far as the pointer went, and
// draws nothing.
void TestDrawingWindow::dragsTheCanvas()
{
    QFETCH(bool, space);

    DrawingWindow &window = openOnBoth(redOnBlack(), defaultMask());
    PixelCanvasView *view = window.canvasView();
    view->setZoom(32);
    QApplication::processEvents();
    QScrollBar *across = window.scrollArea()->horizontalScrollBar();
    QScrollBar *down = window.scrollArea()->verticalScrollBar();
    // Starting half way leaves room in every direction, so the drag is not cut short at the end of
    // a scroll bar.
    across->setValue(across->maximum() / 2);
    down->setValue(down->maximum() / 2);
    const QPoint scrolled(across->value(), down->value());
    const Qt::MouseButton button = space ? Qt::LeftButton : Qt::MiddleButton;
    // A viewport point turned into canvas coordinates after the scrolling: it is certain to be on
    // the part that shows.
    const QPoint from = view->mapFrom(window.scrollArea()->viewport(), QPoint(100, 100));

    // Space has to be down before the press, since the press decides whether the left button drags
    // the canvas or draws. It is sent to the canvas itself, and released after the button.
    if (space)
        QTest::keyPress(view, Qt::Key_Space);
    QTest::mousePress(view, button, {}, from);
    QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
    // The canvas moves with the pointer: in the canvas's own coordinates
    // the pointer stays where it was pressed.
    QMouseEvent move(QEvent::MouseMove, QPointF(from),
                     QPointF(view->mapToGlobal(from) + QPoint(-40, -25)), Qt::NoButton, button,
                     Qt::NoModifier);
    // Only the global position differs from the press, so the view has to measure the drag on the
    // screen. Measured in its own coordinates the distance would be nothing.
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, button, {}, from);
    if (space)
        QTest::keyRelease(view, Qt::Key_Space);

    // The pointer went 40 pixels left and 25 up. The canvas follows it, which means that the
    // scroll bars go up by the same amounts.
    QCOMPARE(QPoint(across->value(), down->value()), scrolled + QPoint(40, 25));
    // With Space held the press used the left button, which otherwise draws: neither a changed
    // cell nor an open stroke may remain.
    QVERIFY(!window.session().isModified());
    QVERIFY(!window.session().strokeRunning());
    QCOMPARE(view->cursor().shape(), Qt::CrossCursor);
}

// Tab (or a click on a preview) switches between the picture and the mask:
// each keeps what was drawn on it, the caption, the palette and the
// strokes follow, and OK gives both.
void TestDrawingWindow::pictureAndMaskInOneWindow()
{
    DrawingWindow &window = openOnBoth(solidPicture(White), defaultMask());
    QCOMPARE(window.windowTitle(), QStringLiteral("Draw Picture"));
    QAction *switchKind = action("switchKind");
    QVERIFY(switchKind->toolTip().endsWith(QStringLiteral("(Tab)")));
    // session() is the session of the image being edited, so this sets the picture's colour. The
    // mask has its own, set after the switch.
    window.session().setColor(DrawingButton::Primary, Red);
    stroke(window.canvasView(), {{2, 2}}, InCell::Middle, Qt::LeftButton);

    QTest::keyClick(&window, Qt::Key_Tab);
    QCOMPARE(window.drawing().editedKind(), ImageKind::Mask);
    QCOMPARE(window.windowTitle(), QStringLiteral("Draw Mask"));
    QCOMPARE(window.session().canvas().kind(), ImageKind::Mask);
    // A mask has two colours, so the swatches 0 and 1 exist and number 2 does not: at its place
    // indexAt finds nothing.
    QVERIFY(!window.paletteView()->indexAt(window.paletteView()->swatchRect(2).center()));
    QVERIFY(action("fromPicture")->isVisible());
    // The ink is chosen as the opposite of what the cell holds, so the stroke is certain to change
    // it whatever the default mask has there.
    const std::uint8_t maskBefore = window.session().canvas().indexAt(QPoint(5, 6));
    const std::uint8_t maskInk = maskBefore == 0 ? 1 : 0;
    window.session().setColor(DrawingButton::Primary, maskInk);
    stroke(window.canvasView(), {{5, 6}}, InCell::Middle, Qt::LeftButton);
    // The stroke went to the mask alone.
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(5, 6))), int(maskInk));
    // The session of the image not being edited is reached by its kind. The same cell must still
    // be white there, which shows that the stroke was not put on both.
    QCOMPARE(int(window.drawing().session(ImageKind::Picture)->canvas().indexAt(QPoint(5, 6))),
             White);

    // Undo is the mask's own: the picture keeps its red cell.
    QTest::keySequence(&window, QKeySequence::Undo);
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(5, 6))), int(maskBefore));
    // Redone so that the mask is changed again when OK is clicked. Otherwise it would be back at
    // its first state and the window would give no mask.
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Y));

    // A click on the picture's preview goes back to it, Red still chosen.
    TreasurePreviews *previews = window.previews();
    QTest::mouseClick(previews, Qt::LeftButton, {},
                      previews->imageRect(ImageKind::Picture).center());
    QCOMPARE(window.drawing().editedKind(), ImageKind::Picture);
    QCOMPARE(window.windowTitle(), QStringLiteral("Draw Picture"));
    // The colours belong to each session, so the ink picked for the mask did not replace the
    // picture's red.
    QCOMPARE(int(window.session().color(DrawingButton::Primary)), Red);
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(2, 2))), Red);

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(window.drawn(ImageKind::Picture));
    QCOMPARE(window.drawn(ImageKind::Picture)->pixelIndex(2, 2), std::uint32_t(Red));
    QVERIFY(window.drawn(ImageKind::Mask));
    // The expected value is worked out from a new default mask in the same way as the ink above: 0
    // becomes 1, and anything else 0.
    QCOMPARE(window.drawn(ImageKind::Mask)->pixelIndex(5, 6),
             defaultMask().pixelIndex(5, 6) == 0 ? 1u : 0u);
}

// ---- Palette, conversion and clipboard -----------------------------------

void TestDrawingWindow::paletteClicks_data()
{
    // The index is the swatch clicked. For a mask the rows treat 1 as white and 0 as black.
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("index");

    QTest::newRow("picture, left") << ImageKind::Picture << Qt::LeftButton << 17;
    QTest::newRow("picture, right, last row") << ImageKind::Picture << Qt::RightButton << 250;
    QTest::newRow("mask, left on white") << ImageKind::Mask << Qt::LeftButton << 1;
    QTest::newRow("mask, right on black") << ImageKind::Mask << Qt::RightButton << 0;
}

void TestDrawingWindow::paletteClicks()
{
    QFETCH(ImageKind, kind);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, index);

    const Bitmap image = kind == ImageKind::Picture ? redOnBlack() : defaultMask();
    DrawingWindow &window = openOn(image, kind, redOnBlack());
    PaletteView *palette = window.paletteView();
    const int swatches = kind == ImageKind::Picture ? 256 : 2;
    // The last swatch must be found and the one after it must not, which fixes the size of the
    // table at both kinds without counting it.
    QVERIFY(palette->indexAt(palette->swatchRect(swatches - 1).center()));
    QVERIFY(!palette->indexAt(palette->swatchRect(swatches).center()));

    DrawingSession &session = window.session();
    const DrawingButton chosen =
        button == Qt::LeftButton ? DrawingButton::Primary : DrawingButton::Secondary;
    const DrawingButton other =
        button == Qt::LeftButton ? DrawingButton::Secondary : DrawingButton::Primary;
    // Remembered before the click: one button sets one colour, and the other must come out
    // unchanged.
    const int otherBefore = session.color(other);
    QTest::mouseClick(palette, button, {}, palette->swatchRect(index).center());

    QCOMPARE(int(session.color(chosen)), index);
    QCOMPARE(int(session.color(other)), otherBefore);
    // Shown large above the table.
    const QImage shown = palette->grab().toImage();
    const QRect large = palette->buttonColourRect(chosen == DrawingButton::Primary);
    // Read two pixels in from the corner, so that the pixel belongs to the colour itself and not
    // to the edge of the box. The colour comes from the canvas's table, so the row works for the
    // picture and the mask alike.
    QCOMPARE(shown.pixel(large.topLeft() + QPoint(2, 2)),
             canvasColour(session.canvas(), std::uint8_t(index)));
}

// The button that converts is offered while the picture's colour table differs from the default
// one. It goes away after the conversion and returns with the undo, so it follows the canvas and
// not the click.
void TestDrawingWindow::convertToTheReferencePalette()
{
    DrawingWindow &window = openOn(foreignPicture(), ImageKind::Picture);
    QPushButton *convert = window.convertButton();
    QVERIFY(convert->isVisibleTo(&window));
    // Taken as a colour, since the conversion maps each cell to an index of the new table that may
    // be another number.
    const QRgb before = cellColour(window.session(), QPoint(0, 0));

    QTest::mouseClick(convert, Qt::LeftButton);

    QVERIFY(window.session().canvas().colorTable() == defaultPalette());
    QCOMPARE(cellColour(window.session(), QPoint(0, 0)), before); // the same colour, mapped
    QVERIFY(!convert->isVisibleTo(&window));

    QTest::keySequence(&window, QKeySequence::Undo);
    QVERIFY(convert->isVisibleTo(&window));
    // The undo has to bring back the colour table along with the cells: old indices with the new
    // table would show wrong colours.
    QVERIFY(window.session().canvas().colorTable() != defaultPalette());
}

void TestDrawingWindow::copyAndPaste()
{
    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    QClipboard *clipboard = QGuiApplication::clipboard();
    QTest::keySequence(&window, QKeySequence::Copy);
    const QImage copied = clipboard->image();
    QCOMPARE(copied.size(), QSize(32, 32));
    // The mask drops the alpha byte, so the check is about the colour alone, whatever image format
    // the clipboard returns.
    QCOMPARE(copied.pixel(8, 8) & 0xFFFFFF, paletteRgb(Red) & 0xFFFFFF);
    QCOMPARE(copied.pixel(7, 8) & 0xFFFFFF, paletteRgb(Black) & 0xFFFFFF);

    // A larger image: its top-left 32x32 only, each pixel its nearest colour.
    QImage pasted(40, 20, QImage::Format_RGB32);
    // The image is 40 wide and 20 high: it is cut at column 32 and ends above the bottom of the
    // picture, so one paste covers both cases. The green pixel at column 31 is in the last column
    // that fits.
    pasted.fill(paletteRgb(Blue));
    pasted.setPixel(31, 0, paletteRgb(Green));
    clipboard->setImage(pasted);
    QTest::keySequence(&window, QKeySequence::Paste);

    const PixelCanvas &canvas = window.session().canvas();
    QCOMPARE(int(canvas.indexAt(QPoint(0, 0))), Blue);
    QCOMPARE(int(canvas.indexAt(QPoint(31, 0))), Green);
    // Row 19 is the last row of the image. The next check looks at row 20 in the same column,
    // inside the red square, which must be untouched.
    QCOMPARE(int(canvas.indexAt(QPoint(10, 19))), Blue);
    QCOMPARE(int(canvas.indexAt(QPoint(10, 20))), Red); // below the image: as it was
    QVERIFY(window.session().isModified());
}

// After the move each row ends the floating selection in another way. Two of them keep the move,
// and Escape gives back the picture as it was before.
void TestDrawingWindow::selectAndMove_data()
{
    QTest::addColumn<QString>("end"); // how the floating cells end
    QTest::addColumn<bool>("moved");

    QTest::newRow("Enter drops") << "Enter" << true;
    QTest::newRow("a click outside drops") << "click" << true;
    QTest::newRow("Escape puts back") << "Escape" << false;
}

// M, a drag over the red square's corner selects it; a drag inside
// carries the cells (the hole takes the right button's colour) and
// the arrows nudge them on.
void TestDrawingWindow::selectAndMove()
{
    QFETCH(QString, end);
    QFETCH(bool, moved);

    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    DrawingSession &session = window.session();
    // The cells carried off leave a hole in this colour. Green does not occur in the picture, so
    // the hole cannot be mistaken for red or black cells.
    session.setColor(DrawingButton::Secondary, Green);
    PixelCanvasView *view = window.canvasView();
    view->setZoom(8);
    QTest::keyClick(&window, Qt::Key_M);
    QCOMPARE(session.tool(), DrawingTool::Select);

    // From (8, 8) to (10, 9), both ends included, gives 3 columns and 2 rows.
    stroke(view, {{8, 8}, {9, 9}, {10, 9}}, InCell::Middle, Qt::LeftButton);
    QCOMPARE(session.selection(), QRect(8, 8, 3, 2));
    // Marking cells changes nothing: they are lifted when they are moved, and the picture stays
    // unmodified until then.
    QVERIFY(!session.selectionFloats());
    QVERIFY(!session.isModified());

    // Starts inside the selection, so it carries the cells and does not mark new ones. From (9, 8)
    // to (13, 12) is 4 cells both ways, which takes the corner from (8, 8) to (12, 12). The arrow
    // then adds one column.
    stroke(view, {{9, 8}, {12, 12}, {13, 12}}, InCell::Middle, Qt::LeftButton);
    QVERIFY(session.selectionFloats());
    QTest::keyClick(&window, Qt::Key_Right);
    QCOMPARE(session.selection(), QRect(13, 12, 3, 2));
    QCOMPARE(int(session.canvas().indexAt(QPoint(8, 8))), Green); // the hole
    QCOMPARE(int(session.canvas().indexAt(QPoint(13, 12))), Red);
    // This cell is in neither place of the selection. The arrow would have shifted it too if it
    // had moved the whole picture, as it does without a selection.
    QCOMPARE(int(session.canvas().indexAt(QPoint(4, 4))), Black);

    if (end == QLatin1String("Enter"))
        QTest::keyClick(&window, Qt::Key_Return);
    else if (end == QLatin1String("click"))
        stroke(view, {{2, 28}}, InCell::Middle, Qt::LeftButton);
    else
        QTest::keyClick(&window, Qt::Key_Escape);

    // Both keys can also end a dialog, so the window has to use them for the floating cells first.
    QVERIFY(window.isVisible()); // neither Enter nor Escape left the window
    QVERIFY(!session.selectionFloats());
    // A dropped move counts as a change, one that was put back does not, although the cells did
    // float for a while.
    QCOMPARE(session.isModified(), moved);
    QCOMPARE(int(session.canvas().indexAt(QPoint(8, 8))), moved ? Green : Red);
    QCOMPARE(int(session.canvas().indexAt(QPoint(4, 4))), Black);
    if (moved) {
        // One step: undo gives the picture back.
        QTest::keySequence(&window, QKeySequence::Undo);
        QVERIFY(!session.isModified());
    }
}

void TestDrawingWindow::commandsActOnTheSelection_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<QPoint>("red"); // where the red cell at (2, 5) is then, if anywhere

    // Negative coordinates mean that no red cell is left: the selection was emptied to the right
    // button's colour.
    QTest::newRow("Ctrl+X cuts") << QKeySequence(QKeySequence::Cut) << true << QPoint(-1, -1);
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << false << QPoint(-1, -1);
    // Inside the selection a flip mirrors within its own columns 2 to 4: 2 + 4 - 2 = 4. On the
    // whole picture the same key would give 29.
    QTest::newRow("H flips the selection") << QKeySequence(Qt::Key_H) << false << QPoint(4, 5);
    // The rows of the selection are 4 to 7, so row 5 goes to 4 + 7 - 5 = 6.
    QTest::newRow("V flips the selection") << QKeySequence(Qt::Key_V) << false << QPoint(2, 6);
}

// With the cells 2..4 x 4..7 selected, the commands reach those cells
// only: the cell beside the selection keeps its colour.
void TestDrawingWindow::commandsActOnTheSelection()
{
    QFETCH(QKeySequence, key);
    QFETCH(bool, copies);
    QFETCH(QPoint, red);

    Bitmap picture = onePixelPicture();
    // The blue cell shares the row of the red one but lies one column outside. A command that took
    // the whole picture, or one column too many, would move or clear it.
    picture.setPixelIndex(1, 5, Blue); // beside the selection
    DrawingWindow &window = openOn(picture, ImageKind::Picture);
    DrawingSession &session = window.session();
    session.setColor(DrawingButton::Secondary, Green);
    // The clipboard belongs to the application and outlives the window. An image left by an
    // earlier test would make the rows that copy nothing fail below.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&window, Qt::Key_M);
    stroke(window.canvasView(), {{2, 4}, {4, 7}}, InCell::Middle, Qt::LeftButton);
    QCOMPARE(session.selection(), QRect(2, 4, 3, 4));

    QTest::keySequence(&window, key);
    // Drops the cells where a command left them floating, so the canvas is compared in its final
    // state.
    QTest::keyClick(&window, Qt::Key_Return);

    QCOMPARE(int(session.canvas().indexAt(QPoint(1, 5))), Blue);
    // The neighbour on the other side, column 5, is the first one right of the selection.
    QCOMPARE(int(session.canvas().indexAt(QPoint(5, 5))), White);
    if (red.x() < 0) {
        QCOMPARE(int(session.canvas().indexAt(QPoint(2, 5))), Green);
        // The opposite corner of the selection was white before, so the whole rectangle was
        // cleared and not just the red cell.
        QCOMPARE(int(session.canvas().indexAt(QPoint(4, 7))), Green);
    } else {
        QCOMPARE(int(session.canvas().indexAt(red)), Red);
        // In both flip rows the red cell goes elsewhere, so a white one has to have taken its old
        // place.
        if (red != QPoint(2, 5))
            QCOMPARE(int(session.canvas().indexAt(QPoint(2, 5))), White);
    }
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(!copied.isNull(), copies);
    if (copies) {
        QCOMPARE(copied.size(), QSize(3, 4));
        // The image starts at the corner of the selection, so the red cell (2, 5) is at (2 - 2, 5
        // - 4) = (0, 1) in it.
        QCOMPARE(copied.pixel(0, 1) & 0xFFFFFF, paletteRgb(Red) & 0xFFFFFF);
    }
}

void TestDrawingWindow::floatingPasteThenDrop_data()
{
    // In the first row `at` is a placeholder: without a pointer over the canvas the place depends
    // on the scrolling, and the test works it out itself.
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<bool>("pointerOver");
    QTest::addColumn<QPoint>("at"); // where the image's top-left lands

    // At zoom 32, scrolled half way: the top-left of what shows.
    QTest::newRow("picture, the pointer away") << ImageKind::Picture << false << QPoint(-1, -1);
    QTest::newRow("picture, under the pointer") << ImageKind::Picture << true << QPoint(20, 21);
    QTest::newRow("mask, under the pointer") << ImageKind::Mask << true << QPoint(3, 4);
}

// A 2x2 image pasted floats where it lands; its transparent pixel leaves
// the picture's cell under it, or makes the mask's cell transparent
// (white); Enter drops it.
void TestDrawingWindow::floatingPasteThenDrop()
{
    QFETCH(ImageKind, kind);
    QFETCH(bool, pointerOver);
    QFETCH(QPoint, at);

    // The picture is green throughout, and the mask is made from a white picture with black as its
    // key, so its cells all hold 0. With one value everywhere, whatever differs after the paste
    // came from it.
    DrawingWindow &window =
        openOnBoth(solidPicture(Green), solidPicture(White).mask(0x000000), QSize(700, 520));
    if (kind == ImageKind::Mask)
        QTest::keyClick(&window, Qt::Key_Tab);
    DrawingSession &session = window.session();
    QCOMPARE(session.canvas().kind(), kind);
    PixelCanvasView *view = window.canvasView();
    view->setZoom(32);
    QApplication::processEvents();
    QScrollArea *area = window.scrollArea();
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    if (pointerOver) {
        // The cell is scrolled into sight before the pointer goes there, so the canvas gets the
        // move and knows the hovered cell when the paste comes.
        QTest::mouseMove(view, inSight(view, pointIn(view, at, InCell::Middle)));
        QCOMPARE(view->hoveredCell(), std::optional<QPoint>(at));
    } else {
        // The placeholder is replaced by the cell at the viewport's top-left corner. It must be
        // past row and column 0, or the test could not tell it from a paste at the top-left of the
        // picture.
        at = view->cellAt(view->mapFrom(area->viewport(), QPoint(0, 0)));
        QVERIFY(at.x() > 0 && at.y() > 0);
    }

    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(paletteRgb(Blue) | 0xFF000000);
    // Three pixels are opaque blue and the lower right one is fully transparent. It is the one
    // read at (1, 1) below.
    image.setPixel(1, 1, 0x00000000);
    QGuiApplication::clipboard()->setImage(image);
    QTest::keySequence(&window, QKeySequence::Paste);

    QVERIFY(session.selectionFloats());
    // The image's top-left corner is at the expected cell and the selection has the size of the
    // image, not that of an earlier selection.
    QCOMPARE(session.selection(), QRect(at, QSize(2, 2)));
    // The three values are what a cell holds that the paste does not reach, one under an opaque
    // pixel and one under the transparent pixel. On the picture the transparent pixel leaves
    // Green, on the mask it writes 1.
    const int under = kind == ImageKind::Picture ? Green : 0;
    const int opaque = kind == ImageKind::Picture ? Blue : 0; // blue is dark: black on a mask
    const int clear = kind == ImageKind::Picture ? Green : 1;
    // The Enter key of the keypad is a key of its own in Qt, apart from Return, so it is used here
    // while the other tests press Return.
    QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);

    QVERIFY(!session.hasSelection());
    QVERIFY(window.isVisible());
    QCOMPARE(int(session.canvas().indexAt(at)), opaque);
    QCOMPARE(int(session.canvas().indexAt(at + QPoint(1, 1))), clear);
    // One cell beyond the corner of the 2x2 image: the paste must not have reached it.
    QCOMPARE(int(session.canvas().indexAt(at + QPoint(2, 2))), under);
    // On the mask the blue pixels write 0 over 0 and change nothing, so the change there comes
    // from the transparent pixel alone.
    QCOMPARE(session.isModified(), kind == ImageKind::Picture || clear != under || opaque != under);
}

// Copy puts the treasure as the game shows it (transparent where the mask
// is white) on the clipboard as an image, for the selection or all of it,
// and the cells themselves for this window: pasted into the picture they
// come back whole, even where the mask hides them.
void TestDrawingWindow::copyGivesTheTreasureAsTheGameShowsIt()
{
    const Bitmap picture = redOnBlack();
    // The mask is made from the picture itself with black as the key, so the black cells are
    // hidden and the red square shows.
    DrawingWindow &window = openOnBoth(picture, picture.mask(0x000000));
    QClipboard *clipboard = QGuiApplication::clipboard();

    QTest::keySequence(&window, QKeySequence::Copy);
    // Converted to a format with alpha, so the pixels compare the same whatever format the
    // clipboard gives back.
    QImage copied = clipboard->image().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(copied.size(), QSize(32, 32));
    QCOMPARE(copied.pixel(8, 8), paletteRgb(Red) | 0xFF000000);
    // The cell left of the square is black in the picture and white in the mask. The colour under
    // a fully transparent pixel says nothing, so only its alpha is checked.
    QCOMPARE(qAlpha(copied.pixel(7, 8)), 0);

    // A selection over the square's corner: that part alone.
    QTest::keyClick(&window, Qt::Key_M);
    stroke(window.canvasView(), {{6, 6}, {9, 9}}, InCell::Middle, Qt::LeftButton);
    QTest::keySequence(&window, QKeySequence::Copy);
    copied = clipboard->image().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(copied.size(), QSize(4, 4));
    // The image's (0, 0) is the cell (6, 6), outside the red square, and its (3, 3) is (9, 9),
    // inside it.
    QCOMPARE(qAlpha(copied.pixel(0, 0)), 0);
    QCOMPARE(copied.pixel(3, 3), paletteRgb(Red) | 0xFF000000);

    // Pasted back into a cleared picture, the pointer away from the
    // canvas: at its top-left, the black cells the mask hides too.
    QTest::keySequence(&window, QKeySequence::SelectAll);
    QCOMPARE(window.session().selection(), QRect(0, 0, 32, 32));
    // The selection has to go before the clear. This also shows that Escape first gives up a
    // selection and leaves the window open, as the steps after it need.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.session().hasSelection());
    window.session().setColor(DrawingButton::Secondary, Green);
    QTest::keyClick(&window, Qt::Key_Delete);
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(6, 6))), Green);
    // Without a hovered cell the paste goes to the top-left of what shows. The earlier stroke left
    // the pointer over the canvas, and the paste would land there.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.canvasView(), &leave);
    QTest::keySequence(&window, QKeySequence::Paste);
    QTest::keyClick(&window, Qt::Key_Return);
    // The pasted block is the 4x4 selection, so (0, 0) is the old (6, 6). It was transparent in
    // the image, and comes back black because the cells were copied as well. (3, 3) is the old (9,
    // 9), and (4, 4) lies outside the block.
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(0, 0))), Black);
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(3, 3))), Red);
    QCOMPARE(int(window.session().canvas().indexAt(QPoint(4, 4))), Green);
}

// The keys of the session's further tools: Shift with Fill replaces the
// colour everywhere, E erases to what the game shows as transparent, X
// swaps the colours, a mirror draws the stroke on both sides and shows
// its axis.
void TestDrawingWindow::drawingToolsFromTheKeys()
{
    // Two black regions apart: the red square between.
    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    DrawingSession &session = window.session();
    PixelCanvasView *view = window.canvasView();
    view->setZoom(8);
    session.setColor(DrawingButton::Primary, Green);
    session.setColor(DrawingButton::Secondary, Blue);
    QTest::keyClick(&window, Qt::Key_R);
    // An outline two rows high has no inside, so it fills the rows 12 and 13 from edge to edge.
    stroke(view, {{0, 12}, {31, 13}}, InCell::Middle, Qt::LeftButton); // cuts the black in two
    QTest::keyClick(&window, Qt::Key_G);
    const QPoint inside = pointIn(view, QPoint(2, 2), InCell::Middle);
    // Sent as the platform sends it (QTest's click with Shift does not
    // reach the canvas here).
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt gives the buttons that are down after the event: the left one for the press, none for
        // the release. Shift is on both, since it turns the fill into a replacement.
        QMouseEvent click(type, QPointF(inside), QPointF(view->mapToGlobal(inside)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::ShiftModifier);
        QApplication::sendEvent(view, &click);
    }
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 2))), Green);
    // This cell is below the bar, so an ordinary fill from (2, 2) would not have reached it.
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 30))), Green); // not joined, replaced too

    // From here on Blue is the left button's colour and Green the right one's. The mirror test
    // below draws in Blue because of this swap.
    QTest::keyClick(&window, Qt::Key_X);
    QCOMPARE(int(session.color(DrawingButton::Primary)), Blue);
    QCOMPARE(int(session.color(DrawingButton::Secondary)), Green);

    QTest::keyClick(&window, Qt::Key_E);
    QCOMPARE(session.tool(), DrawingTool::Eraser);
    stroke(view, {{10, 10}}, InCell::Middle, Qt::LeftButton);
    // Compared with the session's own eraser index and not with a fixed colour, so the test holds
    // whichever index the session erases to.
    QCOMPARE(int(session.canvas().indexAt(QPoint(10, 10))), int(session.eraserIndex()));

    QAction *mirror = action("mirrorHorizontal");
    QVERIFY(mirror && mirror->isCheckable());
    // Triggered as its button would do it. The mirror then stays on for the strokes that follow.
    mirror->trigger();
    QVERIFY(session.mirrorsLeftRight());
    // Back to the pencil, since the eraser is still chosen and would not draw in the left button's
    // colour.
    QTest::keyClick(&window, Qt::Key_B);
    stroke(view, {{3, 20}}, InCell::Middle, Qt::LeftButton);
    QCOMPARE(int(session.canvas().indexAt(QPoint(3, 20))), Blue);
    // The mirror takes column 3 to 31 - 3 = 28 in the same row.
    QCOMPARE(int(session.canvas().indexAt(QPoint(28, 20))), Blue);
    // The axis between cells 15 and 16, drawn over the cells.
    QApplication::processEvents();
    const QImage shown = view->grab().toImage();
    // Column 16 begins at x = 16 * 8 = 128. The pixel beside it for comparison is x = 132, in the
    // middle of the same cell, so the two differ only if something is painted over the cells.
    const QRgb axis = shown.pixel(16 * 8, 4 * 8 + 4);
    QVERIFY2(axis != shown.pixel(16 * 8 + 4, 4 * 8 + 4), qPrintable(QColor(axis).name()));
}

// ---- Leaving the window ---------------------------------------------------

void TestDrawingWindow::okCollectsOnlyAChange_data()
{
    // The third row is drawn and then undone: what counts is whether the image differs from the
    // one opened, not whether a stroke was ever made.
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<bool>("undo");

    QTest::newRow("picture, nothing drawn") << ImageKind::Picture << false << false;
    QTest::newRow("picture, drawn") << ImageKind::Picture << true << false;
    QTest::newRow("picture, drawn then undone") << ImageKind::Picture << true << true;
    QTest::newRow("mask, drawn") << ImageKind::Mask << true << false;
}

void TestDrawingWindow::okCollectsOnlyAChange()
{
    QFETCH(ImageKind, kind);
    QFETCH(bool, draw);
    QFETCH(bool, undo);

    const Bitmap image = kind == ImageKind::Picture ? redOnBlack() : defaultMask();
    DrawingWindow &window = openOn(image, kind, redOnBlack());
    DrawingSession &session = window.session();
    const std::uint8_t before = session.canvas().indexAt(QPoint(3, 3));
    // The opposite of what the cell holds, 0 or 1, which are valid colours for the picture and the
    // mask alike. The stroke therefore changes the cell in every row that draws.
    const std::uint8_t colour = before == 0 ? 1 : 0;
    session.setColor(DrawingButton::Primary, colour);
    if (draw)
        stroke(window.canvasView(), {{3, 3}}, InCell::Middle, Qt::LeftButton);
    if (undo)
        QTest::keySequence(&window, QKeySequence::Undo);

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);

    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
    // OK never has anything to lose, so it must not ask, changed or not.
    QCOMPARE(m_prompts.events, QStringList());
    const bool changed = draw && !undo;
    QCOMPARE(bool(window.drawn(kind)), changed);
    if (changed) {
        const Bitmap drawn = *window.drawn(kind);
        QCOMPARE(drawn.width(), 32);
        // The image given back keeps the depth of the one opened, so a mask does not come back as
        // a picture of more bits.
        QCOMPARE(drawn.bitsPerPixel(), image.bitsPerPixel());
        QCOMPARE(drawn.pixelIndex(3, 3), std::uint32_t(colour));
        QCOMPARE(drawn.pixelIndex(4, 3), image.pixelIndex(4, 3));
    }
}

void TestDrawingWindow::leavingAsksAfterDrawing_data()
{
    // The answers are those given to the question in turn. The rows without drawing have none,
    // since no question may come. "stays" is whether the window is still open at the end.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("stays");

    const QStringList none;
    QTest::newRow("Cancel, nothing drawn") << "Cancel" << false << none << false;
    QTest::newRow("Escape, nothing drawn") << "Escape" << false << none << false;
    QTest::newRow("Cancel after drawing, Yes") << "Cancel" << true << QStringList{"Yes"} << false;
    QTest::newRow("Cancel after drawing, No") << "Cancel" << true << QStringList{"No"} << true;
    QTest::newRow("Escape after drawing, No") << "Escape" << true << QStringList{"No"} << true;
    QTest::newRow("Escape after drawing, Yes") << "Escape" << true << QStringList{"Yes"} << false;
    QTest::newRow("close box after drawing, No") << "close" << true << QStringList{"No"} << true;
    QTest::newRow("close box after drawing, Yes") << "close" << true << QStringList{"Yes"} << false;
}

void TestDrawingWindow::leavingAsksAfterDrawing()
{
    QFETCH(QString, how);
    QFETCH(bool, draw);
    QFETCH(QStringList, answers);
    QFETCH(bool, stays);

    DrawingWindow &window = openOn(redOnBlack(), ImageKind::Picture);
    window.session().setColor(DrawingButton::Primary, Blue);
    if (draw)
        stroke(window.canvasView(), {{3, 3}}, InCell::Middle, Qt::LeftButton);
    // Set before leaving, because the window asks and acts on the answer within the click, the key
    // or the close() below.
    m_prompts.answers = answers;

    // Three ways to the same question: the button, the key, and the close that the window's own
    // close box causes, which is the last branch.
    if (how == QLatin1String("Cancel"))
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cancel")),
                          Qt::LeftButton);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.close();

    // The recorded text includes the default button, so a question that had Yes as its default
    // would fail here.
    const QStringList asked = draw
        ? QStringList{QStringLiteral("question, No by default: Discard what you have drawn?")}
        : QStringList();
    QCOMPARE(m_prompts.events, asked);
    QCOMPARE(window.isVisible(), stays);
    // Whatever the answer, the window gives no image: one is collected by OK alone.
    QVERIFY(!window.drawn(ImageKind::Picture));
    // The result is read only in the rows where the window was left. In the others it is still
    // open.
    if (stays) // what was drawn is still there
        QCOMPARE(int(window.session().canvas().indexAt(QPoint(3, 3))), Blue);
    else
        QCOMPARE(window.result(), int(QDialog::Rejected));
}

void TestDrawingWindow::escapeDuringADragTakesBackTheShape()
{
    DrawingWindow &window = openOn(solidPicture(White), ImageKind::Picture);
    DrawingSession &session = window.session();
    session.setColor(DrawingButton::Primary, Red);
    PixelCanvasView *view = window.canvasView();
    QTest::keyClick(&window, Qt::Key_R);
    QTest::mousePress(view, Qt::LeftButton, {}, pointIn(view, QPoint(2, 2), InCell::Middle));
    moveHeld(view, pointIn(view, QPoint(9, 9), InCell::Middle), Qt::LeftButton);
    // The rectangle runs from (2, 2) to (9, 9), so (9, 2) is its upper right corner. The pointer
    // never was on that cell, so red there is the shape and not the path.
    QCOMPARE(int(session.canvas().indexAt(QPoint(9, 2))), Red); // the shape is shown

    // While a button is held, Escape belongs to the shape: it must neither close the window nor
    // ask, although the session was being drawn on.
    QTest::keyClick(&window, Qt::Key_Escape);

    QVERIFY(window.isVisible());
    QCOMPARE(m_prompts.events, QStringList());
    QVERIFY(!session.strokeRunning());
    // Taking the shape back restores the cells under it, and the session counts as unmodified, so
    // a second Escape would leave without a question.
    QCOMPARE(int(session.canvas().indexAt(QPoint(9, 2))), White);
    QVERIFY(!session.isModified());
    // The release that follows draws nothing.
    QTest::mouseRelease(view, Qt::LeftButton, {}, pointIn(view, QPoint(9, 9), InCell::Middle));
    QVERIFY(!session.isModified());
}

void TestDrawingWindow::realQuestionKeepsTheDrawing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("answer"); // "Enter", "keypad Enter", "Escape" or "Yes"
    QTest::addColumn<bool>("stays");

    // The two languages run the same two answers, so the default and the Yes button do not depend
    // on the language of the box.
    for (const char *code : {"en", "ja"}) {
        QTest::addRow("%s: Enter", code) << code << "Enter" << true;
        QTest::addRow("%s: Yes", code) << code << "Yes" << false;
    }
    QTest::newRow("en: keypad Enter") << "en"
                                      << "keypad Enter" << true;
    QTest::newRow("en: Escape") << "en"
                                << "Escape" << true;
}

// The real question box after Escape: No is its default, so Enter keeps
// the drawing; only Yes itself drops it.
void TestDrawingWindow::realQuestionKeepsTheDrawing()
{
    QFETCH(QString, code);
    QFETCH(QString, answer);
    QFETCH(bool, stays);

    LanguageTables language(ShippedProgramDir(), code);
    language.load();
    // The real prompts replace the recorded ones here, so a message box does open and has to be
    // answered by the modal driver.
    WidgetPrompts prompts(nullptr, language);
    std::optional<PixelCanvas> canvas = PixelCanvas::fromBitmap(redOnBlack(), ImageKind::Picture);
    QVERIFY(canvas);
    // A local window and not m_window. It is declared after the language and the prompts it is
    // given, so it is destroyed before them.
    DrawingWindow window(std::move(*canvas), Bitmap(), language.labelTexts(), ShippedProgramDir(),
                         prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.session().setColor(DrawingButton::Primary, Blue);
    stroke(window.canvasView(), {{3, 3}}, InCell::Middle, Qt::LeftButton);

    ModalDriver modals;
    QString asked;
    // Registered before Escape is sent: the box runs its own event loop, so keyClick below does
    // not return until the box is answered from in here.
    const auto run = modals.onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        asked = box->text();
        // The default button is what Enter presses, so this is the reason that Enter keeps the
        // drawing.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("keypad Enter"))
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        else if (answer == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::Yes)->click();
        // The answer must have closed the box. One left open would keep the key press below from
        // returning.
        QVERIFY(!box->isVisible());
    });
    QTest::keyClick(&window, Qt::Key_Escape);

    // A QVERIFY inside the function above leaves that function only, so the test has to check here
    // that it ran and that the box did not have to be closed by force.
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(modals.unexpected(), QStringList());
    // The text comes from the tables of the language in the row, by the line's name, so the
    // Japanese row needs no copy of it here.
    QCOMPARE(asked, labelText(language.labelTexts(), LabelLine::DiscardDrawingQuestion));
    QCOMPARE(window.isVisible(), stays);
    // After No the session has to be usable as before: the drawn cell is there and OK still gives
    // the image.
    if (stays) {
        QCOMPARE(int(window.session().canvas().indexAt(QPoint(3, 3))), Blue);
        QVERIFY(window.session().isModified());
        // Still drawing: OK takes what was drawn.
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        QVERIFY(window.drawn(ImageKind::Picture));
        QCOMPARE(window.drawn(ImageKind::Picture)->pixelIndex(3, 3), std::uint32_t(Blue));
    } else {
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!window.drawn(ImageKind::Picture));
    }
}

void TestDrawingWindow::textsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("labelLines");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pencilTip");
    QTest::addColumn<QString>("cancel");

    QTest::newRow("English picture") << "en" << -1 << ImageKind::Picture << "Draw Picture"
                                     << "Pencil (B, P)"
                                     << "Cancel";
    // The names of the tool and the button are translated, while the keys in brackets stay the
    // same letters.
    QTest::newRow("Japanese mask")
        << "ja" << -1 << ImageKind::Mask << QStringLiteral("マスクの描画")
        << QStringLiteral("鉛筆 (B, P)") << QStringLiteral("キャンセル");
    // A language file made before the drawing window: its English texts.
    QTest::newRow("Japanese without the lines")
        << "ja" << int(LabelLine::DrawPictureCaption) << ImageKind::Picture << "Draw Picture"
        << "Pencil (B, P)"
        << "Cancel";
}

void TestDrawingWindow::textsFollowTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(int, labelLines);
    QFETCH(ImageKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, pencilTip);
    QFETCH(QString, cancel);

    const Bitmap image = kind == ImageKind::Picture ? redOnBlack() : defaultMask();
    // The picture is passed as background in every row, though just the mask row has a use for it.
    DrawingWindow &window = openOn(image, kind, redOnBlack(), code, labelLines);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(action("pencil")->toolTip(), pencilTip);
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("cancel"))->text(), cancel);
    // The command that makes a mask from the picture has no meaning while a picture is drawn, so
    // it shows for the mask alone.
    QCOMPARE(action("fromPicture")->isVisible(), kind == ImageKind::Mask);

    // The question in the window's language too.
    window.session().setColor(DrawingButton::Primary, 1);
    stroke(window.canvasView(), {{3, 3}}, InCell::Middle, Qt::LeftButton);
    m_prompts.answers = QStringList{QStringLiteral("No")};
    // reject() is the way that Cancel and Escape take, called directly. The answer No keeps the
    // window, and cleanup destroys it.
    window.reject();
    // The Japanese question needs both the language and the whole label table. With the table cut
    // short, the code is still "ja" but the English text is expected, as for the caption.
    const QString question = code == QLatin1String("ja") && labelLines < 0
        ? QStringLiteral("描いた内容を破棄しますか？")
        : QStringLiteral("Discard what you have drawn?");
    QCOMPARE(m_prompts.events, QStringList{QStringLiteral("question, No by default: ") + question});
}

// ---- Through the main window ---------------------------------------------

void TestDrawingWindow::drawFromTheMainWindow_data()
{
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<bool>("fromPopup");
    // The message line that names the undo step, kept as an int because the column is one, and
    // cast back for the comparison.
    QTest::addColumn<int>("step");

    QTest::newRow("double click on the picture")
        << ImageKind::Picture << false << int(MessageLine::StepPicture);
    QTest::newRow("double click on the mask")
        << ImageKind::Mask << false << int(MessageLine::StepMask);
    QTest::newRow("popup Draw on the picture")
        << ImageKind::Picture << true << int(MessageLine::StepPicture);
    QTest::newRow("popup Draw on the mask")
        << ImageKind::Mask << true << int(MessageLine::StepMask);
}

// Follows a drawing from the main window into the pack: the way in is a double click or the popup,
// the window is answered by the modal driver, and then the entry, the box on the form and the undo
// step are compared with what was there before.
void TestDrawingWindow::drawFromTheMainWindow()
{
    QFETCH(ImageKind, kind);
    QFETCH(bool, fromPopup);
    QFETCH(int, step);

    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    m_w->form().AddTreasureClick();
    PackEditor &editor = m_w->editor();
    QCOMPARE(editor.entryCount(), 1);
    const ImageKind otherKind = kind == ImageKind::Picture ? ImageKind::Mask : ImageKind::Picture;
    // Bytes and not a reference, since the entry changes during the test and the comparison needs
    // its old state.
    const QByteArray before = editor.currentEntry()->image(kind).toBytes();
    const QByteArray otherBefore = editor.currentEntry()->image(otherKind).toBytes();
    const auto undoBefore = editor.undoStepName();

    int colour = -1;
    // Handed over before the click that opens the window. The window is modal, so the click
    // returns after this function has drawn and clicked OK. It reports the colour through the
    // variable captured by reference.
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *window = qobject_cast<DrawingWindow *>(modal);
        QVERIFY(window);
        QCOMPARE(window->session().canvas().kind(), kind);
        const std::uint8_t under = window->session().canvas().indexAt(QPoint(6, 7));
        colour = under == 0 ? 1 : 0;
        window->session().setColor(DrawingButton::Primary, std::uint8_t(colour));
        stroke(window->canvasView(), {{6, 7}}, InCell::Middle, Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    PictureBox *box = kind == ImageKind::Picture ? m_w->ui.TreasureImage : m_w->ui.TreasureMask;
    auto *draw = m_w->form().findChild<QAction *>(QStringLiteral("DrawImage"));
    QVERIFY(draw);
    if (fromPopup) {
        QTest::mouseClick(box, Qt::RightButton);
        QMenu *menu = m_w->ui.PopupMenu1;
        QVERIFY(menu->isVisible());
        // Draw must be the first item of the popup, and enabled for an entry that has images the
        // canvas takes.
        QCOMPARE(menu->actions().first(), draw);
        QCOMPARE(draw->text(), QStringLiteral("Draw"));
        QVERIFY(draw->isEnabled());
        // Clicked at its place in the menu, not triggered, so the whole way of the mouse is
        // tested.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(draw).center());
    } else {
        QTest::mouseDClick(box, Qt::LeftButton);
    }

    // Both flags are needed: that the drawing window came at all, and that it closed by its OK
    // button and not by force.
    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(m_w->prompts.events, QStringList());
    // A reference into the current entry, read up to the undo below. After the undo the entry is
    // asked for its image again.
    const Bitmap &stored = editor.currentEntry()->image(kind);
    QVERIFY(stored.toBytes() != before);
    QCOMPARE(stored.pixelIndex(6, 7), std::uint32_t(colour));
    // The box on the form shows a bitmap of its own, which has to follow the entry.
    QCOMPARE(box->bitmap().toBytes(), stored.toBytes());
    // The window can draw both images, but the one not touched must keep its very bytes.
    QCOMPARE(editor.currentEntry()->image(otherKind).toBytes(), otherBefore);

    // One step of the pack, named after the image.
    QCOMPARE(editor.undoStepName(), std::optional<MessageLine::Line>(MessageLine::Line(step)));
    // One undo must be enough, and the step before it has to be on top again, so the drawing left
    // no second step behind.
    editor.undo();
    QCOMPARE(editor.currentEntry()->image(kind).toBytes(), before);
    QCOMPARE(editor.undoStepName(), undoBefore);
}

void TestDrawingWindow::cancelLeavesTheEntry()
{
    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    m_w->form().AddTreasureClick();
    PackEditor &editor = m_w->editor();
    const QByteArray before = editor.currentEntry()->Image.toBytes();
    const auto undoBefore = editor.undoStepName();
    // Used in this order, one for each click on Cancel: the first keeps the window open, the
    // second lets it go.
    m_w->prompts.answers = QStringList{QStringLiteral("No"), QStringLiteral("Yes")};

    bool stayedAfterNo = false;
    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *window = qobject_cast<DrawingWindow *>(modal);
        QVERIFY(window);
        window->session().setColor(DrawingButton::Primary, Red);
        stroke(window->canvasView(), {{1, 1}, {9, 1}}, InCell::Middle, Qt::LeftButton);
        QPushButton *cancel = window->findChild<QPushButton *>(QStringLiteral("cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton); // No: keeps drawing
        // Kept in a variable and checked after the window has closed, because a failed check in
        // here would return before the second click and leave the window open.
        stayedAfterNo = window->isVisible();
        QTest::mouseClick(cancel, Qt::LeftButton); // Yes: drops it
    });
    QTest::mouseDClick(m_w->ui.TreasureImage, Qt::LeftButton);

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QVERIFY(stayedAfterNo);
    // Two clicks on Cancel have to give two questions: the first No must not be remembered.
    QCOMPARE(
        m_w->boxes(),
        QStringList(2, QStringLiteral("question, No by default: Discard what you have drawn?")));
    QCOMPARE(editor.currentEntry()->Image.toBytes(), before);
    // Leaving without a change adds no step to the pack, not even an empty one.
    QCOMPARE(editor.undoStepName(), undoBefore);
}

// The main window's Undo and Delete have keys of the drawing window's own:
// while it is open they act on the drawing only.
void TestDrawingWindow::keysStayInTheDrawingWindow()
{
    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    m_w->form().AddTreasureClick();
    PackEditor &editor = m_w->editor();
    const auto undoBefore = editor.undoStepName();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *window = qobject_cast<DrawingWindow *>(modal);
        QVERIFY(window);
        DrawingSession &session = window->session();
        session.setColor(DrawingButton::Primary, Red);
        session.setColor(DrawingButton::Secondary, Green);
        // Gives the window's Undo something to take back. If the key reached the main window
        // instead, the undo step and the entry would change there.
        stroke(window->canvasView(), {{4, 4}}, InCell::Middle, Qt::LeftButton);
        QTest::keySequence(window, QKeySequence::Undo);
        QVERIFY(!session.isModified());
        // Clears the drawing to Green. In the main window the same key deletes the entry, so the
        // count of entries is checked right after it.
        QTest::keyClick(window, Qt::Key_Delete);
        QCOMPARE(int(session.canvas().indexAt(QPoint(4, 4))), Green);
        QCOMPARE(editor.entryCount(), 1);
        QCOMPARE(editor.undoStepName(), undoBefore);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    QTest::mouseDClick(m_w->ui.TreasureImage, Qt::LeftButton);

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(editor.entryCount(), 1);
    QCOMPARE(editor.currentEntry()->Image.pixelIndex(4, 4), std::uint32_t(Green));
    // A cell far from the stroke, green as well, so the clear took the whole picture and came
    // through OK into the entry.
    QCOMPARE(editor.currentEntry()->Image.pixelIndex(30, 1), std::uint32_t(Green));
    QCOMPARE(editor.undoStepName(), std::optional<MessageLine::Line>(MessageLine::StepPicture));
}

void TestDrawingWindow::drawItemFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("hasLine");
    QTest::addColumn<QString>("text");

    QTest::newRow("Japanese") << "ja" << true << QStringLiteral("描画");
    QTest::newRow("English") << "en" << true << QStringLiteral("Draw");
    // A menu file made before the item: its English text.
    QTest::newRow("Japanese without the line") << "ja" << false << QStringLiteral("Draw");
}

void TestDrawingWindow::drawItemFollowsTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, hasLine);
    QFETCH(QString, text);

    // The shipped menu file as bytes, so that the test can shorten it before the main window reads
    // it.
    QByteArray menus = ProgramFolder::shipped(QStringLiteral("ltexts/hkmenuitems.") + code);
    if (!hasLine) {
        QList<QByteArray> lines = TextTable::splitLines(menus);
        // Keeps the lines before the Draw item and drops it with all that follow. The line ends
        // are put back, the last one too.
        menus = lines.mid(0, MenuLine::Draw).join("\r\n") + "\r\n";
    }
    m_w = std::make_unique<TestWindow>();
    // The labels and messages are the full files of the same language: only the menu file is an
    // older one.
    QVERIFY(m_w->openInLanguage(
        menus, ProgramFolder::shipped(QStringLiteral("ltexts/hklabels.") + code),
        ProgramFolder::shipped(QStringLiteral("ltexts/hkmessages.") + code)));
    // Confirms that the table was cut where the row meant it: without this, the English text could
    // come from a line that is there.
    QCOMPARE(m_w->editor().language().menuTexts().has(MenuLine::Draw), hasLine);
    auto *draw = m_w->form().findChild<QAction *>(QStringLiteral("DrawImage"));
    QVERIFY(draw);
    QCOMPARE(draw->text(), text);
}

void TestDrawingWindow::imageTheCanvasCannotTake_data()
{
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<Bitmap>("mask");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<int>("warning");

    // Each row breaks another rule of the canvas: a picture of the wrong depth, one of the wrong
    // size, and a mask of the wrong depth. The other image of the row is one the canvas takes.
    QTest::newRow("4-bit picture")
        << fourBit() << defaultMask() << ImageKind::Picture << int(MessageLine::PictureDepth);
    QTest::newRow("16x16 picture") << solidPicture(White, 16) << defaultMask() << ImageKind::Picture
                                   << int(MessageLine::WrongSize);
    QTest::newRow("24-bit mask") << solidPicture(White) << trueColour() << ImageKind::Mask
                                 << int(MessageLine::MaskDepth);
}

void TestDrawingWindow::imageTheCanvasCannotTake()
{
    QFETCH(Bitmap, picture);
    QFETCH(Bitmap, mask);
    QFETCH(ImageKind, kind);
    QFETCH(int, warning);

    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    PackDocument document;
    TreasureEntry entry = entryOf("odd", true, picture);
    // The entry is made from the picture, and its mask is then replaced by the one of the row.
    entry.Mask = mask;
    document.appendEntry(entry);
    m_w->form().openPackFile(writePack(m_w->scratch, QStringLiteral("odd.pac"), document));
    // The pack opens with the odd image in it. It is the drawing that is refused, not the file.
    QCOMPARE(m_w->editor().entryCount(), 1);
    const QByteArray before = m_w->editor().currentEntry()->image(kind).toBytes();

    PictureBox *box = kind == ImageKind::Picture ? m_w->ui.TreasureImage : m_w->ui.TreasureMask;
    QTest::mouseDClick(box, Qt::LeftButton);

    // Told why, and no window came (the modal driver would list it).
    QCOMPARE(m_w->prompts.events, QStringList{QStringLiteral("warning %1").arg(warning)});
    // A refusal leaves the image as it came from the file, without converting it to something the
    // canvas would take.
    QCOMPARE(m_w->editor().currentEntry()->image(kind).toBytes(), before);
}

// Draw opens both: a stroke on the picture and one on the mask, then OK,
// are one step of the pack; its undo gives the pack's very bytes back.
void TestDrawingWindow::okStoresPictureAndMaskAsOneStep()
{
    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    m_w->form().AddTreasureClick();
    PackEditor &editor = m_w->editor();
    // The whole pack is serialized and not just the two images, so the undo is held to every byte
    // that would be saved.
    const QByteArray packBefore = serializePack(editor.document());
    const auto undoBefore = editor.undoStepName();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *window = qobject_cast<DrawingWindow *>(modal);
        QVERIFY(window);
        // The double click was on the mask, so the mask comes first, and the picture is there to
        // switch to.
        QCOMPARE(window->drawing().editedKind(), ImageKind::Mask);
        QVERIFY(window->drawing().draws(ImageKind::Picture));
        const std::uint8_t under = window->session().canvas().indexAt(QPoint(1, 1));
        window->session().setColor(DrawingButton::Primary, under == 0 ? 1 : 0);
        // The first stroke goes to the mask. After Tab, session() and the canvas are those of the
        // picture, so the second stroke needs its colour set again.
        stroke(window->canvasView(), {{1, 1}, {4, 1}}, InCell::Middle, Qt::LeftButton);
        QTest::keyClick(window, Qt::Key_Tab);
        window->session().setColor(DrawingButton::Primary, Red);
        stroke(window->canvasView(), {{8, 8}}, InCell::Middle, Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    QTest::mouseDClick(m_w->ui.TreasureMask, Qt::LeftButton);

    QVERIFY(run->ran);
    QVERIFY(!run->forced);
    QCOMPARE(m_w->prompts.events, QStringList());
    QCOMPARE(editor.currentEntry()->Image.pixelIndex(8, 8), std::uint32_t(Red));
    // The new entry's mask is compared with the default one, which it had before the stroke.
    QVERIFY(editor.currentEntry()->Mask.toBytes() != defaultMask().toBytes());
    QCOMPARE(m_w->ui.TreasureImage->bitmap().toBytes(), editor.currentEntry()->Image.toBytes());
    QCOMPARE(m_w->ui.TreasureMask->bitmap().toBytes(), editor.currentEntry()->Mask.toBytes());
    // With both images changed the step has a name of its own. With just one changed it is
    // StepPicture or StepMask, as in drawFromTheMainWindow.
    QCOMPARE(editor.undoStepName(), std::optional<MessageLine::Line>(MessageLine::StepDrawing));

    editor.undo();
    QCOMPARE(serializePack(editor.document()), packBefore);
    QCOMPARE(editor.undoStepName(), undoBefore);
    // The undo also has to refresh the form: its box shows the entry's picture as it is again.
    QCOMPARE(m_w->ui.TreasureImage->bitmap().toBytes(), editor.currentEntry()->Image.toBytes());
}

// A picture the canvas takes beside a mask it cannot: told why, then the
// window draws the picture alone (Tab stays on it) and OK stores it.
void TestDrawingWindow::otherKindTheCanvasCannotTake()
{
    m_w = std::make_unique<TestWindow>();
    QVERIFY(m_w->open());
    PackDocument document;
    TreasureEntry entry = entryOf("odd", true, solidPicture(White));
    // The mask has a depth that the canvas refuses, while the white picture beside it is fine.
    entry.Mask = trueColour();
    document.appendEntry(entry);
    m_w->form().openPackFile(writePack(m_w->scratch, QStringLiteral("odd.pac"), document));
    PackEditor &editor = m_w->editor();
    // The refused mask is not drawn and must also not be rewritten when the picture is stored.
    const QByteArray maskBefore = editor.currentEntry()->Mask.toBytes();

    const auto run = m_w->modals.onNext([&](QWidget *modal) {
        auto *window = qobject_cast<DrawingWindow *>(modal);
        QVERIFY(window);
        QVERIFY(!window->drawing().draws(ImageKind::Mask));
        // The command is there but disabled, so Tab has nothing to switch to and the picture stays
        // the one edited.
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("switchKind"))->isEnabled());
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->drawing().editedKind(), ImageKind::Picture);
        window->session().setColor(DrawingButton::Primary, Red);
        stroke(window->canvasView(), {{3, 3}}, InCell::Middle, Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    QTest::mouseDClick(m_w->ui.TreasureImage, Qt::LeftButton);

    QVERIFY(run->ran);
    // One warning, about the mask's depth, and nothing else. It does not stop the drawing of the
    // picture.
    QCOMPARE(m_w->prompts.events,
             QStringList{QStringLiteral("warning %1").arg(int(MessageLine::MaskDepth))});
    QCOMPARE(editor.currentEntry()->Image.pixelIndex(3, 3), std::uint32_t(Red));
    QCOMPARE(editor.currentEntry()->Mask.toBytes(), maskBefore);
    // The step is the picture's alone, since no mask was drawn.
    QCOMPARE(editor.undoStepName(), std::optional<MessageLine::Line>(MessageLine::StepPicture));
}

// Makes the main function with a QApplication, which the widgets need. The .moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestDrawingWindow)
#include "tst_drawing_window.moc"
