// The drawing window's session: strokes of each tool, the colour picker,
// its own undo and redo, the selection and the clipboard, mirror drawing,
// and what it tells the views.

#include "canvas_rows.h"
#include "default_images.h"
#include "drawing_session.h"
#include "pixel_canvas.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Points = QList<QPoint>;
using Rows = QStringList;
using Rects = QList<QRect>;

// Fixtures and expected pictures are written as six rows of six digits, which keeps them readable.
// The other 988 of the 1024 cells need a separate look, through drawnOutsideWindow() or a
// comparison of bytes().
constexpr int Window = 6;
// The colours every session below starts with, chosen apart from the
// session's own start (0 and the last index) so that a mix-up shows.
constexpr std::uint8_t Left = 1;
constexpr std::uint8_t Right = 2;

TableColor rgb(std::uint32_t value)
{
    // The value is read as 0xRRGGBB and stored lowest byte first: 0x112233 becomes 0x33, 0x22,
    // 0x11 and then a reserved byte of 0. Each cast keeps just the low eight bits of the shifted
    // value.
    return TableColor{std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), 0};
}

// A picture canvas with a small table: 0 black, 1 white, 2 red, 3 green,
// and rows of digits drawn at the top-left ('.' is 0).
PixelCanvas smallCanvas(const Rows &rows = {})
{
    // With four entries the last index is 3, which several tests below rely on. A digit in the
    // rows is an index into this table, so "3" is a green cell.
    const ColorTable table{rgb(0x000000), rgb(0xFFFFFF), rgb(0xFF0000), rgb(0x00FF00)};
    auto canvas = PixelCanvas::fromBitmap(
        Bitmap::fromParts(32, 32, 8, table, QByteArray(32 * 32, '\0')), ImageKind::Picture);
    // QVERIFY cannot be used here: on failure it returns without a value, and this function has to
    // return a canvas. qFatal stops the whole run instead.
    if (!canvas)
        qFatal("the small fixture has no canvas");
    drawRows(*canvas, rows);
    return *canvas;
}

// The top-left Window x Window cells as rows of digits, '.' for 0.
Rows window(const PixelCanvas &canvas)
{
    return topLeftRows(canvas, Window);
}

// The cells outside the window that are not 0, as "x,y" names.
QStringList drawnOutsideWindow(const PixelCanvas &canvas)
{
    // Cells are gathered as names rather than counted, so a failed comparison with the empty list
    // in pasteFloating() shows where a stray cell lies. The other callers need just the size.
    QStringList odd;
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            if ((x >= Window || y >= Window) && canvas.indexAt(QPoint(x, y)) != 0)
                odd << QStringLiteral("%1,%2").arg(x).arg(y);
    return odd;
}

// The whole canvas as the bitmap file it would be: every cell and the table.
QByteArray bytes(const DrawingSession &session)
{
    // Comparing these bytes catches what window() cannot show, namely a cell beyond the sixth row
    // or column and a change to the colour table that leaves the indices alone.
    return session.canvas().toBitmap().toBytes();
}

// Two names lead to Fill: "fill" and "replace" differ by the fill mode, which stroke() sets. A
// name that is not in the table ends the run, so a typing error in a data row cannot quietly test
// some other tool.
DrawingTool toolNamed(const QString &name)
{
    static const QHash<QString, DrawingTool> tools{
        {"pencil", DrawingTool::Pencil},       {"line", DrawingTool::Line},
        {"rectangle", DrawingTool::Rectangle}, {"filled", DrawingTool::FilledRectangle},
        {"fill", DrawingTool::Fill},           {"picker", DrawingTool::Picker},
        {"replace", DrawingTool::Fill},        {"select", DrawingTool::Select},
        {"eraser", DrawingTool::Eraser}};
    if (!tools.contains(name))
        qFatal("unknown tool %s", qPrintable(name));
    return tools.value(name);
}

// A stroke: press at the first point, move through the middle ones,
// release at the last (a single point is pressed and released there).
void stroke(DrawingSession &session, const QString &tool, const Points &points,
            DrawingButton button = DrawingButton::Primary)
{
    // The tool and the fill mode are set before each press, so a "replace" leaves nothing behind
    // for a later "fill". Setting Select while it is already the tool must leave a floating
    // selection alone, or the rows that drag one twice would fail.
    session.setTool(toolNamed(tool));
    // "replace" is Fill reaching every cell of the colour (Shift+fill).
    session.setFillMode(tool == "replace" ? FillMode::EveryCellOfColor : FillMode::Connected);
    // The list must hold at least one point. With two points the loop below does not run, so the
    // release alone has to draw as far as its own cell; with three, just the middle one is sent as
    // a move.
    session.press(points.first(), button);
    for (int i = 1; i + 1 < points.size(); ++i)
        session.move(points[i]);
    session.release(points.last());
}

// Called before the signal spies are created, so that setting these colours does not count among
// the signals a test expects.
void prepare(DrawingSession &session)
{
    session.setColor(DrawingButton::Primary, Left);
    session.setColor(DrawingButton::Secondary, Right);
}

// Takes "x,y" without spaces. Negative numbers work, as in "-1,-1" for a paste that starts off the
// grid. A text without a comma would have no second part to read.
QPoint pointNamed(const QString &xy)
{
    const QStringList parts = xy.split(',');
    return QPoint(parts[0].toInt(), parts[1].toInt());
}

PixelCanvas::Direction directionNamed(const QString &name)
{
    static const QHash<QString, PixelCanvas::Direction> directions{
        {"left", PixelCanvas::Direction::Left},
        {"right", PixelCanvas::Direction::Right},
        {"up", PixelCanvas::Direction::Up},
        {"down", PixelCanvas::Direction::Down}};
    if (!directions.contains(name))
        qFatal("unknown direction %s", qPrintable(name));
    return directions.value(name);
}

// The image "paste at" floats: 2x2, green, a transparent white, a half
// transparent white (opaque enough to paste) and a transparent black.
ArgbPixels pastedImage()
{
    // The pixels run row by row from the top, so the green is at the top left and the half
    // transparent white below it. The right column is wholly transparent and must leave the cells
    // beneath it showing, whatever colour those pixels carry.
    return ArgbPixels{2, 2, {0xFF00FF00, 0x00FFFFFF, 0x80FFFFFF, 0x00000000}};
}

// The operations the tables below name, run on a session.
void run(DrawingSession &session, const QString &operation)
{
    // The first word names the operation and the following ones are its arguments. The branches
    // with a prefix test for the space after the name, while the rest compare the whole text; that
    // keeps "cancel" and "cancel stroke" apart. "paste at 1,1" has its point in words[2], as its
    // name takes two words.
    const QStringList words = operation.split(' ');
    if (operation.startsWith("nudge "))
        session.moveSelection(directionNamed(words[1]));
    else if (operation == "drop")
        session.dropSelection();
    else if (operation == "cancel")
        session.cancelSelection();
    else if (operation == "select all")
        session.selectAll();
    else if (operation == "deselect")
        session.deselect();
    else if (operation == "cut")
        session.cutSelection();
    else if (operation == "delete")
        session.deleteSelection();
    else if (operation == "undo")
        session.undo();
    else if (operation == "swap")
        session.swapColors();
    else if (operation.startsWith("tool "))
        session.setTool(toolNamed(words[1]));
    else if (operation.startsWith("paste at "))
        session.pasteFloating(pointNamed(words[2]), pastedImage());
    else if (operation.startsWith("press "))
        session.press(pointNamed(words[1]), DrawingButton::Primary);
    else if (operation.startsWith("move "))
        session.move(pointNamed(words[1]));
    else if (operation == "cancel stroke")
        session.cancelStroke();
    else if (operation == "flip horizontal")
        session.flipHorizontal();
    else if (operation == "flip vertical")
        session.flipVertical();
    else if (operation == "rotate")
        session.rotateClockwise();
    else if (operation == "shift left")
        session.shift(PixelCanvas::Direction::Left);
    else if (operation == "shift down")
        session.shift(PixelCanvas::Direction::Down);
    else if (operation == "clear")
        session.clearToSecondary();
    else if (operation == "paste red")
        session.paste(1, 1, {0xFFFF0000});
    else if (operation == "paste black")
        session.paste(1, 1, {0xFF000000});
    else if (operation == "paste, too few pixels")
        session.paste(2, 1, {0xFFFF0000});
    else if (operation == "convert")
        session.convertToTable(defaultPalette());
    else if (operation == "convert to 4 colours")
        session.convertToTable(ColorTable{rgb(0), rgb(0xFFFFFF), rgb(0xFF0000), rgb(0x00FF00)});
    else if (operation == "mask from picture")
        session.maskFromPicture(defaultPicture());
    else if (operation.startsWith("stroke ")) {
        // "stroke TOOL x,y x,y ...", with the primary button
        const QStringList words = operation.split(' ');
        // Word 0 is "stroke" and word 1 the tool, so the points begin at word 2. "stroke select
        // 1,1 2,2" gives (1, 1) and (2, 2), that is a press and a release with no move between
        // them.
        Points points;
        for (int i = 2; i < words.size(); ++i) {
            const QStringList xy = words[i].split(',');
            points << QPoint(xy[0].toInt(), xy[1].toInt());
        }
        stroke(session, words[1], points);
    } else
        qFatal("unknown operation %s", qPrintable(operation));
}

} // namespace

