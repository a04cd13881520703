// The pixel editor's cells: drawing, moving, pasting and the way back to a
// bitmap the acceptance rules take without a word.

#include "accept_bitmap.h"
#include "bitmap_header.h"
#include "canvas_rows.h"
#include "default_images.h"
#include "pixel_canvas.h"
#include "recorded_prompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Points = QList<QPoint>;
using Rows = QStringList;

// Side of the top-left square that the tests compare as text. Expected pictures are six strings of
// six characters, and outsideWindowNot starts where this square ends, so the two checks together
// cover all 32x32 cells.
constexpr int Window = 6;

TableColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The order turns round here: callers write red, green, blue, while TableColor is filled blue
    // first, with a zero fourth byte. Building a TableColor by hand in red-first order would swap
    // red and blue without a compile error.
    return TableColor{b, g, r, 0};
}

// A 32x32 8-bit picture of index 0 with the given table.
Bitmap blankPicture(const ColorTable &table)
{
    // At 8 bits a row of 32 cells takes exactly 32 bytes, already a multiple of four, so the rows
    // need no padding and 32 * 32 bytes fill the picture.
    return Bitmap::fromParts(32, 32, 8, table, QByteArray(32 * 32, '\0'));
}

// A picture canvas with a small table: 0 black, 1 white, 2 red, 3 green.
PixelCanvas smallCanvas()
{
    // The order of the table is what the digits in the expected rows mean. With four entries,
    // indices 0 to 3 can be drawn; the tests use 7 and 9 as indices beyond the table.
    const auto canvas = PixelCanvas::fromBitmap(
        blankPicture({rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0), rgb(0, 255, 0)}),
        ImageKind::Picture);
    // The helper returns a value, so QVERIFY, which leaves with a bare return, cannot be used.
    // qFatal ends the whole run instead, because no test can go on without its fixture.
    if (!canvas)
        qFatal("the small fixture has no canvas");
    return *canvas;
}

// Draws rows of digits at the top-left ('.' is 0).
void draw(PixelCanvas &canvas, const Rows &rows)
{
    drawRows(canvas, rows);
}

// The top-left Window x Window cells as rows of digits, '.' for 0.
Rows window(const PixelCanvas &canvas)
{
    return topLeftRows(canvas, Window);
}

// The cells outside the window that do not hold index, as "x,y" names.
QStringList outsideWindowNot(const PixelCanvas &canvas, int index)
{
    QStringList odd;
    // A cell lies outside as soon as one coordinate reaches 6, so (6, 0) and (0, 6) both count.
    // Callers compare the result with an empty list, which means that everything outside the
    // window holds the index.
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            if ((x >= Window || y >= Window) && canvas.indexAt(QPoint(x, y)) != index)
                odd << QStringLiteral("%1,%2").arg(x).arg(y);
    return odd;
}

// Every cell as one array, to compare whole canvases.
QByteArray cells(const PixelCanvas &canvas)
{
    QByteArray all;
    // Cells are appended row by row from the top, so (x, y) sits at y * 32 + x. Indices above 127
    // may turn negative as char, but they keep their bits and still compare and count correctly.
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            all.append(char(canvas.indexAt(QPoint(x, y))));
    return all;
}

// A picture in the default palette whose cells all differ from their
// neighbours, in both directions, so any slip of a move shows.
PixelCanvas patternedCanvas()
{
    QByteArray rows(32 * 32, '\0');
    // A step to the right adds 37 and a step to the next row adds 32 * 37 + 11 = 1195, which is
    // 171 modulo 256. Neither is 0, so neighbours differ both ways. The second term gives each new
    // row a further offset.
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char((i * 37 + i / 32 * 11) & 0xFF);
    const auto canvas = PixelCanvas::fromBitmap(
        Bitmap::fromParts(32, 32, 8, defaultPalette(), rows), ImageKind::Picture);
    if (!canvas)
        qFatal("the patterned fixture has no canvas");
    return *canvas;
}

// A 32x32 mask of the given depth and table: index 0 everywhere but at
// the cells given with their index.
Bitmap maskOf(int depth, const ColorTable &table, const QList<QPair<int, QPoint>> &indices)
{
    // A 1-bit row of 32 cells is 32 / 8 = 4 bytes, an 8-bit row 32 bytes, both without padding.
    // Any depth but 8 gets the 4-byte stride, so call this with 1 or 8.
    const int stride = depth == 8 ? 32 : 4;
    QByteArray rows(stride * 32, '\0');
    Bitmap mask = Bitmap::fromParts(32, 32, depth, table, rows);
    // Cells are set through setPixelIndex, which counts y from the top as the canvas does, so a
    // fixture cell at (3, 3) is the canvas's (3, 3) although the stored rows run bottom first.
    for (const auto &[index, cell] : indices)
        mask.setPixelIndex(cell.x(), cell.y(), std::uint32_t(index));
    return mask;
}

// Puts the default palette into dir as a plain run of four-byte entries: blue, green, red and a
// zero. drawnBitmapsPassTheRules hands the same folder to AcceptBitmap, so the file has to be
// there before that call.
void writeReferencePalette(const QString &dir)
{
    QByteArray table;
    for (const TableColor &c : defaultPalette())
        table.append(char(c.blue)).append(char(c.green)).append(char(c.red)).append('\0');
    QFile file(dir + QStringLiteral("/Hdwkpl.dat"));
    // A short write counts as a failure as well as a failed open. The file is closed when the
    // function returns, which also flushes it, so the caller can have it read straight afterwards.
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size())
        qFatal("cannot write the reference palette");
}

} // namespace

// Qt Test runs each slot as a test; a slot whose name ends in _data runs first and its rows feed
// the slot of the same name, once per row. QFETCH finds a column by name and type, so a renamed or
// retyped column must change in both. Every test builds its own canvas, so no state passes between
// them and their order is free. Most act on a canvas and compare its cells with a picture in
// digits; the later ones turn the canvas back into a bitmap and check its bytes, its table or what
// AcceptBitmap says.
class TestPixelCanvas : public QObject
{
    Q_OBJECT

private slots:
    void drawing_data();
    void drawing();
    void drawingBeyondTheGridIsCut();
    void floodFill_data();
    void floodFill();
    void mirrored_data();
    void mirrored();
    void blocksFromPixels_data();
    void blocksFromPixels();
    void cellsStampedAndCopied();
    void moves_data();
    void moves();
    void movesUndone_data();
    void movesUndone();
    void paste_data();
    void paste();
    void pasteCoversOnlyItsCells();
    void pasteOfTheDefaultPaletteKeepsEachColour();
    void maskFromPicture();
    void onlyAcceptableBitmapsAreDrawn_data();
    void onlyAcceptableBitmapsAreDrawn();
    void unchangedPictureRoundTripsToItsBytes();
    void maskKeepsItsDepthAndReadsByColour();
    void maskComesBackInItsOwnTable_data();
    void maskComesBackInItsOwnTable();
    void drawnBitmapsPassTheRules_data();
    void drawnBitmapsPassTheRules();
};

