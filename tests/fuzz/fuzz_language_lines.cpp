#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "text_table.h"

// Lines never hold a line end or a NUL, and joining them with LF gives
// back the text up to its first NUL with every line end made LF.
int FuzzLanguageLines(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> lines = TextTable::splitLines(bytes);

    QByteArray text = bytes;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    QByteArray expected = text;
    expected.replace("\r\n", "\n").replace('\r', '\n');
    if (expected.endsWith('\n'))
        expected.chop(1);

    for (const QByteArray &line : lines) {
        FUZZ_CHECK(!line.contains('\r'));
        FUZZ_CHECK(!line.contains('\n'));
        FUZZ_CHECK(!line.contains('\0'));
    }
    FUZZ_CHECK(lines.join('\n') == expected);
    FUZZ_CHECK(lines.isEmpty() == text.isEmpty());
    return 0;
}