// Qt Test runs a slot once for every row made by the slot of the same name ending in _data. Each
// run builds its own session, so no row depends on what an earlier one left behind, and the order
// of the tests does not matter.
class TestDrawingSession : public QObject
{
    Q_OBJECT

private slots:
    void strokes_data();
    void strokes();
    void picker_data();
    void picker();
    void colorsStartAtBothEndsOfTheTable();
    void oneStepOrNone_data();
    void oneStepOrNone();
    void undoAndRedoRestoreEachState();
    void newStepClearsRedo_data();
    void newStepClearsRedo();
    void modifiedComparesWithTheStart();
    void cancelStroke_data();
    void cancelStroke();
    void runningStrokeEndsFirst_data();
    void runningStrokeEndsFirst();
    void changedCells_data();
    void changedCells();
    void convertToTable_data();
    void convertToTable();
    void convertedTableIsUndone();
    void tableDiffersFrom_data();
    void tableDiffersFrom();
    void selection_data();
    void selection();
    void selectionSignals();
    void copyAndCut_data();
    void copyAndCut();
    void pasteFloating_data();
    void pasteFloating();
    void mirroredStrokes_data();
    void mirroredStrokes();
    void eraser_data();
    void eraser();
    void swapColors();
};

// A row holds a stroke and the window it should leave. The button decides the digit drawn: 1 for
// the left and 2 for the right, with the eraser as the exception. An empty fixture leaves all
// cells at 0.
void TestDrawingSession::strokes_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("right");
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Rows>("expected");

    const Rows blank;
    const Rows box{"......", ".3333.", ".3..3.", ".3..3.", ".3333.", "......"};
    const Rows band{"......", "......", "......", "333333", "......", "......"};
    QTest::newRow("pencil, a click")
        << "pencil" << false << blank << Points{{2, 3}}
        << Rows{"......", "......", "......", "..1...", "......", "......"};
    QTest::newRow("pencil, right button")
        << "pencil" << true << blank << Points{{2, 3}}
        << Rows{"......", "......", "......", "..2...", "......", "......"};
    // The points are three cells apart and nothing reports the cells between them, so the pencil
    // has to join each point to the one before. The last point appears twice because the release
    // falls on the cell of the last move.
    QTest::newRow("pencil, jumps joined by lines")
        << "pencil" << false << blank << Points{{0, 1}, {3, 1}, {3, 4}, {3, 4}}
        << Rows{"......", "1111..", "...1..", "...1..", "...1..", "......"};
    // The press lies two cells left of the grid, yet the stroke has to start there: the path from
    // x = -2 to x = 2 then colours the cells 0, 1 and 2 of row 2.
    QTest::newRow("pencil, from outside the grid")
        << "pencil" << false << blank << Points{{-2, 2}, {2, 2}}
        << Rows{"......", "......", "111...", "......", "......", "......"};
    // The path is followed at its true place outside the grid. Were the points moved to the
    // nearest edge cell instead, the way from (0, -4) to (2, -4) would run along row 0 and colour
    // (1, 0) as well.
    QTest::newRow("pencil, out and back")
        << "pencil" << false << blank << Points{{0, 0}, {0, -4}, {2, -4}, {2, 0}}
        << Rows{"1.1...", "......", "......", "......", "......", "......"};
    QTest::newRow("line, the preview gone at the release")
        << "line" << false << blank << Points{{0, 0}, {5, 5}, {4, 0}}
        << Rows{"11111.", "......", "......", "......", "......", "......"};
    // The preview down column 0 covers the band's cell at (0, 3). When the release turns the line
    // along row 0, that cell must be 3 again and not 0, so the cells from before the stroke have
    // to be kept while it runs.
    QTest::newRow("line, cells under the preview come back")
        << "line" << false << band << Points{{0, 0}, {0, 5}, {5, 0}}
        << Rows{"111111", "......", "......", "333333", "......", "......"};
    QTest::newRow("line, right button, released where pressed")
        << "line" << true << blank << Points{{4, 4}, {0, 4}, {4, 4}}
        << Rows{"......", "......", "......", "......", "....2.", "......"};
    // The first preview reaches (5, 5) and crosses the band, which has to be whole again at the
    // end. The final rectangle is three cells wide and two high, so its outline has no inside and
    // all six cells are drawn.
    QTest::newRow("rectangle, the last corner counts")
        << "rectangle" << false << band << Points{{1, 1}, {5, 5}, {3, 2}}
        << Rows{"......", ".111..", ".111..", "333333", "......", "......"};
    // In row 3 the two sides of the outline replace the band at x = 1 and x = 4, while the 3s
    // between them stay. That tells an outline from a filled rectangle.
    QTest::newRow("rectangle, over the band")
        << "rectangle" << false << band << Points{{1, 1}, {4, 4}}
        << Rows{"......", ".1111.", ".1..1.", "313313", ".1111.", "......"};
    // Pressed at the lower right and released at the upper left, so the corners have to be put in
    // order before the cells are drawn.
    QTest::newRow("filled rectangle, right button")
        << "filled" << true << blank << Points{{3, 4}, {1, 2}}
        << Rows{"......", "......", ".222..", ".222..", ".222..", "......"};
    QTest::newRow("fill inside a box")
        << "fill" << false << box << Points{{2, 2}}
        << Rows{"......", ".3333.", ".3113.", ".3113.", ".3333.", "......"};
    QTest::newRow("fill, moves fill nothing more")
        << "fill" << true << box << Points{{2, 2}, {0, 0}, {5, 5}}
        << Rows{"......", ".3333.", ".3223.", ".3223.", ".3333.", "......"};
    // A press off the grid has no colour to start from. The release at (0, 0) lies on the grid but
    // must not make up for it.
    QTest::newRow("fill, a press outside the grid")
        << "fill" << false << box << Points{{-1, 0}, {0, 0}} << box;
    // The 3s are spread so that the one at (0, 0) touches no other. Connected filling therefore
    // changes one cell, and replacing changes all six.
    const Rows spots{"3.3...", "......", "..3..3", "......", "33....", "......"};
    QTest::newRow("fill, spots: the joined cell only")
        << "fill" << false << spots << Points{{0, 0}}
        << Rows{"1.3...", "......", "..3..3", "......", "33....", "......"};
    QTest::newRow("replace, spots: every cell of the colour")
        << "replace" << false << spots << Points{{0, 0}}
        << Rows{"1.1...", "......", "..1..1", "......", "11....", "......"};
    // The start cell (1, 0) has index 0, which is also the index of the whole area beyond the
    // window. This is the one row here that changes cells out there, and strokes() allows for it.
    QTest::newRow("replace, right button, from the background")
        << "replace" << true << spots << Points{{1, 0}}
        << Rows{"323222", "222222", "223223", "222222", "332222", "222222"};
    QTest::newRow("replace, moves replace nothing more")
        << "replace" << false << spots << Points{{2, 2}, {1, 1}}
        << Rows{"1.1...", "......", "..1..1", "......", "11....", "......"};
    QTest::newRow("replace, a press outside the grid")
        << "replace" << false << spots << Points{{-1, 0}, {0, 0}} << spots;
    // The table's black is index 0, so erased cells show as '.' in the band. The right button is
    // used, yet no 2 appears.
    QTest::newRow("eraser, either button draws the transparent black")
        << "eraser" << true << band << Points{{1, 3}, {3, 3}}
        << Rows{"......", "......", "......", "3...33", "......", "......"};
}

void TestDrawingSession::strokes()
{
    QFETCH(QString, tool);
    QFETCH(bool, right);
    QFETCH(Rows, fixture);
    QFETCH(Points, points);
    QFETCH(Rows, expected);

    DrawingSession session(smallCanvas(fixture));
    prepare(session);
    stroke(session, tool, points, right ? DrawingButton::Secondary : DrawingButton::Primary);
    QVERIFY(!session.strokeRunning());
    QCOMPARE(window(session.canvas()), expected);
    // Replacing the background (as at (1, 0)) reaches every cell beyond the
    // window too.
    const bool background = tool == "replace" && expected.first().at(1) != u'.';
    // The count is 1024 - 36 = 988 for the row that replaces the background and 0 for the others.
    // The second character of the first expected row tells them apart: '2' in "323222", but '.' in
    // "1.1..." and in the untouched spots.
    QCOMPARE(drawnOutsideWindow(session.canvas()).size(),
             background ? PixelCanvas::Side * PixelCanvas::Side - Window * Window : 0);
}

void TestDrawingSession::picker_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("leftAfter");
    QTest::addColumn<int>("rightAfter");

    QTest::newRow("left button") << false << QPoint(1, 0) << 3 << int(Right);
    QTest::newRow("right button") << true << QPoint(1, 0) << int(Left) << 3;
    // The left colour is 1 beforehand, so 0 here means that the cell was really picked. Index 0
    // must not be taken for "no cell found", which the next row covers.
    QTest::newRow("a cell of index 0") << false << QPoint(0, 0) << 0 << int(Right);
    QTest::newRow("outside the grid: nothing picked")
        << false << QPoint(1, -1) << int(Left) << int(Right);
}

void TestDrawingSession::picker()
{
    QFETCH(bool, right);
    QFETCH(QPoint, cell);
    QFETCH(int, leftAfter);
    QFETCH(int, rightAfter);

    DrawingSession session(smallCanvas({".3"}));
    prepare(session);
    const QByteArray before = bytes(session);
    // Picking changes a colour of the session but nothing of the picture. It must therefore leave
    // no undo step, no modified state and no history signal, while the button that was not used
    // keeps its colour.
    QSignalSpy history(&session, &DrawingSession::historyChanged);
    stroke(session, "picker", {cell}, right ? DrawingButton::Secondary : DrawingButton::Primary);
    QCOMPARE(int(session.color(DrawingButton::Primary)), leftAfter);
    QCOMPARE(int(session.color(DrawingButton::Secondary)), rightAfter);
    QCOMPARE(bytes(session), before);
    QVERIFY(!session.canUndo());
    QVERIFY(!session.isModified());
    QCOMPARE(history.count(), 0);
}