void TestPixelCanvas::drawing_data()
{
    // The operation decides how many points are read: one for the pencil, two for a line or a
    // rectangle, none for clear. A row with too few would make the test index past the list's end.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("colour");
    QTest::addColumn<Rows>("expected");

    const Rows blank{"......", "......", "......", "......", "......", "......"};
    // In the expected rows the string is y and the character is x, so the point (2, 3) shows as
    // the third character of the fourth string.
    QTest::newRow("pencil") << "pencil" << Points{{2, 3}} << 2
                            << Rows{"......", "......", "......", "..2...", "......", "......"};
    QTest::newRow("pencil with an index beyond the table")
        << "pencil" << Points{{2, 3}} << 9 << blank;
    // Both ends are the same cell, so there is no direction and no length to divide by; one cell
    // must still be drawn.
    QTest::newRow("line, one cell")
        << "line" << Points{{1, 1}, {1, 1}} << 3
        << Rows{"......", ".3....", "......", "......", "......", "......"};
    QTest::newRow("line, flat, right to left")
        << "line" << Points{{4, 2}, {0, 2}} << 1
        << Rows{"......", "......", "11111.", "......", "......", "......"};
    // One cell per column: the ideal heights for x 0 to 5 are 0, 0.4, 0.8, 1.2, 1.6 and 2, which
    // round to rows 0, 0, 1, 1, 2, 2.
    QTest::newRow("line, shallow")
        << "line" << Points{{0, 0}, {5, 2}} << 2
        << Rows{"22....", "..22..", "....22", "......", "......", "......"};
    // At x 2 the ideal height is exactly 0.5. The expected cell is in row 0, towards the second
    // point, so this row fixes which way a tie goes; changing the rounding of the line breaks it.
    QTest::newRow("line, shallow, right to left")
        << "line" << Points{{4, 1}, {0, 0}} << 2
        << Rows{"222...", "...22.", "......", "......", "......", "......"};
    // Steeper than 45 degrees, the line takes one cell per row instead of one per column. From y 5
    // up to 0 the ideal x is 1, 1.4, 1.8, 2.2, 2.6, 3, giving 1, 1, 2, 2, 3, 3; stepping by x
    // would leave gaps.
    QTest::newRow("line, steep, upwards")
        << "line" << Points{{1, 5}, {3, 0}} << 3
        << Rows{"...3..", "...3..", "..3...", "..3...", ".3....", ".3...."};
    QTest::newRow("line, diagonal")
        << "line" << Points{{5, 0}, {0, 5}} << 1
        << Rows{".....1", "....1.", "...1..", "..1...", ".1....", "1....."};
    QTest::newRow("rectangle outline")
        << "outline" << Points{{1, 1}, {4, 3}} << 2
        << Rows{"......", ".2222.", ".2..2.", ".2222.", "......", "......"};
    // The same rectangle given by its top-right and bottom-left corners. The result must match the
    // row above, so the corners may come in any order.
    QTest::newRow("rectangle outline, other corners")
        << "outline" << Points{{4, 1}, {1, 3}} << 2
        << Rows{"......", ".2222.", ".2..2.", ".2222.", "......", "......"};
    // With one row the top and bottom sides fall on the same cells and there is no inside; the
    // outline shrinks to a flat line.
    QTest::newRow("rectangle outline, one row")
        << "outline" << Points{{0, 4}, {3, 4}} << 3
        << Rows{"......", "......", "......", "......", "3333..", "......"};
    QTest::newRow("rectangle filled")
        << "filled" << Points{{3, 4}, {1, 2}} << 1
        << Rows{"......", "......", ".111..", ".111..", ".111..", "......"};
    QTest::newRow("clear") << "clear" << Points{} << 3
                           << Rows{"333333", "333333", "333333", "333333", "333333", "333333"};
}

void TestPixelCanvas::drawing()
{
    QFETCH(QString, operation);
    QFETCH(Points, points);
    QFETCH(int, colour);
    QFETCH(Rows, expected);

    PixelCanvas canvas = smallCanvas();
    const auto index = std::uint8_t(colour);
    // Rows name their operation as text, and a name that fits none ends in QFAIL, so a misspelt
    // row fails instead of comparing an untouched canvas.
    if (operation == "pencil")
        canvas.pencil(points[0], index);
    else if (operation == "line")
        canvas.line(points[0], points[1], index);
    else if (operation == "outline" || operation == "filled")
        canvas.rectangle(points[0], points[1], index, operation == "filled");
    else if (operation == "clear")
        canvas.clear(index);
    else
        QFAIL("unknown operation");

    QCOMPARE(window(canvas), expected);
    // Clear is the one operation here that reaches past the window, so there the rest must hold
    // the new colour. For the others it must still be the blank canvas's 0.
    QCOMPARE(outsideWindowNot(canvas, operation == "clear" ? colour : 0), QStringList());
}

void TestPixelCanvas::drawingBeyondTheGridIsCut()
{
    PixelCanvas canvas = smallCanvas();
    // Ends far outside: only the cells on the grid take the colour.
    canvas.line(QPoint(-3, -3), QPoint(40, 40), 1);
    canvas.rectangle(QPoint(30, -5), QPoint(50, 1), 2, false);
    // These two points lie one cell past the right edge and one above the top, the nearest misses
    // possible. They must be dropped, not moved to the closest cell.
    canvas.pencil(QPoint(32, 0), 3);
    canvas.pencil(QPoint(0, -1), 3);
    for (int i = 0; i < 32; ++i)
        QCOMPARE(canvas.indexAt(QPoint(i, i)), 1);
    // The outline's left side at x 30 and its bottom at y 1; top and right lie outside.
    QCOMPARE(canvas.indexAt(QPoint(30, 0)), 2);
    QCOMPARE(canvas.indexAt(QPoint(30, 1)), 2);
    QCOMPARE(canvas.indexAt(QPoint(31, 1)), 2);
    // This cell is inside the outline, between its left side at x 30 and its right side off the
    // grid. It stays 0 because the rectangle is not filled; cutting the rectangle to the grid
    // before drawing would wrongly put a side here.
    QCOMPARE(canvas.indexAt(QPoint(31, 0)), 0);
    QCOMPARE(canvas.indexAt(QPoint(29, 0)), 0);
    // Reading off the grid gives 0 and does not fail, so an answer of 0 from indexAt does not
    // prove that the cell exists.
    QCOMPARE(canvas.indexAt(QPoint(32, 0)), 0);
    QCOMPARE(canvas.indexAt(QPoint(-1, 0)), 0);
}

