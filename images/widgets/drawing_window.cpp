#include "drawing_window.h"

#include "bitmap_image.h"
#include "canvas_image.h"
#include "canvas_preview.h"
#include "drawing_session.h"
#include "form_look.h"
#include "language_texts.h"
#include "palette_view.h"
#include "pixel_canvas_view.h"
#include "reference_palette.h"
#include "text_table.h"
#include "user_prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room the window needs beside and below the canvas: the tool bars, the
// palette, the buttons and the window frame.
constexpr QSize RoomAroundCanvas(380, 280);

} // namespace

DrawingWindow::DrawingWindow(PixelCanvas canvas, const Bitmap &picture, const TextTable &labels,
                             const QString &programDir, UserPrompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_labels(labels)
    , m_prompts(prompts)
    , m_reference(canvas.kind() == ImageKind::Picture ? readReferencePalette(programDir)
                                                      : std::nullopt)
    , m_picture(picture)
{
    const ImageKind kind = canvas.kind();
    m_session = new DrawingSession(std::move(canvas), this);
    setWindowTitle(windowCaption(label(kind == ImageKind::Picture ? LabelLine::DrawPictureCaption
                                                                  : LabelLine::DrawMaskCaption)));
    setFaceName(this, faceName(labels));

    m_canvasView = new PixelCanvasView(*m_session);
    if (kind == ImageKind::Mask)
        m_canvasView->setUnderlay(
            bitmapToImage(m_picture, QSize(PixelCanvas::Side, PixelCanvas::Side)));
    const QScreen *shown = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available =
        shown ? shown->availableGeometry().size() - RoomAroundCanvas : QSize(256, 256);
    m_canvasView->setZoom(PixelCanvasView::fittingZoom(available));
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_canvasView);
    m_scroll->setAlignment(Qt::AlignCenter);
    keepCanvasInSight();

    m_preview = new CanvasPreview(*m_session);
    m_paletteView = new PaletteView(*m_session);
    m_buttonColours = new QLabel;
    m_convert = new QPushButton(label(LabelLine::ConvertButton));
    m_convert->setAutoDefault(false);
    m_cursorInfo = new QLabel;
    m_cursorInfo->setMinimumWidth(m_paletteView->sizeHint().width());

    auto *toolBar = new QToolBar;
    toolBar->setOrientation(Qt::Vertical);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildTools(toolBar);
    auto *commandBar = new QToolBar;
    commandBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *editBar = new QToolBar;
    editBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildCommands(commandBar, editBar);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(label(LabelLine::OkButton), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(label(LabelLine::CancelButton), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DrawingWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DrawingWindow::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(m_preview);
    side->addWidget(m_paletteView);
    side->addWidget(m_buttonColours);
    side->addWidget(m_convert);
    side->addWidget(m_cursorInfo);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(toolBar);
    middle->addWidget(m_scroll, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(commandBar);
    layout->addWidget(editBar);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    connect(m_canvasView, &PixelCanvasView::hoveredCellChanged, this,
            &DrawingWindow::showCursorInfo);
    connect(m_session, &DrawingSession::cellsChanged, this, &DrawingWindow::showCursorInfo);
    connect(m_session, &DrawingSession::tableChanged, this, [this] {
        showCursorInfo();
        judgePalette();
    });
    connect(m_session, &DrawingSession::colorChanged, this, &DrawingWindow::showButtonColours);
    connect(m_session, &DrawingSession::historyChanged, this, [this] {
        m_undo->setEnabled(m_session->canUndo());
        m_redo->setEnabled(m_session->canRedo());
    });
    connect(m_convert, &QPushButton::clicked, this, [this] {
        if (m_reference)
            m_session->convertToTable(*m_reference);
    });

    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    showButtonColours();
    judgePalette();
}

DrawingWindow::~DrawingWindow() = default;

void DrawingWindow::keepCanvasInSight()
{
    // Opens with the whole canvas in sight; zoomed in further, it scrolls.
    const int frame = 2 * m_scroll->frameWidth();
    m_scroll->setMinimumSize(m_canvasView->size() + QSize(frame, frame));
}

void DrawingWindow::showLook(const DrawingWindowLook &look)
{
    if (look.zoom) {
        m_canvasView->setZoom(*look.zoom);
        keepCanvasInSight();
    }
    if (look.grid) {
        // setChecked() does not trigger the action.
        m_grid->setChecked(*look.grid);
        m_canvasView->setGridShown(*look.grid);
    }
    const std::optional<DrawingWindowLook::ButtonColours> &colours =
        m_session->canvas().kind() == ImageKind::Picture ? look.pictureColours : look.maskColours;
    if (colours) {
        m_session->setColor(DrawingButton::Primary, std::uint8_t((*colours)[0]));
        m_session->setColor(DrawingButton::Secondary, std::uint8_t((*colours)[1]));
    }
}

DrawingWindowLook DrawingWindow::lookNow(DrawingWindowLook look) const
{
    look.geometry = isVisible() || m_closedGeometry.isEmpty() ? saveGeometry() : m_closedGeometry;
    look.zoom = m_canvasView->zoom();
    look.grid = m_canvasView->gridShown();
    const DrawingWindowLook::ButtonColours colours{m_session->color(DrawingButton::Primary),
                                                   m_session->color(DrawingButton::Secondary)};
    if (m_session->canvas().kind() == ImageKind::Picture)
        look.pictureColours = colours;
    else
        look.maskColours = colours;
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
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            label(name), keys.first().toString(QKeySequence::NativeText)));
    }
    return action;
}

