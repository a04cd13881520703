// Reading and writing a full pack (256 entries, 8-bit pictures, 1-bit
// masks) measured against copying the same number of bytes, and against a
// plain read and write of the same file, in the same run. After the runs the
// ratios of real time (and of CPU time, steadier on a shared machine) are
// printed, e.g. "parse/copy = 1.8 (CPU time 1.7)"; with
// --benchmark_repetitions=5 they are ratios of the medians.
//
// Also the same pack as one sheet: exporting it (the sheet drawn, then
// encoded as PNG) against encoding that very image with QImage alone,
// importing it (the PNG decoded, then each cell compared with its treasure)
// against decoding it alone, and both in turn against QImage's encoding
// and decoding in turn.

#include "art_render.h"
#include "art_sheet.h"
#include "atomic_file.h"
#include "default_images.h"
#include "full_pack.h"
#include "pack_io.h"
#include "ratio_reporter.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

struct Fixture
{
    Fixture()
        : document(FullPackDocument())
        , bytes(serializePack(document))
        , path(dir.filePath(QStringLiteral("full.pac")))
        , copyPath(dir.filePath(QStringLiteral("copy.pac")))
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    QTemporaryDir dir;
    PackDocument document;
    QByteArray bytes;
    QString path;
    QString copyPath;
    // The pack's sheet and its PNG file.
    QImage sheet = gameSheet(document);
    QByteArray sheetPng = *encodePng(sheet);
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Copy(benchmark::State &state)
{
    const QByteArray &src = fixture().bytes;
    for (auto _ : state) {
        QByteArray out(src.size(), Qt::Uninitialized);
        std::memcpy(out.data(), src.constData(), std::size_t(src.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

void BM_ParsePack(benchmark::State &state)
{
    for (auto _ : state) {
        PackDocument doc;
        const FileResult<void> status = parsePack(fixture().bytes, doc, QStringLiteral("full.pac"));
        if (!status.ok())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.entryCount());
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

void BM_SerializePack(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray out = serializePack(fixture().document);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

// The bitmap codec alone on the same 512 bitmaps: the floor under parsing
// and serializing that the pack code itself cannot lower.
void BM_DecodeBitmaps(benchmark::State &state)
{
    std::vector<QByteArray> files;
    const PackDocument &doc = fixture().document;
    for (int i = 0; i < doc.entryCount(); ++i) {
        files.push_back(doc.entry(i)->Image.toBytes());
        files.push_back(doc.entry(i)->Mask.toBytes());
    }
    for (auto _ : state) {
        for (const QByteArray &f : files) {
            FileResult<Bitmap> b = Bitmap::fromBytes(f);
            benchmark::DoNotOptimize(b);
        }
    }
}

void BM_EncodeBitmaps(benchmark::State &state)
{
    const PackDocument &doc = fixture().document;
    for (auto _ : state) {
        for (int i = 0; i < doc.entryCount(); ++i) {
            QByteArray image = doc.entry(i)->Image.toBytes();
            QByteArray mask = doc.entry(i)->Mask.toBytes();
            benchmark::DoNotOptimize(image.data());
            benchmark::DoNotOptimize(mask.data());
        }
    }
}

void BM_FileRead(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(fixture().path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        QByteArray all = f.readAll();
        benchmark::DoNotOptimize(all.data());
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

void BM_ReadPack(benchmark::State &state)
{
    for (auto _ : state) {
        PackDocument doc;
        if (!ReadPack(fixture().path, doc).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.entryCount());
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

void BM_FileWrite(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(fixture().copyPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(fixture().bytes) != fixture().bytes.size())
            state.SkipWithError("cannot write");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

// The same bytes replacing the file atomically in one piece: the part of a
// pack's write that goes to making it safe (a new file, synced to disk, then
// renamed), which the pack code cannot lower.
void BM_AtomicFileWrite(benchmark::State &state)
{
    for (auto _ : state) {
        if (!writeFileAtomically(fixture().copyPath, fixture().bytes))
            state.SkipWithError("cannot write");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

void BM_WritePack(benchmark::State &state)
{
    for (auto _ : state) {
        if (!WritePack(fixture().copyPath, fixture().document).ok())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}

// image as a PNG file's bytes, encoded by Qt alone as any program would;
// empty when it cannot be encoded.
QByteArray encodedByQt(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return QByteArray();
    return bytes;
}

// The pack as a sheet in a PNG file's bytes, as sheet export makes them.
void BM_SheetExport(benchmark::State &state)
{
    for (auto _ : state) {
        FileResult<QByteArray> png = encodePng(gameSheet(fixture().document));
        if (!png)
            state.SkipWithError("cannot encode");
        benchmark::DoNotOptimize(png);
    }
}

// The same image encoded by Qt alone, as any program would write it.
void BM_QImagePngEncode(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray bytes = encodedByQt(fixture().sheet);
        if (bytes.isEmpty())
            state.SkipWithError("cannot encode");
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The sheet's PNG decoded and read against the pack: every cell unchanged,
// so every treasure's cell is drawn and compared.
void BM_SheetImport(benchmark::State &state)
{
    const ColorTable reference = defaultPalette();
    for (auto _ : state) {
        const QImage image = QImage::fromData(fixture().sheetPng, "PNG");
        const FileResult<SheetImport> read = readSheet(image, fixture().document, reference);
        if (!read || read->unchanged != fixture().document.entryCount())
            state.SkipWithError("the sheet does not read back unchanged");
        benchmark::DoNotOptimize(read);
    }
}

void BM_QImagePngDecode(benchmark::State &state)
{
    for (auto _ : state) {
        const QImage image = QImage::fromData(fixture().sheetPng, "PNG");
        if (image.isNull())
            state.SkipWithError("cannot decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Export then import, as a modder's round trip: the sheet drawn, encoded,
// decoded and read against the pack, against encoding and decoding the
// same image with QImage alone.
void BM_SheetRoundTrip(benchmark::State &state)
{
    const ColorTable reference = defaultPalette();
    for (auto _ : state) {
        const FileResult<QByteArray> png = encodePng(gameSheet(fixture().document));
        const QImage image = QImage::fromData(*png, "PNG");
        const FileResult<SheetImport> read = readSheet(image, fixture().document, reference);
        if (!read || read->unchanged != fixture().document.entryCount())
            state.SkipWithError("the sheet does not read back unchanged");
        benchmark::DoNotOptimize(read);
    }
}

void BM_QImagePngRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray bytes = encodedByQt(fixture().sheet);
        if (bytes.isEmpty())
            state.SkipWithError("cannot encode");
        const QImage image = QImage::fromData(bytes, "PNG");
        if (image.isNull())
            state.SkipWithError("cannot decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParsePack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializePack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBitmaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeBitmaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicFileWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetExport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QImagePngEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetImport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QImagePngDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QImagePngRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("pack of %lld bytes\n", static_cast<long long>(fixture().bytes.size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("parse/copy", "BM_ParsePack", "BM_Copy");
    reporter.PrintRatio("serialize/copy", "BM_SerializePack", "BM_Copy");
    reporter.PrintRatio("bitmap decoding alone/copy", "BM_DecodeBitmaps", "BM_Copy");
    reporter.PrintRatio("bitmap encoding alone/copy", "BM_EncodeBitmaps", "BM_Copy");
    reporter.PrintRatio("read/copy", "BM_ReadPack", "BM_Copy");
    reporter.PrintRatio("write/copy", "BM_WritePack", "BM_Copy");
    reporter.PrintRatio("read/file read", "BM_ReadPack", "BM_FileRead");
    reporter.PrintRatio("write/file write", "BM_WritePack", "BM_FileWrite");
    reporter.PrintRatio("write/atomic file write", "BM_WritePack", "BM_AtomicFileWrite");
    reporter.PrintRatio("atomic file write alone/file write", "BM_AtomicFileWrite", "BM_FileWrite");
    reporter.PrintRatio("sheet export/PNG encode alone", "BM_SheetExport", "BM_QImagePngEncode");
    reporter.PrintRatio("sheet import/PNG decode alone", "BM_SheetImport", "BM_QImagePngDecode");
    reporter.PrintRatio("sheet export and import/PNG encode and decode alone", "BM_SheetRoundTrip",
                        "BM_QImagePngRoundTrip");
    return 0;
}
