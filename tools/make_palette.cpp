// Writes the reference palette file: the 256 entries of the default
// picture's colour table as blue, green, red, 0 (1024 bytes), the bytes a
// saved default picture holds. New treasures then pass the palette
// comparison without a question.
#include "atomic_file.h"
#include "default_images.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hoardwick-make-palette OUTPUT-FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);

    const ColorTable palette = defaultPalette();
    if (palette.size() != 256) {
        std::fprintf(stderr,
                     "hoardwick-make-palette: the default palette has %zu entries, not 256\n",
                     palette.size());
        return 1;
    }
    QByteArray table;
    table.reserve(1024);
    for (const TableColor &c : palette) {
        table.append(char(c.blue));
        table.append(char(c.green));
        table.append(char(c.red));
        table.append('\0'); // the saved form's reserved byte
    }

    // Written whole or not at all: a failed build never leaves a short file.
    const FileResult<void> written = writeFileAtomically(path, table);
    if (!written) {
        std::fprintf(stderr, "hoardwick-make-palette: \"%s\": %s\n", argv[1],
                     written.problem().problem.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
