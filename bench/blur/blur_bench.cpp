// Blur of one patch of a 4K screenshot, the case the canvas and the export
// hit, across the strengths the tools offer, and of a whole 4K frame.
#include "rendering/gaussian_blur.h"

#include "../png/bench_images.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

const QImage& screenshot()
{
    static const QImage image = quibbet::bench::screenshotLike();
    return image;
}

void blurPatch(benchmark::State& state)
{
    const double sigma = double(state.range(0));
    const QImage& image = screenshot();
    const QRect patch(1420, 580, 1000, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(quibbet::GaussianBlur::blurredRect(image, patch, sigma));
    state.SetItemsProcessed(state.iterations() * patch.width() * patch.height());
}
BENCHMARK(blurPatch)->DenseRange(1, 19, 3)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void blurFullFrame(benchmark::State& state)
{
    const QImage& image = screenshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(quibbet::GaussianBlur::blurredRect(image, image.rect(), 19));
}
BENCHMARK(blurFullFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (!quibbet::bench::writeInputsIfAsked(argc, argv).isEmpty())
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
