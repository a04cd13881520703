/*
 * Reads the program's 256-colour reference table from disk: one function builds the path, the
 * other reads the file there under a byte limit and hands its raw bytes to the table parser.
 */
#include "reference_palette.h"

#include "file_read_limits.h"
#include "language_file_path.h"
#include "regular_file_read.h"

QString referencePalettePath(const QString &programDir)
{
    return programFilePath(programDir, QString::fromLatin1(ReferencePaletteFileName));
}

std::optional<ColorTable> readReferencePalette(const QString &programDir)
{
    const RegularFileRead file =
        readRegularFile(referencePalettePath(programDir), MaxReferencePaletteBytes);
    if (!file)
        return std::nullopt;
    // A reference into file, not a copy, so the pointer passed below holds while file lives.
    const QByteArray &bytes = *file;
    return readColorTable(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                          FullColorTableEntries);
}
