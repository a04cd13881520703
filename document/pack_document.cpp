/*
 * Edits the entry vector so that the slots stay without gaps. Adding checks the capacity and
 * reports a refusal, while taking and moving only assert their slots, so callers must check those
 * first.
 */
#include "pack_document.h"

#include <algorithm>
#include <cassert>
#include <utility>

void PackDocument::reserveEntries(int count)
{
    // A negative count would turn into a huge size_t; the clamp makes it 0.
    m_entries.reserve(std::size_t(std::clamp(count, 0, MaxEntries)));
}

int PackDocument::appendEntry(TreasureEntry entry)
{
    if (isFull())
        return -1;
    m_entries.push_back(std::move(entry));
    return entryCount() - 1;
}

bool PackDocument::insertEntry(int slot, TreasureEntry entry)
{
    if (isFull() || slot < 0 || slot > entryCount())
        return false;
    m_entries.insert(m_entries.begin() + slot, std::move(entry));
    return true;
}

TreasureEntry PackDocument::takeEntry(int slot)
{
    assert(entry(slot));
    TreasureEntry taken = std::move(m_entries[std::size_t(slot)]);
    m_entries.erase(m_entries.begin() + slot);
    return taken;
}

void PackDocument::moveEntry(int from, int to)
{
    assert(entry(from) && entry(to));
    // Moving 1 to 3 turns A B C D into A C D B; equal slots change nothing.
    const auto first = m_entries.begin();
    // One rotation of the range between them carries the entry along.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
}

bool PackDocument::operator==(const PackDocument &o) const
{
    return m_texts == o.m_texts && PackCode == o.PackCode && m_entries == o.m_entries;
}