void TestDrawingSession::colorsStartAtBothEndsOfTheTable()
{
    DrawingSession picture(smallCanvas());
    QCOMPARE(int(picture.color(DrawingButton::Primary)), 0);
    // Index 3 is the last of the four entries. The secondary colour follows the table's length, as
    // the mask below shows with its last index of 1.
    QCOMPARE(int(picture.color(DrawingButton::Secondary)), 3);

    auto mask = PixelCanvas::fromBitmap(defaultMask(), ImageKind::Mask);
    QVERIFY(mask);
    DrawingSession maskSession(*mask);
    QCOMPARE(int(maskSession.color(DrawingButton::Secondary)), 1);
    // A mask has black and white only: another index is no colour.
    QSignalSpy colors(&maskSession, &DrawingSession::colorChanged);
    // An index beyond the mask's two is ignored: the colour stays 0 and no signal is sent. The
    // valid index after it shows that the spy does hear a real change, which gives the count of 0
    // its meaning.
    maskSession.setColor(DrawingButton::Primary, 2);
    QCOMPARE(int(maskSession.color(DrawingButton::Primary)), 0);
    QCOMPARE(colors.count(), 0);
    maskSession.setColor(DrawingButton::Primary, 1);
    QCOMPARE(int(maskSession.color(DrawingButton::Primary)), 1);
    QCOMPARE(colors.count(), 1);
}

// Here "step" means that the operation must leave exactly one entry in the history, and otherwise
// none. The left colour is 1, the same as the dot at (2, 1), which is how some strokes come to
// change nothing.
void TestDrawingSession::oneStepOrNone_data()
{
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("step");

    const Rows blank;
    const Rows dot{"......", "..1..."};
    QTest::newRow("pencil") << blank << "stroke pencil 1,1 4,4" << true;
    QTest::newRow("pencil over its own colour") << dot << "stroke pencil 2,1" << false;
    // Every x on this path is negative, so no cell of the grid is reached even though the stroke
    // is pressed, moved and released like any other.
    QTest::newRow("pencil outside the grid") << blank << "stroke pencil -1,0 -1,9 -5,9" << false;
    QTest::newRow("line") << blank << "stroke line 0,0 5,5 3,3" << true;
    // The preview to (5, 5) changes cells while the stroke runs, but the final line is the single
    // cell (2, 1), which was 1 before. What counts is the difference between press and release,
    // not what was shown in between.
    QTest::newRow("line dragged away and back over its own colour")
        << dot << "stroke line 2,1 5,5 2,1" << false;
    QTest::newRow("rectangle") << blank << "stroke rectangle 0,0 2,2" << true;
    QTest::newRow("filled rectangle") << blank << "stroke filled 0,0 2,2" << true;
    QTest::newRow("fill") << dot << "stroke fill 0,0" << true;
    QTest::newRow("fill with the colour already there") << dot << "stroke fill 2,1" << false;
    QTest::newRow("picker") << dot << "stroke picker 2,1" << false;
    QTest::newRow("flip horizontal") << dot << "flip horizontal" << true;
    QTest::newRow("flip horizontal, nothing to flip") << blank << "flip horizontal" << false;
    QTest::newRow("flip vertical") << dot << "flip vertical" << true;
    QTest::newRow("rotate") << dot << "rotate" << true;
    QTest::newRow("rotate, all one colour") << blank << "rotate" << false;
    QTest::newRow("shift") << dot << "shift left" << true;
    QTest::newRow("shift, all one colour") << blank << "shift down" << false;
    QTest::newRow("clear") << blank << "clear" << true;
    QTest::newRow("paste") << blank << "paste red" << true;
    // The opaque black pixel lands on index 0, the black that already fills the canvas, so there
    // is no change to record.
    QTest::newRow("paste of the colour already there") << blank << "paste black" << false;
    QTest::newRow("paste with too few pixels") << blank << "paste, too few pixels" << false;
    QTest::newRow("convert to the reference table") << blank << "convert" << true;
    // The target holds the same four entries as the fixture's own table, so neither the cells nor
    // the colours would differ afterwards.
    QTest::newRow("convert to a table of 4 colours") << dot << "convert to 4 colours" << false;
    QTest::newRow("mask from picture on a picture") << dot << "mask from picture" << false;
}

void TestDrawingSession::oneStepOrNone()
{
    QFETCH(Rows, fixture);
    QFETCH(QString, operation);
    QFETCH(bool, step);

    DrawingSession session(smallCanvas(fixture));
    prepare(session);
    const QByteArray start = bytes(session);
    QSignalSpy history(&session, &DrawingSession::historyChanged);

    run(session, operation);
    // One flag has to agree with four separate answers: the undo state, the modified state, the
    // bytes and the number of history signals. An operation that recorded an empty step, or told
    // of one change twice, would pass some of these and fail another.
    QCOMPARE(session.canUndo(), step);
    QCOMPARE(session.isModified(), step);
    QCOMPARE(bytes(session) != start, step);
    QCOMPARE(history.count(), step ? 1 : 0);
    if (!step)
        return;

    // One undo takes the whole operation back, and the session is unmodified again.
    session.undo();
    QCOMPARE(bytes(session), start);
    QVERIFY(!session.canUndo());
    // The step that was taken back has to move to the redo side instead of being lost.
    QVERIFY(session.canRedo());
    QVERIFY(!session.isModified());
}

void TestDrawingSession::undoAndRedoRestoreEachState()
{
    DrawingSession session(smallCanvas({"..3", "3"}));
    prepare(session);
    // The conversion stands in the middle on purpose: going back over it has to restore the old
    // colour table with the cells, and the steps on either side are made under different tables.
    const QStringList operations{"stroke pencil 0,0 3,0 3,3", "flip horizontal", "convert",
                                 "stroke filled 1,1 6,2",     "shift down",      "clear"};
    // The list holds the start and then the result of each operation, seven entries in all.
    // states[i] is thus the picture after i steps, which both loops below use as their expected
    // value.
    QList<QByteArray> states{bytes(session)};
    for (const QString &operation : operations) {
        run(session, operation);
        // An operation that changed nothing would add a state without adding a step, and from
        // there on the undos would no longer line up with the list.
        QVERIFY2(bytes(session) != states.last(), qPrintable(operation));
        states << bytes(session);
    }

    // The last state is the current one, so the walk begins one before it, at index 5. The index
    // has to be signed because the loop ends when it reaches -1.
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        QVERIFY(session.canUndo());
        session.undo();
        QCOMPARE(bytes(session), states[i]);
    }
    QVERIFY(!session.canUndo());
    QVERIFY(!session.isModified());
    session.undo(); // nothing left: nothing happens
    QCOMPARE(bytes(session), states.first());

    // Each redo has to give back the exact bytes its operation produced the first time. None of
    // these six states equals the start, so the session counts as modified after every one.
    for (qsizetype i = 1; i < states.size(); ++i) {
        QVERIFY(session.canRedo());
        session.redo();
        QCOMPARE(bytes(session), states[i]);
        QVERIFY(session.isModified());
    }
    QVERIFY(!session.canRedo());
}

void TestDrawingSession::newStepClearsRedo_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("redoLeft");

    QTest::newRow("a stroke") << "stroke pencil 2,0" << false;
    QTest::newRow("a flip") << "flip horizontal" << false;
    QTest::newRow("a conversion") << "convert" << false;
    // (0, 0) already holds 1 at this point, so the pencil draws the same colour over it. Since no
    // step arises, the undone stroke has to stay available.
    QTest::newRow("a stroke that changes nothing") << "stroke pencil 0,0" << true;
    QTest::newRow("a paste that changes nothing") << "paste, too few pixels" << true;
    // The picker takes index 0 from (5, 5) into the left button's colour. That is a change to the
    // session but not to the picture, so it may not cost the user the redo.
    QTest::newRow("the picker") << "stroke picker 5,5" << true;
}

void TestDrawingSession::newStepClearsRedo()
{
    QFETCH(QString, operation);
    QFETCH(bool, redoLeft);

    // (0, 0) drawn, then (1, 0) drawn and undone.
    DrawingSession session(smallCanvas());
    prepare(session);
    run(session, "stroke pencil 0,0");
    run(session, "stroke pencil 1,0");
    // The first row is now "1....." and the stroke at (1, 0) waits to be redone. If it survives
    // the operation, the redo below turns the row into "11....", which is the text tested for.
    session.undo();
    const QByteArray beforeOperation = bytes(session);

    run(session, operation);
    QCOMPARE(session.canRedo(), redoLeft);
    const QByteArray afterOperation = bytes(session);
    session.redo();
    QCOMPARE(window(session.canvas()).first() == QStringLiteral("11...."), redoLeft);
    // With the redo list emptied, redo() has to leave the bytes as the operation left them. The
    // undo after it then takes back the new step alone, not the stroke at (0, 0) as well.
    if (!redoLeft) {
        QCOMPARE(bytes(session), afterOperation);
        session.undo();
        QCOMPARE(bytes(session), beforeOperation);
    }
}

