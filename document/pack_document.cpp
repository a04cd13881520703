#include "document/pack_document.h"

#include <utility>

PackDocument::PackDocument(const PackDocument &o)
    : DetailText(o.DetailText),
      CommentText(o.CommentText),
      CopyrightText(o.CopyrightText),
      PackCode(o.PackCode)
{
    for (int i = 0; i < o.m_count; ++i)
        m_slots[i] = std::make_unique<TARRAY>(*o.m_slots[i]);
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
        m_slots = std::move(o.m_slots);
        m_count = std::exchange(o.m_count, 0);
    }
    return *this;
}

TARRAY *PackDocument::entry(int i)
{
    return i >= 0 && i < m_count ? m_slots[i].get() : nullptr;
}

const TARRAY *PackDocument::entry(int i) const
{
    return i >= 0 && i < m_count ? m_slots[i].get() : nullptr;
}

int PackDocument::appendEntry(TARRAY entry)
{
    if (isFull())
        return -1;
    m_slots[m_count] = std::make_unique<TARRAY>(std::move(entry));
    return m_count++;
}

void PackDocument::ClearEntries()
{
    for (int i = 0; i < m_count; ++i)
        m_slots[i].reset();
    m_count = 0;
}

bool PackDocument::operator==(const PackDocument &o) const
{
    if (DetailText != o.DetailText || CommentText != o.CommentText
        || CopyrightText != o.CopyrightText || PackCode != o.PackCode || m_count != o.m_count)
        return false;
    for (int i = 0; i < m_count; ++i) {
        if (*m_slots[i] != *o.m_slots[i])
            return false;
    }
    return true;
}
