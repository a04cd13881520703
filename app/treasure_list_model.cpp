#include "treasure_list_model.h"

#include "bitmap_image.h"
#include "pack_editor.h"
#include "picture_box.h"

TreasureListModel::TreasureListModel(const PackEditor &editor, QObject *parent)
    : QAbstractListModel(parent)
    , m_editor(editor)
    , m_pictures(PackDocument::MaxEntries)
{
    connect(&editor, &PackEditor::documentReplaced, this, &TreasureListModel::documentReplaced);
    connect(&editor, &PackEditor::entryAdded, this, &TreasureListModel::entryAdded);
    connect(&editor, &PackEditor::entryChanged, this, &TreasureListModel::entryChanged);
    documentReplaced();
}

int TreasureListModel::rowCount(const QModelIndex &parent) const
{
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
    default:
        return QVariant();
    }
}

QImage TreasureListModel::picture(int slot) const
{
    if (slot < 0 || slot >= int(m_pictures.size()))
        return QImage();
    std::optional<QImage> &picture = m_pictures[size_t(slot)];
    if (!picture) {
        const TreasureEntry *entry = m_editor.entry(slot);
        // Shared with the picture box, which shows no more of it.
        picture = entry ? bitmapToImage(entry->Image, PictureBox::MaxShownSize) : QImage();
    }
    return *picture;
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
    beginInsertRows(QModelIndex(), slot, slot);
    m_itemTexts.insert(slot, QStringLiteral("NewT%1").arg(slot));
    m_pictures[size_t(slot)].reset();
    endInsertRows();
}

void TreasureListModel::entryChanged(int slot)
{
    if (slot < 0 || slot >= rowCount())
        return;
    m_pictures[size_t(slot)].reset();
    const QModelIndex changed = index(slot);
    emit dataChanged(changed, changed, {NameRole, PictureRole});
}
