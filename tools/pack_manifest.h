#pragma once

#include "pack_document.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A manifest that cannot be read; the UTF-8 message names the file, the
// line where there is one, and the problem.
class ManifestError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text file that describes an extracted pack: every field of the
// document except the pictures and masks, which it names as bitmap files
// in the same folder. Writing then reading gives the same document.
class PackManifest
{
public:
    static QString fileName() { return QStringLiteral("manifest.txt"); }
    static QString pictureFileName(int slot);
    static QString maskFileName(int slot);

    // The manifest of a document whose bitmaps are stored under the names
    // above: UTF-8 text with a header that explains every key.
    static QByteArray write(const PackDocument &document);
    // Reads dir/manifest.txt (a leading UTF-8 byte-order mark is skipped), a
    // regular text file inside dir of at most MaxManifestBytes, and the
    // bitmap files it names: regular files inside dir only, each no larger
    // than a pack may be, and together no more than a pack may hold
    // (MaxPackBytes). Throws ManifestError; keys and file names from the
    // manifest show in its message quoted, control characters escaped.
    static PackDocument read(const QString &dir);
};