// The state is judged by the picture, not by the number of steps. The cell at (0, 0) goes from 3
// to 1 and back to 3, and returns through 1 to 3 by the two undos, so the answer changes at every
// one of these points.
void TestDrawingSession::modifiedComparesWithTheStart()
{
    DrawingSession session(smallCanvas({"3"}));
    prepare(session);
    QVERIFY(!session.isModified());
    run(session, "stroke pencil 0,0");
    QVERIFY(session.isModified());
    // Drawn back as it was: two steps to undo, yet nothing differs.
    session.setColor(DrawingButton::Primary, 3);
    run(session, "stroke pencil 0,0");
    QVERIFY(session.canUndo());
    QVERIFY(!session.isModified());
    // Undone back to the start: not modified either.
    session.undo();
    QVERIFY(session.isModified());
    session.undo();
    QVERIFY(!session.isModified());
    QVERIFY(!session.canUndo());
}

// Each stroke here must change at least one cell before it is cancelled, because the test first
// checks that there is something to take back. Fill does so at its press, the other tools also
// while they move.
void TestDrawingSession::cancelStroke_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<Points>("points");

    QTest::newRow("pencil") << "pencil" << Points{{0, 5}, {5, 5}, {5, 0}};
    QTest::newRow("line") << "line" << Points{{0, 5}, {5, 0}};
    QTest::newRow("rectangle") << "rectangle" << Points{{0, 5}, {5, 0}};
    QTest::newRow("filled rectangle") << "filled" << Points{{0, 5}, {5, 0}};
    QTest::newRow("fill") << "fill" << Points{{5, 5}, {4, 4}};
}

void TestDrawingSession::cancelStroke()
{
    QFETCH(QString, tool);
    QFETCH(Points, points);

    DrawingSession session(smallCanvas());
    prepare(session);
    // A step before, so the canvas at the press is not the start.
    run(session, "stroke filled 1,1 2,2");
    // Taken after the first step, so that a cancel which went back to the session's first picture
    // rather than to the moment of the press would be noticed.
    const QByteArray atPress = bytes(session);

    session.setTool(toolNamed(tool));
    QSignalSpy history(&session, &DrawingSession::historyChanged);
    session.press(points[0], DrawingButton::Secondary);
    // All points after the first are sent as moves, the last one too. stroke() is no use here
    // because it always ends with a release, and this stroke has to be still running.
    for (qsizetype i = 1; i < points.size(); ++i)
        session.move(points[i]);
    // The canvas already shows the stroke before any release, which is what lets a view paint it
    // live. A cancel therefore has to restore cells and not merely forget the stroke.
    QVERIFY(bytes(session) != atPress);
    QVERIFY(session.strokeRunning());

    session.cancelStroke();
    QVERIFY(!session.strokeRunning());
    QCOMPARE(bytes(session), atPress);
    QCOMPARE(history.count(), 0);
    // The release after a cancel draws nothing.
    session.release(points.last());
    QCOMPARE(bytes(session), atPress);

    // Only the step before is there to undo.
    session.undo();
    QVERIFY(!session.canUndo());
    QVERIFY(!session.isModified());
}

void TestDrawingSession::runningStrokeEndsFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<int>("steps");

    const QString top = "1111..";
    QTest::newRow("another press")
        << "press" << Rows{top, "......", "222...", "......", "......", "......"} << 2;
    // Changing the tool adds nothing to the picture, so the line is the one step. It has to be
    // kept rather than dropped, although its button was never released.
    QTest::newRow("a change of tool")
        << "tool" << Rows{top, "......", "......", "......", "......", "......"} << 1;
    // The line has moved down to row 1, so it was part of the canvas when the shift ran. The two
    // count as separate steps.
    QTest::newRow("a shift") << "shift"
                             << Rows{"......", top, "......", "......", "......", "......"} << 2;
}

// A line dragged from (0, 0) to (3, 0), then the action: the line is kept
// as a step of its own before the action's.
void TestDrawingSession::runningStrokeEndsFirst()
{
    QFETCH(QString, action);
    QFETCH(Rows, after);
    QFETCH(int, steps);

    DrawingSession session(smallCanvas());
    prepare(session);
    session.setTool(DrawingTool::Line);
    session.press(QPoint(0, 0), DrawingButton::Primary);
    session.move(QPoint(3, 0));
    if (action == "press") {
        session.press(QPoint(0, 2), DrawingButton::Secondary);
        // This completes a second line, from (0, 2) to (2, 2) in the right button's colour. It
        // belongs to the second press alone, so row 0 keeps its four cells.
        session.release(QPoint(2, 2));
    } else if (action == "tool") {
        session.setTool(DrawingTool::Rectangle);
    } else if (action == "shift") {
        session.shift(PixelCanvas::Direction::Down);
    }
    QVERIFY(!session.strokeRunning());
    QCOMPARE(window(session.canvas()), after);

    int undone = 0;
    // The history is emptied while the steps are counted. Where two are expected, the first undo
    // must take back just the action and leave the line in row 0; one merged step or a reversed
    // order would fail there.
    for (; session.canUndo(); ++undone) {
        session.undo();
        if (undone == 0 && steps == 2)
            QCOMPARE(window(session.canvas()).first(), QStringLiteral("1111.."));
    }
    QCOMPARE(undone, steps);
    QVERIFY(!session.isModified());
}

// The expected rectangles are the arguments of the change signals in the order sent, one for each
// event that changed a cell. An event without a change sends nothing, so a row may list fewer
// rectangles than it has events.
void TestDrawingSession::changedCells_data()
{
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Rects>("expected");

    const Rows blank;
    QTest::newRow("pencil, a click")
        << blank << "pencil" << Points{{3, 4}} << Rects{QRect(3, 4, 1, 1)};
    // The press tells of (1, 1). The move to (4, 1) adds the cells 2 to 4, which makes a rectangle
    // three wide that leaves out the press cell. The release on the same spot changes nothing
    // more.
    QTest::newRow("pencil, a drag: only the new cells")
        << blank << "pencil" << Points{{1, 1}, {4, 1}, {4, 1}}
        << Rects{QRect(1, 1, 1, 1), QRect(2, 1, 3, 1)};
    // The way out to x = 40 and back passes over (31, 0), which is drawn already, and otherwise
    // over places that do not exist. Just the press is reported.
    QTest::newRow("pencil off the grid and back")
        << blank << "pencil" << Points{{31, 0}, {40, 0}, {31, 0}} << Rects{QRect(31, 0, 1, 1)};
    QTest::newRow("pencil over its own colour")
        << Rows{"1"} << "pencil" << Points{{0, 0}} << Rects{};
    // At the release the diagonal's cells (1, 1) to (3, 3) go back and (1, 0) to (3, 0) are drawn.
    // Both sets together span x from 1 to 3 and y from 0 to 3, hence 3 by 4. The press cell
    // belongs to both lines and is left out.
    QTest::newRow("line: the old preview and the new one")
        << blank << "line" << Points{{0, 0}, {3, 3}, {3, 0}}
        << Rects{QRect(0, 0, 1, 1), QRect(1, 1, 3, 3), QRect(1, 0, 3, 4)};
    QTest::newRow("line back to its press cell")
        << blank << "line" << Points{{0, 0}, {0, 3}, {0, 0}}
        << Rects{QRect(0, 0, 1, 1), QRect(0, 1, 1, 3), QRect(0, 1, 1, 3)};
    // The corner (5, 5) was drawn by the press and does not change again, yet it lies inside the
    // second rectangle: the signal gives the bounds of the changed cells, which may enclose
    // unchanged ones.
    QTest::newRow("rectangle growing") << blank << "rectangle" << Points{{5, 5}, {7, 6}, {7, 6}}
                                       << Rects{QRect(5, 5, 1, 1), QRect(5, 5, 3, 2)};
    // The top row belongs to the large outline and to the final one, so it stays as it is. What
    // goes back lies in rows 1 to 5, which gives a rectangle beginning at y = 1.
    QTest::newRow("rectangle shrunk to its top row")
        << blank << "rectangle" << Points{{0, 0}, {5, 5}, {5, 0}}
        << Rects{QRect(0, 0, 1, 1), QRect(0, 0, 6, 6), QRect(0, 1, 6, 5)};
    // The region has five cells: (2, 2), (3, 2) and (2, 3) to (4, 3). From (4, 3) the next zero is
    // at (5, 2), across a corner; a fill that spread diagonally would escape there and report far
    // larger bounds.
    QTest::newRow("fill inside a box") << Rows{"......", ".3333.", ".3..3.", ".3...3", ".3333."}
                                       << "fill" << Points{{2, 2}} << Rects{QRect(2, 2, 3, 2)};
}

void TestDrawingSession::changedCells()
{
    QFETCH(Rows, fixture);
    QFETCH(QString, tool);
    QFETCH(Points, points);
    QFETCH(Rects, expected);

    DrawingSession session(smallCanvas(fixture));
    prepare(session);
    // Connected after the session is set up and before the stroke, so the list holds the stroke's
    // own signals. Comparing whole lists checks their number and order along with the rectangles.
    QSignalSpy spy(&session, &DrawingSession::cellsChanged);
    stroke(session, tool, points);
    Rects rects;
    for (const QList<QVariant> &signal : spy)
        rects << signal.at(0).toRect();
    QCOMPARE(rects, expected);
}

