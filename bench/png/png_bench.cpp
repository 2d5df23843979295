// PNG encoding of 4K pictures: our encoder at several settings beside Qt's
// default PNG writer, with each file's size as a counter.
#include "rendering/png_encoder.h"

#include "bench_images.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using quibbet::PngEncoder::RowFilter;

const QImage& picture(int which)
{
    static const QImage screenshot = quibbet::bench::screenshotLike();
    static const QImage photo = quibbet::bench::photoLike();
    return which == 0 ? screenshot : photo;
}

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
    static const double sizes[2] = {double(qtPng(picture(0)).size()),
                                    double(qtPng(picture(1)).size())};
    return sizes[which];
}

// Arguments: picture (0 screenshot, 1 photo), level, filter.
void encodePng(benchmark::State& state)
{
    const int which = int(state.range(0));
    const quibbet::PngEncoder::Settings settings{int(state.range(1)),
                                                 RowFilter(state.range(2))};
    state.SetLabel(std::string(which == 0 ? "screenshot" : "photo") + " level " +
                   std::to_string(settings.level) + " filter " +
                   (settings.filter == RowFilter::none ? "none"
                    : settings.filter == RowFilter::up ? "up"
                                                       : "adaptive"));
    std::size_t size = 0;
    for (auto _ : state)
        size = std::size_t(quibbet::PngEncoder::encode(picture(which), settings)->size());
    state.counters["bytes"] = double(size);
    state.counters["size_vs_qt"] = double(size) / qtSize(which);
}
BENCHMARK(encodePng)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 6}, {int(RowFilter::none), int(RowFilter::up),
                                             int(RowFilter::adaptive)}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

void qtDefaultPng(benchmark::State& state)
{
    const int which = int(state.range(0));
    state.SetLabel(which == 0 ? "screenshot" : "photo");
    std::size_t size = 0;
    for (auto _ : state)
        size = std::size_t(qtPng(picture(which)).size());
    state.counters["bytes"] = double(size);
}
BENCHMARK(qtDefaultPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (quibbet::bench::writeInputsIfAsked(argc, argv))
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
