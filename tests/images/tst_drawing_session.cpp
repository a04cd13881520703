// The drawing window's session: strokes of each tool, the colour picker,
// its own undo and redo, and what it tells the views.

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

constexpr int Window = 6;
// The colours every session below starts with, chosen apart from the
// session's own start (0 and the last index) so that a mix-up shows.
constexpr std::uint8_t Left = 1;
constexpr std::uint8_t Right = 2;

TableColor rgb(std::uint32_t value)
{
    return TableColor{std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), 0};
}

// A picture canvas with a small table: 0 black, 1 white, 2 red, 3 green,
// and rows of digits drawn at the top-left ('.' is 0).
PixelCanvas smallCanvas(const Rows &rows = {})
{
    const ColorTable table{rgb(0x000000), rgb(0xFFFFFF), rgb(0xFF0000), rgb(0x00FF00)};
    auto canvas = PixelCanvas::fromBitmap(
        Bitmap::fromParts(32, 32, 8, table, QByteArray(32 * 32, '\0')), ImageKind::Picture);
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
    return session.canvas().toBitmap().toBytes();
}

DrawingTool toolNamed(const QString &name)
{
    static const QHash<QString, DrawingTool> tools{
        {"pencil", DrawingTool::Pencil},       {"line", DrawingTool::Line},
        {"rectangle", DrawingTool::Rectangle}, {"filled", DrawingTool::FilledRectangle},
        {"fill", DrawingTool::Fill},           {"picker", DrawingTool::Picker}};
    if (!tools.contains(name))
        qFatal("unknown tool %s", qPrintable(name));
    return tools.value(name);
}

// A stroke: press at the first point, move through the middle ones,
// release at the last (a single point is pressed and released there).
void stroke(DrawingSession &session, const QString &tool, const Points &points,
            DrawingButton button = DrawingButton::Primary)
{
    session.setTool(toolNamed(tool));
    session.press(points.first(), button);
    for (int i = 1; i + 1 < points.size(); ++i)
        session.move(points[i]);
    session.release(points.last());
}

void prepare(DrawingSession &session)
{
    session.setColor(DrawingButton::Primary, Left);
    session.setColor(DrawingButton::Secondary, Right);
}

// The operations the tables below name, run on a session.
void run(DrawingSession &session, const QString &operation)
{
    if (operation == "flip horizontal")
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
};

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
    QTest::newRow("pencil, jumps joined by lines")
        << "pencil" << false << blank << Points{{0, 1}, {3, 1}, {3, 4}, {3, 4}}
        << Rows{"......", "1111..", "...1..", "...1..", "...1..", "......"};
    QTest::newRow("pencil, from outside the grid")
        << "pencil" << false << blank << Points{{-2, 2}, {2, 2}}
        << Rows{"......", "......", "111...", "......", "......", "......"};
    QTest::newRow("pencil, out and back")
        << "pencil" << false << blank << Points{{0, 0}, {0, -4}, {2, -4}, {2, 0}}
        << Rows{"1.1...", "......", "......", "......", "......", "......"};
    QTest::newRow("line, the preview gone at the release")
        << "line" << false << blank << Points{{0, 0}, {5, 5}, {4, 0}}
        << Rows{"11111.", "......", "......", "......", "......", "......"};
    QTest::newRow("line, cells under the preview come back")
        << "line" << false << band << Points{{0, 0}, {0, 5}, {5, 0}}
        << Rows{"111111", "......", "......", "333333", "......", "......"};
    QTest::newRow("line, right button, released where pressed")
        << "line" << true << blank << Points{{4, 4}, {0, 4}, {4, 4}}
        << Rows{"......", "......", "......", "......", "....2.", "......"};
    QTest::newRow("rectangle, the last corner counts")
        << "rectangle" << false << band << Points{{1, 1}, {5, 5}, {3, 2}}
        << Rows{"......", ".111..", ".111..", "333333", "......", "......"};
    QTest::newRow("rectangle, over the band")
        << "rectangle" << false << band << Points{{1, 1}, {4, 4}}
        << Rows{"......", ".1111.", ".1..1.", "313313", ".1111.", "......"};
    QTest::newRow("filled rectangle, right button")
        << "filled" << true << blank << Points{{3, 4}, {1, 2}}
        << Rows{"......", "......", ".222..", ".222..", ".222..", "......"};
    QTest::newRow("fill inside a box")
        << "fill" << false << box << Points{{2, 2}}
        << Rows{"......", ".3333.", ".3113.", ".3113.", ".3333.", "......"};
    QTest::newRow("fill, moves fill nothing more")
        << "fill" << true << box << Points{{2, 2}, {0, 0}, {5, 5}}
        << Rows{"......", ".3333.", ".3223.", ".3223.", ".3333.", "......"};
    QTest::newRow("fill, a press outside the grid")
        << "fill" << false << box << Points{{-1, 0}, {0, 0}} << box;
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
    QCOMPARE(drawnOutsideWindow(session.canvas()), QStringList());
}