void TestPixelCanvas::floodFill_data()
{
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("colour");
    QTest::addColumn<Rows>("expected");
    // The index that every cell beyond the window must hold afterwards: 0 when the fill stays
    // inside the window, the new colour when it gets out and covers the rest of the grid.
    QTest::addColumn<int>("outside");

    const Rows box{"......", ".1111.", ".1..1.", ".1..1.", ".1111.", "......"};
    QTest::newRow("inside a closed box")
        << box << QPoint(2, 2) << 2
        << Rows{"......", ".1111.", ".1221.", ".1221.", ".1111.", "......"} << 0;
    QTest::newRow("around a closed box: the whole rest")
        << box << QPoint(0, 0) << 3
        << Rows{"333333", "311113", "31..13", "31..13", "311113", "333333"} << 3;
    QTest::newRow("the box's wall")
        << box << QPoint(1, 1) << 2
        << Rows{"......", ".2222.", ".2..2.", ".2..2.", ".2222.", "......"} << 0;
    // The right wall has no cell at (4, 3). The fill starts at (2, 2), passes through that gap to
    // (5, 3) and from there covers the whole background, outside the window too.
    QTest::newRow("an open box leaks")
        << Rows{"......", ".1111.", ".1..1.", ".1...", ".1111.", "......"} << QPoint(2, 2) << 2
        << Rows{"222222", "211112", "212212", "212222", "211112", "222222"} << 2;
    // The fill takes (0, 0), (1, 0) and (0, 1) and stops. From (1, 0) the cell (2, 1) is a
    // diagonal step away, between the walls (2, 0) and (1, 1); a fill that went over corners would
    // leak here.
    QTest::newRow("a corner closed off diagonally: edges only, not corners")
        << Rows{"..1...", ".1....", "1.....", "......", "......", "......"} << QPoint(0, 0) << 3
        << Rows{"331...", "31....", "1.....", "......", "......", "......"} << 0;
    QTest::newRow("a corner closed off, filled from outside")
        << Rows{"..1...", ".1....", "1.....", "......", "......", "......"} << QPoint(5, 5) << 2
        << Rows{"..1222", ".12222", "122222", "222222", "222222", "222222"} << 2;
    // Old and new colour are the same. A fill that tells finished cells by their new colour could
    // run without end here, so the case has to be caught before the spreading starts.
    QTest::newRow("the colour already there changes nothing")
        << box << QPoint(2, 2) << 0 << box << 0;
    QTest::newRow("an index beyond the table changes nothing")
        << box << QPoint(2, 2) << 7 << box << 0;
    QTest::newRow("a start outside the grid changes nothing")
        << box << QPoint(-1, 2) << 2 << box << 0;
}

void TestPixelCanvas::floodFill()
{
    QFETCH(Rows, fixture);
    QFETCH(QPoint, start);
    QFETCH(int, colour);
    QFETCH(Rows, expected);
    QFETCH(int, outside);

    PixelCanvas canvas = smallCanvas();
    draw(canvas, fixture);
    canvas.floodFill(start, std::uint8_t(colour));
    QCOMPARE(window(canvas), expected);
    QCOMPARE(outsideWindowNot(canvas, outside), QStringList());
}

void TestPixelCanvas::mirrored_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("leftRight");
    QTest::addColumn<bool>("topBottom");
    // How many cells change, and the ones listed (all of them when few).
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("cells");

    // The fixture (see mirrored): the boxes' walls, 12 cells each, and the
    // two 3s leave 990 cells of the open background.
    const int background = 32 * 32 - 2 * 16 - 2;
    // A mirrored x is 31 - x and a mirrored y is 31 - y, so column 2 is paired with column 29. The
    // grid has an even side, so no cell is its own mirror image.
    QTest::newRow("pencil, even cell, left-right")
        << "pencil" << Points{{2, 10}} << true << false << 2 << QStringList{"2,10", "29,10"};
    QTest::newRow("pencil, odd cell by the vertical axis: the cell beside it")
        << "pencil" << Points{{15, 9}} << true << false << 2 << QStringList{"15,9", "16,9"};
    QTest::newRow("pencil, even cell by the vertical axis")
        << "pencil" << Points{{16, 9}} << true << false << 2 << QStringList{"15,9", "16,9"};
    QTest::newRow("pencil, odd cell by the horizontal axis")
        << "pencil" << Points{{5, 15}} << false << true << 2 << QStringList{"5,15", "5,16"};
    QTest::newRow("pencil, both axes") << "pencil" << Points{{6, 14}} << true << true << 4
                                       << QStringList{"6,14", "25,14", "6,17", "25,17"};
    // Reflecting (16, 15) gives (15, 15), (16, 16) and (15, 16): the four cells round the centre.
    QTest::newRow("pencil, both, at the centre: each cell once")
        << "pencil" << Points{{16, 15}} << true << true << 4
        << QStringList{"15,15", "16,15", "15,16", "16,16"};
    // Columns 14 to 17 reflect onto 17 to 14, the same cells, so four change and not eight.
    QTest::newRow("line across the axis, its own mirror image")
        << "line" << Points{{14, 8}, {17, 8}} << true << false << 4
        << QStringList{"14,8", "15,8", "16,8", "17,8"};
    // At x 1 the height is 6.5 and the tie goes to row 7, towards the second point. The mirrored
    // cell must then be row 31 - 7 = 24; rounding the mirrored line differently would give 25.
    QTest::newRow("line, top-bottom: the very cells reflected")
        << "line" << Points{{0, 6}, {2, 7}} << false << true << 6
        << QStringList{"0,6", "1,7", "2,7", "0,25", "1,24", "2,24"};
    // The line is reflected before it is cut: its image runs from (34, 8) to (31, 8), and the one
    // cell of it on the grid is drawn just as (0, 8) is.
    QTest::newRow("line, off the grid: its mirror image on it")
        << "line" << Points{{-3, 8}, {0, 8}} << true << false << 2 << QStringList{"0,8", "31,8"};
    QTest::newRow("outline, both")
        << "outline" << Points{{8, 8}, {9, 9}} << true << true << 16
        << QStringList{"8,8",  "9,8",  "8,9",  "9,9",  "22,8",  "23,8",  "22,9",  "23,9",
                       "8,22", "9,22", "8,23", "9,23", "22,22", "23,22", "22,23", "23,23"};
    QTest::newRow("filled, both, round the centre: drawn once")
        << "filled" << Points{{15, 12}, {16, 13}} << true << true << 8
        << QStringList{"15,12", "16,12", "15,13", "16,13", "15,18", "16,18", "15,19", "16,19"};
    QTest::newRow("fill in a box: the mirrored box too")
        << "fill" << Points{{2, 2}} << true << false << 8
        << QStringList{"2,2", "3,2", "2,3", "3,3", "28,2", "29,2", "28,3", "29,3"};
    // The start (2, 2) reflects to (2, 29), which lies in the open background. The second fill
    // therefore spreads by what is found there, not by the box's shape: 4 + 990 cells.
    QTest::newRow("fill in a box, top-bottom: the mirror image in the background")
        << "fill" << Points{{2, 2}} << false << true << 4 + background
        << QStringList{"2,2", "3,3", "2,29", "31,31"};
    // Four starts: (1, 1) and (30, 1) lie on the two walls, (1, 30) and (30, 30) both in the
    // background, which the third start already fills. Left unchanged are the 8 inner cells and
    // the two 3s: 1024 - 10 = 1014.
    QTest::newRow("fill on a wall, both: both walls and the background, each once")
        << "fill" << Points{{1, 1}} << true << true << 12 + 12 + background
        << QStringList{"1,1", "30,1", "1,30", "30,30", "4,4"};
    QTest::newRow("fill without a mirror: the box only")
        << "fill" << Points{{3, 3}} << false << false << 4
        << QStringList{"2,2", "3,2", "2,3", "3,3"};
    QTest::newRow("replace without a mirror: both 3s")
        << "replace" << Points{{10, 20}} << false << false << 2 << QStringList{"10,20", "20,25"};
    // The cell holds a 3 and its mirror (21, 20) a 0, so both colours are replaced wherever they
    // stand, joined or not: 2 + 990 + 8 = 1000 cells. The 24 wall cells of 1s remain.
    QTest::newRow("replace, left-right: the mirror's colour too, inside the boxes as well")
        << "replace" << Points{{10, 20}} << true << false << 2 + background + 2 * 4
        << QStringList{"10,20", "20,25", "21,20", "0,0", "2,2", "29,3"};
    // Both (1, 1) and its mirror (30, 1) hold 1 at first. Replacing the first colour changes all
    // 24 wall cells, so the mirror already holds the new colour when its turn comes and nothing
    // more may change.
    QTest::newRow("replace on a wall, left-right: the mirror already replaced")
        << "replace" << Points{{1, 1}} << true << false << 24 << QStringList{"1,1", "30,4"};
}

