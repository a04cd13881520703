/*
 * Both list operations compare names only after listedName, and withPackFirst builds on
 * withoutPack, so an older entry of the same file goes before the new one is put in front.
 */
#include "recent_pack_list.h"

#include <QDir>
#include <QFileInfo>

namespace RecentPackList {

QString listedName(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList withoutPack(const QStringList &packs, const QString &path)
{
    const QString listed = listedName(path);
    QStringList kept;
    for (const QString &pack : packs) {
        if (listedName(pack) != listed)
            kept.append(pack);
    }
    return kept;
}

QStringList withPackFirst(const QStringList &packs, const QString &path)
{
    QStringList list = withoutPack(packs, path);
    list.prepend(listedName(path));
    // With eight packs kept and a new one in front, the ninth, the oldest, drops off.
    return list.mid(0, MaxPacks);
}

} // namespace RecentPackList
