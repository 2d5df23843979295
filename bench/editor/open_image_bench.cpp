// Opening large images through EditorModel::openImage: 5120 x 2880 PNGs as
// Qt's writer (libpng) saves them - a 5K screenshot in RGB and in RGBA, and
// a gradient under sensor noise, which no screenshot is but which keeps the
// inflater busy - and a 24-megapixel JPEG (a camera photo).
//
//   bench_editor                      runs the benchmarks on inputs it makes
//   bench_editor --write-inputs DIR   only writes the inputs (for compare.sh)

#include "../png/bench_images.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "performance/performance_telemetry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace quibbet;

enum class Content { screenshot, screenshotWithAlpha, noisy };

struct Input {
    const char* name;
    int width;
    int height;
    const char* format;
    Content content;
};

constexpr Input inputs[] = {
    {"screenshot.png", 5120, 2880, "png", Content::screenshot},
    {"screenshot-rgba.png", 5120, 2880, "png", Content::screenshotWithAlpha},
    {"noisy.png", 5120, 2880, "png", Content::noisy},
    {"photo.jpg", 6000, 4000, "jpeg", Content::noisy},
};

// Smooth gradients, flat panels with edges and a little sensor-like noise:
// neither trivially compressible nor pure noise.
QImage makeNoisyImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = noise(random);
            line[x] = qRgb(std::clamp(40 + 180 * x / width + n, 0, 255),
                           std::clamp(90 + 120 * y / height + n, 0, 255),
                           std::clamp(200 - 150 * x / width + n, 0, 255));
        }
    }
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i) {
        const int w = width / 8;
        const int h = height / 10;
        painter.fillRect((i * 997) % (width - w), (i * 571) % (height - h), w, h,
                         QColor::fromHsv((i * 37) % 360, 120, 230));
    }
    return image;
}

void writeInputs(const QString& folder) {
    for (const Input& input : inputs) {
        QImageWriter writer(QDir(folder).filePath(QString::fromLatin1(input.name)), input.format);
        if (std::strcmp(input.format, "jpeg") == 0) {
            writer.setQuality(90);
        }
        QImage image;
        switch (input.content) {
        case Content::screenshot:
            image = bench::screenshotLike(input.width, input.height)
                        .convertToFormat(QImage::Format_RGB32);
            break;
        case Content::screenshotWithAlpha:
            // Opaque, but saved with an alpha channel, as some tools do.
            image = bench::screenshotLike(input.width, input.height)
                        .convertToFormat(QImage::Format_ARGB32);
            break;
        case Content::noisy:
            image = makeNoisyImage(input.width, input.height);
            break;
        }
        if (!writer.write(image)) {
            qFatal("cannot write %s: %s", input.name, qPrintable(writer.errorString()));
        }
    }
}

class DiscardingPrompts : public EditorPrompts {
public:
    std::optional<QString> chooseImageFile() override { return std::nullopt; }
    bool confirmDiscard(const QString&) override { return true; }
};

const QTemporaryDir& inputFolder() {
    static const auto folder = [] {
        auto made = std::make_unique<QTemporaryDir>();
        writeInputs(made->path());
        return made;
    }();
    return *folder;
}

void openImage(benchmark::State& state) {
    const Input& input = inputs[state.range(0)];
    const QString path = inputFolder().filePath(QString::fromLatin1(input.name));
    QTemporaryDir logFolder;
    PerformanceTelemetry telemetry(PerformanceTelemetry::Options{
        .fileURL = (logFolder.path() + QStringLiteral("/performance.jsonl")).toStdString()});
    EditorServices services;
    services.telemetry = &telemetry;
    services.prompts = std::make_shared<DiscardingPrompts>();
    EditorModel model(std::move(services));
    for (auto _ : state) {
        // The open's worker, then its outcome applied, as the next event would.
        bool opened = false;
        model.openImage(path, [&opened](bool replaced) { opened = replaced; });
        model.settleImageOpens();
        if (!opened) {
            state.SkipWithError("openImage failed");
            break;
        }
        benchmark::DoNotOptimize(model.image().constBits());
    }
    state.SetLabel(input.name);
    state.counters["megapixels"] = input.width * input.height / 1e6;
}

// A 1-bit PNG of 16000 x 16000 (about 31 KB) is refused from the size in its
// header, before anything is decoded: this is the cost of saying no.
void refuseOversizedImage(benchmark::State& state) {
    const QString path = inputFolder().filePath(QStringLiteral("oversized.png"));
    if (!QFileInfo::exists(path)) {
        QImage mono(16000, 16000, QImage::Format_Mono);
        mono.fill(0);
        if (!QImageWriter(path, "png").write(mono)) {
            state.SkipWithError("cannot write the oversized image");
            return;
        }
    }
    QTemporaryDir logFolder;
    PerformanceTelemetry telemetry(PerformanceTelemetry::Options{
        .fileURL = (logFolder.path() + QStringLiteral("/performance.jsonl")).toStdString()});
    EditorServices services;
    services.telemetry = &telemetry;
    services.prompts = std::make_shared<DiscardingPrompts>();
    EditorModel model(std::move(services));
    for (auto _ : state) {
        bool opened = false;
        model.openImage(path, [&opened](bool replaced) { opened = replaced; });
        model.settleImageOpens();
        if (opened) {
            state.SkipWithError("the oversized image opened");
            break;
        }
    }
    state.SetLabel("16000 x 16000, 1 bit");
}

// The decoder alone, as the model drives it: what openImage adds on top is
// the conversion to the model's pixel format and the bookkeeping.
void decodeOnly(benchmark::State& state) {
    const Input& input = inputs[state.range(0)];
    const QString path = inputFolder().filePath(QString::fromLatin1(input.name));
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        reader.setAllocationLimit(EditorModel::imageAllocationLimitMegabytes);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string("decode ") + input.name);
}

BENCHMARK(decodeOnly)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(openImage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(refuseOversizedImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-inputs") == 0) {
        writeInputs(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