// On a canvas with a box of 1s round (1..4, 1..4), its mirror image round
// (27..30, 1..4), and 3s at (10, 20) and (20, 25); drawn with 2.
void TestPixelCanvas::mirrored()
{
    QFETCH(QString, operation);
    QFETCH(Points, points);
    QFETCH(bool, leftRight);
    QFETCH(bool, topBottom);
    QFETCH(int, count);
    QFETCH(QStringList, cells);

    PixelCanvas canvas = smallCanvas();
    canvas.rectangle(QPoint(1, 1), QPoint(4, 4), 1, false);
    canvas.rectangle(QPoint(27, 1), QPoint(30, 4), 1, false);
    canvas.pencil(QPoint(10, 20), 3);
    canvas.pencil(QPoint(20, 25), 3);
    // A copy taken after the fixture is drawn but before the operation, so the comparison below
    // counts what the operation did and not the boxes.
    const PixelCanvas before = canvas;
    const PixelCanvas::Mirror mirror{leftRight, topBottom};
    if (operation == "pencil")
        canvas.pencil(points[0], 2, mirror);
    else if (operation == "line")
        canvas.line(points[0], points[1], 2, mirror);
    else if (operation == "outline" || operation == "filled")
        canvas.rectangle(points[0], points[1], 2, operation == "filled", mirror);
    else if (operation == "fill")
        canvas.floodFill(points[0], 2, mirror);
    else if (operation == "replace")
        canvas.replaceColor(points[0], 2, mirror);
    else
        QFAIL("unknown operation");

    // The fixture holds 0, 1 and 3 but no 2, so every cell drawn with 2 shows as a change. The
    // count catches extra or missing cells and the list of names catches cells in the wrong place.
    int changed = 0;
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            if (canvas.indexAt(QPoint(x, y)) != before.indexAt(QPoint(x, y))) {
                ++changed;
                QCOMPARE(canvas.indexAt(QPoint(x, y)), 2);
            }
    QCOMPARE(changed, count);
    for (const QString &name : cells) {
        const QStringList xy = name.split(',');
        QVERIFY2(canvas.indexAt(QPoint(xy[0].toInt(), xy[1].toInt())) == 2, qPrintable(name));
    }
}

void TestPixelCanvas::blocksFromPixels_data()
{
    QTest::addColumn<bool>("mask");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<quint32>>("pixels");
    // The block's cells, row by row, "-" for an empty cell.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedWidth");

    // The top byte is the alpha. The second pixel has a green colour but alpha 0 and counts as
    // transparent; the third has alpha 1 and counts as fully opaque white.
    const QList<quint32> mixed{0xFFFF0000, 0x0000FF00, 0x01FFFFFF, 0x00000000};
    QTest::newRow("picture: transparent pixels empty, any other alpha opaque")
        << false << 4 << 1 << mixed << "2-1-" << 4;
    // The opaque red turns black: its squared distance to black is 65025, to white 130050. The two
    // transparent pixels become white cells, not empty ones, whatever colour their other bytes
    // hold.
    QTest::newRow("mask: transparent pixels the white cell")
        << true << 4 << 1 << mixed << "0111" << 4;
    QTest::newRow("picture, nearest colours")
        << false << 2 << 2 << QList<quint32>{0xFF10F010, 0xFFE01010, 0xFF202020, 0xFFD0D0D0}
        << "3201" << 2;
    QTest::newRow("wider than the grid: its left 32 columns")
        << false << 40 << 1 << QList<quint32>(40, 0xFFFFFFFF) << QString(32, '1') << 32;
    // Two by two needs four pixels and one is given. The size is checked against the data first,
    // and the result is an empty block, not one partly filled.
    QTest::newRow("too few pixels: no block")
        << false << 2 << 2 << QList<quint32>{0xFFFFFFFF} << "" << 0;
    QTest::newRow("no width: no block") << false << 0 << 5 << QList<quint32>{} << "" << 0;
}

void TestPixelCanvas::blocksFromPixels()
{
    QFETCH(bool, mask);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<quint32>, pixels);
    QFETCH(QString, expected);
    QFETCH(int, expectedWidth);

    // Both branches of the conditional need one type, so the plain canvas is wrapped in an
    // optional to match what fromBitmap returns.
    const auto canvas = mask ? PixelCanvas::fromBitmap(defaultMask(), ImageKind::Mask)
                             : std::optional<PixelCanvas>(smallCanvas());
    QVERIFY(canvas);
    const CellBlock block = canvas->blockFromPixels(
        ArgbPixels{width, height, std::vector<std::uint32_t>(pixels.begin(), pixels.end())});
    QCOMPARE(block.width(), expectedWidth);
    QString cells;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x) {
            const std::optional<std::uint8_t> index = block.at(x, y);
            // One character per cell, which works because the tables here have at most four
            // entries; an index of 10 or more would not show as a digit.
            cells += index ? QChar(u'0' + *index) : QChar(u'-');
        }
    QCOMPARE(cells, expected);
}

void TestPixelCanvas::cellsStampedAndCopied()
{
    PixelCanvas canvas = smallCanvas();
    draw(canvas, {"31", "12"});

    // Taken beyond the grid: the cells off it are empty.
    const CellBlock corner = canvas.cells(QRect(-1, -1, 3, 2));
    QCOMPARE(corner.width(), 3);
    QCOMPARE(corner.height(), 2);
    for (int x = 0; x < 3; ++x)
        QVERIFY(!corner.at(x, 0));
    QVERIFY(!corner.at(0, 1));
    QCOMPARE(corner.at(1, 1), std::optional<std::uint8_t>(3));
    QCOMPARE(corner.at(2, 1), std::optional<std::uint8_t>(1));

    // Stamped at the right edge: the empty cells leave what is under them,
    // the cells beyond the grid are cut.
    PixelCanvas stamped = smallCanvas();
    stamped.clear(2);
    // Block cell (1, 1) lands on (31, 6). Its right neighbour would go to (32, 6), which in a flat
    // array of rows is the same offset as (0, 7): 6 * 32 + 32 = 7 * 32. The check at (0, 7) guards
    // against that slip.
    stamped.stamp(corner, QPoint(30, 5));
    QCOMPARE(stamped.indexAt(QPoint(30, 5)), 2);
    QCOMPARE(stamped.indexAt(QPoint(31, 5)), 2);
    QCOMPARE(stamped.indexAt(QPoint(31, 6)), 3);
    QCOMPARE(stamped.indexAt(QPoint(30, 6)), 2);
    QCOMPARE(stamped.indexAt(QPoint(0, 7)), 2); // no wrap to the next row
    int notTwo = 0;
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            notTwo += stamped.indexAt(QPoint(x, y)) != 2;
    // Of the six cells in the block four are empty and one is cut off, which leaves the 3 as the
    // single change.
    QCOMPARE(notTwo, 1);

    // Copied as opaque pixels of the table's colours, only what is on the grid.
    const ArgbPixels copied = canvas.pixels(QRect(-1, 0, 3, 2));
    QVERIFY(copied.isValid());
    QCOMPARE(copied.width, 2);
    QCOMPARE(copied.height, 2);
    QCOMPARE(QList<quint32>(copied.pixels.begin(), copied.pixels.end()),
             (QList<quint32>{0xFF00FF00, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000}));
    // With no cell on the grid there is nothing to copy, and the result says so through isValid,
    // which callers can test before they use the pixels.
    QVERIFY(!canvas.pixels(QRect(32, 0, 4, 4)).isValid());
}

