#pragma once

#include "bitmap.h"
#include "pack_document.h"
#include "pack_io.h"
#include "scratch_folder.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A new entry (default mask) with this name, enabled flag and picture.
inline TreasureEntry entryOf(const QByteArray &name, bool enabled, const Bitmap &picture)
{
    TreasureEntry entry = TreasureEntry::newEntry();
    entry.Name = name;
    entry.Enabled = enabled ? 1 : 0;
    entry.Image = picture;
    return entry;
}

// A pack of new entries (default picture and mask) with these names, in
// this order, and empty pack texts.
inline PackDocument packOf(const QList<QByteArray> &names)
{
    PackDocument document;
    for (const QByteArray &name : names) {
        TreasureEntry entry = TreasureEntry::newEntry();
        entry.Name = name;
        document.appendEntry(entry);
    }
    return document;
}

// Writes the document as the pack file name in folder and returns its path.
inline QString writePack(const ScratchFolder &folder, const QString &name,
                         const PackDocument &document)
{
    return folder.write(name, serializePack(document));
}