void DrawingWindow::buildTools(QToolBar *bar)
{
    struct Tool
    {
        DrawingTool tool;
        LabelLine::Line name;
        Qt::Key key;
        const char *objectName;
    };
    const Tool tools[] = {
        {DrawingTool::Pencil, LabelLine::PencilTool, Qt::Key_P, "pencil"},
        {DrawingTool::Line, LabelLine::LineTool, Qt::Key_L, "line"},
        {DrawingTool::Rectangle, LabelLine::RectangleTool, Qt::Key_R, "rectangle"},
        {DrawingTool::FilledRectangle, LabelLine::FilledRectangleTool, Qt::Key_F,
         "filledRectangle"},
        {DrawingTool::Fill, LabelLine::FillTool, Qt::Key_G, "fill"},
        {DrawingTool::Picker, LabelLine::PickerTool, Qt::Key_I, "picker"},
    };
    auto *group = new QActionGroup(this);
    for (const Tool &tool : tools) {
        QAction *action = addCommand(tool.name, {QKeySequence(tool.key)}, tool.objectName);
        action->setCheckable(true);
        action->setChecked(m_session->tool() == tool.tool);
        group->addAction(action);
        bar->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, which = tool.tool] { m_session->setTool(which); });
        connect(m_session, &DrawingSession::toolChanged, action,
                [action, which = tool.tool](DrawingTool now) {
                    if (now == which)
                        action->setChecked(true);
                });
    }
}