// The rows fix the rule for choosing an index: the same index if its colour is exactly equal, else
// the first equal colour, else the nearest, and among equally near ones the lowest index.
void TestDrawingSession::convertToTable_data()
{
    QTest::addColumn<int>("sourceIndex");
    QTest::addColumn<quint32>("sourceColour");
    // The target table: white, but for the entries given as index and colour.
    QTest::addColumn<QList<QPoint>>("targetEntries");
    QTest::addColumn<int>("expected");

    // 0x112233 differs from the source by 1, 2 and 3 in the three channels, while 0x000001 differs
    // by 16, 32 and 47. The later index wins here, so this is not simply the first entry that
    // comes close.
    QTest::newRow("nearest") << 4 << quint32(0x102030)
                             << QList<QPoint>{{3, 0x000001}, {8, 0x112233}} << 8;
    // Both entries are 16 away in red and 16 in blue, and so is the black that the test puts at
    // 255. Of the three candidates the lowest index, 5, has to be chosen.
    QTest::newRow("tie: the lower index")
        << 4 << quint32(0x100010) << QList<QPoint>{{9, 0x200000}, {5, 0x000020}} << 5;
    // The same two colours with their places exchanged. It rules out that one of them won the
    // previous row by its channel rather than by its index.
    QTest::newRow("tie the other way round: still the lower index")
        << 4 << quint32(0x100010) << QList<QPoint>{{5, 0x200000}, {9, 0x000020}} << 5;
    QTest::newRow("its very colour at its own index: kept")
        << 7 << quint32(0x123456) << QList<QPoint>{{2, 0x123456}, {7, 0x123456}} << 7;
    // Index 6 is white in the target, so the cell cannot keep its index. Of the two equal colours
    // at 2 and 7 the first is taken.
    QTest::newRow("its very colour at other indices: the first")
        << 6 << quint32(0x123456) << QList<QPoint>{{2, 0x123456}, {7, 0x123456}} << 2;
}

void TestDrawingSession::convertToTable()
{
    QFETCH(int, sourceIndex);
    QFETCH(quint32, sourceColour);
    QFETCH(QList<QPoint>, targetEntries);
    QFETCH(int, expected);

    // Black everywhere (index 0), the colour under test at (1, 0).
    ColorTable source(16, rgb(0));
    source[size_t(sourceIndex)] = rgb(sourceColour);
    QByteArray rows(32 * 32, '\0');
    // The bitmap stores its lowest row first, so the top row of the picture is the last one, and
    // its second cell is byte 31 * 32 + 1 = 993.
    rows[31 * 32 + 1] = char(sourceIndex); // rows bottom first
    auto canvas =
        PixelCanvas::fromBitmap(Bitmap::fromParts(32, 32, 8, source, rows), ImageKind::Picture);
    QVERIFY(canvas);
    ColorTable target(256, rgb(0xFFFFFF));
    // Index 0 is white in the target, so the black background cannot keep its index and has to
    // find this entry. That makes the cells around the tested one a second check.
    target[255] = rgb(0); // where the black cells go
    for (const QPoint &entry : targetEntries)
        target[size_t(entry.x())] = rgb(quint32(entry.y()));

    DrawingSession session(*canvas);
    QSignalSpy table(&session, &DrawingSession::tableChanged);
    session.convertToTable(target);
    QCOMPARE(int(session.canvas().indexAt(QPoint(1, 0))), expected);
    QCOMPARE(int(session.canvas().indexAt(QPoint(0, 0))), 255);
    QCOMPARE(session.canvas().colorTable(), target);
    // A single signal covers the whole replacement, although all the entries may be new.
    QCOMPARE(table.count(), 1);
}

void TestDrawingSession::convertedTableIsUndone()
{
    // The small table's four colours are all in the reference palette.
    DrawingSession session(smallCanvas({"0123"}));
    const ColorTable before = session.canvas().colorTable();
    QSignalSpy table(&session, &DrawingSession::tableChanged);
    QSignalSpy cells(&session, &DrawingSession::cellsChanged);
    // The picture's table has four entries and the new one 256, so cells get new indices while
    // their colours stay the same. Here even the untouched corner at (31, 31) goes from 0 to 255.
    session.convertToTable(defaultPalette());
    // Black is the reference's last entry, white its first, then pure red and green.
    QCOMPARE(int(session.canvas().indexAt(QPoint(0, 0))), 255);
    QCOMPARE(int(session.canvas().indexAt(QPoint(1, 0))), 0);
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 0))), 35);
    QCOMPARE(int(session.canvas().indexAt(QPoint(3, 0))), 185);
    QCOMPARE(int(session.canvas().indexAt(QPoint(31, 31))), 255);
    QCOMPARE(session.canvas().colorTable(), defaultPalette());
    // The conversion reports one rectangle over the whole grid instead of one for each colour or
    // cell.
    QCOMPARE(cells.count(), 1);
    QCOMPARE(cells.first().at(0).toRect(), QRect(0, 0, 32, 32));
    // The secondary colour, the old table's last index, is still an index of the new one.
    QCOMPARE(int(session.color(DrawingButton::Secondary)), 3);

    session.undo();
    QCOMPARE(session.canvas().colorTable(), before);
    QCOMPARE(window(session.canvas()).first(), QStringLiteral(".123.."));
    // The undo sends the table signal again, since a view that shows the palette has to go back as
    // well.
    QCOMPARE(table.count(), 2);
}

// Whether Convert is offered: the picture's table against the reference,
// entry by entry; converting makes them the same, undoing apart again.
void TestDrawingSession::tableDiffersFrom_data()
{
    QTest::addColumn<bool>("mask");
    QTest::addColumn<ColorTable>("reference");
    QTest::addColumn<bool>("differs");

    const ColorTable own{rgb(0x000000), rgb(0xFFFFFF), rgb(0xFF0000), rgb(0x00FF00)};
    ColorTable oneApart = own;
    oneApart[2] = rgb(0xFE0000);
    ColorTable reservedApart = own;
    reservedApart[3].reserved = 1;
    ColorTable longer = own;
    // The first four entries are equal and the added ones are zero, so nothing but the length
    // tells the tables apart. That alone has to count as a difference.
    longer.resize(256);
    QTest::newRow("the same table") << false << own << false;
    QTest::newRow("one colour apart") << false << oneApart << true;
    QTest::newRow("a reserved byte apart") << false << reservedApart << true;
    QTest::newRow("longer, the rest zero") << false << longer << true;
    QTest::newRow("the reference palette") << false << defaultPalette() << true;
    QTest::newRow("a mask has no palette") << true << defaultPalette() << false;
}

void TestDrawingSession::tableDiffersFrom()
{
    QFETCH(bool, mask);
    QFETCH(ColorTable, reference);
    QFETCH(bool, differs);

    DrawingSession session(mask ? *PixelCanvas::fromBitmap(defaultMask(), ImageKind::Mask)
                                : smallCanvas({"0123"}));
    QCOMPARE(session.tableDiffersFrom(reference), differs);
    // The round trip is made with the references of 256 entries. The two altered tables of four
    // entries end here, after the comparison itself has been checked.
    if (!differs || reference.size() != 256)
        return;
    session.convertToTable(reference);
    QVERIFY(!session.tableDiffersFrom(reference));
    session.undo();
    QVERIFY(session.tableDiffersFrom(reference));
}

