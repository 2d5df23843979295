// The recovery copy's cost to the interface: what the main thread does for
// one write (snapshot the records, hand them and the shared image to the
// store's thread) on a 5120 x 2880 canvas with 50 annotations of every
// kind. The goal is at most 2 ms per edit. For comparison, the store
// thread's own work per document write (the base image already on disk).

#include "../png/bench_images.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "performance/performance_telemetry.h"
#include "shell/recovery_session.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace quibbet {
namespace {

class NoPrompts : public EditorPrompts {
public:
    std::optional<QString> chooseImageFile() override { return std::nullopt; }
    bool confirmDiscard(const QString&) override { return true; }
};

std::vector<Annotation> fiftyAnnotations() {
    std::vector<Annotation> annotations;
    const AnnotationKind kinds[] = {AnnotationKind::arrow,  AnnotationKind::line,
                                    AnnotationKind::blur,   AnnotationKind::text,
                                    AnnotationKind::square, AnnotationKind::circle,
                                    AnnotationKind::sticker};
    for (int i = 0; i < 50; ++i) {
        Annotation a{.kind = kinds[i % 7], .rect = QRectF(40 + i * 90, 60 + i * 50, 300, 160)};
        a.start = a.rect.topLeft();
        a.end = a.rect.bottomRight();
        a.text = QStringLiteral("Annotation number %1 with a few words of text").arg(i);
        if (a.kind == AnnotationKind::sticker) {
            a.sticker = StickerAnnotationData{.assetID = QStringLiteral("happy"),
                                              .artworkFrame = a.rect,
                                              .textBoxEnabled = true,
                                              .message = QStringLiteral("A sticker note"),
                                              .noteWidth = 200,
                                              .fontSize = 24};
        }
        annotations.push_back(a);
    }
    return annotations;
}

struct Fixture {
    QTemporaryDir folder;
    PerformanceTelemetry telemetry{PerformanceTelemetry::Options{
        .fileURL = (folder.path() + QStringLiteral("/performance.jsonl")).toStdString()}};
    EditorModel model{[this] {
        EditorServices services;
        services.telemetry = &telemetry;
        services.prompts = std::make_shared<NoPrompts>();
        return services;
    }()};
    RecoverySession session{model,
                            {.folder = folder.path() + QStringLiteral("/recovery"),
                             .delayMs = 1000,
                             .askRestore = nullptr}};

    Fixture() {
        QImage image = bench::screenshotLike(5120, 2880);
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        model.loadDocument(std::move(image),
                           {fiftyAnnotations(), QSizeF(5120, 2880), QPointF(0, 0),
                            QStringLiteral("A canvas note")},
                           QStringLiteral("/tmp/screenshot.png"), true);
        // The base image goes to disk once; what follows are document writes.
        session.writeCopy();
        session.store().flush();
    }
};

void mainThreadShareOfAWrite(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.session.writeCopy();
    }
    fixture.session.store().flush();
}
BENCHMARK(mainThreadShareOfAWrite)->Unit(benchmark::kMicrosecond);

void storeThreadDocumentWrite(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.session.writeCopy();
        fixture.session.store().flush();
    }
}
BENCHMARK(storeThreadDocumentWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quibbet

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
