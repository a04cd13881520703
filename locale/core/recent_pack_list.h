#pragma once

#include <QString>
#include <QStringList>

// The rules of File > Open Recent's list: the packs opened or saved last,
// newest first, each file once.
namespace RecentPackList {

constexpr int MaxPacks = 8;

// The name the list keeps for path: absolute and cleaned, so that two
// names of one file (relative, with "..", doubled separators) are one.
QString listedName(const QString &path);

// packs with path first, any other name of the same file taken out, cut to
// MaxPacks.
QStringList withPackFirst(const QStringList &packs, const QString &path);

// packs without any name of the file at path.
QStringList withoutPack(const QStringList &packs, const QString &path);

} // namespace RecentPackList
