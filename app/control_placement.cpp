#include "control_placement.h"

#include "layout_growth.h"
#include "treasure_list_box.h"
#include "treasure_list_delegate.h"
#include "ui_main_form.h"

#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <utility>

ControlPlacement::ControlPlacement(QMainWindow &window, const Ui::TMainForm &ui)
    : m_window(window)
    , m_ui(ui)
    , m_layoutClientSize(window.width(), window.property("clientHeight").toInt())
{
    QWidget *client = window.centralWidget();
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        m_layoutGeometry.insert(control, control->geometry());
    // The main window's layout adds the bars' heights to the central
    // widget's minimum.
    client->setMinimumSize(m_layoutClientSize);
    client->installEventFilter(this);
    setClientHeight(m_layoutClientSize.height());
}

int ControlPlacement::barsHeight() const
{
    const int menuHeight = m_window.menuBar()->heightForWidth(m_window.width());
    return (menuHeight > 0 ? menuHeight : m_window.menuBar()->sizeHint().height())
        + m_window.statusBar()->sizeHint().height();
}

int ControlPlacement::clientHeight() const
{
    return m_window.height() - barsHeight();
}

void ControlPlacement::setClientHeight(int clientHeight)
{
    // A maximised or full-screen window's client area is what the bars leave.
    if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    m_window.resize(m_window.width(), clientHeight + barsHeight());
}

bool ControlPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.centralWidget() && event->type() == QEvent::Resize)
        placeControls();
    return QObject::eventFilter(watched, event);
}

void ControlPlacement::placeControls()
{
    // The list needs its frame and room for the scroll bar beside the items.
    // Only extra width can go to the list: at the layout's width (as at a
    // first start) the names, whose measuring takes milliseconds, are not
    // measured.
    const TreasureListBox *list = m_ui.TreasureList;
    const QSize extra = m_window.centralWidget()->size() - m_layoutClientSize;
    const int listWidthForNames = extra.width() <= 0
        ? 0
        : list->widthForWidestName() + 2 * list->frameWidth()
            + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const LayoutGrowth growth =
        shareExtraRoom(extra, listWidthForNames - m_layoutGeometry.value(list).width());
    const int shift = growth.listWidth;
    const int secondMemo = growth.memoHeights[0];
    const int thirdMemo = secondMemo + growth.memoHeights[1];

    // The controls beside the list move with its right edge, the memos'
    // labels with their memo's top; the list's caption stays centred over it.
    const std::pair<QWidget *, QPoint> moved[] = {
        {m_ui.TListLabel, {shift / 2, 0}},    {m_ui.ImageLabel, {shift, 0}},
        {m_ui.MaskLabel, {shift, 0}},         {m_ui.TreasureImage, {shift, 0}},
        {m_ui.TreasureMask, {shift, 0}},      {m_ui.TSCheck, {shift, 0}},
        {m_ui.ImageBase, {shift, 0}},         {m_ui.MaskBase, {shift, 0}},
        {m_ui.NameLabel, {shift, 0}},         {m_ui.ShortName, {shift, 0}},
        {m_ui.DetailLabel, {shift, 0}},       {m_ui.ComLabel, {shift, secondMemo}},
        {m_ui.CopyLabel, {shift, thirdMemo}},
    };
    // Their sizes stay (a label's height follows its font).
    for (const auto &[control, offset] : moved)
        control->move(m_layoutGeometry.value(control).topLeft() + offset);

    const std::pair<QWidget *, QRect> grown[] = {
        {m_ui.TreasureList, {0, 0, growth.listWidth, growth.listHeight}},
        {m_ui.TreasureName, {shift, 0, growth.memoWidth, growth.memoHeights[0]}},
        {m_ui.Comments, {shift, secondMemo, growth.memoWidth, growth.memoHeights[1]}},
        {m_ui.Copyright, {shift, thirdMemo, growth.memoWidth, growth.memoHeights[2]}},
    };
    for (const auto &[control, change] : grown) {
        const QRect laidOut = m_layoutGeometry.value(control);
        control->setGeometry(laidOut.x() + change.x(), laidOut.y() + change.y(),
                             laidOut.width() + change.width(), laidOut.height() + change.height());
    }
}

// The labels are 12 pixels high, the cell height of the face the layout was
// made with; a face with a taller line would lose its descenders, so a label
// grows to its font's line height, up to 16 pixels, where the control below
// it begins. Positions and widths stay as laid out.
void ControlPlacement::fitLabelHeights()
{
    for (QLabel *label : {m_ui.TListLabel, m_ui.ImageLabel, m_ui.MaskLabel, m_ui.NameLabel,
                          m_ui.DetailLabel, m_ui.ComLabel, m_ui.CopyLabel})
        label->resize(label->width(), std::clamp(label->fontMetrics().height(), 12, 16));
}
