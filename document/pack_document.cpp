#include "pack_document.h"

#include <utility>

TreasureEntry *PackDocument::entry(int i)
{
    return i >= 0 && i < entryCount() ? &m_entries[std::size_t(i)] : nullptr;
}

const TreasureEntry *PackDocument::entry(int i) const
{
    return i >= 0 && i < entryCount() ? &m_entries[std::size_t(i)] : nullptr;
}

int PackDocument::appendEntry(TreasureEntry entry)
{
    if (isFull())
        return -1;
    m_entries.push_back(std::move(entry));
    return entryCount() - 1;
}

void PackDocument::ClearEntries()
{
    m_entries.clear();
}

bool PackDocument::operator==(const PackDocument &o) const
{
    return m_texts == o.m_texts && PackCode == o.PackCode && m_entries == o.m_entries;
}
