#pragma once

#include "treasure_entry.h"

#include <QByteArray>

#include <array>
#include <vector>

// The one treasure pack being edited: three texts, the pack code and up to
// 256 entries that fill the slots from 0 without gaps.
class PackDocument
{
public:
    static constexpr int MaxEntries = 256;
    // The most bytes of each text the pack file holds.
    static constexpr int MaxTextBytes = 255;

    PackDocument() = default;
    // Copies are deep: every entry, with its pictures, is copied.
    PackDocument(const PackDocument &o);
    PackDocument &operator=(const PackDocument &o);
    // A moved-from document has no entries and empty texts.
    PackDocument(PackDocument &&o) noexcept;
    PackDocument &operator=(PackDocument &&o) noexcept;
    ~PackDocument() = default;

    // The detail, comment and copyright texts as bytes of the code page,
    // line breaks as CR LF.
    QByteArray DetailText;
    QByteArray CommentText;
    QByteArray CopyrightText;
    std::array<char, 4> PackCode{{'N', 'O', 'N', 'E'}};

    int entryCount() const { return m_count; }
    bool isFull() const { return m_count >= MaxEntries; }
    // The entry at slot i, or nullptr when i is outside 0..entryCount()-1.
    TreasureEntry *entry(int i);
    const TreasureEntry *entry(int i) const;

    // Appends an entry at slot entryCount(); returns its slot, or -1 when all
    // 256 slots are in use (nothing is stored then).
    int appendEntry(TreasureEntry entry);
    // Appends a new entry with the default values; -1 when full.
    int addNewEntry() { return appendEntry(TreasureEntry::newEntry()); }
    // Frees every entry; the texts and the pack code stay.
    void ClearEntries();

    bool operator==(const PackDocument &o) const;
    bool operator!=(const PackDocument &o) const { return !(*this == o); }

private:
    // Room for all 256 entries is taken at the first one, so an entry never
    // moves while it is in the document (pointers from entry() stay valid
    // until it is freed), and adding entries allocates nothing more.
    std::vector<TreasureEntry> m_entries;
    int m_count = 0; // m_entries.size(), kept as an int
};