void TestPixelCanvas::moves_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QPoint>("marked");
    QTest::addColumn<QPoint>("landed");

    // A flip sends x to 31 - x and leaves y alone; the inner row below checks the same with 5 and
    // 26, where a simple swap of the edge columns would not be enough.
    QTest::newRow("flip horizontal") << "flip horizontal" << QPoint(0, 3) << QPoint(31, 3);
    QTest::newRow("flip horizontal, inner") << "flip horizontal" << QPoint(5, 3) << QPoint(26, 3);
    QTest::newRow("flip vertical") << "flip vertical" << QPoint(4, 0) << QPoint(4, 31);
    QTest::newRow("flip vertical, inner") << "flip vertical" << QPoint(4, 17) << QPoint(4, 14);
    // A clockwise quarter turn sends (x, y) to (31 - y, x). The inner row shows it best: (2, 5)
    // lands on (26, 2), whereas a turn the other way would give (5, 29).
    QTest::newRow("rotate, top-left") << "rotate" << QPoint(0, 0) << QPoint(31, 0);
    QTest::newRow("rotate, top-right") << "rotate" << QPoint(31, 0) << QPoint(31, 31);
    QTest::newRow("rotate, bottom-left") << "rotate" << QPoint(0, 31) << QPoint(0, 0);
    QTest::newRow("rotate, inner") << "rotate" << QPoint(2, 5) << QPoint(26, 2);
    QTest::newRow("shift left") << "left" << QPoint(7, 5) << QPoint(6, 5);
    // A shift moves everything by one cell and loses nothing: what leaves at one edge comes in at
    // the opposite edge of the same row or column.
    QTest::newRow("shift left wraps") << "left" << QPoint(0, 5) << QPoint(31, 5);
    QTest::newRow("shift right") << "right" << QPoint(7, 5) << QPoint(8, 5);
    QTest::newRow("shift right wraps") << "right" << QPoint(31, 5) << QPoint(0, 5);
    QTest::newRow("shift up") << "up" << QPoint(7, 5) << QPoint(7, 4);
    QTest::newRow("shift up wraps") << "up" << QPoint(7, 0) << QPoint(7, 31);
    QTest::newRow("shift down") << "down" << QPoint(7, 5) << QPoint(7, 6);
    QTest::newRow("shift down wraps") << "down" << QPoint(7, 31) << QPoint(7, 0);
}

void TestPixelCanvas::moves()
{
    QFETCH(QString, move);
    QFETCH(QPoint, marked);
    QFETCH(QPoint, landed);

    PixelCanvas canvas = smallCanvas();
    canvas.pencil(marked, 2);
    if (move == "flip horizontal")
        canvas.flipHorizontal();
    else if (move == "flip vertical")
        canvas.flipVertical();
    else if (move == "rotate")
        canvas.rotateClockwise();
    else if (move == "left")
        canvas.shift(PixelCanvas::Direction::Left);
    else if (move == "right")
        canvas.shift(PixelCanvas::Direction::Right);
    else if (move == "up")
        canvas.shift(PixelCanvas::Direction::Up);
    else if (move == "down")
        canvas.shift(PixelCanvas::Direction::Down);
    else
        QFAIL("unknown move");

    QCOMPARE(canvas.indexAt(landed), 2);
    // The one marked cell moved; nothing else did.
    QCOMPARE(cells(canvas).count('\2'), 1);
}

void TestPixelCanvas::movesUndone_data()
{
    QTest::addColumn<QStringList>("moves");

    QTest::newRow("rotate four times") << QStringList{"rotate", "rotate", "rotate", "rotate"};
    QTest::newRow("flip horizontal twice") << QStringList{"flip horizontal", "flip horizontal"};
    QTest::newRow("flip vertical twice") << QStringList{"flip vertical", "flip vertical"};
    // Two quarter turns send (x, y) to (31 - x, 31 - y), which is what both flips do together. The
    // flips after the turns therefore lead back to the start.
    QTest::newRow("rotate twice = both flips")
        << QStringList{"rotate", "rotate", "flip horizontal", "flip vertical"};
    QTest::newRow("shift left then right") << QStringList{"left", "right"};
    QTest::newRow("shift down then up") << QStringList{"down", "up"};
}

void TestPixelCanvas::movesUndone()
{
    QFETCH(QStringList, moves);

    PixelCanvas canvas = patternedCanvas();
    const QByteArray before = cells(canvas);
    // Becomes true once a step leaves the canvas different from the start. Without it, moves that
    // did nothing at all would pass, since the final comparison would hold as well.
    bool changed = false;
    for (const QString &move : moves) {
        if (move == "rotate")
            canvas.rotateClockwise();
        else if (move == "flip horizontal")
            canvas.flipHorizontal();
        else if (move == "flip vertical")
            canvas.flipVertical();
        else if (move == "left")
            canvas.shift(PixelCanvas::Direction::Left);
        else if (move == "right")
            canvas.shift(PixelCanvas::Direction::Right);
        else if (move == "up")
            canvas.shift(PixelCanvas::Direction::Up);
        else if (move == "down")
            canvas.shift(PixelCanvas::Direction::Down);
        changed = changed || cells(canvas) != before;
    }
    QVERIFY2(changed, "each move alone must change the patterned canvas");
    QCOMPARE(cells(canvas), before);
}

void TestPixelCanvas::paste_data()
{
    QTest::addColumn<QList<quint32>>("table");
    QTest::addColumn<quint32>("pixel");
    QTest::addColumn<int>("expected");

    const QList<quint32> grey{0x000000, 0x808080, 0xFFFFFF};
    QTest::newRow("exact colour") << grey << quint32(0xFF808080) << 1;
    // The pixel has alpha 0 and is still pasted as white. paste looks at the colour alone, unlike
    // blockFromPixels, which turns such a pixel into an empty cell on a picture.
    QTest::newRow("alpha not looked at") << grey << quint32(0x00FFFFFF) << 2;
    // 0x70 is 16 away from 0x80 in each channel, a sum of 3 * 256 = 768, against 3 * 112 * 112 =
    // 37632 to black.
    QTest::newRow("nearest") << grey << quint32(0xFF707070) << 1;
    // The pixel has red 96 and green 96. To the first entry the sum is 159 * 159 + 96 * 96 =
    // 34497, to the second 96 * 96 + 96 * 96 = 18432, so index 1 wins.
    QTest::newRow("nearest by the sum of squares")
        << QList<quint32>{0xFF0000, 0x00C000} << quint32(0xFF606000) << 1;
    // All three entries are equally far: red and blue each differ by 16, so each sum is 256 + 256
    // = 512. A search that replaced its best on an equal distance would return 2 here.
    QTest::newRow("tie: the lower index")
        << QList<quint32>{0x000000, 0x200000, 0x000020} << quint32(0xFF100010) << 0;
    // White is far off, and entries 1 and 2 tie at 512. The lower index must win among the nearest
    // entries too, not just by index 0 being the starting guess.
    QTest::newRow("tie past index 0: the lower index")
        << QList<quint32>{0xFFFFFF, 0x200000, 0x000020} << quint32(0xFF100010) << 1;
    QTest::newRow("a repeated colour: its first index")
        << QList<quint32>{0x000000, 0x123456, 0x123456} << quint32(0xFF123456) << 1;
}