void TestDrawingSession::picker_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("leftAfter");
    QTest::addColumn<int>("rightAfter");

    QTest::newRow("left button") << false << QPoint(1, 0) << 3 << int(Right);
    QTest::newRow("right button") << true << QPoint(1, 0) << int(Left) << 3;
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
    QCOMPARE(int(picture.color(DrawingButton::Secondary)), 3);

    auto mask = PixelCanvas::fromBitmap(defaultMask(), ImageKind::Mask);
    QVERIFY(mask);
    DrawingSession maskSession(*mask);
    QCOMPARE(int(maskSession.color(DrawingButton::Secondary)), 1);
    // A mask has black and white only: another index is no colour.
    QSignalSpy colors(&maskSession, &DrawingSession::colorChanged);
    maskSession.setColor(DrawingButton::Primary, 2);
    QCOMPARE(int(maskSession.color(DrawingButton::Primary)), 0);
    QCOMPARE(colors.count(), 0);
    maskSession.setColor(DrawingButton::Primary, 1);
    QCOMPARE(int(maskSession.color(DrawingButton::Primary)), 1);
    QCOMPARE(colors.count(), 1);
}

void TestDrawingSession::oneStepOrNone_data()
{
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("step");

    const Rows blank;
    const Rows dot{"......", "..1..."};
    QTest::newRow("pencil") << blank << "stroke pencil 1,1 4,4" << true;
    QTest::newRow("pencil over its own colour") << dot << "stroke pencil 2,1" << false;
    QTest::newRow("pencil outside the grid") << blank << "stroke pencil -1,0 -1,9 -5,9" << false;
    QTest::newRow("line") << blank << "stroke line 0,0 5,5 3,3" << true;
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
    QTest::newRow("paste of the colour already there") << blank << "paste black" << false;
    QTest::newRow("paste with too few pixels") << blank << "paste, too few pixels" << false;
    QTest::newRow("convert to the reference table") << blank << "convert" << true;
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
    QVERIFY(session.canRedo());
    QVERIFY(!session.isModified());
}