// Each row is a list of operations for run(), followed by what must be seen while a selection may
// still float. In the pictures, cells of 2 are mostly places that were lifted or cut out of the
// canvas.
void TestDrawingSession::selection_data()
{
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<Rows>("expected");
    // Cells beyond the window that are not 0.
    QTest::addColumn<int>("outside");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<bool>("floats");
    // Undo steps back to the fixture, once a floating selection is dropped.
    QTest::addColumn<int>("steps");

    // A 2x2 block at (1, 1) with a cell of another colour beside it. The
    // secondary colour, which fills holes, is 2.
    const Rows block{"......", ".31.1.", ".13...", "......", "......", "......"};
    const QString select = "stroke select 1,1 2,2";
    const QRect none;
    QTest::newRow("a drag selects")
        << block << QStringList{select} << block << 0 << QRect(1, 1, 2, 2) << false << 0;
    QTest::newRow("a drag from the other corner") << block << QStringList{"stroke select 2,2 1,1"}
                                                  << block << 0 << QRect(1, 1, 2, 2) << false << 0;
    QTest::newRow("a click selects nothing")
        << block << QStringList{"stroke select 1,1"} << block << 0 << none << false << 0;
    // It ends where it began, just as the click does, but the pointer has left the press cell in
    // between. That makes it a drag, so one cell is selected instead of none.
    QTest::newRow("out and back to the press cell: that cell")
        << block << QStringList{"stroke select 1,1 3,3 1,1"} << block << 0 << QRect(1, 1, 1, 1)
        << false << 0;
    QTest::newRow("a drag beyond the grid is cut to it")
        << block << QStringList{"stroke select -3,-3 1,1"} << block << 0 << QRect(0, 0, 2, 2)
        << false << 0;
    QTest::newRow("a click inside changes nothing")
        << block << QStringList{select, "stroke select 2,2"} << block << 0 << QRect(1, 1, 2, 2)
        << false << 0;
    // Pressed at (1, 1) and released at (3, 2), the block moves by (2, 1); the stop at (4, 4)
    // leaves no trace. The four lifted cells turn to 2, while the 1 at (4, 1) lies outside the
    // selection and stays.
    QTest::newRow("dragged inside: lifted, the hole in the secondary colour")
        << block << QStringList{select, "stroke select 1,1 4,4 3,2"}
        << Rows{"......", ".22.1.", ".2231.", "...13.", "......", "......"} << 0
        << QRect(3, 2, 2, 2) << true << 1;
    // The press is on another cell of the block than in the row before, but the distance is again
    // (2, 1). The block follows the distance dragged and does not jump to put its corner under the
    // pointer.
    QTest::newRow("dragged, then dropped")
        << block << QStringList{select, "stroke select 2,1 4,2", "drop"}
        << Rows{"......", ".22.1.", ".2231.", "...13.", "......", "......"} << 0 << none << false
        << 1;
    QTest::newRow("dragged, then cancelled: all as before the lift")
        << block << QStringList{select, "stroke select 2,1 4,2", "cancel"} << block << 0
        << QRect(1, 1, 2, 2) << false << 0;
    // The drags add up: (1, 0) and (1, 1) make (2, 1). The hole remains where the block was first
    // lifted, and (3, 1), which it covered for a while, shows its own 0 again. Both drags end as
    // one step.
    QTest::newRow("dragged twice: the second drag carries it on")
        << block << QStringList{select, "stroke select 1,1 2,1", "stroke select 2,2 3,3"}
        << Rows{"......", ".22.1.", ".2231.", "...13.", "......", "......"} << 0
        << QRect(3, 2, 2, 2) << true << 1;
    QTest::newRow("a click outside drops it and selects nothing")
        << block << QStringList{select, "nudge right", "stroke select 5,5"}
        << Rows{"......", ".2311.", ".213..", "......", "......", "......"} << 0 << none << false
        << 1;
    QTest::newRow("a drag outside drops it and selects anew")
        << block << QStringList{select, "nudge right", "stroke select 0,4 1,5"}
        << Rows{"......", ".2311.", ".213..", "......", "......", "......"} << 0
        << QRect(0, 4, 2, 2) << false << 1;
    QTest::newRow("an arrow key lifts and moves one cell")
        << block << QStringList{select, "nudge down"}
        << Rows{"......", ".22.1.", ".31...", ".13...", "......", "......"} << 0
        << QRect(1, 2, 2, 2) << true << 1;
    // After a full circle the block covers its own hole again, so dropping it gives the very
    // picture from before the lift, and there is nothing to undo.
    QTest::newRow("moved away and back: dropped, no step")
        << block
        << QStringList{select, "nudge right", "nudge up", "nudge left", "nudge down", "drop"}
        << block << 0 << none << false << 0;
    // The selection is three cells wide and goes two to the left, so two of its columns are off
    // the grid for a time. The float has to hold its own copy of them, or they would come back
    // empty.
    QTest::newRow("moved beyond the grid and back: every cell kept")
        << block << QStringList{"stroke select 0,1 2,2", "nudge left",  "nudge left",
                                "nudge right",           "nudge right", "drop"}
        << block << 0 << none << false << 0;
    // The block ends at x = -1, which leaves its right column, 1 above 3, in column 0. The left
    // column is lost with the drop, and the undo has to bring it back all the same.
    QTest::newRow("dropped beyond the grid: cut to it")
        << block << QStringList{"stroke select 1,1 2,2", "nudge left", "nudge left", "drop"}
        << Rows{"......", "122.1.", "322...", "......", "......", "......"} << 0 << none << false
        << 1;
    // Column 0 becomes 2 in all 32 rows. Six of them are in the window and the remaining 26 make
    // up the count of cells outside it.
    QTest::newRow("select all, moved right and dropped: the left column a hole")
        << block << QStringList{"select all", "nudge right", "drop"}
        << Rows{"2.....", "2.31.1", "2.13..", "2.....", "2.....", "2....."}
        << PixelCanvas::Side - Window << none << false << 1;
    QTest::newRow("another tool drops it and ends the selection")
        << block << QStringList{select, "nudge right", "tool pencil"}
        << Rows{"......", ".2311.", ".213..", "......", "......", "......"} << 0 << none << false
        << 1;
    // Undo differs from cancel here: both restore the cells, but cancel keeps the rectangle
    // selected at its old place and undo ends the selection.
    QTest::newRow("undo while it floats: back to before the lift")
        << block << QStringList{select, "nudge right", "undo"} << block << 0 << none << false << 0;
    // Cancelling the drag takes back the lift too, because the block was not floating when the
    // pointer was pressed. The selection itself is older than the press and remains.
    QTest::newRow("a drag cancelled while it runs: back as at the press")
        << block << QStringList{select, "press 1,1", "move 4,4", "cancel stroke"} << block << 0
        << QRect(1, 1, 2, 2) << false << 0;
    QTest::newRow("cancel without a float ends the selection")
        << block << QStringList{select, "cancel"} << block << 0 << none << false << 0;
    QTest::newRow("cut: the selection in the secondary colour, still selected")
        << block << QStringList{select, "cut"}
        << Rows{"......", ".22.1.", ".22...", "......", "......", "......"} << 0
        << QRect(1, 1, 2, 2) << false << 1;
    QTest::newRow("delete") << block << QStringList{select, "delete"}
                            << Rows{"......", ".22.1.", ".22...", "......", "......", "......"} << 0
                            << QRect(1, 1, 2, 2) << false << 1;
    QTest::newRow("delete without a selection: nothing")
        << block << QStringList{"delete", "cut"} << block << 0 << none << false << 0;
    // The hole covers columns 1 and 2 and the floating block 2 and 3, so columns 1 to 3 of both
    // rows end as 2. The lift and the deletion share one step, and the rectangle stays at the
    // block's new place.
    QTest::newRow("delete while it floats: the hole and its place, one step")
        << block << QStringList{select, "nudge right", "delete"}
        << Rows{"......", ".2221.", ".222..", "......", "......", "......"} << 0
        << QRect(2, 1, 2, 2) << false << 1;
    QTest::newRow("flip horizontal in place")
        << block << QStringList{select, "flip horizontal"}
        << Rows{"......", ".13.1.", ".31...", "......", "......", "......"} << 0
        << QRect(1, 1, 2, 2) << false << 1;
    QTest::newRow("flip vertical while it floats, then dropped")
        << block << QStringList{select, "nudge right", "flip vertical", "drop"}
        << Rows{"......", ".2131.", ".231..", "......", "......", "......"} << 0 << none << false
        << 1;
    const Rows row{"......", ".311..", "......", "......", "......", "......"};
    // The three cells turn about (2, 1), so the left end, the 3, moves to the top at (2, 0). The
    // centre keeps its 1, and the vacated ends (1, 1) and (3, 1) get the secondary colour.
    QTest::newRow("rotate a row in place: a column about its centre")
        << row << QStringList{"stroke select 1,1 3,1", "rotate"}
        << Rows{"..3...", ".212..", "..1...", "......", "......", "......"} << 0
        << QRect(2, 0, 1, 3) << false << 1;
    // The second turn takes the column back to a row, now reading 1, 1, 3. The cells above and
    // below were vacated by that turn and are 2, not the 0 they began with, since each turn in
    // place is its own step.
    QTest::newRow("rotate twice: the same rectangle, turned half round")
        << row << QStringList{"stroke select 1,1 3,1", "rotate", "rotate"}
        << Rows{"..2...", ".113..", "..2...", "......", "......", "......"} << 0
        << QRect(1, 1, 3, 1) << false << 2;
    // Turned about (1, 0), the column would run from y = -1 to y = 1. Its top cell, the 3, falls
    // off the grid, and the rectangle shrinks to the two cells that remain.
    QTest::newRow("rotate at the top edge: cut to the grid")
        << Rows{"311..."} << QStringList{"stroke select 0,0 2,0", "rotate"}
        << Rows{"212...", ".1....", "......", "......", "......", "......"} << 0
        << QRect(1, 0, 1, 2) << false << 1;
    // As a float the column may stand partly outside. Two nudges up take two of its cells off the
    // grid and two nudges down bring them back, among them the 3 that the row above loses.
    QTest::newRow("rotate while it floats: nothing cut until the drop")
        << Rows{"311..."} << QStringList{"stroke select 0,0 2,0",
                                         "nudge down",
                                         "rotate",
                                         "nudge up",
                                         "nudge up",
                                         "nudge down",
                                         "nudge down"}
        << Rows{"232...", ".1....", ".1....", "......", "......", "......"} << 0
        << QRect(1, 0, 1, 3) << true << 1;
    // The cells go round inside the rectangle: 3, 1, 3 becomes 1, 3, 3, with the left one coming
    // back in at the right. The 3 at (5, 1) is outside and does not take part.
    QTest::newRow("shift left within the selection")
        << Rows{"......", ".313.3"} << QStringList{"stroke select 1,1 3,1", "shift left"}
        << Rows{"......", ".133.3", "......", "......", "......", "......"} << 0
        << QRect(1, 1, 3, 1) << false << 1;
    // The drop and the clearing are two steps, so one undo can bring back the picture with the
    // moved block. All 988 cells beyond the window turn to 2 as well.
    QTest::newRow("clear acts on the whole canvas, a float dropped first")
        << block << QStringList{select, "nudge right", "clear"}
        << Rows{"222222", "222222", "222222", "222222", "222222", "222222"}
        << PixelCanvas::Side * PixelCanvas::Side - Window * Window << none << false << 2;
}