void TestPixelCanvas::paste()
{
    QFETCH(QList<quint32>, table);
    QFETCH(quint32, pixel);
    QFETCH(int, expected);

    ColorTable colors;
    // The columns hold colours as 0xRRGGBB. Each cast to a byte drops the higher bits, so shifting
    // by 16, 8 and 0 picks out red, green and blue.
    for (quint32 c : table)
        colors.push_back(rgb(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)));
    auto canvas = PixelCanvas::fromBitmap(blankPicture(colors), ImageKind::Picture);
    QVERIFY(canvas);
    // Cleared to another index first, so that an untouched cell shows.
    canvas->clear(std::uint8_t((expected + 1) % table.size()));
    canvas->paste(1, 1, {pixel});
    QCOMPARE(int(canvas->indexAt(QPoint(0, 0))), expected);
}

void TestPixelCanvas::pasteCoversOnlyItsCells()
{
    PixelCanvas canvas = smallCanvas();
    canvas.clear(1);
    // 40 wide and 3 high, red with a green diagonal: cut at the right edge.
    const int width = 40;
    std::vector<std::uint32_t> pixels(size_t(width) * 3, 0xFFFF0000);
    // Green goes to (i, i), at offsets 0, 41 and 82 in the 40-wide image. If paste stepped through
    // the source by the grid's 32 columns, the diagonal would slip sideways after the first row.
    for (int i = 0; i < 3; ++i)
        pixels[size_t(i * width + i)] = 0xFF00FF00;
    canvas.paste(width, 3, pixels);
    QCOMPARE(window(canvas), (Rows{"322222", "232222", "223222", "111111", "111111", "111111"}));
    // The last column of the last pasted row is red, so the image is cut at the edge and not
    // earlier; the cell below still holds the 1 it was cleared to.
    QCOMPARE(canvas.indexAt(QPoint(31, 2)), 2);
    QCOMPARE(canvas.indexAt(QPoint(31, 3)), 1);

    // Pixels that do not fill their size change nothing.
    const QByteArray before = cells(canvas);
    // Three pixels for a 2x2 image, then a negative width with no pixels. Both must be turned down
    // before the first cell is written, so the canvas stays as it was and not half pasted.
    canvas.paste(2, 2, {0xFF000000, 0xFF000000, 0xFF000000});
    canvas.paste(-1, 2, {});
    QCOMPARE(cells(canvas), before);
    // Nor does an empty image.
    canvas.paste(0, 0, {});
    QCOMPARE(cells(canvas), before);
}

void TestPixelCanvas::pasteOfTheDefaultPaletteKeepsEachColour()
{
    auto canvas = PixelCanvas::fromBitmap(defaultPicture(), ImageKind::Picture);
    QVERIFY(canvas);
    const ColorTable palette = defaultPalette();
    std::vector<std::uint32_t> pixels;
    // Packs each entry as 0xAARRGGBB with full alpha, the layout paste expects. The shifts bind
    // tighter than the bars, so no brackets are needed round them.
    for (const TableColor &c : palette)
        pixels.push_back(0xFF000000u | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8
                         | c.blue);
    // 256 entries as a 16x16 image, so entry i lands on (i % 16, i / 16), where the loop below
    // looks it up.
    canvas->paste(16, 16, pixels);
    for (int i = 0; i < 256; ++i) {
        const int index = canvas->indexAt(QPoint(i % 16, i / 16));
        // The very colour, and no earlier entry holds it.
        QCOMPARE(palette[size_t(index)], palette[size_t(i)]);
        for (int j = 0; j < index; ++j)
            QVERIFY(!(palette[size_t(j)] == palette[size_t(i)]));
    }
}

void TestPixelCanvas::maskFromPicture()
{
    // Black in two cells; near-black, white and a colour elsewhere.
    ColorTable table{rgb(0, 0, 0), rgb(1, 0, 0), rgb(255, 255, 255), rgb(0, 0, 1)};
    // Nearly the whole picture is (1, 0, 0), one step from black. Had maskFromPicture matched by
    // nearness, every such cell would turn into 1; the test expects exact black alone to do so.
    QByteArray rows(32 * 32, '\1');
    rows[31 * 32 + 0] = '\0'; // (0, 0): the rows are bottom first
    rows[0 * 32 + 31] = '\0'; // (31, 31)
    rows[31 * 32 + 1] = '\2';
    rows[31 * 32 + 2] = '\3';
    const Bitmap picture = Bitmap::fromParts(32, 32, 8, table, rows);

    for (int depth : {1, 8}) {
        // In the 1-bit mask the 0xFF bytes make every cell start as 1. The zeros expected later
        // must therefore have been written by maskFromPicture, which sets both values and does not
        // just add the ones.
        auto mask = PixelCanvas::fromBitmap(
            Bitmap::fromParts(32, 32, depth, {rgb(0, 0, 0), rgb(255, 255, 255)},
                              QByteArray(depth == 1 ? 4 * 32 : 32 * 32, '\xFF')),
            ImageKind::Mask);
        QVERIFY(mask);
        mask->maskFromPicture(picture);
        QCOMPARE(window(*mask), (Rows{"1.....", "......", "......", "......", "......", "......"}));
        QCOMPARE(mask->indexAt(QPoint(31, 31)), 1);
        // The count covers the whole grid, so together with the checks at the two corners it
        // proves that the white cell, the blue one and the near-black ones all became 0.
        QCOMPARE(cells(*mask).count('\1'), 2);
        QCOMPARE(mask->toBitmap().bitsPerPixel(), depth);
    }

    // A picture's canvas is no mask: nothing changes.
    auto notMask = PixelCanvas::fromBitmap(picture, ImageKind::Picture);
    QVERIFY(notMask);
    const QByteArray before = cells(*notMask);
    notMask->maskFromPicture(picture);
    QCOMPARE(cells(*notMask), before);
}

void TestPixelCanvas::onlyAcceptableBitmapsAreDrawn_data()
{
    QTest::addColumn<Bitmap>("bitmap");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("drawn");

    const ColorTable bw{rgb(0, 0, 0), rgb(255, 255, 255)};
    const int picture = int(ImageKind::Picture);
    const int mask = int(ImageKind::Mask);
    QTest::newRow("picture, 8 bits") << defaultPicture() << picture << true;
    // The same bitmap is accepted further down as a mask. Depth is judged by kind: a picture must
    // have 8 bits, while a mask may have 1 or 8.
    QTest::newRow("picture, 1 bit") << defaultMask() << picture << false;
    QTest::newRow("picture, 4 bits")
        << Bitmap::fromParts(32, 32, 4, bw, QByteArray(16 * 32, '\0')) << picture << false;
    QTest::newRow("picture, 24 bits")
        << Bitmap::fromParts(32, 32, 24, {}, QByteArray(96 * 32, '\0')) << picture << false;
    // A row of 31 bytes is padded to 32, so the data is the right length for its size and the
    // refusal comes from the width, not from missing bytes.
    QTest::newRow("picture, 31 wide")
        << Bitmap::fromParts(31, 32, 8, bw, QByteArray(32 * 32, '\0')) << picture << false;
    QTest::newRow("picture, 33 high")
        << Bitmap::fromParts(32, 33, 8, bw, QByteArray(32 * 33, '\0')) << picture << false;
    QTest::newRow("picture, null") << Bitmap() << picture << false;
    QTest::newRow("mask, 1 bit") << defaultMask() << mask << true;
    QTest::newRow("mask, 8 bits") << defaultPicture() << mask << true;
    QTest::newRow("mask, 4 bits") << Bitmap::fromParts(32, 32, 4, bw, QByteArray(16 * 32, '\0'))
                                  << mask << false;
    // Sixteen 1-bit cells fill 2 bytes, padded to 4 per row. Again the data fits the size, and the
    // width alone is at fault.
    QTest::newRow("mask, 16 wide")
        << Bitmap::fromParts(16, 32, 1, bw, QByteArray(4 * 32, '\0')) << mask << false;
}

