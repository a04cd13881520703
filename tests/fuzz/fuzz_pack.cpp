#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "pack_io.h"

// A pack that reads writes out, reads back to the same document, and
// writes the same bytes again. A pack that does not read leaves the
// document it was read into untouched.
int FuzzPack(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    PackDocument document;
    document.text(PackText::Detail) = "untouched";
    document.addNewEntry();
    const QByteArray before = serializePack(document);
    const FileResult<void> status = parsePack(bytes, document, QStringLiteral("fuzz.pac"));
    if (!status.ok()) {
        FUZZ_CHECK(!status.problem().problem.isEmpty());
        FUZZ_CHECK(serializePack(document) == before);
        return 0;
    }
    FUZZ_CHECK(document.entryCount() <= PackDocument::MaxEntries);
    const QByteArray written = serializePack(document);
    PackDocument again;
    FUZZ_CHECK(parsePack(written, again, QStringLiteral("fuzz.pac")).ok());
    FUZZ_CHECK(again == document);
    FUZZ_CHECK(serializePack(again) == written);
    return 0;
}
