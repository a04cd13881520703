#pragma once

#include <QString>
#include <QtGlobal>

// The most bytes a pack may hold, saved. A full pack of 256 entries with
// 32x32 pictures is about 600 KB, so no real pack comes near; the limit
// bounds the memory that reading, writing or building one takes.
inline constexpr qint64 MaxPackBytes = 64 * 1024 * 1024;

// Counts a pack's saved bytes piece by piece against MaxPackBytes: the head,
// then each bitmap's saved form as its headers give it, so that a pack too
// large is refused at the piece that passes the limit, before that piece's
// pixels are decoded or its bytes written.
class PackSizeBudget
{
public:
    explicit PackSizeBudget(qint64 headBytes)
        : m_total(headBytes)
    {
    }

    // Counts a piece; false once the pack with it is above the limit.
    bool admit(qint64 savedBytes)
    {
        m_total += savedBytes;
        return m_total <= MaxPackBytes;
    }
    qint64 total() const { return m_total; }
    // Why the pack is refused, naming the piece that passed the limit:
    // "entry 3 mask: with it the pack holds ... bytes saved, more than the
    // limit of 67108864".
    QString overLimit(const QString &piece) const;

private:
    qint64 m_total;
};
