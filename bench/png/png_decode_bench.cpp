// Opening PNGs of each kind the fast decoder takes, beside Qt's reader
// followed by the conversion to the format the editor's model holds (what
// opening cost before the decoder): 5120 x 2880 photo-like pictures, an
// 8000 x 5000 one with the chunks ImageMagick writes (gamma and
// chromaticities, as many image tools add), and an interlaced one.
//
// Run with --benchmark_repetitions=5 for the spread over rounds.

#include "rendering/picture_format.h"
#include "rendering/png_decoder.h"

#include "bench_images.h"
#include "png_chunks.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using namespace quibbet;
using bench::bigEndian32;
using bench::gammaAndChromaticities;
using bench::pngChunk;
using bench::pngWithChunks;

constexpr PngDecoder::Limits kLimits{.maxPixels = qint64(1) << 28, .maxBytes = qint64(1) << 32};

QByteArray displayP3Profile() {
    const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    return pngChunk("iCCP",
                    QByteArray("Display P3") + QByteArray(2, '\0') + qCompress(profile).mid(4));
}

const QImage& photo() {
    static const QImage image = bench::photoLike(5120, 2880).convertToFormat(QImage::Format_RGB32);
    return image;
}

// The photo as a palette image of `depth` bits (with alphas for half the
// palette when `transparent`), or as grey, by Qt's writer.
QByteArray indexedFile(int depth, bool transparent) {
    const int colours = 1 << depth;
    QImage image = photo().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> table = image.colorTable();
    table.resize(colours);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = table[i];
        table[i] = qRgba(qRed(c), qGreen(c), qBlue(c), transparent && i % 2 ? 128 : 255);
    }
    image.setColorTable(table);
    // Indices beyond a small palette are folded into it.
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            line[x] = uchar(line[x] % colours);
        }
    }
    if (depth == 1) {
        image = image.convertToFormat(QImage::Format_Mono);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QByteArray greyFile(bool withAlpha) {
    const QImage grey = photo().convertToFormat(QImage::Format_Grayscale8);
    if (!withAlpha) {
        return pngWithChunks(grey, {});
    }
    // Qt writes grey with alpha as RGBA; made here as grey and alpha rows by hand.
    QByteArray raw;
    for (int y = 0; y < grey.height(); ++y) {
        raw += char(1); // Sub
        const uchar* line = grey.constScanLine(y);
        int leftG = 0;
        int leftA = 0;
        for (int x = 0; x < grey.width(); ++x) {
            const int a = (x + y) % 256;
            raw += char(line[x] - leftG);
            raw += char(a - leftA);
            leftG = line[x];
            leftA = a;
        }
    }
    QByteArray header = bigEndian32(quint32(grey.width())) + bigEndian32(quint32(grey.height()));
    header += char(8);
    header += char(4);
    header += QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(raw, 6).mid(4)) + pngChunk("IEND", {});
}

struct Kind {
    const char* name;
    std::function<QByteArray()> make; // the file's bytes; empty when it cannot be made
};

// The photo at 8000 x 5000 as ImageMagick writes an RGB PNG (gamma and
// sRGB chromaticities, a background colour, a time and its date text chunks).
// Made here, so the run needs no ImageMagick.
QByteArray magickStyleFile() {
    return bench::imageMagickStylePng(
        bench::photoLike(8000, 5000).convertToFormat(QImage::Format_RGB32));
}

