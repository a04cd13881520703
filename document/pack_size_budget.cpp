/*
 * Words the refusal; the total already includes the refused piece, as admit adds before comparing.
 */
#include "pack_size_budget.h"

QString PackSizeBudget::overLimit(const QString &piece) const
{
    return QStringLiteral("%1: with it the pack holds %2 bytes saved, more than the limit of %3")
        .arg(piece, QString::number(m_total), QString::number(MaxPackBytes));
}
