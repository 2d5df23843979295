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
// shows the others' speed, and the two kernels side by side across sigma
// show where the convolution stops being the faster (kLargestFirSigma).
// Arguments: the copy (0 baseline, 1 AVX2, 2 AVX-512, which only the
// convolution has); 0 the recursion, 1 the convolution; sigma.
void blurKernel(benchmark::State& state)
{
    namespace k = quibbet::blur_kernel;
    const int copy = int(state.range(0));
    const bool fir = state.range(1) == 1;
    const double sigma = double(state.range(2));
    const QImage& image = screenshot();
    const int margin = quibbet::GaussianBlur::margin(sigma);
    const QRect patch(1420, 580, 1000, 1000);
    const QRect region = patch.adjusted(-margin, -margin, margin, margin) & image.rect();
    QImage output(patch.size(), QImage::Format_ARGB32_Premultiplied);
    k::Job job{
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
    quibbet::ScratchBuffer scratch;
    const k::Coefficients c = k::coefficientsFor(sigma);
    const k::FirTaps taps = fir ? k::firTapsFor(sigma) : k::FirTaps{};
    job.scratch = scratch.take(fir ? k::firScratchBytes(job, taps.radius) : k::scratchBytes(job));
    const auto recursion = copy == 0 ? k::blurGeneric : k::blurAvx2;
    const auto convolution = copy == 0   ? k::blurFirGeneric
                             : copy == 1 ? k::blurFirAvx2
                                         : k::blurFirAvx512;
    for (auto _ : state) {
        if (fir)
            convolution(taps, job);
        else
            recursion(c, job);
        benchmark::DoNotOptimize(output.bits());
    }
    state.SetItemsProcessed(state.iterations() * patch.width() * patch.height());
}

// The copies this processor can run: the baseline, AVX2 (with FMA) and, for
// the convolution, AVX-512; the convolution up to its longest reach.
void kernelArguments(benchmark::internal::Benchmark* b)
{
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    for (const int sigma : {1, 2, 3, 4, 5, 6, 7, 10, 19})
        for (int copy = 0; copy < 3; ++copy)
            for (int fir = 0; fir < 2; ++fir) {
                const bool runs = copy == 0 || (copy == 1 && avx2) || (copy == 2 && avx512 && fir);
                if (runs && (!fir || 3 * sigma <= quibbet::blur_kernel::kMaxFirRadius))
                    b->Args({copy, fir, sigma});
            }
}
BENCHMARK(blurKernel)
    ->Apply(kernelArguments)
    ->ArgNames({"copy", "fir", "sigma"})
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
