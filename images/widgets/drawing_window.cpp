/*
 * Builds the window in which a treasure's picture, its mask or both are drawn, and sends its
 * commands to the session being edited. The commands ask session() afresh each time, so one set of
 * buttons serves both kinds, and showEditedKind() points the views at the other session after a
 * switch. Signals of the sessions flow back to refresh buttons and labels, most of them filtered
 * to the edited kind. accept() fills the results that drawn() hands out, reject() empties them,
 * and done() keeps the geometry for lookNow().
 */
#include "drawing_window.h"

#include "art_render.h"
#include "bitmap_image.h"
#include "canvas_image.h"
#include "canvas_scroll_area.h"
#include "drawing_session.h"
#include "form_look.h"
#include "language_texts.h"
#include "palette_view.h"
#include "pixel_canvas_view.h"
#include "reference_palette.h"
#include "text_table.h"
#include "treasure_drawing.h"
#include "treasure_previews.h"
#include "user_prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room the window needs beside and below the canvas: the tool bars, the
// previews, the palette, the buttons and the window frame.
constexpr QSize RoomAroundCanvas(400, 200);
constexpr QSize IconSize(24, 24);

// Puts a lone canvas into the form the main constructor takes, filed under its own kind; the place
// for the other kind stays empty.
TreasureCanvases oneCanvas(PixelCanvas canvas)
{
    TreasureCanvases canvases;
    // Set before the canvas is moved from below.
    canvases.first = canvas.kind();
    (canvas.kind() == ImageKind::Picture ? canvases.picture : canvases.mask) = std::move(canvas);
    return canvases;
}

// The cells this window copies, of a picture or a mask, as a PNG: pasted
// back into the same kind exactly, whatever the mask hides.
QString cellsMimeType(ImageKind kind)
{
    return kind == ImageKind::Picture ? QStringLiteral("application/x-hoardwick-picture-cells")
                                      : QStringLiteral("application/x-hoardwick-mask-cells");
}

// Expects width * height values in row order, as argbPixels() lays them out. Each row is copied to
// where scanLine() says it starts.
QImage argbImage(const ArgbPixels &pixels)
{
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(pixels.pixels.begin() + std::ptrdiff_t(y) * pixels.width, pixels.width,
                    reinterpret_cast<QRgb *>(image.scanLine(y)));
    return image;
}

// The reverse of argbImage(), with a limit: an image of 100 by 20 gives the left 32 columns of its
// 20 rows, stored one row after another.
ArgbPixels argbPixels(const QImage &image)
{
    // Only the part the canvas can take is handed on, however large.
    const QImage corner = image
                              .copy(0, 0, std::min(image.width(), int(PixelCanvas::Side)),
                                    std::min(image.height(), int(PixelCanvas::Side)))
                              .convertToFormat(QImage::Format_ARGB32);
    ArgbPixels pixels;
    pixels.width = corner.width();
    pixels.height = corner.height();
    pixels.pixels.reserve(size_t(corner.width() * corner.height()));
    for (int y = 0; y < corner.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(corner.constScanLine(y));
        pixels.pixels.insert(pixels.pixels.end(), row, row + corner.width());
    }
    return pixels;
}

// The keys as the platform writes them, for a tool tip: the pencil's two give "B, P". No keys give
// an empty string.
QString keyNames(const QList<QKeySequence> &keys)
{
    QStringList names;
    for (const QKeySequence &key : keys)
        names << key.toString(QKeySequence::NativeText);
    return names.join(QStringLiteral(", "));
}

} // namespace

// For a single kind: delegates with no canvas for the other one and a default Bitmap as the mask.
DrawingWindow::DrawingWindow(PixelCanvas canvas, const Bitmap &picture, const TextTable &labels,
                             const QString &programDir, UserPrompts &prompts, QWidget *parent)
    : DrawingWindow(oneCanvas(std::move(canvas)), picture, Bitmap(), labels, programDir, prompts,
                    parent)
{
}

