#include "bitmap.h"
#include "fuzz_check.h"
#include "fuzz_targets.h"

#include <QList>

// A bitmap that loads saves to the saved form, of the size its headers
// tell, and the saved form loads back to the same bitmap and saves to the
// same bytes.
int FuzzBitmap(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto bitmap = Bitmap::fromBytes(bytes);
    // The headers alone tell the saved size: refused there, refused whole.
    const auto savedSize = Bitmap::savedSizeFromHeaders(bytes, 0, bytes.size());
    // Decoding under a budget hands the same size to admit(), once, and
    // only for headers that pass; a refusal there decodes nothing and says
    // only that (headers refused give their own reason). Admitted, the bitmap is the one decoded
    // without a budget.
    QList<qint64> admitted;
    const auto record = [&admitted](bool answer) {
        return [&admitted, answer](qint64 savedSize) {
            admitted.append(savedSize);
            return answer;
        };
    };
    const auto refused = Bitmap::fromBytes(bytes, 0, bytes.size(), record(false));
    FUZZ_CHECK(!refused);
    FUZZ_CHECK(admitted == (savedSize ? QList<qint64>{*savedSize} : QList<qint64>{}));
    FUZZ_CHECK(savedSize ? refused.problem().kind == FileProblem::Kind::TooLarge
                         : refused.problem().problem == bitmap.problem().problem);
    admitted.clear();
    const auto budgeted = Bitmap::fromBytes(bytes, 0, bytes.size(), record(true));
    FUZZ_CHECK(budgeted.ok() == bitmap.ok());
    FUZZ_CHECK(admitted.size() == (savedSize ? 1 : 0));
    if (!bitmap) {
        FUZZ_CHECK(!bitmap.problem().problem.isEmpty());
        return 0;
    }
    FUZZ_CHECK(budgeted->savedForm() == bitmap->savedForm());
    const QByteArray saved = bitmap->toBytes();
    FUZZ_CHECK(savedSize.ok() && *savedSize == saved.size());
    const auto again = Bitmap::fromBytes(saved);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == *bitmap);
    FUZZ_CHECK(again->toBytes() == saved);
    for (int y = 0; y < bitmap->height(); y += 7)
        for (int x = 0; x < bitmap->width(); x += 7)
            FUZZ_CHECK(again->pixelRgb(x, y) == bitmap->pixelRgb(x, y));
    return 0;
}
