// Blur of one patch of a 4K screenshot, the case the canvas and the export
// hit, across the strengths the tools offer, and of a whole 4K frame.
#include "rendering/gaussian_blur.h"
#include "rendering/gaussian_blur_kernel.h"
#include "rendering/scratch_buffer.h"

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
    const double sigma = double(state.range(0));
    const QImage& image = screenshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(quibbet::GaussianBlur::blurredRect(image, image.rect(), sigma));
}
BENCHMARK(blurFullFrame)->DenseRange(1, 19, 3)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Each copy of each kernel on its own, on the patch above with the margin
// blurredRect reads: the processor picks one copy at run time, so only this
// shows the other one's speed, and the two kernels side by side across sigma
// show where the convolution stops being the faster (kLargestFirSigma).
// Arguments: 0 the baseline copy, 1 the AVX2 one; 0 the recursion, 1 the
// convolution; sigma.
void blurKernel(benchmark::State& state)
{
    const bool avx2 = state.range(0) == 1;
    if (avx2 && !(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))) {
        state.SkipWithError("no AVX2");
        return;
    }
    const bool fir = state.range(1) == 1;
    const double sigma = double(state.range(2));
    if (fir && 3 * sigma > quibbet::blur_kernel::kMaxFirRadius) {
        state.SkipWithError("beyond the convolution's reach");
        return;
    }
    const QImage& image = screenshot();
    const int margin = quibbet::GaussianBlur::margin(sigma);
    const QRect patch(1420, 580, 1000, 1000);
    const QRect region = patch.adjusted(-margin, -margin, margin, margin) & image.rect();
    QImage output(patch.size(), QImage::Format_ARGB32_Premultiplied);
    quibbet::blur_kernel::Job job{
        .source = image.constScanLine(region.y()) + std::ptrdiff_t(region.x()) * 4,
        .sourceStride = image.bytesPerLine(),
        .regionWidth = region.width(),
        .regionHeight = region.height(),
        .outX = patch.x() - region.x(),
        .outY = patch.y() - region.y(),
        .outWidth = patch.width(),
        .outHeight = patch.height(),
        .destination = output.bits(),
        .destinationStride = output.bytesPerLine(),
        .clampColoursToAlpha = true,
        .scratch = nullptr,
    };
    namespace k = quibbet::blur_kernel;
    quibbet::ScratchBuffer scratch;
    const k::Coefficients c = k::coefficientsFor(sigma);
    const k::FirTaps taps = fir ? k::firTapsFor(sigma) : k::FirTaps{};
    job.scratch = scratch.take(fir ? k::firScratchBytes(job, taps.radius) : k::scratchBytes(job));
    for (auto _ : state) {
        if (fir)
            (avx2 ? k::blurFirAvx2 : k::blurFirGeneric)(taps, job);
        else
            (avx2 ? k::blurAvx2 : k::blurGeneric)(c, job);
        benchmark::DoNotOptimize(output.bits());
    }
    state.SetItemsProcessed(state.iterations() * patch.width() * patch.height());
}
BENCHMARK(blurKernel)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 2, 3, 4, 5, 6, 7, 10, 19}})
    ->ArgNames({"avx2", "fir", "sigma"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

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
