/*
 * Turns the pack editor's signals into Qt's row notifications and answers views with texts, flags
 * and pictures. Names and flags are read from the editor on request, while item texts and
 * converted pictures are held here and have to be shifted along with their entries. Handlers that
 * add, remove or move a row do so between Qt's begin and end calls, then announce the rows whose
 * slot number, and so whose spoken text, has changed. The picture store stays
 * PackDocument::MaxEntries long throughout; the item texts alone give the row count.
 */
#include "treasure_list_model.h"

#include "bitmap_image.h"
#include "game_look_image.h"
#include "language_texts.h"
#include "pack_editor.h"
#include "picture_box.h"

#include <algorithm>

TreasureListModel::TreasureListModel(const PackEditor &editor, QObject *parent)
    : QAbstractListModel(parent)
    , m_editor(editor)
    , m_pictures(PackDocument::MaxEntries)
{
    connect(&editor, &PackEditor::documentReplaced, this, &TreasureListModel::documentReplaced);
    connect(&editor, &PackEditor::entryAdded, this, &TreasureListModel::entryAdded);
    connect(&editor, &PackEditor::entryRemoved, this, &TreasureListModel::entryRemoved);
    connect(&editor, &PackEditor::entryRestored, this, &TreasureListModel::entryRestored);
    connect(&editor, &PackEditor::entryMoved, this, &TreasureListModel::entryMoved);
    connect(&editor, &PackEditor::entryChanged, this, &TreasureListModel::entryChanged);
    // Signals report only later changes, so the rows for what the editor already holds are built
    // here.
    documentReplaced();
}

int TreasureListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no child rows, so a valid parent has to report zero.
    return parent.isValid() ? 0 : int(m_itemTexts.size());
}

QVariant TreasureListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int slot = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return m_itemTexts.at(slot);
    case NameRole:
        return m_editor.entryName(slot);
    case PictureRole:
        return picture(slot);
    case EnabledRole: {
        const TreasureEntry *entry = m_editor.entry(slot);
        // Without an entry the value is invalid rather than false, which lets the delegate leave
        // out the disabled mark.
        return entry ? QVariant(entry->Enabled != 0) : QVariant();
    }
    case Qt::AccessibleTextRole:
        return readText(slot);
    default:
        return QVariant();
    }
}

Qt::ItemFlags TreasureListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QString TreasureListModel::readText(int slot) const
{
    const TreasureEntry *entry = m_editor.entry(slot);
    if (!entry)
        return QString();
    const TextTable &labels = m_editor.language().labelTexts();
    const QString flag = labelText(labels,
                                   entry->Enabled != 0 ? LabelLine::TreasureItemEnabled
                                                       : LabelLine::TreasureItemDisabled);
    // All at once: a name that holds "%1" is read as it is.
    return labelText(labels, LabelLine::TreasureItemText)
        .arg(QString::number(slot), m_editor.entryName(slot), flag);
}

void TreasureListModel::languageChanged()
{
    readTextsChanged(0, rowCount() - 1);
}

void TreasureListModel::readTextsChanged(int first, int last)
{
    // An empty range is normal here: a row appended at slot 4 asks for 5..4, and a language change
    // with no rows asks for 0..-1. Neither emits anything.
    if (first <= last && first >= 0 && last < rowCount())
        emit dataChanged(index(first), index(last), {Qt::AccessibleTextRole});
}

QImage TreasureListModel::picture(int slot) const
{
    if (slot < 0 || slot >= int(m_pictures.size()))
        return QImage();
    // An unset optional means not converted yet; a set one holding a null image means there was
    // nothing to convert, and is not tried again.
    std::optional<QImage> &picture = m_pictures[size_t(slot)];
    if (!picture) {
        const TreasureEntry *entry = m_editor.entry(slot);
        // Shared with the picture box, which shows no more of it.
        if (!entry)
            picture = QImage();
        else if (m_gameLook.shown)
            picture = gameLookImage(entry->Image, entry->Mask, m_gameLook.colour,
                                    PictureBox::MaxShownSize);
        else
            picture = bitmapToImage(entry->Image, PictureBox::MaxShownSize);
    }
    return *picture;
}

void TreasureListModel::setGameLook(const GameLook &look)
{
    if (look == m_gameLook)
        return;
    m_gameLook = look;
    // The stored pictures are dropped before the signal goes out, so a view that repaints in
    // response gets newly made ones.
    for (std::optional<QImage> &picture : m_pictures)
        picture.reset();
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {PictureRole});
}

void TreasureListModel::documentReplaced()
{
    beginResetModel();
    m_itemTexts.clear();
    m_itemTexts.reserve(m_editor.entryCount());
    for (int slot = 0; slot < m_editor.entryCount(); ++slot)
        m_itemTexts.append(m_editor.entryName(slot));
    for (std::optional<QImage> &picture : m_pictures)
        picture.reset();
    endResetModel();
}

void TreasureListModel::entryAdded(int slot)
{
    insertRow(slot, QStringLiteral("NewT%1").arg(slot));
}

void TreasureListModel::entryRestored(int slot)
{
    // The entry must be back in the editor by now, since its name is read from there.
    insertRow(slot, m_editor.entryName(slot));
}

void TreasureListModel::insertRow(int slot, const QString &itemText)
{
    if (slot < 0 || slot > rowCount() || slot >= int(m_pictures.size()))
        return;
    beginInsertRows(QModelIndex(), slot, slot);
    m_itemTexts.insert(slot, itemText);
    // The pictures of the later rows go one slot on with them.
    std::rotate(m_pictures.begin() + slot, m_pictures.end() - 1, m_pictures.end());
    // The rotation brought the last element to this slot. With A, B, C and a spare, inserting at 1
    // gives A, spare, B, C; the reset makes sure the new row starts without a picture.
    m_pictures[size_t(slot)].reset();
    endInsertRows();
    // The items after it are read with their new slots.
    readTextsChanged(slot + 1, rowCount() - 1);
}

void TreasureListModel::entryRemoved(int slot)
{
    if (slot < 0 || slot >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), slot, slot);
    m_itemTexts.removeAt(slot);
    m_pictures[size_t(slot)].reset();
    // The cleared picture travels to the end and the later ones close up: removing slot 1 from A,
    // B, C gives A, C, unset.
    std::rotate(m_pictures.begin() + slot, m_pictures.begin() + slot + 1, m_pictures.end());
    endRemoveRows();
    readTextsChanged(slot, rowCount() - 1);
}

void TreasureListModel::entryMoved(int from, int to)
{
    // Equal slots are turned away because Qt refuses to move a row onto itself, and endMoveRows
    // must not follow a refused beginMoveRows.
    if (from < 0 || to < 0 || from >= rowCount() || to >= rowCount() || from == to)
        return;
    // Qt names the row before which the moved row lands, counted before
    // the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_itemTexts.move(from, to);
    // Only the pictures between the two slots shift. With A, B, C, D, moving 1 to 3 gives A, C, D,
    // B, and moving 3 to 1 gives A, D, B, C.
    const auto first = m_pictures.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    endMoveRows();
    readTextsChanged(std::min(from, to), std::max(from, to));
}

void TreasureListModel::entryChanged(int slot)
{
    if (slot < 0 || slot >= rowCount())
        return;
    m_pictures[size_t(slot)].reset();
    const QModelIndex changed = index(slot);
    // The display role is left out because the item text keeps its earlier value when the entry's
    // name changes.
    emit dataChanged(changed, changed,
                     {NameRole, PictureRole, EnabledRole, Qt::AccessibleTextRole});
}