void TestDrawingSession::undoAndRedoRestoreEachState()
{
    DrawingSession session(smallCanvas({"..3", "3"}));
    prepare(session);
    const QStringList operations{"stroke pencil 0,0 3,0 3,3", "flip horizontal", "convert",
                                 "stroke filled 1,1 6,2",     "shift down",      "clear"};
    QList<QByteArray> states{bytes(session)};
    for (const QString &operation : operations) {
        run(session, operation);
        QVERIFY2(bytes(session) != states.last(), qPrintable(operation));
        states << bytes(session);
    }

    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        QVERIFY(session.canUndo());
        session.undo();
        QCOMPARE(bytes(session), states[i]);
    }
    QVERIFY(!session.canUndo());
    QVERIFY(!session.isModified());
    session.undo(); // nothing left: nothing happens
    QCOMPARE(bytes(session), states.first());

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
    QTest::newRow("a stroke that changes nothing") << "stroke pencil 0,0" << true;
    QTest::newRow("a paste that changes nothing") << "paste, too few pixels" << true;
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
    session.undo();
    const QByteArray beforeOperation = bytes(session);

    run(session, operation);
    QCOMPARE(session.canRedo(), redoLeft);
    const QByteArray afterOperation = bytes(session);
    session.redo();
    QCOMPARE(window(session.canvas()).first() == QStringLiteral("11...."), redoLeft);
    if (!redoLeft) {
        QCOMPARE(bytes(session), afterOperation);
        session.undo();
        QCOMPARE(bytes(session), beforeOperation);
    }
}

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
    const QByteArray atPress = bytes(session);

    session.setTool(toolNamed(tool));
    QSignalSpy history(&session, &DrawingSession::historyChanged);
    session.press(points[0], DrawingButton::Secondary);
    for (qsizetype i = 1; i < points.size(); ++i)
        session.move(points[i]);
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
    QTest::newRow("a change of tool")
        << "tool" << Rows{top, "......", "......", "......", "......", "......"} << 1;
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
        session.release(QPoint(2, 2));
    } else if (action == "tool") {
        session.setTool(DrawingTool::Rectangle);
    } else if (action == "shift") {
        session.shift(PixelCanvas::Direction::Down);
    }
    QVERIFY(!session.strokeRunning());
    QCOMPARE(window(session.canvas()), after);

    int undone = 0;
    for (; session.canUndo(); ++undone) {
        session.undo();
        if (undone == 0 && steps == 2)
            QCOMPARE(window(session.canvas()).first(), QStringLiteral("1111.."));
    }
    QCOMPARE(undone, steps);
    QVERIFY(!session.isModified());
}

void TestDrawingSession::changedCells_data()
{
    QTest::addColumn<Rows>("fixture");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Rects>("expected");

    const Rows blank;
    QTest::newRow("pencil, a click")
        << blank << "pencil" << Points{{3, 4}} << Rects{QRect(3, 4, 1, 1)};
    QTest::newRow("pencil, a drag: only the new cells")
        << blank << "pencil" << Points{{1, 1}, {4, 1}, {4, 1}}
        << Rects{QRect(1, 1, 1, 1), QRect(2, 1, 3, 1)};
    QTest::newRow("pencil off the grid and back")
        << blank << "pencil" << Points{{31, 0}, {40, 0}, {31, 0}} << Rects{QRect(31, 0, 1, 1)};
    QTest::newRow("pencil over its own colour")
        << Rows{"1"} << "pencil" << Points{{0, 0}} << Rects{};
    QTest::newRow("line: the old preview and the new one")
        << blank << "line" << Points{{0, 0}, {3, 3}, {3, 0}}
        << Rects{QRect(0, 0, 1, 1), QRect(1, 1, 3, 3), QRect(1, 0, 3, 4)};
    QTest::newRow("line back to its press cell")
        << blank << "line" << Points{{0, 0}, {0, 3}, {0, 0}}
        << Rects{QRect(0, 0, 1, 1), QRect(0, 1, 1, 3), QRect(0, 1, 1, 3)};
    QTest::newRow("rectangle growing") << blank << "rectangle" << Points{{5, 5}, {7, 6}, {7, 6}}
                                       << Rects{QRect(5, 5, 1, 1), QRect(5, 5, 3, 2)};
    QTest::newRow("rectangle shrunk to its top row")
        << blank << "rectangle" << Points{{0, 0}, {5, 5}, {5, 0}}
        << Rects{QRect(0, 0, 1, 1), QRect(0, 0, 6, 6), QRect(0, 1, 6, 5)};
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
    QSignalSpy spy(&session, &DrawingSession::cellsChanged);
    stroke(session, tool, points);
    Rects rects;
    for (const QList<QVariant> &signal : spy)
        rects << signal.at(0).toRect();
    QCOMPARE(rects, expected);
}

