// PNG encoding of 4K pictures: our encoder at several settings beside Qt's
// default PNG writer, with each file's size as a counter.
#include "rendering/image_rendering.h"
#include "rendering/png_encoder.h"

#include "bench_images.h"
#include "render_scene.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using quibbet::PngEncoder::RowFilter;

// Both pictures are made on the first call, whichever one is asked for, and live until the program
// ends, so the returned reference stays valid. The benchmarks call this before their timed loop; a
// first call inside it would count the drawing of two 4K pictures.
const QImage& picture(int which)
{
    static const QImage screenshot = quibbet::bench::screenshotLike();
    static const QImage photo = quibbet::bench::photoLike();
    return which == 0 ? screenshot : photo;
}

// Writes into memory, so no disk time is measured. No quality is passed to save, which leaves the
// compression at Qt's default.
QByteArray qtPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

double qtSize(int which)
{
    // Both sizes are worked out once, on the first call, and kept for later runs. encodePng asks
    // only after its loop, so Qt's encoding never falls into our times.
    static const double sizes[2] = {double(qtPng(picture(0)).size()),
                                    double(qtPng(picture(1)).size())};
    return sizes[which];
}

// Arguments: picture (0 screenshot, 1 photo), level (0 the encoder's choice),
// filter.
void encodePng(benchmark::State& state)
{
    const int which = int(state.range(0));
    // The filter argument is the enum's integer value, as the registration below passes it.
    const quibbet::PngEncoder::Settings settings{int(state.range(1)),
                                                 RowFilter(state.range(2))};
    state.SetLabel(std::string(which == 0 ? "screenshot" : "photo") + " level " +
                   std::to_string(settings.level) + " filter " +
                   (settings.filter == RowFilter::none ? "none"
                    : settings.filter == RowFilter::up ? "up"
                                                       : "adaptive"));
    const QImage& image = picture(which);
    quibbet::PngEncoder::encode(image, settings); // warms the encoder's working memory
    std::size_t size = 0;
    for (auto _ : state)
        size = std::size_t(quibbet::PngEncoder::encode(image, settings)->size());
    state.counters["bytes"] = double(size);
    // A ratio below 1 means our file is smaller: 0.8 is a fifth less than Qt's.
    state.counters["size_vs_qt"] = double(size) / qtSize(which);
}
// Two pictures, six levels and three filters make 36 runs, each timed for at least half a second.
BENCHMARK(encodePng)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 6, 7}, {int(RowFilter::none), int(RowFilter::up),
                                             int(RowFilter::adaptive)}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

void qtDefaultPng(benchmark::State& state)
{
    const int which = int(state.range(0));
    state.SetLabel(which == 0 ? "screenshot" : "photo");
    const QImage& image = picture(which);
    std::size_t size = 0;
    for (auto _ : state)
        size = std::size_t(qtPng(image).size());
    state.counters["bytes"] = double(size);
}
BENCHMARK(qtDefaultPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The export of a 4K photo with 20 annotations of every kind and three blur
// patches, as the editor does it for every copy and save.
void renderScenePng(benchmark::State& state)
{
    // Scene and photo are ready before the loop, so a pass times rendering and encoding together.
    // Set against renderSceneImage below, which takes the same inputs, it shows what encoding
    // costs.
    const std::vector<quibbet::Annotation> scene = quibbet::bench::renderScene();
    const QImage& photo = picture(1);
    quibbet::ImageRendering::png(photo, QSizeF(photo.size()), {0, 0}, scene); // warm-up
    std::size_t size = 0;
    for (auto _ : state)
        size = std::size_t(
            quibbet::ImageRendering::png(photo, QSizeF(photo.size()), {0, 0}, scene)->size());
    state.counters["bytes"] = double(size);
}
BENCHMARK(renderScenePng)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The same without the PNG encoding: drawing and blurring alone.
void renderSceneImage(benchmark::State& state)
{
    const std::vector<quibbet::Annotation> scene = quibbet::bench::renderScene();
    const QImage& photo = picture(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            quibbet::ImageRendering::render(photo, QSizeF(photo.size()), {0, 0}, scene));
}
BENCHMARK(renderSceneImage)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// compare.sh has ImageMagick draw the same scene: its arguments, NUL-separated.
void writeMagickScene(const QString& folder)
{
    const std::vector<quibbet::Annotation> scene = quibbet::bench::renderScene();
    // Creates the folder too, so it has to come before the files opened below.
    quibbet::bench::writeSceneFiles(scene, folder);
    const QDir dir(folder);
    const QStringList args = quibbet::bench::magickArguments(
        scene, dir.filePath("photo.mpc"), dir.filePath("scene_magick.png"), folder);
    // The draw script among the arguments holds spaces and line feeds, so neither could separate
    // them; a NUL cannot occur inside a command-line argument. None follows the last one.
    QFile file(dir.filePath("scene_magick.args"));
    if (file.open(QIODevice::WriteOnly))
        file.write(args.join(QChar(0)).toUtf8());
    const std::optional<QByteArray> ours =
        quibbet::ImageRendering::png(picture(1), QSizeF(picture(1).size()), {0, 0}, scene);
    QFile png(dir.filePath("scene_ours.png"));
    if (ours && png.open(QIODevice::WriteOnly))
        png.write(*ours);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Checked before the benchmark library sees the arguments; with a folder given, files are
    // written and nothing is timed.
    if (const QString folder = quibbet::bench::writeInputsIfAsked(argc, argv); !folder.isEmpty()) {
        writeMagickScene(folder);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
