/*
 * Turns the model's change signals into work on the canvas. The constructors and setModel connect
 * the signals and then update once, so the canvas is current when they return. The revision,
 * selection and tool signals all lead to the same update, which compares values instead of
 * trusting the signal, so a repeated one costs little; the crop signal only repaints.
 */
#include "canvas/canvas_bridge.h"

#include "canvas/annotation_canvas_view.h"
#include "editor/editor_model.h"
#include "performance/performance_telemetry.h"
#include "telemetry/telemetry_clock.h"

namespace quibbet {

CanvasBridge::CanvasBridge(EditorModel* model, AnnotationCanvasView* canvas, QObject* parent)
    : CanvasBridge(model, canvas, Options{}, parent) {}

CanvasBridge::CanvasBridge(EditorModel* model, AnnotationCanvasView* canvas, Options options,
                           QObject* parent)
    : QObject(parent), model_(model), canvas_(canvas),
      telemetry_(options.telemetry ? options.telemetry : &PerformanceTelemetry::shared()),
      uptime_(options.uptime ? std::move(options.uptime)
                             : std::function<double()>(telemetryUptime)) {
    if (canvas_ && canvas_->model() != model) {
        canvas_->bind(model);
    }
    connectModel();
    update();
}

void CanvasBridge::setModel(EditorModel* model) {
    model_ = model;
    connectModel();
    update();
}

void CanvasBridge::setDropTargetChanged(std::function<void(bool)> changed) {
    // Kept as well as passed on, because update hands it to the canvas again each time.
    dropTargetChanged_ = std::move(changed);
    if (canvas_) {
        canvas_->setDropTargetChanged(dropTargetChanged_);
    }
}

void CanvasBridge::connectModel() {
    // Dropping the old connections first keeps a second call from doubling the updates, and keeps
    // a former model from driving the canvas. On the first call they are empty, which disconnect
    // accepts.
    for (QMetaObject::Connection& connection : connections_) {
        disconnect(connection);
    }
    if (!model_) {
        return;
    }
    // The loop fills slots 0 to 3 and leaves i at 4 for the crop signal, so another signal needs a
    // larger connections_ array.
    int i = 0;
    for (auto signal :
         {&EditorModel::imageRevisionChanged, &EditorModel::canvasRevisionChanged,
          &EditorModel::selectedAnnotationIDChanged, &EditorModel::activeToolChanged}) {
        connections_[i++] = connect(model_, signal, this, [this] { update(); });
    }
    // The crop rectangle is drawn over the canvas but is not part of it.
    connections_[i] = connect(model_, &EditorModel::cropSelectionChanged, this, [this] {
        if (canvas_) {
            canvas_->update();
        }
    });
}

CanvasBridge::Update CanvasBridge::update() {
    if (!canvas_ || !model_) {
        return Update::none;
    }
    canvas_->setDropTargetChanged(dropTargetChanged_);
    const double start = uptime_();
    if (canvas_->model() != model_) {
        canvas_->bind(model_);
        // Another model may happen to have the same revision numbers, say both at 3. Forgetting
        // the old ones forces a full refresh.
        revision_.reset();
        imageRevision_.reset();
    }
    // An absent value differs from every number, which makes the first update a refresh.
    const bool imageChanged = imageRevision_ != model_->imageRevision();
    const bool contentChanged = revision_ != model_->canvasRevision();
    const bool selectionChanged = selectedAnnotationID_ != model_->selectedAnnotationID();

    Update done = Update::none;
    if (imageChanged || contentChanged) {
        canvas_->refresh();
        done = Update::refresh;
    } else if (activeTool_ != model_->activeTool() || selectionChanged) {
        canvas_->refreshInteractionState();
        done = Update::light;
    }
    revision_ = model_->canvasRevision();
    imageRevision_ = model_->imageRevision();
    selectedAnnotationID_ = model_->selectedAnnotationID();
    activeTool_ = model_->activeTool();

    const double milliseconds = (uptime_() - start) * 1000;
    if (milliseconds >= slowUpdateMilliseconds) {
        telemetry_->recordCanvasBridgeUpdate(milliseconds, imageChanged, contentChanged,
                                             selectionChanged, model_->telemetrySnapshot());
    }
    return done;
}

} // namespace quibbet
