#include "pack_document.h"

#include <utility>

PackDocument::PackDocument(const PackDocument &o)
    : DetailText(o.DetailText),
      CommentText(o.CommentText),
      CopyrightText(o.CopyrightText),
      PackCode(o.PackCode)
{
    if (o.m_count > 0) {
        m_entries.reserve(MaxEntries);
        m_entries.insert(m_entries.end(), o.m_entries.begin(), o.m_entries.end());
    }
    m_count = o.m_count;
}

PackDocument &PackDocument::operator=(const PackDocument &o)
{
    if (this != &o) {
        // Copy first so that a failing copy leaves this document whole.
        PackDocument copy(o);
        *this = std::move(copy);
    }
    return *this;
}

PackDocument::PackDocument(PackDocument &&o) noexcept
{
    *this = std::move(o);
}

PackDocument &PackDocument::operator=(PackDocument &&o) noexcept
{
    if (this != &o) {
        DetailText = std::move(o.DetailText);
        CommentText = std::move(o.CommentText);
        CopyrightText = std::move(o.CopyrightText);
        PackCode = o.PackCode;
        // The entries keep their places: the storage itself changes hands.
        m_entries = std::move(o.m_entries);
        o.m_entries.clear();
        m_count = std::exchange(o.m_count, 0);
    }
    return *this;
}

TreasureEntry *PackDocument::entry(int i)
{
    return i >= 0 && i < m_count ? &m_entries[std::size_t(i)] : nullptr;
}

const TreasureEntry *PackDocument::entry(int i) const
{
    return i >= 0 && i < m_count ? &m_entries[std::size_t(i)] : nullptr;
}

int PackDocument::appendEntry(TreasureEntry entry)
{
    if (isFull())
        return -1;
    if (m_entries.capacity() < std::size_t(MaxEntries)) // only while empty
        m_entries.reserve(MaxEntries);
    m_entries.push_back(std::move(entry));
    return m_count++;
}

void PackDocument::ClearEntries()
{
    m_entries.clear();
    m_count = 0;
}

bool PackDocument::operator==(const PackDocument &o) const
{
    return DetailText == o.DetailText && CommentText == o.CommentText
        && CopyrightText == o.CopyrightText && PackCode == o.PackCode && m_entries == o.m_entries;
}
