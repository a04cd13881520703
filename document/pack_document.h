#pragma once

#include "pack_text.h"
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

    // The detail, comment and copyright texts as bytes of the code page,
    // line breaks as CR LF.
    QByteArray &text(PackText which) { return m_texts[std::size_t(which)]; }
    const QByteArray &text(PackText which) const { return m_texts[std::size_t(which)]; }
    std::array<char, 4> PackCode{{'N', 'O', 'N', 'E'}};

    int entryCount() const { return int(m_entries.size()); }
    bool isFull() const { return entryCount() >= MaxEntries; }
    // The entry at slot i, or nullptr when i is outside 0..entryCount()-1.
    // Adding an entry may move the others.
    TreasureEntry *entry(int i)
    {
        return i >= 0 && i < entryCount() ? &m_entries[std::size_t(i)] : nullptr;
    }
    const TreasureEntry *entry(int i) const
    {
        return i >= 0 && i < entryCount() ? &m_entries[std::size_t(i)] : nullptr;
    }

    // Makes room for count entries, so that appending up to that many
    // moves none of them.
    void reserveEntries(int count);
    // Appends an entry at slot entryCount(); returns its slot, or -1 when all
    // 256 slots are in use (nothing is stored then).
    int appendEntry(TreasureEntry entry);
    // Appends a new entry with the default values; -1 when full.
    int addNewEntry() { return appendEntry(TreasureEntry::newEntry()); }
    // Puts entry at slot (0..entryCount()), the entries from there on one
    // slot later; false when full or slot is outside that range.
    bool insertEntry(int slot, TreasureEntry entry);
    // Takes the entry at slot out, the entries after it one slot earlier.
    // slot must name an entry.
    TreasureEntry takeEntry(int slot);
    // Moves the entry at from to slot to, the entries between them one slot
    // towards from; both must name entries.
    void moveEntry(int from, int to);

    bool operator==(const PackDocument &o) const;
    bool operator!=(const PackDocument &o) const { return !(*this == o); }

private:
    std::array<QByteArray, PackTextCount> m_texts;
    std::vector<TreasureEntry> m_entries;
};
