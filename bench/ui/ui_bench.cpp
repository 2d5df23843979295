// Toolbar controls:
//   BlurPreviewUpdate/<dpr>/<cold>
//                            the blur strength slider moving to a new strength
//                            and painted at 1x or 2x (what a drag costs per
//                            value change); cold: the strip is made afresh,
//                            else it comes from the kept strips

//   BlurSliderPaint/<dpr>    painting the blur slider alone, strip unchanged
//   BlurPreviewStrip         the strip alone (BlurStrengthPreviewImages)
//   BinFrame/<dpr>           one frame of the burning clear-canvas bin (lid,
//                            swaying flames, bin) at toolbar size, 1x or 2x
//   SymbolFadeFrame/<dpr>    one frame of a tool button's hover fade: its
//                            symbol painted at 17 points in one of 12 fading
//                            colours (after the first round, all from rasters
//                            already made)

#include "rendering/blur_strength_preview_images.h"
#include "ui/blur_preview_cache.h"
#include "ui/clear_canvas_icon_artwork.h"
#include "ui/native_toolbar_slider.h"
#include "ui/symbol_images.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace quibbet;

// Neighbours differ, also where 19 wraps to 1, and the first differs from the starting value 10,
// so every apply brings a new strength.
constexpr std::array<double, 7> strengths{1, 4, 7, 10, 13, 16, 19};

void BlurPreviewUpdate(benchmark::State& state) {
    const double ratio = static_cast<double>(state.range(0));
    const bool cold = state.range(1) != 0;
    NativeToolbarSliderHost host;
    NativeToolbarSlider* slider = host.slider();
    ToolbarPillSliderRepresentable record;
    record.configuration = ToolbarSliderConfiguration::blurStrength();
    record.value = 10;
    record.reduceMotion = true;
    host.resize(record.configuration.size);
    slider->synchronize(record);
    // The image has ratio times the slider's size in pixels; the device pixel ratio set next lets
    // the widget go on painting in its own units, which then fill the image.
    QImage target(record.configuration.size * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    std::size_t next = 0;
    for (auto _ : state) {
        // Clearing happens inside the timed loop, so cold runs include it.
        if (cold) {
            BlurPreviewCache::clear();
        }
        slider->apply(strengths[next], false);
        next = (next + 1) % strengths.size();
        // render draws over what is there, so each pass starts from the same white ground.
        target.fill(Qt::white);
        slider->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
// Four runs: both ratios, warm and cold. Real time is compared because CPU time, by default,
// covers the main thread alone and would miss work handed to others.
BENCHMARK(BlurPreviewUpdate)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BlurSliderPaint(benchmark::State& state) {
    const double ratio = static_cast<double>(state.range(0));
    NativeToolbarSliderHost host;
    ToolbarPillSliderRepresentable record;
    record.configuration = ToolbarSliderConfiguration::blurStrength();
    record.value = 10;
    record.reduceMotion = true;
    host.resize(record.configuration.size);
    host.slider()->synchronize(record);
    QImage target(record.configuration.size * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    // No value is applied after synchronize, so the strength stays at 10 and each pass paints the
    // same slider.
    for (auto _ : state) {
        target.fill(Qt::white);
        host.slider()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BlurSliderPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BlurPreviewStrip(benchmark::State& state) {
    // The source picture is made once and untimed; the loop calls makePreview directly, without a
    // slider or a paint.
    const QImage source = BlurStrengthPreviewImages::previewSource();
    std::size_t next = 0;
    for (auto _ : state) {
        auto strip = BlurStrengthPreviewImages::makePreview(source, strengths[next]);
        next = (next + 1) % strengths.size();
        benchmark::DoNotOptimize(strip);
    }
}
BENCHMARK(BlurPreviewStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BinFrame(benchmark::State& state) {
    const double ratio = static_cast<double>(state.range(0));
    const ClearCanvasVectorAssets* assets = ClearCanvasVectorAssets::shared();
    // SkipWithError only marks the run as failed; the return is what keeps the null pointer from
    // being used below.
    if (assets == nullptr) {
        state.SkipWithError("the clear-canvas document did not load");
        return;
    }
    QImage target(QSize(22, 22) * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    double elapsed = 0;
    for (auto _ : state) {
        // Clears the last frame, which would otherwise show through the transparent parts of the
        // new one.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        ClearCanvasIconArtwork::draw(painter, *assets, ClearCanvasIconState::completed, elapsed,
                                     false, QRectF(0, 0, 22, 22));
        painter.end();
        // Moves the animation on by a thirtieth of a second per pass, so the average covers many
        // moments of it and not one frame.
        elapsed += 1.0 / 30;
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BinFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void SymbolFadeFrame(benchmark::State& state) {
    const double ratio = double(state.range(0));
    QImage target(QSize(17, 17) * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    int frame = 0;
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        QColor colour(0x076CB8);
        colour.setAlphaF(0.4f + 0.05f * float(frame++ % 12));
        SymbolImages::paint(painter, u"arrow.up.right", QRectF(0, 0, 17, 17), colour);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(SymbolFadeFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