void TestPixelCanvas::onlyAcceptableBitmapsAreDrawn()
{
    QFETCH(Bitmap, bitmap);
    QFETCH(int, kind);
    QFETCH(bool, drawn);
    QCOMPARE(PixelCanvas::fromBitmap(bitmap, ImageKind(kind)).has_value(), drawn);
}

void TestPixelCanvas::unchangedPictureRoundTripsToItsBytes()
{
    // A picture of every index, with a resolution, in the default palette.
    QByteArray rows(32 * 32, '\0');
    // 5 is odd and so shares no factor with 256: any 256 cells in a row run through every index
    // once, and the 1024 cells hold each index four times.
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char((i * 5) & 0xFF);
    // The horizontal and vertical resolutions differ, so losing them or swapping them on the way
    // through the canvas would change the bytes compared below.
    const Bitmap picture = Bitmap::fromParts(32, 32, 8, defaultPalette(), rows, 2835, 3780);
    auto canvas = PixelCanvas::fromBitmap(picture, ImageKind::Picture);
    QVERIFY(canvas);
    QCOMPARE(canvas->toBitmap().toBytes(), picture.toBytes());

    // The default mask keeps its bytes too.
    auto mask = PixelCanvas::fromBitmap(defaultMask(), ImageKind::Mask);
    QVERIFY(mask);
    QCOMPARE(mask->toBitmap().toBytes(), defaultMask().toBytes());

    // A drawn cell lands at its place, counted from the top.
    canvas->pencil(QPoint(3, 0), 200);
    const Bitmap drawn = canvas->toBitmap();
    // The row above is the last one stored, so a canvas that forgot to turn the rows over would
    // put the 200 at the bottom. The next check makes sure that the cell underneath kept its
    // index.
    QCOMPARE(drawn.pixelIndex(3, 0), 200u);
    QCOMPARE(drawn.pixelIndex(3, 1), picture.pixelIndex(3, 1));
    QCOMPARE(drawn.colorTable(), picture.colorTable());
}

void TestPixelCanvas::maskKeepsItsDepthAndReadsByColour()
{
    // An 8-bit mask whose table is white first: cells go by colour, not index.
    QByteArray rows(32 * 32, '\0');
    rows[31 * 32 + 1] = '\1'; // (1, 0) black
    // Light grey 200 is 3 * 55 * 55 = 9075 from white and 3 * 200 * 200 = 120000 from black, so it
    // reads as 1.
    rows[31 * 32 + 2] = '\2'; // (2, 0) a light grey: nearer white
    const Bitmap eightBit =
        Bitmap::fromParts(32, 32, 8, {rgb(255, 255, 255), rgb(0, 0, 0), rgb(200, 200, 200)}, rows);
    auto mask = PixelCanvas::fromBitmap(eightBit, ImageKind::Mask);
    QVERIFY(mask);
    QCOMPARE(window(*mask), (Rows{"1.1111", "111111", "111111", "111111", "111111", "111111"}));
    // The canvas works in a table of two, whatever the source has. The source's three entries must
    // still be kept somewhere, since toBitmap gives them back.
    QCOMPARE(mask->colorTable().size(), size_t(2));

    // Its own table holds black and white: it comes back in it, and a cell
    // not drawn on keeps its index, the light grey too.
    QCOMPARE(mask->toBitmap().toBytes(), eightBit.toBytes());
    mask->pencil(QPoint(1, 0), 1);
    // What counts is how the cell stands at the end, not whether it was touched. After black and
    // then white it reads as it did in the source, so it gets its index 2 back and not the 0 of
    // pure white.
    mask->pencil(QPoint(2, 0), 0);
    mask->pencil(QPoint(2, 0), 1); // drawn back as it was read
    const Bitmap back = mask->toBitmap();
    QCOMPARE(back.bitsPerPixel(), 8);
    QCOMPARE(back.colorTable(), eightBit.colorTable());
    QCOMPARE(back.pixelIndex(1, 0), 0u);
    QCOMPARE(back.pixelIndex(2, 0), 2u);

    // A 1-bit mask drawn on stays 1-bit, its cells packed from the left.
    auto oneBit = PixelCanvas::fromBitmap(defaultMask(), ImageKind::Mask);
    QVERIFY(oneBit);
    oneBit->pencil(QPoint(0, 0), 1);
    oneBit->pencil(QPoint(9, 31), 1);
    oneBit->pencil(QPoint(3, 3), 2); // a mask holds only black and white
    const Bitmap packed = oneBit->toBitmap();
    QCOMPARE(packed.bitsPerPixel(), 1);
    const QByteArrayView saved = packed.savedForm();
    // The pixels are the last 4 * 32 = 128 bytes, so counting from the end finds them without
    // relying on the size of the header and table before them.
    const qsizetype pixels = saved.size() - 4 * 32;
    QCOMPARE(quint8(saved[pixels + 31 * 4]), quint8(0x80)); // top row, saved last
    // Cell 9 is in byte 9 / 8 = 1, at bit 9 % 8 = 1 from the left: 0x80 >> 1 = 0x40. The bottom
    // row is stored first, so no row offset is added.
    QCOMPARE(quint8(saved[pixels + 1]), quint8(0x40));      // bottom row, second byte
    QCOMPARE(packed.pixelIndex(3, 3), 0u);
}

