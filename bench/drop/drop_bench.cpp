// The main thread's time for a drag that enters the canvas, moves over it 30
// times and drops, from the programs Linux users drag from. The drag's data
// is served the way a source in another process serves it: every type asked
// for costs a round trip (2 ms here), and GTK programs on Wayland offer a
// "DELETE" type they never answer, which Qt gives up on after a second.
// Opening the image (decoding it) comes after the drop and is not counted.
//   Drop/FileManager   a file manager's file (text/uri-list and others)
//   Drop/Browser       a picture from a browser (its names, PNG and JPEG)
//   Drop/Screenshot    a 2560 x 1440 PNG from a screenshot tool

#include "canvas/annotation_canvas_view.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "performance/performance_telemetry.h"

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

using namespace quibbet;

class NoPrompts : public EditorPrompts {
public:
    std::optional<QString> chooseImageFile() override { return std::nullopt; }
    bool confirmDiscard(const QString&) override { return true; }
};

// Data living in another process: each read is a round trip.
class RemoteMimeData : public QMimeData {
protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        if (type == QStringLiteral("DELETE")) {
            QThread::msleep(1000);
            return {};
        }
        QThread::msleep(2);
        return QMimeData::retrieveData(type, preferred);
    }
};

QByteArray png(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<QMimeData> drag(int kind, const QString& file) {
    auto data = std::make_unique<RemoteMimeData>();
    const QByteArray picture = png(kind == 2 ? QSize(2560, 1440) : QSize(800, 600));
    switch (kind) {
    case 0: {
        const QByteArray url = QUrl::fromLocalFile(file).toEncoded() + "\r\n";
        data->setData(QStringLiteral("x-special/gnome-icon-list"), url);
        data->setData(QStringLiteral("text/uri-list"), url);
        data->setData(QStringLiteral("text/plain;charset=utf-8"), file.toUtf8());
        data->setData(QStringLiteral("DELETE"), {});
        break;
    }
    case 1:
        data->setData(QStringLiteral("text/x-moz-url"), "https://example.org/cat.png\nA cat");
        data->setData(QStringLiteral("text/html"), "<img src=\"https://example.org/cat.png\">");
        data->setData(QStringLiteral("text/uri-list"), "https://example.org/cat.png");
        data->setData(QStringLiteral("application/x-moz-file-promise-dest-filename"), "cat.png");
        data->setData(QStringLiteral("image/png"), picture);
        data->setData(QStringLiteral("image/jpeg"), picture);
        data->setData(QStringLiteral("DELETE"), {});
        break;
    default:
        data->setData(QStringLiteral("image/png"), picture);
        data->setData(QStringLiteral("DELETE"), {});
        break;
    }
    return data;
}

void Drop(benchmark::State& state) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("photo.png"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(png({800, 600}));
    }
    EditorServices services;
    services.prompts = std::make_shared<NoPrompts>();
    EditorModel model(std::move(services));
    AnnotationCanvasView view(&model);
    view.resize(900, 600);
    const std::unique_ptr<QMimeData> data = drag(int(state.range(0)), file);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        for (int move = 0; move < 30; ++move) {
            QDragMoveEvent event(QPoint(20 + move, 20), Qt::CopyAction, data.get(), Qt::LeftButton,
                                 Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        }
        QDropEvent drop(QPointF(50, 20), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!drop.isAccepted()) {
            state.SkipWithError("the drop was refused");
        }
        // The image opens afterwards, outside the measured time.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(Drop)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
