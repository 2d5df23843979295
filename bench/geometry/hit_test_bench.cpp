// Hit testing a busy canvas: the canvas runs it on every press and every
// pointer move while a drawing tool hovers, so it must stay far below a frame.

#include "geometry/canvas_hit_test.h"
#include "geometry/sticker_note_geometry.h"
#include "stickers/sticker_catalog.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace quibbet;

// A catalogue of one 512 px sticker (an opaque disc), written to a temporary
// folder so the benchmark does not depend on the shipped artwork.
class DiscCatalog {
public:
    DiscCatalog() {
        QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(QRectF(16, 16, 480, 480));
        painter.end();
        image.save(dir_.filePath("disc.png"));
        QFile manifest(dir_.filePath("manifest.json"));
        manifest.open(QIODevice::WriteOnly);
        manifest.write(R"({"stickers": [{"id": "disc", "name": "Disc",
            "accessibilityDescription": "A disc", "filename": "disc.png",
            "width": 512, "height": 512}]})");
        manifest.close();
        catalog_.emplace(dir_.path());
    }

    const StickerCatalog& catalog() const { return *catalog_; }

private:
    QTemporaryDir dir_;
    std::optional<StickerCatalog> catalog_;
};

// 1,000 annotations spread over a 4000 x 3000 canvas: a quarter each of
// arrows (straight and bent), lines, boxes and stickers (half with a note).
std::vector<Annotation> mixedAnnotations() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 4000);
    std::uniform_real_distribution<double> y(0, 3000);
    std::uniform_real_distribution<double> offset(-300, 300);
    std::vector<Annotation> annotations;
    for (int i = 0; i < 1000; ++i) {
        const QPointF start(x(random), y(random));
        const QPointF end = start + QPointF(offset(random), offset(random));
        switch (i % 4) {
        case 0: {
            Annotation arrow{.kind = AnnotationKind::arrow, .start = start, .end = end};
            if (i % 8 == 0) {
                arrow.arrowPathStyle = ArrowPathStyle::quadratic;
                arrow.arrowHeadStyle = ArrowHeadStyle::open;
            }
            annotations.push_back(arrow);
            break;
        }
        case 1:
            annotations.push_back(
                Annotation{.kind = AnnotationKind::line, .start = start, .end = end});
            break;
        case 2:
            annotations.push_back(
                Annotation{.kind = i % 8 == 2 ? AnnotationKind::square : AnnotationKind::circle,
                           .rect = QRectF(start, end).normalized()});
            break;
        case 3: {
            StickerAnnotationData data{.assetID = "disc",
                                       .artworkFrame = QRectF(start, QSizeF(160, 160)),
                                       .textBoxEnabled = i % 8 == 3,
                                       .message = "Look at this",
                                       .noteWidth = 240,
                                       .fontSize = 28};
            StickerNoteGeometry::positionNote(data);
            annotations.push_back(Annotation{.kind = AnnotationKind::sticker,
                                             .rect = StickerNoteGeometry::paintedBounds(data),
                                             .sticker = data});
            break;
        }
        }
    }
    return annotations;
}

void hitTest(benchmark::State& state, QPointF canvasPoint) {
    const DiscCatalog stickers;
    const std::vector<Annotation> annotations = mixedAnnotations();
    CanvasViewport viewport;
    viewport.setBounds({0, 0, 1040, 840});
    viewport.refresh(CanvasExtent{{4000, 3000}, {}}, false);
    const QPointF point = viewport.viewPoint(canvasPoint);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CanvasHitTest::hitTestAnnotation(annotations, point, viewport, stickers.catalog()));
    }
}

// Where nothing lies on top, every annotation is tested: the worst case.
void BM_HitTest1000MixedEmptySpot(benchmark::State& state) {
    hitTest(state, {-50, -50});
}
// A point amid the crowd, where several annotations are near.
void BM_HitTest1000MixedBusySpot(benchmark::State& state) {
    hitTest(state, {2000, 1500});
}

BENCHMARK(BM_HitTest1000MixedEmptySpot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest1000MixedBusySpot)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Fonts for the sticker notes need a GUI application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