void TestPixelCanvas::maskComesBackInItsOwnTable_data()
{
    QTest::addColumn<Bitmap>("source");
    QTest::addColumn<int>("ink");       // drawn at (3, 3): 0 black, 1 white
    QTest::addColumn<bool>("ownTable"); // the source's table kept
    QTest::addColumn<int>("drawnIndex");

    const auto grey = [](std::uint8_t v) { return rgb(v, v, v); };
    // The default palette: white 0, a pale yellow 1 that reads as white,
    // black only at 255.
    QTest::newRow("8 bits, the default palette, black drawn")
        << maskOf(8, defaultPalette(), {{255, {5, 5}}, {1, {6, 5}}}) << 0 << true << 255;
    // White drawn over a black cell takes index 0, the pure white, while the untouched cell (6, 5)
    // has to keep the pale yellow's index 1.
    QTest::newRow("8 bits, the default palette, white drawn on black")
        << maskOf(8, defaultPalette(), {{255, {3, 3}}, {1, {6, 5}}}) << 1 << true << 0;
    // Black stands at 2 and 3. The new cell takes the first of them, while the cell at (5, 5)
    // keeps its 3, since both read as black and neither is rewritten without need.
    QTest::newRow("8 bits, black twice: the first")
        << maskOf(8, {grey(255), grey(128), grey(0), grey(0)}, {{3, {5, 5}}}) << 0 << true << 2;
    // Both dark greys read as black; 0x20 is nearer to it than 0x30, so black is drawn with index
    // 2 although 1 comes first.
    QTest::newRow("8 bits, no pure black: the nearest")
        << maskOf(8, {grey(255), grey(0x30), grey(0x20)}, {}) << 0 << true << 2;
    // 0xC0 is 63 from white and 192 from black in each channel, so both entries read as white and
    // black cannot be expressed. The mask then comes back in the canvas's own table, where black
    // is 0.
    QTest::newRow("8 bits, nothing that reads as black: black and white")
        << maskOf(8, {grey(255), grey(0xC0)}, {{1, {5, 5}}}) << 0 << false << 0;
    QTest::newRow("1 bit, black then white") << defaultMask() << 1 << true << 1;
    QTest::newRow("1 bit, white then black")
        << maskOf(1, {grey(255), grey(0)}, {{1, {5, 5}}}) << 0 << true << 1;
    // The drawn white must be stored as bit 0. Writing the canvas's 1 straight into a white-first
    // table would leave the cell black.
    QTest::newRow("1 bit, white then black, white drawn on black")
        << maskOf(1, {grey(255), grey(0)}, {{1, {3, 3}}}) << 1 << true << 0;
    QTest::newRow("1 bit, two whites: black and white")
        << maskOf(1, {grey(255), grey(250)}, {{1, {5, 5}}}) << 0 << false << 0;
}

// A mask drawn on keeps its depth and, where it can, its own table and the
// index of every cell not drawn on; either way the rules take it without a
// word and it reads back as drawn.
void TestPixelCanvas::maskComesBackInItsOwnTable()
{
    QFETCH(Bitmap, source);
    QFETCH(int, ink);
    QFETCH(bool, ownTable);
    QFETCH(int, drawnIndex);

    auto canvas = PixelCanvas::fromBitmap(source, ImageKind::Mask);
    QVERIFY(canvas);
    const Bitmap undrawn = canvas->toBitmap();
    // Checked in both directions: equal bytes where the table is kept, different ones where it is
    // not. The choice of table thus depends on the source's entries and is made even when nothing
    // was drawn.
    QCOMPARE(undrawn.toBytes() == source.toBytes(), ownTable);
    canvas->pencil(QPoint(3, 3), std::uint8_t(ink));
    const Bitmap drawn = canvas->toBitmap();

    QCOMPARE(drawn.bitsPerPixel(), source.bitsPerPixel());
    QCOMPARE(drawn.colorTable(), ownTable ? source.colorTable() : canvas->colorTable());
    QCOMPARE(int(drawn.pixelIndex(3, 3)), drawnIndex);
    // A second, untouched reading of the source. The last check uses it to make sure that the ink
    // differs from what stood at (3, 3); otherwise the row would prove nothing about drawing.
    const auto read = PixelCanvas::fromBitmap(source, ImageKind::Mask);
    const auto readBack = PixelCanvas::fromBitmap(drawn, ImageKind::Mask);
    QVERIFY(readBack);
    QStringList odd;
    for (int y = 0; y < PixelCanvas::Side; ++y) {
        for (int x = 0; x < PixelCanvas::Side; ++x) {
            const QPoint cell(x, y);
            // Holds for every cell and both kinds of result: whatever table was chosen, the
            // written mask must show the same black and white as the canvas.
            if (readBack->indexAt(cell) != canvas->indexAt(cell))
                odd << QStringLiteral("%1,%2 reads back otherwise").arg(x).arg(y);
            // Indices can be compared with the source's only where its table was kept. The drawn
            // cell is left out, because its index is meant to change.
            if (ownTable && cell != QPoint(3, 3)
                && drawn.pixelIndex(x, y) != source.pixelIndex(x, y))
                odd << QStringLiteral("%1,%2 lost its index").arg(x).arg(y);
        }
    }
    QCOMPARE(odd, QStringList());
    QVERIFY(read && read->indexAt(QPoint(3, 3)) != canvas->indexAt(QPoint(3, 3)));

    QTemporaryDir programDir;
    QVERIFY(programDir.isValid());
    // The undrawn mask is judged as well, since falling back to black and white changes it before
    // any drawing. Each pass has a fresh recorder, so events of the first cannot show up in the
    // second.
    for (const Bitmap &result : {undrawn, drawn}) {
        RecordedPrompts recorder;
        const Acceptance acceptance =
            AcceptBitmap(parseBitmapHeader(result.toBytes()), QStringLiteral("drawn.bmp"),
                         ImageKind::Mask, programDir.path(), recorder);
        QCOMPARE(int(acceptance.decision), int(Acceptance::Accepted));
        // Accepted is not enough: an empty list means that nothing was recorded on the way, so the
        // user would not have been asked or told anything.
        QCOMPARE(recorder.events, QStringList());
    }
}

void TestPixelCanvas::drawnBitmapsPassTheRules_data()
{
    QTest::addColumn<Bitmap>("start");
    QTest::addColumn<int>("kind");

    QTest::newRow("picture") << defaultPicture() << int(ImageKind::Picture);
    QTest::newRow("mask, 1 bit") << defaultMask() << int(ImageKind::Mask);
    QTest::newRow("mask, 8 bits") << defaultPicture() << int(ImageKind::Mask);
}

void TestPixelCanvas::drawnBitmapsPassTheRules()
{
    QFETCH(Bitmap, start);
    QFETCH(int, kind);

    QTemporaryDir programDir;
    QVERIFY(programDir.isValid());
    // Written before AcceptBitmap is called with this folder. The masks get it too, as the test
    // does the same for every row.
    writeReferencePalette(programDir.path());

    auto canvas = PixelCanvas::fromBitmap(start, ImageKind(kind));
    QVERIFY(canvas);
    // Indices 0 and 1 exist in every canvas used here, the two-colour masks included, so the same
    // drawing works for all three rows; a higher index would be ignored on a mask.
    canvas->rectangle(QPoint(2, 2), QPoint(20, 9), 1, true);
    canvas->line(QPoint(0, 31), QPoint(31, 0), 0);
    canvas->rotateClockwise();
    // On a mask both pixels become black, since pure red and pure green are nearer to black than
    // to white. The cells are not compared in this test; it asks whether the result is still a
    // bitmap the rules accept.
    canvas->paste(2, 1, {0xFFFF0000, 0xFF00FF00});

    RecordedPrompts recorder;
    const Acceptance acceptance =
        AcceptBitmap(parseBitmapHeader(canvas->toBitmap().toBytes()), QStringLiteral("drawn.bmp"),
                     ImageKind(kind), programDir.path(), recorder);
    QCOMPARE(int(acceptance.decision), int(Acceptance::Accepted));
    QCOMPARE(recorder.events, QStringList());
}

// Supplies a main with a core application and no GUI, so the test runs without a display. The
// include after it pulls in the moc output, which a Q_OBJECT class defined in a .cpp file needs to
// link.
QTEST_GUILESS_MAIN(TestPixelCanvas)
#include "tst_pixel_canvas.moc"