// Each row: the operations, then the canvas, the selection and the steps
// that take it all back to the very fixture.
void TestDrawingSession::selection()
{
    QFETCH(Rows, fixture);
    QFETCH(QStringList, operations);
    QFETCH(Rows, expected);
    QFETCH(int, outside);
    QFETCH(QRect, selection);
    QFETCH(bool, floats);
    QFETCH(int, steps);

    DrawingSession session(smallCanvas(fixture));
    prepare(session);
    const QByteArray start = bytes(session);
    for (const QString &operation : operations)
        run(session, operation);

    QCOMPARE(window(session.canvas()), expected);
    QCOMPARE(drawnOutsideWindow(session.canvas()).size(), outside);
    QCOMPARE(session.selection(), selection);
    QCOMPARE(session.hasSelection(), !selection.isEmpty());
    QCOMPARE(session.selectionFloats(), floats);
    // A block that floats has not become a step yet, but the canvas already shows it. The modified
    // state has to agree with what is shown, not with the history.
    QCOMPARE(session.isModified(), bytes(session) != start);

    // Dropping must not change a cell, since the float was part of the shown picture all along. It
    // turns the float into a step, or ends a plain selection, so the loop below can count the
    // steps the same way for every row.
    const QByteArray shown = bytes(session);
    session.dropSelection();
    QCOMPARE(bytes(session), shown);
    int undone = 0;
    for (; session.canUndo(); ++undone)
        session.undo();
    QCOMPARE(undone, steps);
    QCOMPARE(bytes(session), start);
    QVERIFY(!session.hasSelection());
}

void TestDrawingSession::selectionSignals()
{
    DrawingSession session(smallCanvas({".3"}));
    prepare(session);
    QSignalSpy selection(&session, &DrawingSession::selectionChanged);
    QSignalSpy history(&session, &DrawingSession::historyChanged);
    QSignalSpy cells(&session, &DrawingSession::cellsChanged);
    QSignalSpy tool(&session, &DrawingSession::toolChanged);

    // Selecting everything also changes the tool to Select, and tells of it, so that the pointer
    // can take hold of the selection straight away.
    session.selectAll();
    QCOMPARE(session.tool(), DrawingTool::Select);
    QCOMPARE(tool.count(), 1);
    QCOMPARE(selection.count(), 1);
    session.selectAll(); // the same rectangle: nothing to tell
    QCOMPARE(selection.count(), 1);

    // The lift and the move: the rectangle moves and floats, no step yet.
    session.moveSelection(PixelCanvas::Direction::Right);
    QCOMPARE(selection.count(), 3);
    QCOMPARE(history.count(), 0);
    QCOMPARE(cells.count(), 1);
    // Column 0 the hole, the 3 at (1, 0) moved to (2, 0).
    QCOMPARE(cells.last().at(0).toRect(), QRect(0, 0, 3, 32));
    // This holds although the history has sent nothing so far, which matters to a caller that asks
    // before closing.
    QVERIFY(session.isModified());

    // The drop tells the end of the selection and the new step, one signal each. The count of cell
    // signals stays at 1 because the picture was already drawn that way.
    session.dropSelection();
    QCOMPARE(selection.count(), 4);
    QCOMPARE(history.count(), 1);
    QCOMPARE(cells.count(), 1);
    QVERIFY(!session.hasSelection());
}

// The fixture's block reads 3, 1 above 1, 2, so its copy is green, white, white, red, row by row
// from the top and with full opacity. The rectangle is cut from the same canvas in each row.
void TestDrawingSession::copyAndCut_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The copied pixels, as long as the image is at most 4 pixels.
    QTest::addColumn<QList<quint32>>("pixels");
    QTest::addColumn<Rows>("after");

    const quint32 white = 0xFFFFFFFF, red = 0xFFFF0000, green = 0xFF00FF00;
    const Rows fixture{"......", ".31...", ".12...", "......", "......", "......"};
    const Rows cutOut{"......", ".22...", ".22...", "......", "......", "......"};
    QTest::newRow("copy, no selection: the whole canvas")
        << QStringList{} << false << 32 << 32 << QList<quint32>{} << fixture;
    QTest::newRow("copy of the selection")
        << QStringList{"stroke select 1,1 2,2"} << false << 2 << 2
        << QList<quint32>{green, white, white, red} << fixture;
    // The picture was lifted from row 1 and shown in row 2. The copy takes the cells of the float,
    // not the 2s left in the hole or the cells it covers.
    QTest::newRow("copy of a floating selection as shown")
        << QStringList{"stroke select 1,1 2,1", "nudge down"} << false << 2 << 1
        << QList<quint32>{green, white}
        << Rows{"......", ".22...", ".31...", "......", "......", "......"};
    // The rectangle of 2 by 2 has moved to (-1, -1), so just its lower right cell, the 3, is on
    // the grid at (0, 0). The image is cut down to that one pixel rather than padded.
    QTest::newRow("copy of a selection partly off the grid: the part on it")
        << QStringList{"stroke select 0,0 1,1", "nudge left", "nudge up"} << false << 1 << 1
        << QList<quint32>{green}
        << Rows{"32....", "221...", ".12...", "......", "......", "......"};
    QTest::newRow("cut: the same pixels, the cells in the secondary colour")
        << QStringList{"stroke select 1,1 2,2"} << true << 2 << 2
        << QList<quint32>{green, white, white, red} << cutOut;
    // Copying without a selection takes the whole canvas, but cutting does not clear it: the
    // result is an image of no size that isValid() refuses.
    QTest::newRow("cut without a selection: nothing")
        << QStringList{} << true << 0 << 0 << QList<quint32>{} << fixture;
}

void TestDrawingSession::copyAndCut()
{
    QFETCH(QStringList, operations);
    QFETCH(bool, cut);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<quint32>, pixels);
    QFETCH(Rows, after);

    DrawingSession session(
        smallCanvas({"......", ".31...", ".12...", "......", "......", "......"}));
    prepare(session);
    for (const QString &operation : operations)
        run(session, operation);
    // The cut has to read its pixels before it fills the cells, otherwise the image would come out
    // all red, the secondary colour.
    const ArgbPixels copied = cut ? session.cutSelection() : session.copySelection();
    QCOMPARE(copied.width, width);
    QCOMPARE(copied.height, height);
    QCOMPARE(copied.isValid(), width > 0);
    // An image of no size also takes this branch and is compared with an empty list. For the whole
    // canvas, one known pixel is tested, at 1 * 32 + 1 = 33.
    if (width * height <= 4)
        QCOMPARE(QList<quint32>(copied.pixels.begin(), copied.pixels.end()), pixels);
    else
        QCOMPARE(copied.pixels[size_t(1 * width + 1)], 0xFF00FF00u); // (1, 1) green
    QCOMPARE(window(session.canvas()), after);
}

void TestDrawingSession::pasteFloating_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<Rows>("expected");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<int>("steps");

    // Under the paste: 3s where its transparent pixels fall at (2, 1) and
    // (2, 2). The image: green (3), transparent, half-transparent white (1),
    // transparent.
    const Rows fixture{"......", "..3...", "..3...", "......", "......", "......"};
    QTest::newRow("floats where it is pasted, the transparent pixels showing the cells")
        << QStringList{"paste at 1,1"}
        << Rows{"......", ".33...", ".13...", "......", "......", "......"} << QRect(1, 1, 2, 2)
        << 1;
    QTest::newRow("dropped") << QStringList{"paste at 1,1", "drop"}
                             << Rows{"......", ".33...", ".13...", "......", "......", "......"}
                             << QRect() << 1;
    // The paste ends at (2, 2), where its green falls on a 3 and its white makes (2, 3) a 1. A
    // pasted image was not lifted from the canvas, so its first place shows the old cells and no
    // secondary colour.
    QTest::newRow("moved before the drop: no hole behind it")
        << QStringList{"paste at 1,1", "nudge right", "nudge down", "drop"}
        << Rows{"......", "..3...", "..3...", "..1...", "......", "......"} << QRect() << 1;
    QTest::newRow("dragged by the pointer")
        << QStringList{"paste at 1,1", "stroke select 1,1 3,3"}
        << Rows{"......", "..3...", "..3...", "...3..", "...1..", "......"} << QRect(3, 3, 2, 2)
        << 1;
    QTest::newRow("cancelled: nothing pasted, no selection")
        << QStringList{"paste at 1,1", "cancel"} << fixture << QRect() << 0;
    // Of the four pixels just the lower right one meets the grid, at (0, 0), and it is
    // transparent. The drop changes nothing and therefore leaves no step.
    QTest::newRow("at the edge, dropped: cut to the grid, only a transparent pixel on it")
        << QStringList{"paste at -1,-1", "drop"} << fixture << QRect() << 0;
    // The second paste must not discard the first, which becomes a step of its own. The two undos
    // then take them back one after the other.
    QTest::newRow("a second paste drops the first")
        << QStringList{"paste at 0,0", "paste at 3,3"}
        << Rows{"3.....", "1.3...", "..3...", "...3..", "...1..", "......"} << QRect(3, 3, 2, 2)
        << 2;
}

void TestDrawingSession::pasteFloating()
{
    QFETCH(QStringList, operations);
    QFETCH(Rows, expected);
    QFETCH(QRect, selection);
    QFETCH(int, steps);

    DrawingSession session(
        smallCanvas({"......", "..3...", "..3...", "......", "......", "......"}));
    prepare(session);
    const QByteArray start = bytes(session);
    for (const QString &operation : operations)
        run(session, operation);

    // Pasting has to choose the Select tool, so that the image can be dragged at once, and the
    // tool stays chosen when the image is dropped or cancelled.
    QCOMPARE(session.tool(), DrawingTool::Select);
    QCOMPARE(window(session.canvas()), expected);
    QCOMPARE(drawnOutsideWindow(session.canvas()), QStringList());
    QCOMPARE(session.selection(), selection);
    // Holds for these rows because a pasted image starts out floating and its selection ends with
    // the float.
    QCOMPARE(session.selectionFloats(), !selection.isEmpty());

    session.dropSelection();
    int undone = 0;
    for (; session.canUndo(); ++undone)
        session.undo();
    QCOMPARE(undone, steps);
    QCOMPARE(bytes(session), start);
}

