// Glyph outlines of a typical annotation text: every text the canvas draws
// without its render cache and every text of an export is read this way.

#include "geometry/annotation_font.h"
#include "geometry/wrapped_text.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quibbet;

void BM_GlyphOutlinesOfAShortText(benchmark::State& state) {
    const WrappedText text(QStringLiteral("Check this value before release"),
                           annotationFont(48, AnnotationFontWeight::regular), 600);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.glyphOutlines());
    }
}

} // namespace

BENCHMARK(BM_GlyphOutlinesOfAShortText)->Unit(benchmark::kMicrosecond);
