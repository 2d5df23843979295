// The copy and save commands block the main thread: what building the rich
// clipboard item (Base64 HTML and hex RTF of the PNG) and writing the export
// files cost for a PNG of a 4K screenshot's typical size.
#include "output/canvas_export.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// PNG signature and IHDR, then incompressible bytes: only the header is read.
QByteArray pngLikeBytes(qsizetype size) {
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    uchar dimensions[8];
    qToBigEndian<quint32>(3840, dimensions);
    qToBigEndian<quint32>(2160, dimensions + 4);
    bytes.append(reinterpret_cast<const char*>(dimensions), 8);
    std::mt19937 random(7);
    while (bytes.size() < size)
        bytes.append(static_cast<char>(random()));
    return bytes;
}

const QString note = QStringLiteral("Ship it after review.\nCheck the <header> & the footer. café");

void richClipboardItem(benchmark::State& state) {
    const QByteArray png = pngLikeBytes(state.range(0));
    for (auto _ : state) {
        auto item = quibbet::CanvasExport::clipboardItem(png, note);
        benchmark::DoNotOptimize(item);
    }
    state.SetBytesProcessed(state.iterations() * png.size());
}
BENCHMARK(richClipboardItem)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void saveWithNote(benchmark::State& state) {
    const QByteArray png = pngLikeBytes(state.range(0));
    QTemporaryDir folder;
    int round = 0;
    for (auto _ : state) {
        const QStringList written = quibbet::CanvasExport::save(
            png, note, folder.path(), QStringLiteral("bench-%1").arg(round++));
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * png.size());
}
BENCHMARK(saveWithNote)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
