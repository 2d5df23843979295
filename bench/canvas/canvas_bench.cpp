// The interactive canvas on a 5K screenshot (5120 x 2880) with 20 mixed
// annotations and 3 blur patches, in a view of the editor window's default
// size:
//   FullPass/<zoom>       one whole drawing pass with every blur patch cached,
//                         fitted, at 1:1 on the image and at zoom 8
//   Reference/<zoom>      a plain QPainter::drawImage of the same image into
//                         the same rectangle, for comparison
//   ArrowEndDrag          one mouse move dragging an arrow's end, with its repaint
//   BlurPatchDrag         one mouse move dragging a 1000 x 1000 blur patch
//                         (a new blur every frame), with its repaint

#include "canvas/annotation_canvas_view.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "geometry/annotation_geometry.h"
#include "geometry/editor_layout.h"
#include "performance/performance_telemetry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace quibbet;

// Answers every editor prompt at once, since no user is there to do it: the file choice counts as
// cancelled and a discard as agreed.
class NoPrompts : public EditorPrompts {
public:
    std::optional<QString> chooseImageFile() override { return std::nullopt; }
    bool confirmDiscard(const QString&) override { return true; }
};

// Interface-like content: flat panels, text-like strokes and a gradient.
QImage screenshot() {
    // The painter clips what runs past the edge: a panel can start at x = 5000 and be 900 wide,
    // ending at 5900 in an image 5120 wide.
    QImage image(5120, 2880, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    // A fixed seed, so that repeated runs of one build draw the same picture and their times can
    // be compared.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> x(0, 5000), y(0, 2800), w(40, 900), c(0, 255);
    QLinearGradient gradient(0, 0, 5120, 0);
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(200, 90, 40));
    painter.fillRect(0, 0, 5120, 120, gradient);
    for (int i = 0; i < 300; ++i) {
        painter.fillRect(x(random), y(random), w(random), w(random) / 4,
                         QColor(c(random), c(random), c(random)));
    }
    painter.setPen(Qt::black);
    for (int i = 0; i < 2000; ++i) {
        const int px = x(random), py = y(random);
        painter.drawLine(px, py, px + w(random) / 4, py);
    }
    return image;
}

// Builds the 20 annotations in image pixels: 5 arrows, 3 lines, 4 shapes, 5 texts and 3 blur
// patches. ArrowEndDrag takes the front one, so a straight arrow has to stay first.
std::vector<Annotation> scene() {
    std::vector<Annotation> result;
    for (int i = 0; i < 5; ++i) {
        Annotation arrow{.kind = AnnotationKind::arrow,
                         .start = QPointF(300 + i * 900, 400),
                         .end = QPointF(800 + i * 900, 900),
                         .strokeWidth = 9,
                         .arrowPathStyle =
                             i % 2 ? ArrowPathStyle::quadratic : ArrowPathStyle::straight};
        // The bounds are computed from the ends, stroke width and path style, so this has to
        // follow the setting of those fields; a later change to them would leave the rectangle
        // stale.
        arrow.rect = AnnotationGeometry::paintedBounds(arrow);
        result.push_back(arrow);
    }
    for (int i = 0; i < 3; ++i) {
        Annotation line{.kind = AnnotationKind::line,
                        .start = QPointF(200 + i * 1500, 1200),
                        .end = QPointF(1200 + i * 1500, 1300),
                        .strokeWidth = 9,
                        .linePattern = LinePattern(i)};
        line.rect = AnnotationGeometry::paintedBounds(line);
        result.push_back(line);
    }
    for (int i = 0; i < 4; ++i) {
        result.push_back(Annotation{.kind = i % 2 ? AnnotationKind::circle : AnnotationKind::square,
                                    .rect = QRectF(300 + i * 1200, 1500, 700, 400)});
    }
    for (int i = 0; i < 5; ++i) {
        result.push_back(
            Annotation{.kind = AnnotationKind::text,
                       .rect = QRectF(300 + i * 950, 2100, 800, 200),
                       .text = QStringLiteral("Check this value before release"),
                       .fontSize = 48,
                       .textAppearance = TextAppearance::fromPreset(TextStylePreset(i % 3), 48)});
    }
    for (int i = 0; i < 3; ++i) {
        result.push_back(Annotation{.kind = AnnotationKind::blur,
                                    .rect = QRectF(600 + i * 1600, 200, 900, 600),
                                    .blurRadius = 10});
    }
    return result;
}

// The editor that the benchmarks share: a model with the screenshot and scene loaded, a view on
// it, and an image that stands in for the window. Members are destroyed in reverse order, so the
// view goes before the model it points to, and the telemetry before the folder its log is in.
struct Fixture {
    QTemporaryDir folder;
    PerformanceTelemetry telemetry{PerformanceTelemetry::Options{
        .fileURL = (folder.path() + QStringLiteral("/performance.jsonl")).toStdString()}};
    std::unique_ptr<EditorModel> model;
    std::unique_ptr<AnnotationCanvasView> view;
    QImage target;