void DrawingWindow::buildCommands(QToolBar *bar, QToolBar *editBar)
{
    const auto command = [this](QToolBar *onto, LabelLine::Line name,
                                const QList<QKeySequence> &keys, const char *objectName, auto run) {
        QAction *action = addCommand(name, keys, objectName);
        onto->addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    command(bar, LabelLine::FlipHorizontalCommand, {QKeySequence(Qt::Key_H)}, "flipHorizontal",
            [this] { m_session->flipHorizontal(); });
    command(bar, LabelLine::FlipVerticalCommand, {QKeySequence(Qt::Key_V)}, "flipVertical",
            [this] { m_session->flipVertical(); });
    command(bar, LabelLine::RotateCommand, {QKeySequence(Qt::Key_T)}, "rotate",
            [this] { m_session->rotateClockwise(); });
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
        QAction *action =
            command(bar, LabelLine::ShiftCommand, {QKeySequence(shift.key)}, shift.objectName,
                    [this, d = shift.direction] { m_session->shift(d); });
        action->setText(shift.arrow);
    }
    command(bar, LabelLine::ClearCommand, {QKeySequence(Qt::Key_Delete)}, "clear",
            [this] { m_session->clearToSecondary(); });
    if (m_session->canvas().kind() == ImageKind::Mask) {
        command(bar, LabelLine::FromPictureCommand, {}, "fromPicture",
                [this] { m_session->maskFromPicture(m_picture); });
    }
    m_grid = command(bar, LabelLine::GridCommand, {}, "grid",
                     [this](bool shown) { m_canvasView->setGridShown(shown); });
    m_grid->setCheckable(true);
    m_grid->setChecked(m_canvasView->gridShown());

    // Ctrl+= too: plus is a shifted key on many keyboards.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    zoomInKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    m_undo = command(editBar, LabelLine::UndoCommand, QKeySequence::keyBindings(QKeySequence::Undo),
                     "undo", [this] { m_session->undo(); });
    // Ctrl+Y too, the Redo key of many programs, where the platform's Redo
    // lacks it (a key twice in one action would make it ambiguous).
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    m_redo =
        command(editBar, LabelLine::RedoCommand, redoKeys, "redo", [this] { m_session->redo(); });
    command(editBar, LabelLine::CopyCommand, QKeySequence::keyBindings(QKeySequence::Copy), "copy",
            [this] { copyToClipboard(); });
    command(editBar, LabelLine::PasteCommand, QKeySequence::keyBindings(QKeySequence::Paste),
            "paste", [this] { pasteFromClipboard(); });
    command(editBar, LabelLine::ZoomInCommand, zoomInKeys, "zoomIn",
            [this] { m_canvasView->zoomIn(); });
    command(editBar, LabelLine::ZoomOutCommand, QKeySequence::keyBindings(QKeySequence::ZoomOut),
            "zoomOut", [this] { m_canvasView->zoomOut(); });
}

void DrawingWindow::showCursorInfo()
{
    const std::optional<QPoint> cell = m_canvasView->hoveredCell();
    if (!cell) {
        m_cursorInfo->clear();
        return;
    }
    const PixelCanvas &canvas = m_session->canvas();
    const std::uint8_t index = canvas.indexAt(*cell);
    m_cursorInfo->setText(label(LabelLine::CellUnderCursor)
                              .arg(QString::number(cell->x()), QString::number(cell->y()),
                                   QString::number(index),
                                   QColor(canvasColour(canvas, index)).name()));
}

void DrawingWindow::showButtonColours()
{
    m_buttonColours->setText(label(LabelLine::ButtonColours)
                                 .arg(QString::number(m_session->color(DrawingButton::Primary)),
                                      QString::number(m_session->color(DrawingButton::Secondary))));
}

void DrawingWindow::judgePalette()
{
    m_convert->setVisible(m_reference && m_session->tableDiffersFrom(*m_reference));
}

void DrawingWindow::copyToClipboard()
{
    QGuiApplication::clipboard()->setImage(canvasImage(m_session->canvas()));
}

void DrawingWindow::pasteFromClipboard()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    // Only the top-left corner the canvas takes is handed on, however large
    // the image.
    const QImage corner = image
                              .copy(0, 0, std::min(image.width(), int(PixelCanvas::Side)),
                                    std::min(image.height(), int(PixelCanvas::Side)))
                              .convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(size_t(corner.width() * corner.height()));
    for (int y = 0; y < corner.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(corner.constScanLine(y));
        pixels.insert(pixels.end(), row, row + corner.width());
    }
    m_session->paste(corner.width(), corner.height(), pixels);
}

void DrawingWindow::accept()
{
    if (m_session->strokeRunning())
        m_session->cancelStroke();
    m_drawn.reset();
    if (m_session->isModified())
        m_drawn = m_session->canvas().toBitmap();
    QDialog::accept();
}

void DrawingWindow::done(int result)
{
    m_closedGeometry = saveGeometry();
    QDialog::done(result);
}

void DrawingWindow::reject()
{
    // Escape while a shape is dragged takes back only that stroke.
    if (m_session->strokeRunning()) {
        m_session->cancelStroke();
        return;
    }
    if (m_session->isModified()
        && !m_prompts.askToDiscard(label(LabelLine::DiscardDrawingQuestion)))
        return;
    m_drawn.reset();
    QDialog::reject();
}