// The order of the steps counts. The drawing comes first, as views and actions are built on its
// sessions; the canvas view comes before the tool bars, since buildCommands() reads its grid
// state; showEditedKind() comes after both, as it sets actions they made. The reference palette is
// read in the initialiser list, before canvases is moved from, and only if there is a picture to
// draw.
DrawingWindow::DrawingWindow(TreasureCanvases canvases, const Bitmap &picture, const Bitmap &mask,
                             const TextTable &labels, const QString &programDir,
                             UserPrompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_labels(labels)
    , m_prompts(prompts)
    , m_reference(canvases.picture ? readReferencePalette(programDir) : std::nullopt)
{
    // Has to run before the tool bars look for their icons: a resource in a static library may not
    // register itself.
    Q_INIT_RESOURCE(drawing);
    m_drawing = new TreasureDrawing(std::move(canvases), picture, mask, this);
    setFaceName(this, faceName(labels));

    // No parents are given here: the scroll area takes the view over, and the layouts below give
    // the other widgets theirs.
    m_canvasView = new PixelCanvasView(m_drawing->edited());
    m_scroll = new CanvasScrollArea(m_canvasView);
    const QScreen *shown = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // An available area of 1920 by 1040 leaves 1520 by 840 for the canvas. Without a screen a
    // fixed size serves instead.
    const QSize available =
        shown ? shown->availableGeometry().size() - RoomAroundCanvas : QSize(256, 256);
    // Set before sizeHint() is asked at the end, because the scroll area's hint follows the view's
    // size at its zoom.
    m_canvasView->setZoom(PixelCanvasView::fittingZoom(available));
    m_scroll->setMaximumOpeningSize(available);

    m_previews =
        new TreasurePreviews(*m_drawing,
                             {label(LabelLine::PictureCaption), label(LabelLine::MaskCaption),
                              label(LabelLine::GameViewCaption)});
    m_paletteView = new PaletteView(m_drawing->edited());
    m_buttonColours = new QLabel;
    m_convert = new QPushButton(label(LabelLine::ConvertButton));
    // Push buttons in a dialog are auto-default unless told otherwise; this one must not take
    // Enter away from OK.
    m_convert->setAutoDefault(false);
    m_convert->setFocusPolicy(Qt::NoFocus);
    m_cursorInfo = new QLabel;
    m_cursorInfo->setWordWrap(true);
    auto *switchHint = new QLabel(label(LabelLine::SwitchKindHint));
    switchHint->setWordWrap(true);

    auto *toolBar = new QToolBar;
    toolBar->setOrientation(Qt::Vertical);
    toolBar->setIconSize(IconSize);
    buildTools(toolBar);
    auto *commandBar = new QToolBar;
    commandBar->setIconSize(IconSize);
    buildCommands(commandBar);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(label(LabelLine::OkButton), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    // An Enter that keyPressEvent() passes on to QDialog presses this button, though it has no
    // focus.
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(label(LabelLine::CancelButton), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The keys stay with the canvas: Space there drags it, it never
    // presses a button.
    for (QPushButton *button : {ok, cancel})
        button->setFocusPolicy(Qt::NoFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &DrawingWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DrawingWindow::reject);

    // A column of its own width: a long line (a language without spaces
    // to break at) wraps in it instead of narrowing the canvas.
    auto *sidePanel = new QWidget;
    // Wide enough for the previews and for the palette at its widest, so that the canvas keeps its
    // room whichever palette is shown.
    sidePanel->setFixedWidth(std::max(m_previews->sizeHint().width(), PaletteView::widestWidth()));
    auto *side = new QVBoxLayout(sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_previews);
    side->addWidget(switchHint);
    side->addWidget(m_paletteView);
    side->addWidget(m_buttonColours);
    side->addWidget(m_convert);
    side->addWidget(m_cursorInfo);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(toolBar);
    // The stretch gives the canvas the width the window gains.
    middle->addWidget(m_scroll, 1);
    middle->addWidget(sidePanel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(commandBar);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    connect(m_canvasView, &PixelCanvasView::hoveredCellChanged, this,
            &DrawingWindow::showCursorInfo);
    // The sessions stay connected for the window's whole life instead of being reconnected at each
    // switch. What is missed while a kind is not edited, showEditedKind() makes up for when its
    // turn comes.
    for (const ImageKind kind : ImageKinds) {
        DrawingSession *drawn = m_drawing->session(kind);
        if (!drawn)
            continue;
        // Wraps a slot so that it runs only while its kind is edited. The kind is compared when
        // the signal arrives, not when it is connected. The wrapper takes no arguments, so it fits
        // signals whatever they carry.
        const auto ifEdited = [this, kind](auto run) {
            return [this, kind, run] {
                if (m_drawing->editedKind() == kind)
                    run();
            };
        };
        connect(drawn, &DrawingSession::cellsChanged, this, ifEdited([this] { showCursorInfo(); }));
        // A new table can change the colour under the pointer as well as whether the table differs
        // from the reference palette.
        connect(drawn, &DrawingSession::tableChanged, this, ifEdited([this] {
                    showCursorInfo();
                    judgePalette();
                }));
        connect(drawn, &DrawingSession::colorChanged, this,
                ifEdited([this] { showButtonColours(); }));
        connect(drawn, &DrawingSession::historyChanged, this, ifEdited([this] {
                    m_undo->setEnabled(session().canUndo());
                    m_redo->setEnabled(session().canRedo());
                }));
    }
    connect(m_drawing, &TreasureDrawing::editedKindChanged, this, &DrawingWindow::showEditedKind);
    connect(m_convert, &QPushButton::clicked, this, [this] {
        // judgePalette() hides the button in the other cases; the test here also keeps an empty
        // m_reference from being read.
        if (m_reference && m_drawing->editedKind() == ImageKind::Picture)
            session().convertToTable(*m_reference);
    });

    // Every button in sight: a tool bar narrower than its buttons would
    // hide the last behind a menu.
    commandBar->setMinimumWidth(commandBar->sizeHint().width());
    toolBar->setMinimumHeight(toolBar->sizeHint().height());
    // No switch of kind has been signalled yet, so the first state is set by a direct call.
    showEditedKind();
    m_canvasView->setFocus();
    // As large as the canvas at its zoom asks, where the screen has room
    // (a window's own first size is at most two thirds of the screen).
    const QSize wanted = sizeHint();
    resize(shown ? wanted.boundedTo(shown->availableGeometry().size()) : wanted);
}

DrawingWindow::~DrawingWindow() = default;

// Ask again at each use instead of keeping the reference: after a switch of kind, a kept one would
// still name the session edited before.
DrawingSession &DrawingWindow::session()
{
    return m_drawing->edited();
}

// Filled by accept() with what changed() gave for the kind and emptied by reject(), so it is to be
// read after the window has closed.
std::optional<Bitmap> DrawingWindow::drawn(ImageKind kind) const
{
    return kind == ImageKind::Picture ? m_drawnPicture : m_drawnMask;
}

// Brings everything that shows or acts on one kind over to the session edited now. Undo and redo,
// the button colours, the cell under the pointer and the convert button are all refreshed, because
// the signals of this session were ignored while the other was edited.
void DrawingWindow::showEditedKind()
{
    const ImageKind kind = m_drawing->editedKind();
    DrawingSession &edited = m_drawing->edited();
    setWindowTitle(windowCaption(label(kind == ImageKind::Picture ? LabelLine::DrawPictureCaption
                                                                  : LabelLine::DrawMaskCaption)));
    // The mask is drawn with the picture under it, cut to the size of the canvas. The null image
    // takes the underlay away again when the picture itself is edited.
    m_canvasView->setUnderlay(kind == ImageKind::Mask ? bitmapToImage(
                                  m_drawing->picture(), QSize(PixelCanvas::Side, PixelCanvas::Side))
                                                      : QImage());
    m_canvasView->setSession(edited);
    m_paletteView->setSession(edited);
    m_fromPicture->setVisible(kind == ImageKind::Mask);
    // There is something to switch to only when both kinds are drawn.
    m_switchKind->setEnabled(m_drawing->draws(ImageKind::Picture)
                             && m_drawing->draws(ImageKind::Mask));
    m_undo->setEnabled(edited.canUndo());
    m_redo->setEnabled(edited.canRedo());
    showButtonColours();
    showCursorInfo();
    judgePalette();
}

// Applies a remembered look part by part; a part that is empty leaves what the window has. The
// geometry is not touched here, and colours for a kind without a session are passed over.
void DrawingWindow::showLook(const DrawingWindowLook &look)
{
    if (look.zoom)
        m_canvasView->setZoom(*look.zoom);
    if (look.grid) {
        // setChecked() does not trigger the action.
        m_grid->setChecked(*look.grid);
        m_canvasView->setGridShown(*look.grid);
    }
    for (const ImageKind kind : ImageKinds) {
        DrawingSession *session = m_drawing->session(kind);
        const std::optional<DrawingWindowLook::ButtonColours> &colours =
            kind == ImageKind::Picture ? look.pictureColours : look.maskColours;
        if (session && colours) {
            // The primary button's colour is first in the array and the secondary's second, the
            // order in which lookNow() writes them.
            session->setColor(DrawingButton::Primary, std::uint8_t((*colours)[0]));
            session->setColor(DrawingButton::Secondary, std::uint8_t((*colours)[1]));
        }
    }
}

// Overwrites the parts this window knows in the look it is given and returns the result. The
// colours of a kind without a session stay as they came in, so a window that draws only a mask
// does not lose those remembered for the picture.
DrawingWindowLook DrawingWindow::lookNow(DrawingWindowLook look) const
{
    // The live geometry counts while the window is visible or if it was never closed; after
    // closing, the one done() saved does.
    look.geometry = isVisible() || m_closedGeometry.isEmpty() ? saveGeometry() : m_closedGeometry;
    look.zoom = m_canvasView->zoom();
    look.grid = m_canvasView->gridShown();
    for (const ImageKind kind : ImageKinds) {
        const DrawingSession *session = m_drawing->session(kind);
        if (!session)
            continue;
        const DrawingWindowLook::ButtonColours colours{session->color(DrawingButton::Primary),
                                                       session->color(DrawingButton::Secondary)};
        (kind == ImageKind::Picture ? look.pictureColours : look.maskColours) = colours;
    }
    return look;
}

QString DrawingWindow::label(LabelLine::Line line) const
{
    return labelText(m_labels, line);
}

QAction *DrawingWindow::addCommand(LabelLine::Line name, const QList<QKeySequence> &keys,
                                   const char *objectName)
{
    auto *action = new QAction(label(name), this);
    action->setObjectName(QString::fromLatin1(objectName));
    const QString icon = QStringLiteral(":/drawing/%1.png").arg(QLatin1String(objectName));
    // Without an icon file the tool button shows the action's text.
    if (QFile::exists(icon)) {
        QIcon shown(icon);
        shown.addFile(QStringLiteral(":/drawing/%1@2x.png").arg(QLatin1String(objectName)));
        action->setIcon(shown);
    }
    // Without keys the action keeps the tool tip Qt makes from its text, unless the caller sets
    // another.
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(label(name), keyNames(keys)));
    }
    return action;
}

// Makes one checkable button for each tool, then the colour swap and the two mirrors. A click goes
// to the edited session; the buttons in turn follow the sessions' signals and the switch of kind,
// so they stay right when a tool or mirror is changed by other means than the bar.
void DrawingWindow::buildTools(QToolBar *bar)
{
    // A key may be used only once in the window, the commands of buildCommands() included (X, H,
    // V, T, Tab and the arrows among them): Qt finds a key shared by two enabled actions ambiguous
    // and triggers neither.
    struct Tool
    {
        DrawingTool tool;
        LabelLine::Line name;
        QList<QKeySequence> keys;
        const char *objectName;
    };
    const Tool tools[] = {
        {DrawingTool::Pencil, LabelLine::PencilTool, {Qt::Key_B, Qt::Key_P}, "pencil"},
        {DrawingTool::Line, LabelLine::LineTool, {Qt::Key_L}, "line"},
        {DrawingTool::Rectangle, LabelLine::RectangleTool, {Qt::Key_U, Qt::Key_R}, "rectangle"},
        {DrawingTool::FilledRectangle,
         LabelLine::FilledRectangleTool,
         {Qt::SHIFT | Qt::Key_U, Qt::Key_F},
         "filledRectangle"},
        {DrawingTool::Fill, LabelLine::FillTool, {Qt::Key_G}, "fill"},
        {DrawingTool::Picker, LabelLine::PickerTool, {Qt::Key_I}, "picker"},
        {DrawingTool::Select, LabelLine::SelectTool, {Qt::Key_M}, "select"},
        {DrawingTool::Eraser, LabelLine::EraserTool, {Qt::Key_E}, "eraser"},
    };
    // The group is exclusive by default: checking one action unchecks the one before, so the
    // handlers below only ever check and need not uncheck.
    auto *group = new QActionGroup(this);
    for (const Tool &tool : tools) {
        QAction *action = addCommand(tool.name, tool.keys, tool.objectName);
        action->setCheckable(true);
        action->setChecked(session().tool() == tool.tool);
        group->addAction(action);
        bar->addAction(action);
        // The tool is captured by value, since the table it comes from is gone when this function
        // returns.
        connect(action, &QAction::triggered, this,
                [this, which = tool.tool] { session().setTool(which); });
        for (const ImageKind kind : ImageKinds) {
            if (DrawingSession *s = m_drawing->session(kind)) {
                connect(s, &DrawingSession::toolChanged, action,
                        [action, which = tool.tool](DrawingTool now) {
                            // This does not lead back to setTool(), which hangs on triggered;
                            // setChecked() sends toggled.
                            if (now == which)
                                action->setChecked(true);
                        });
            }
        }
        // Each session has its own tool, so after a switch the button to be checked may be another
        // one.
        connect(m_drawing, &TreasureDrawing::editedKindChanged, action,
                [this, action, which = tool.tool] {
                    if (session().tool() == which)
                        action->setChecked(true);
                });
    }
    // Found by the object name in the table above. The hint is added as a second line, after the
    // name and keys that addCommand() put there.
    if (QAction *fill = findChild<QAction *>(QStringLiteral("fill")))
        fill->setToolTip(fill->toolTip() + QLatin1Char('\n') + label(LabelLine::ReplaceColourHint));

    bar->addSeparator();
    QAction *swap =
        addCommand(LabelLine::SwapColoursCommand, {QKeySequence(Qt::Key_X)}, "swapColours");
    bar->addAction(swap);
    connect(swap, &QAction::triggered, this, [this] { session().swapColors(); });
    struct Mirror
    {
        LabelLine::Line name;
        const char *objectName;
        bool leftRight;
    };
    for (const Mirror &mirror :
         {Mirror{LabelLine::MirrorHorizontalCommand, "mirrorHorizontal", true},
          Mirror{LabelLine::MirrorVerticalCommand, "mirrorVertical", false}}) {
        QAction *action = addCommand(mirror.name, {}, mirror.objectName);
        action->setToolTip(label(mirror.name));
        action->setCheckable(true);
        bar->addAction(action);
        const bool leftRight = mirror.leftRight;
        // Unlike triggered, toggled also follows a setChecked() from code, which is why show
        // blocks it below.
        connect(action, &QAction::toggled, this, [this, leftRight](bool on) {
            if (leftRight)
                session().setMirrorLeftRight(on);
            else
                session().setMirrorTopBottom(on);
        });
        // Each kind keeps its own mirrors; the button shows the edited one's.
        const auto show = [this, action, leftRight] {
            // Without the block, toggled would call the session's setter again from within the
            // handling of its own mirrorChanged.
            const QSignalBlocker quiet(action);
            action->setChecked(leftRight ? session().mirrorsLeftRight()
                                         : session().mirrorsTopBottom());
        };
        connect(m_drawing, &TreasureDrawing::editedKindChanged, action, show);
        for (const ImageKind kind : ImageKinds) {
            if (DrawingSession *s = m_drawing->session(kind))
                connect(s, &DrawingSession::mirrorChanged, action, show);
        }
    }
}

// Adds the commands to the bar in the order they are made here. The actions kept as members are
// those whose state is set later or read from elsewhere: undo and redo, the mask from the picture,
// the switch of kind and the grid.
void DrawingWindow::buildCommands(QToolBar *bar)
{
    // Makes the action, puts it on the bar and connects it. run may take the checked state that
    // triggered carries, as the grid's does, or no argument.
    const auto command = [this, bar](LabelLine::Line name, const QList<QKeySequence> &keys,
                                     const char *objectName, auto run) {
        QAction *action = addCommand(name, keys, objectName);
        bar->addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    m_undo = command(LabelLine::UndoCommand, QKeySequence::keyBindings(QKeySequence::Undo), "undo",
                     [this] { session().undo(); });
    // Ctrl+Y too, the Redo key of many programs, where the platform's Redo
    // lacks it (a key twice in one action would make it ambiguous).
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    m_redo = command(LabelLine::RedoCommand, redoKeys, "redo", [this] { session().redo(); });
    bar->addSeparator();
    command(LabelLine::CutCommand, QKeySequence::keyBindings(QKeySequence::Cut), "cut", [this] {
        // Without this test a cut would still copy, as copyToClipboard() takes the whole canvas
        // when nothing is selected.
        if (!session().hasSelection())
            return;
        // Copied first, while the selected cells are still there.
        copyToClipboard();
        session().deleteSelection();
    });
    command(LabelLine::CopyCommand, QKeySequence::keyBindings(QKeySequence::Copy), "copy",
            [this] { copyToClipboard(); });
    command(LabelLine::PasteCommand, QKeySequence::keyBindings(QKeySequence::Paste), "paste",
            [this] { pasteFromClipboard(); });
    // The selection's cells, or without one every cell.
    command(LabelLine::ClearCommand, {QKeySequence(Qt::Key_Delete)}, "clear", [this] {
        if (session().hasSelection())
            session().deleteSelection();
        else
            session().clearToSecondary();
    });
    command(LabelLine::SelectAllCommand, QKeySequence::keyBindings(QKeySequence::SelectAll),
            "selectAll", [this] { session().selectAll(); });
    bar->addSeparator();
    command(LabelLine::FlipHorizontalCommand, {QKeySequence(Qt::Key_H)}, "flipHorizontal",
            [this] { session().flipHorizontal(); });
    command(LabelLine::FlipVerticalCommand, {QKeySequence(Qt::Key_V)}, "flipVertical",
            [this] { session().flipVertical(); });
    command(LabelLine::RotateCommand, {QKeySequence(Qt::Key_T)}, "rotate",
            [this] { session().rotateClockwise(); });
    struct Shift
    {
        PixelCanvas::Direction direction;
        Qt::Key key;
        QString arrow;
        const char *objectName;
    };
    const Shift shifts[] = {
        {PixelCanvas::Direction::Left, Qt::Key_Left, QStringLiteral("\u2190"), "shiftLeft"},
        {PixelCanvas::Direction::Right, Qt::Key_Right, QStringLiteral("\u2192"), "shiftRight"},
        {PixelCanvas::Direction::Up, Qt::Key_Up, QStringLiteral("\u2191"), "shiftUp"},
        {PixelCanvas::Direction::Down, Qt::Key_Down, QStringLiteral("\u2193"), "shiftDown"},
    };
    for (const Shift &shift : shifts) {
        // The arrow keys are shortcuts of these actions, so they do not scroll the area around the
        // canvas.
        QAction *action = command(LabelLine::ShiftCommand, {QKeySequence(shift.key)},
                                  shift.objectName, [this, d = shift.direction] {
                                      // With a selection the arrows nudge it instead.
                                      if (session().hasSelection())
                                          session().moveSelection(d);
                                      else
                                          session().shift(d);
                                  });
        // The four share one label, so an arrow tells them apart. The tool tip was set by
        // addCommand() and keeps the label and the key.
        action->setText(shift.arrow);
    }
    bar->addSeparator();
    // showEditedKind() hides the action while the picture is edited; the test keeps the command to
    // the mask's session in any case.
    m_fromPicture = command(LabelLine::FromPictureCommand, {}, "fromPicture", [this] {
        if (m_drawing->editedKind() == ImageKind::Mask)
            session().maskFromPicture(m_drawing->picture());
    });
    m_fromPicture->setToolTip(label(LabelLine::FromPictureCommand));
    // Shortcuts are matched before Qt moves the focus, so while this action is enabled Tab
    // switches the kind and the focus stays on the canvas.
    m_switchKind = command(LabelLine::SwitchKindCommand, {QKeySequence(Qt::Key_Tab)}, "switchKind",
                           [this] { m_drawing->editOther(); });
    bar->addSeparator();
    // The action is made checkable just below, so triggered then carries the new state, which goes
    // to the view as it is.
    m_grid = command(LabelLine::GridCommand, {}, "grid",
                     [this](bool shown) { m_canvasView->setGridShown(shown); });
    m_grid->setCheckable(true);
    m_grid->setChecked(m_canvasView->gridShown());
    m_grid->setToolTip(label(LabelLine::GridCommand));
    // Ctrl+= too: plus is a shifted key on many keyboards.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    zoomInKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    command(LabelLine::ZoomInCommand, zoomInKeys, "zoomIn", [this] {
        // Goes through the scroll area and not straight to the view, so that the middle of what is
        // in sight stays in place.
        m_scroll->zoomAroundMiddle(PixelCanvasView::zoomStepAbove(m_canvasView->zoom()));
    });
    command(LabelLine::ZoomOutCommand, QKeySequence::keyBindings(QKeySequence::ZoomOut), "zoomOut",
            [this] {
                m_scroll->zoomAroundMiddle(PixelCanvasView::zoomStepBelow(m_canvasView->zoom()));
            });
    command(LabelLine::FitCommand, {QKeySequence(Qt::CTRL | Qt::Key_0)}, "fit",
            [this] { m_scroll->fit(); });
}

// Tells column, row, index and colour of the cell under the pointer, or nothing when the pointer
// is off the canvas. It runs on changes of cells and table too, as these can alter the cell under
// a pointer at rest.
void DrawingWindow::showCursorInfo()
{
    const std::optional<QPoint> cell = m_canvasView->hoveredCell();
    if (!cell) {
        m_cursorInfo->clear();
        return;
    }
    const PixelCanvas &canvas = session().canvas();
    const std::uint8_t index = canvas.indexAt(*cell);
    // The label's places are filled from the lowest number up: column, row, index, then the colour
    // as #rrggbb.
    m_cursorInfo->setText(label(LabelLine::CellUnderCursor)
                              .arg(QString::number(cell->x()), QString::number(cell->y()),
                                   QString::number(index),
                                   QColor(canvasColour(canvas, index)).name()));
}

// The label's first place takes the primary button's colour index, the second the secondary's.
void DrawingWindow::showButtonColours()
{
    m_buttonColours->setText(label(LabelLine::ButtonColours)
                                 .arg(QString::number(session().color(DrawingButton::Primary)),
                                      QString::number(session().color(DrawingButton::Secondary))));
}

// Offers the conversion only for a picture whose table differs from the reference palette. With no
// reference the first test fails, so the optional is not read and the button stays hidden.
void DrawingWindow::judgePalette()
{
    m_convert->setVisible(m_reference && m_drawing->editedKind() == ImageKind::Picture
                          && session().tableDiffersFrom(*m_reference));
}

// Puts the same area on the clipboard in two forms, of which pasteFromClipboard() prefers the
// window's own. The area is the selection, or the whole canvas without one.
void DrawingWindow::copyToClipboard()
{
    const DrawingSession &edited = session();
    // Cut to the canvas: a selection 8 wide from x = 28 leaves columns 28 to 31.
    const QRect area = edited.hasSelection()
        ? edited.selection().intersected(QRect(0, 0, PixelCanvas::Side, PixelCanvas::Side))
        : QRect(0, 0, PixelCanvas::Side, PixelCanvas::Side);
    const ArgbPixels cells = edited.copySelection();
    // With nothing to copy, the clipboard keeps what it had.
    if (!cells.isValid() || area.isEmpty())
        return;
    auto *data = new QMimeData;
    // For other programs: the treasure as the game shows it, transparent
    // where the mask is.
    data->setImageData(gameImage(m_drawing->picture(), m_drawing->mask()).copy(area));
    // For this window: the very cells of the kind, all opaque.
    if (const FileResult<QByteArray> png = encodePng(argbImage(cells)))
        data->setData(cellsMimeType(m_drawing->editedKind()), *png);
    // The clipboard takes over data, so it is not deleted here. If no PNG could be made, the image
    // for other programs goes out alone.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Prefers this window's own cells of the edited kind and falls back on any image in the clipboard.
// Cells copied from the mask are not found under the picture's type, nor the other way round; such
// a paste takes the game's look instead.
void DrawingWindow::pasteFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QImage image;
    const QString ownCells = cellsMimeType(m_drawing->editedKind());
    if (data->hasFormat(ownCells))
        image = QImage::fromData(data->data(ownCells), "PNG");
    // Also reached when the PNG under the window's own type cannot be read.
    if (image.isNull())
        image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return;
    // Under the pointer when it is over the canvas, else at the top-left
    // of what shows of it.
    const std::optional<QPoint> hovered = m_canvasView->hoveredCell();
    // The viewport's top-left corner, turned into the view's coordinates and then into a cell.
    // Where the canvas is smaller than the area, that corner lies outside it, and the max() below
    // keeps the position from going negative.
    const QPoint shownCorner =
        m_canvasView->cellAt(m_canvasView->mapFrom(m_scroll->viewport(), QPoint(0, 0)));
    const QPoint at =
        hovered ? *hovered : QPoint(std::max(0, shownCorner.x()), std::max(0, shownCorner.y()));
    session().pasteFloating(at, argbPixels(image));
}

// Escape and Enter first finish what is under way in the session, one step a press, and reach
// QDialog only when nothing is left. With a stroke running and a selection, the first Escape ends
// the stroke, the next deals with the selection, and one with neither left goes on to reject().
void DrawingWindow::keyPressEvent(QKeyEvent *event)
{
    DrawingSession &edited = session();
    // Escape while a shape is dragged takes back only that stroke; with a
    // selection it puts a floating one back, or ends it.
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
        if (edited.strokeRunning()) {
            edited.cancelStroke();
            return;
        }
        if (edited.hasSelection()) {
            edited.cancelSelection();
            return;
        }
    }
    // Enter drops a floating selection; otherwise it presses OK.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && edited.selectionFloats()) {
        edited.dropSelection();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Cancels a stroke still running in either kind, so that a half-drawn shape is not stored, then
// takes the results before the base class closes the window.
void DrawingWindow::accept()
{
    for (const ImageKind kind : ImageKinds) {
        DrawingSession *drawn = m_drawing->session(kind);
        if (drawn && drawn->strokeRunning())
            drawn->cancelStroke();
    }
    m_drawnPicture = m_drawing->changed(ImageKind::Picture);
    m_drawnMask = m_drawing->changed(ImageKind::Mask);
    QDialog::accept();
}

// QDialog's accept() and reject() both end here, so the geometry is kept whichever way the window
// closes. It is saved before the base class hides the window.
void DrawingWindow::done(int result)
{
    m_closedGeometry = saveGeometry();
    QDialog::done(result);
}

// Cancel, Escape and the close box come here. Each return before QDialog::reject() leaves the
// window open: after ending a running stroke, which takes a second request to close, and when the
// user does not agree to discard changes.
void DrawingWindow::reject()
{
    if (session().strokeRunning()) {
        session().cancelStroke();
        return;
    }
    if (m_drawing->isModified()
        && !m_prompts.askToDiscard(label(LabelLine::DiscardDrawingQuestion)))
        return;
    // A drawing that is given up hands out nothing, not even results of an earlier accept().
    m_drawnPicture.reset();
    m_drawnMask.reset();
    QDialog::reject();
}