    Fixture() {
        const QString file = folder.filePath(QStringLiteral("screenshot.png"));
        // For PNG, quality 100 means no compression: a larger file, but quicker to write.
        screenshot().save(file, "PNG", 100);
        EditorServices services;
        services.telemetry = &telemetry;
        services.prompts = std::make_shared<NoPrompts>();
        model = std::make_unique<EditorModel>(std::move(services));
        model->openImage(file);
        // The open has to be finished here, because the annotations below are placed on the opened
        // image.
        model->settleImageOpens();
        for (const Annotation& a : scene()) {
            model->addPlacedAnnotation(a);
        }
        model->setSelectedAnnotationID(std::nullopt);
        view = std::make_unique<AnnotationCanvasView>(
            model.get(), AnnotationCanvasView::Options{.telemetry = &telemetry});
        view->resize(EditorLayout::defaultContentSize.toSize());
        view->refresh();
        // Made after the resize, because it takes its size from the view.
        target = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // Sets an absolute zoom, although the view's own zoom takes a factor relative to the present
    // one: going from 8 to 1 passes 1/8. Benchmarks call this before their timed loop, so neither
    // the wait nor the two passes are measured.
    void setZoom(double zoom) {
        view->zoom(zoom / view->zoomFactor(), QRectF(view->rect()).center());
        pass();
        // Let the scaled copy of the image be made, as it is once zooming pauses.
        QElapsedTimer wait;
        wait.start();
        // Runs events for the full 300 ms even when none are pending; the 50 ms only caps a single
        // call.
        while (wait.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        pass();
    }

    // Draws straight into the target, with no window or paint event involved, so a pass is
    // complete when this returns.
    void pass() {
        QPainter painter(&target);
        view->draw(painter);
    }

    // Sends a left-button event to the view and returns once it is handled. As Qt expects, a move
    // names no button as its cause but reports the left one as held, while a release names the
    // left one and reports none held.
    void mouse(QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
};

// Built on first use rather than at program start, since a widget needs the QApplication to exist.
// The same instance serves all the benchmarks, so each sets its own zoom and those that edit the
// scene undo their edits.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Zoom factors: fitted, 1:1 on the image, 8.
double zoomFor(int index) {
    Fixture& f = fixture();
    // Zoom is relative to the fitted size, so 1:1 is the inverse of the fit scale: if fitting
    // shrank the image to 0.25, zoom 4 would give 0.25 * 4 = 1.
    const double fit = EditorLayout::fitScale(f.model->imageSize(), QRectF(f.view->rect()));
    return index == 0 ? 1 : index == 1 ? 1 / fit : 8;
}

void FullPass(benchmark::State& state) {
    Fixture& f = fixture();
    f.setZoom(zoomFor(int(state.range(0))));
    for (auto _ : state) {
        f.pass();
    }
    // Both counters describe the last pass only, not a sum over the iterations.
    state.counters["misses"] = double(f.view->lastDrawCounters().misses);
    state.counters["hits"] = double(f.view->lastDrawCounters().hits);
}
// The range includes both ends, giving 0, 1 and 2. CPU time is taken for the whole process, so
// work on other threads counts too, while wall time decides how many iterations run.
BENCHMARK(FullPass)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void Reference(benchmark::State& state) {
    Fixture& f = fixture();
    f.setZoom(zoomFor(int(state.range(0))));
    const QImage& image = f.model->image();
    // Taken after setZoom, so the plain draw covers the same rectangle as the canvas does; when
    // zoomed in it reaches beyond the target and is clipped.
    const QRectF into = f.view->viewport().imageToView(QRectF(QPointF(), QSizeF(image.size())));
    for (auto _ : state) {
        // A new painter each time, as in pass(), so both benchmarks include its setup.
        QPainter painter(&f.target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(into, image);
    }
}
BENCHMARK(Reference)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void ArrowEndDrag(benchmark::State& state) {
    Fixture& f = fixture();
    f.setZoom(1);
    // A copy, so its end stays the original one while the drag changes the model's arrow.
    const Annotation arrow = f.model->annotations().front();
    f.model->setActiveTool(AnnotationTool::select);
    f.model->setSelectedAnnotationID(arrow.id);
    const QPointF end = f.view->viewPoint(arrow.end);
    f.mouse(QEvent::MouseButtonPress, end);
    int step = 0;
    for (auto _ : state) {
        // The offsets repeat only after 200 steps, the least common multiple of 40 and 25, so
        // successive frames differ: step 41 moves the end by (1, 16).
        f.mouse(QEvent::MouseMove, end + QPointF(step % 40, step % 25));
        f.pass();
        ++step;
    }
    f.mouse(QEvent::MouseButtonRelease, end);
    // The library may call this function several times to settle the iteration count, and the
    // scene is shared, so each call has to put the arrow back.
    f.model->undo();
}
BENCHMARK(ArrowEndDrag)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BlurPatchDrag(benchmark::State& state) {
    Fixture& f = fixture();
    f.setZoom(1);
    f.model->addPlacedAnnotation(Annotation{
        .kind = AnnotationKind::blur, .rect = QRectF(2000, 1200, 1000, 1000), .blurRadius = 19});
    f.model->setActiveTool(AnnotationTool::select);
    // The middle of the patch just added: 2000 + 500 and 1200 + 500.
    const QPointF centre = f.view->viewPoint(QPointF(2500, 1700));
    f.mouse(QEvent::MouseButtonPress, centre);
    int step = 0;
    for (auto _ : state) {
        // Whole view points at this scale move the patch by whole pixels:
        // every frame blurs anew.
        f.mouse(QEvent::MouseMove, centre + QPointF(1 + step % 30, 0));
        f.pass();
        ++step;
    }
    f.mouse(QEvent::MouseButtonRelease, centre);
    state.counters["misses"] = double(f.view->lastDrawCounters().misses);
    // One undo for the drag and one for the added patch, newest first; a patch left behind would
    // add its cost to later runs.
    f.model->undo();
    f.model->undo();
}
BENCHMARK(BlurPatchDrag)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