// A cell at x is reflected to 31 - x, and one at y to 31 - y. As the grid has an even number of
// cells, no cell is its own image: 15 and 16 are neighbours across the axis.
void TestDrawingSession::mirroredStrokes_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("leftRight");
    QTest::addColumn<bool>("topBottom");
    QTest::addColumn<Points>("points");
    // Every cell of the whole grid the stroke changed, sorted.
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("pencil, even cell, left-right")
        << "pencil" << true << false << Points{{2, 3}} << QStringList{"2,3", "29,3"};
    QTest::newRow("pencil, odd cell, top-bottom")
        << "pencil" << false << true << Points{{3, 4}} << QStringList{"3,27", "3,4"};
    QTest::newRow("pencil, both, at a corner") << "pencil" << true << true << Points{{0, 0}}
                                               << QStringList{"0,0", "0,31", "31,0", "31,31"};
    QTest::newRow("pencil, both, beside the centre: four cells round it")
        << "pencil" << true << true << Points{{15, 16}}
        << QStringList{"15,15", "15,16", "16,15", "16,16"};
    // The drag covers 14 to 16 and its image 17 to 15. They overlap at 15 and 16, and the whole is
    // the four cells from 14 to 17.
    QTest::newRow("pencil, a drag across the axis meets its mirror")
        << "pencil" << true << false << Points{{14, 0}, {16, 0}}
        << QStringList{"14,0", "15,0", "16,0", "17,0"};
    // The final line passes exactly between two cells at x = 1, and one has to be chosen. The
    // image takes the reflection of the chosen cell; a new line drawn between the reflected ends
    // could settle on the other.
    QTest::newRow("line, top-bottom, the very cells reflected")
        << "line" << false << true << Points{{0, 0}, {5, 5}, {2, 1}}
        << QStringList{"0,0", "0,31", "1,1", "1,30", "2,1", "2,30"};
    QTest::newRow("line, both") << "line" << true << true << Points{{1, 0}, {1, 1}}
                                << QStringList{"1,0",  "1,1",  "1,30",  "1,31",
                                               "30,0", "30,1", "30,30", "30,31"};
    // The outline is two cells high and so has no inside. It spans 15 to 17 and its image 14 to
    // 16, which together fill 14 to 17 in both rows.
    QTest::newRow("rectangle outline, left-right, across the axis")
        << "rectangle" << true << false << Points{{15, 1}, {17, 2}}
        << QStringList{"14,1", "14,2", "15,1", "15,2", "16,1", "16,2", "17,1", "17,2"};
    QTest::newRow("filled rectangle, both")
        << "filled" << true << true << Points{{4, 5}, {5, 5}}
        << QStringList{"26,26", "26,5", "27,26", "27,5", "4,26", "4,5", "5,26", "5,5"};
    QTest::newRow("eraser, odd and even, top-bottom")
        << "eraser" << false << true << Points{{7, 14}, {7, 15}}
        << QStringList{"7,14", "7,15", "7,16", "7,17"};
}

// On a canvas all of 3, so that every cell drawn shows; Fill's mirror
// images, which depend on the regions, are tested with the canvas.
void TestDrawingSession::mirroredStrokes()
{
    QFETCH(QString, tool);
    QFETCH(bool, leftRight);
    QFETCH(bool, topBottom);
    QFETCH(Points, points);
    QFETCH(QStringList, cells);

    PixelCanvas canvas = smallCanvas();
    canvas.clear(3);
    DrawingSession session(canvas);
    prepare(session);
    QSignalSpy mirror(&session, &DrawingSession::mirrorChanged);
    session.setMirrorLeftRight(leftRight);
    session.setMirrorTopBottom(topBottom);
    QCOMPARE(session.mirrorsLeftRight(), leftRight);
    QCOMPARE(session.mirrorsTopBottom(), topBottom);
    // A setter speaks up only when its value changes. Both start as off, so setting one to false
    // sends nothing, and the expected number is that of the flags switched on.
    QCOMPARE(mirror.count(), int(leftRight) + int(topBottom));
    stroke(session, tool, points);

    QStringList changed;
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            if (session.canvas().indexAt(QPoint(x, y)) != 3)
                changed << QStringLiteral("%1,%2").arg(x).arg(y);
    // The scan goes through the grid row by row, while the names sort as text, with "3,27" before
    // "3,4". Sorting both lists lets the data rows be written in either order.
    changed.sort();
    cells.sort();
    QCOMPARE(changed, cells);
    // One step takes back the stroke and its mirror images together.
    session.undo();
    QCOMPARE(session.canvas(), canvas);
}

// The rule for the eraser's index: in a picture the first black, or the colour nearest to black if
// there is none, and in a mask the white index.
void TestDrawingSession::eraser_data()
{
    QTest::addColumn<bool>("mask");
    // The picture's table as 0xRRGGBB colours.
    QTest::addColumn<QList<quint32>>("table");
    QTest::addColumn<int>("erased");

    QTest::newRow("picture, black first") << false << QList<quint32>{0x000000, 0xFFFFFF} << 0;
    // Black stands at 2 and again at 3, and the first one is taken. Index 0 is white here, so a
    // fixed index of 0 would fail.
    QTest::newRow("picture, black later")
        << false << QList<quint32>{0xFFFFFF, 0x00FF00, 0x000000, 0x000000} << 2;
    QTest::newRow("picture without black: the nearest")
        << false << QList<quint32>{0xFFFFFF, 0x404040, 0x101010} << 2;
    QTest::newRow("mask: the white cell") << true << QList<quint32>{} << 1;
}

void TestDrawingSession::eraser()
{
    QFETCH(bool, mask);
    QFETCH(QList<quint32>, table);
    QFETCH(int, erased);

    ColorTable colors;
    for (const quint32 colour : table)
        colors.push_back(rgb(colour));
    const Bitmap bitmap =
        mask ? defaultMask() : Bitmap::fromParts(32, 32, 8, colors, QByteArray(32 * 32, '\x01'));
    auto canvas = PixelCanvas::fromBitmap(bitmap, mask ? ImageKind::Mask : ImageKind::Picture);
    QVERIFY(canvas);
    // The canvas gets one cell of 1 in a field of 0. Whichever index the eraser uses, the last two
    // checks can then show that the cells it did not pass kept their values.
    canvas->clear(0);
    canvas->pencil(QPoint(0, 0), 1);
    DrawingSession session(*canvas);
    QCOMPARE(int(session.eraserIndex()), erased);
    session.setTool(DrawingTool::Eraser);
    // Either button erases, whatever its colour.
    for (DrawingButton button : {DrawingButton::Primary, DrawingButton::Secondary}) {
        // Both buttons are given index 0, which differs from the expected index in all rows but
        // the first. An eraser that drew with the button's colour would be found out there.
        session.setColor(button, 0);
        // Each button gets a column of its own, 3 or 4, and draws from row 5 to row 6. The four
        // cells tested below thus cover the press and the release of both.
        session.press(QPoint(button == DrawingButton::Primary ? 3 : 4, 5), button);
        session.release(QPoint(button == DrawingButton::Primary ? 3 : 4, 6));
    }
    for (const QPoint cell : {QPoint(3, 5), QPoint(3, 6), QPoint(4, 5), QPoint(4, 6)})
        QCOMPARE(int(session.canvas().indexAt(cell)), erased);
    QCOMPARE(int(session.canvas().indexAt(QPoint(0, 0))), 1);
    QCOMPARE(int(session.canvas().indexAt(QPoint(5, 5))), 0);
}

void TestDrawingSession::swapColors()
{
    DrawingSession session(smallCanvas({"3"}));
    prepare(session);
    QSignalSpy colors(&session, &DrawingSession::colorChanged);
    QSignalSpy history(&session, &DrawingSession::historyChanged);
    session.swapColors();
    QCOMPARE(int(session.color(DrawingButton::Primary)), int(Right));
    QCOMPARE(int(session.color(DrawingButton::Secondary)), int(Left));
    // One signal for each button, as both colours changed. Swapping is not an edit, so the history
    // stays silent.
    QCOMPARE(colors.count(), 2);
    QCOMPARE(history.count(), 0);
    QVERIFY(!session.canUndo());
    QVERIFY(!session.isModified());
    // The swapped colours draw: the left button now the former right one's.
    stroke(session, "pencil", {{1, 0}});
    QCOMPARE(int(session.canvas().indexAt(QPoint(1, 0))), int(Right));

    // Both alike: nothing changes, nothing to tell.
    session.setColor(DrawingButton::Primary, Left);
    // Making the two colours equal has sent a signal of its own. It has to be cleared away before
    // the swap is expected to send none.
    colors.clear();
    session.swapColors();
    QCOMPARE(colors.count(), 0);
}

// Runs the tests under a core application without a window system, so no display is needed. The
// include after it brings in the generated code for the Q_OBJECT class defined in this source
// file.
QTEST_GUILESS_MAIN(TestDrawingSession)
#include "tst_drawing_session.moc"