void TestDrawingSession::convertToTable_data()
{
    QTest::addColumn<int>("sourceIndex");
    QTest::addColumn<quint32>("sourceColour");
    // The target table: white, but for the entries given as index and colour.
    QTest::addColumn<QList<QPoint>>("targetEntries");
    QTest::addColumn<int>("expected");

    QTest::newRow("nearest") << 4 << quint32(0x102030)
                             << QList<QPoint>{{3, 0x000001}, {8, 0x112233}} << 8;
    QTest::newRow("tie: the lower index")
        << 4 << quint32(0x100010) << QList<QPoint>{{9, 0x200000}, {5, 0x000020}} << 5;
    QTest::newRow("tie the other way round: still the lower index")
        << 4 << quint32(0x100010) << QList<QPoint>{{5, 0x200000}, {9, 0x000020}} << 5;
    QTest::newRow("its very colour at its own index: kept")
        << 7 << quint32(0x123456) << QList<QPoint>{{2, 0x123456}, {7, 0x123456}} << 7;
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
    rows[31 * 32 + 1] = char(sourceIndex); // rows bottom first
    auto canvas =
        PixelCanvas::fromBitmap(Bitmap::fromParts(32, 32, 8, source, rows), ImageKind::Picture);
    QVERIFY(canvas);
    ColorTable target(256, rgb(0xFFFFFF));
    target[255] = rgb(0); // where the black cells go
    for (const QPoint &entry : targetEntries)
        target[size_t(entry.x())] = rgb(quint32(entry.y()));

    DrawingSession session(*canvas);
    QSignalSpy table(&session, &DrawingSession::tableChanged);
    session.convertToTable(target);
    QCOMPARE(int(session.canvas().indexAt(QPoint(1, 0))), expected);
    QCOMPARE(int(session.canvas().indexAt(QPoint(0, 0))), 255);
    QCOMPARE(session.canvas().colorTable(), target);
    QCOMPARE(table.count(), 1);
}

void TestDrawingSession::convertedTableIsUndone()
{
    // The small table's four colours are all in the reference palette.
    DrawingSession session(smallCanvas({"0123"}));
    const ColorTable before = session.canvas().colorTable();
    QSignalSpy table(&session, &DrawingSession::tableChanged);
    QSignalSpy cells(&session, &DrawingSession::cellsChanged);
    session.convertToTable(defaultPalette());
    // Black is the reference's last entry, white its first, then pure red and green.
    QCOMPARE(int(session.canvas().indexAt(QPoint(0, 0))), 255);
    QCOMPARE(int(session.canvas().indexAt(QPoint(1, 0))), 0);
    QCOMPARE(int(session.canvas().indexAt(QPoint(2, 0))), 35);
    QCOMPARE(int(session.canvas().indexAt(QPoint(3, 0))), 185);
    QCOMPARE(int(session.canvas().indexAt(QPoint(31, 31))), 255);
    QCOMPARE(session.canvas().colorTable(), defaultPalette());
    QCOMPARE(cells.count(), 1);
    QCOMPARE(cells.first().at(0).toRect(), QRect(0, 0, 32, 32));
    // The secondary colour, the old table's last index, is still an index of the new one.
    QCOMPARE(int(session.color(DrawingButton::Secondary)), 3);

    session.undo();
    QCOMPARE(session.canvas().colorTable(), before);
    QCOMPARE(window(session.canvas()).first(), QStringLiteral(".123.."));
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
    if (!differs || reference.size() != 256)
        return;
    session.convertToTable(reference);
    QVERIFY(!session.tableDiffersFrom(reference));
    session.undo();
    QVERIFY(session.tableDiffersFrom(reference));
}

QTEST_GUILESS_MAIN(TestDrawingSession)
#include "tst_drawing_session.moc"