// The photo as an interlaced (Adam7) RGB PNG, the option image tools offer
// for the web: the seven passes, each row Sub-filtered, made by hand (Qt's
// writer does not interlace).
QByteArray interlacedFile() {
    const QImage& image = photo();
    struct Pass {
        int x0, y0, dx, dy;
    };
    constexpr Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray raw;
    for (const Pass& pass : passes) {
        for (int y = pass.y0; y < image.height(); y += pass.dy) {
            if (pass.x0 >= image.width()) {
                break;
            }
            raw += char(1); // Sub
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb left = 0;
            for (int x = pass.x0; x < image.width(); x += pass.dx) {
                const QRgb c = line[x];
                raw += char(qRed(c) - qRed(left));
                raw += char(qGreen(c) - qGreen(left));
                raw += char(qBlue(c) - qBlue(left));
                left = c;
            }
        }
    }
    QByteArray header = bigEndian32(quint32(image.width())) + bigEndian32(quint32(image.height()));
    header += char(8); // depth
    header += char(2); // RGB
    header += QByteArray(2, '\0');
    header += char(1); // Adam7
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(raw, 6).mid(4)) + pngChunk("IEND", {});
}

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"rgb gamma+chromaticities 5120x2880",
         [] { return pngWithChunks(photo(), gammaAndChromaticities()); }},
        {"rgb ICC profile 5120x2880", [] { return pngWithChunks(photo(), displayP3Profile()); }},
        {"ImageMagick-style rgb 8000x5000", magickStyleFile},
        {"rgb interlaced 5120x2880", interlacedFile},
        {"palette 8-bit 5120x2880", [] { return indexedFile(8, false); }},
        {"palette 8-bit with alphas 5120x2880", [] { return indexedFile(8, true); }},
        {"palette 4-bit 5120x2880", [] { return indexedFile(4, false); }},
        {"palette 1-bit 5120x2880", [] { return indexedFile(1, false); }},
        {"grey 8-bit 5120x2880", [] { return greyFile(false); }},
        {"grey and alpha 8-bit 5120x2880", [] { return greyFile(true); }},
        {"rgb 16-bit 5120x2880",
         [] { return pngWithChunks(photo().convertToFormat(QImage::Format_RGBX64), {}); }},
        {"rgba 16-bit 5120x2880",
         [] { return pngWithChunks(photo().convertToFormat(QImage::Format_RGBA64), {}); }},
        {"grey 16-bit 5120x2880",
         [] { return pngWithChunks(photo().convertToFormat(QImage::Format_Grayscale16), {}); }},
    };
    return all;
}

// Each kind's file, written once into a folder that lives as long as the run.
QString fileOf(std::size_t kind) {
    static QTemporaryDir dir;
    static std::vector<QString> paths(kinds().size());
    if (paths[kind].isEmpty()) {
        const QByteArray bytes = kinds()[kind].make();
        if (bytes.isEmpty()) {
            return {};
        }
        paths[kind] = dir.filePath(QStringLiteral("kind%1.png").arg(kind));
        QFile file(paths[kind]);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
    }
    return paths[kind];
}

// The file of the run's kind, named in the report; empty (the run skipped)
// when it could not be made.
QString inputOf(benchmark::State& state) {
    const auto kind = std::size_t(state.range(0));
    state.SetLabel(kinds()[kind].name);
    const QString path = fileOf(kind);
    if (path.isEmpty()) {
        state.SkipWithError("input not available");
    }
    return path;
}

void ours(benchmark::State& state) {
    const QString path = inputOf(state);
    if (path.isEmpty()) {
        return;
    }
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const std::optional<QImage> image = PngDecoder::decodeFile(file, kLimits);
        if (!image) {
            // What the editor then does: Qt's reader and the conversion.
            state.SetLabel(std::string(kinds()[std::size_t(state.range(0))].name) +
                           " (declined: Qt's reader)");
            file.seek(0);
            QImageReader reader(&file);
            reader.setAllocationLimit(0);
            QImage read = reader.read();
            PictureFormat::hold(read);
            benchmark::DoNotOptimize(read.constBits());
            continue;
        }
        benchmark::DoNotOptimize(image->constBits());
    }
}

void qtReader(benchmark::State& state) {
    const QString path = inputOf(state);
    if (path.isEmpty()) {
        return;
    }
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAllocationLimit(0);
        QImage image = reader.read();
        PictureFormat::hold(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each kind by our decoder, then by Qt's reader, side by side.
    for (std::size_t kind = 0; kind < kinds().size(); ++kind) {
        using Run = void (*)(benchmark::State&);
        const std::pair<const char*, Run> runs[] = {{"ours", ours}, {"qtReader", qtReader}};
        for (const auto& [name, run] : runs) {
            benchmark::RegisterBenchmark(name, run)
                ->Arg(int(kind))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
