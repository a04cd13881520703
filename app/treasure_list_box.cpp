/*
 * Adapts a list view to the treasure slots: one line stays selected in step with the editor, lines
 * are dragged to move their entries, and a hint is painted while the list is empty. A drag carries
 * a mark of the process and list it began in, and the enter, move and drop handlers all test it
 * through draggedSlot. The list never moves an entry itself; a drop only emits entryDropped. Mouse
 * events pass to the view for the left button only.
 */
#include "treasure_list_box.h"

#include "pack_editor.h"
#include "single_selection.h"
#include "treasure_list_accessible.h"
#include "treasure_list_delegate.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The type of what a drag of a line carries: "<process> <list> <slot>".
const QString SlotMimeType = QStringLiteral("application/x-hoardwick-treasure-slot");

// Who is dragging: this process and this list.
QByteArray dragOwner(const void *list)
{
    // The address tells apart two lists of one process, and the process id tells apart lists of
    // two running programs that happen to have the same address.
    return QByteArray::number(QCoreApplication::applicationPid()) + ' '
        + QByteArray::number(quintptr(list));
}

} // namespace

TreasureListBox::TreasureListBox(QWidget *parent)
    : QListView(parent)
{
    // A static's initialiser runs once, so the factory is installed with the first list and not
    // again with later ones. The comma gives the variable its value, as installFactory returns
    // none.
    static const bool accessibleMade =
        (QAccessible::installFactory(&TreasureListAccessible::create), true);
    Q_UNUSED(accessibleMade);
    // A click does not focus the list by itself (Qt would do so for any
    // button, before the right button's popup); mousePressEvent focuses it
    // on a left press.
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lines are dragged to move their entries; other drags (files) go to
    // the window.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Call this after the model is set: the connection is to the selection model of that moment, and
// setModel puts a new one in its place.
void TreasureListBox::followCurrentIndex(PackEditor &editor)
{
    // The editor may go before the list does.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, editor = QPointer<PackEditor>(&editor)] {
                const QModelIndexList selected = selectionModel()->selectedRows();
                // An empty selection, as while the model is reset, names no slot and leaves the
                // editor's current one alone.
                if (editor && !selected.isEmpty())
                    editor->setCurrentIndex(selected.first().row());
            });
    // Selecting the line asks for the slot already current: nothing more.
    connect(&editor, &PackEditor::currentIndexChanged, this,
            [this](int slot) { setCurrentIndex(model()->index(slot, 0)); });
}

int TreasureListBox::widthForWidestName() const
{
    // Metrics are equal only for the same font at the same resolution.
    const QFontMetrics metrics = fontMetrics();
    // The width is worked out again only when the font metrics differ from those it was kept with.
    if (!m_widestName || m_widestName->first != metrics)
        m_widestName.emplace(metrics, TreasureListDelegate::widthForWidestName(metrics));
    return m_widestName->second;
}

void TreasureListBox::setEmptyHint(const QString &hint)
{
    m_emptyHint = hint;
    viewport()->update();
}

void TreasureListBox::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // With the first row the hint gives way to the lines.
    if (!model() || model()->rowCount() > 0 || m_emptyHint.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_emptyHint);
}

QMimeData *TreasureListBox::slotDragData(int slot) const
{
    auto *data = new QMimeData;
    data->setData(SlotMimeType, dragOwner(this) + ' ' + QByteArray::number(slot));
    return data;
}

std::optional<int> TreasureListBox::draggedSlot(const QMimeData *data) const
{
    if (!data || !data->hasFormat(SlotMimeType) || !model())
        return std::nullopt;
    const QByteArray payload = data->data(SlotMimeType);
    // The space at the end is part of the test: without it the owner "12 34" would also match a
    // drag from "12 345".
    const QByteArray owner = dragOwner(this) + ' ';
    if (!payload.startsWith(owner))
        return std::nullopt;
    bool ok = false;
    const int slot = payload.mid(owner.size()).toInt(&ok);
    // The slot is checked against the rows there are now, as the list may have become shorter
    // since the drag began.
    if (!ok || slot < 0 || slot >= model()->rowCount())
        return std::nullopt;
    return slot;
}

void TreasureListBox::startDrag(Qt::DropActions)
{
    const QModelIndex dragged = currentIndex();
    if (!dragged.isValid())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(slotDragData(dragged.row()));
    drag->setPixmap(viewport()->grab(visualRect(dragged)));
    // The view's own startDrag would clear or remove the dragged row after an accepted move. Here
    // the result is not used, since the entry is moved by whoever handles entryDropped.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void TreasureListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!draggedSlot(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TreasureListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!draggedSlot(event->mimeData())) {
        event->ignore();
        return;
    }
    // The view scrolls near its edges; the move is the list's own.
    QListView::dragMoveEvent(event);
    // Set after the view's handler, which judges by what the model accepts and may have refused
    // the event.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TreasureListBox::dropEvent(QDropEvent *event)
{
    const std::optional<int> from = draggedSlot(event->mimeData());
    if (!from) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    // A drop below the last line means the last place: with 5 rows, row 4. There is at least one
    // row here, as draggedSlot finds no slot in an empty list.
    const int to = target.isValid() ? target.row() : model()->rowCount() - 1;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The view's dropEvent is not called, as it would hand the data to the model, so its tidying
    // up is done here: the scrolling stops and the dragging state ends before the signal goes out.
    stopAutoScroll();
    setState(NoState);
    emit entryDropped(*from, to);
}

QItemSelectionModel::SelectionFlags TreasureListBox::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    // The view's own choice is passed through keepingOneSelected, so that clicks and keys obey its
    // rule too.
    return keepingOneSelected(index, QListView::selectionCommand(index, event));
}

void TreasureListBox::mousePressEvent(QMouseEvent *event)
{
    // Accepted but kept from the view, so another button neither selects a line nor begins a drag.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QListView::mousePressEvent(event);
}

void TreasureListBox::mouseMoveEvent(QMouseEvent *event)
{
    // A move event has no button of its own, so the buttons held down are asked for here, unlike
    // in the press and release handlers.
    if (event->buttons() & Qt::LeftButton)
        QListView::mouseMoveEvent(event);
    else
        event->accept();
}

void TreasureListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(event);
    else
        event->accept();
}

void TreasureListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The second press of a double click arrives here and not in mousePressEvent, so the focus is
    // taken here as well.
    setFocus(Qt::MouseFocusReason);
    QListView::mouseDoubleClickEvent(event);
}
