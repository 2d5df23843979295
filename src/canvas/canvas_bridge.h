#pragma once

#include "document/annotation_tool.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

namespace quibbet {

class AnnotationCanvasView;
class EditorModel;
class PerformanceTelemetry;

// Keeps the canvas in step with the editor model. It remembers what the
// canvas last saw (the two revisions, the selection and the tool) and on
// every update does the least that brings the canvas up to date: a full
// refresh when a revision moved (the first update always counts as moved), a
// light one when only the selection or the tool changed, nothing otherwise.
// Updates that take 8 ms or more are reported to the performance telemetry.
class CanvasBridge : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Default: PerformanceTelemetry::shared().
        PerformanceTelemetry* telemetry = nullptr;
        // Seconds on a monotonic clock; default: telemetryUptime().
        std::function<double()> uptime = nullptr;
    };

    enum class Update { none, light, refresh };

    static constexpr double slowUpdateMilliseconds = 8;

    // Binds `canvas` to `model` and updates it whenever the model's
    // revisions, selection or tool change.
    CanvasBridge(EditorModel* model, AnnotationCanvasView* canvas, QObject* parent = nullptr);
    CanvasBridge(EditorModel* model, AnnotationCanvasView* canvas, Options options,
                 QObject* parent = nullptr);

    // Follows another model: the canvas is bound to it and its revisions
    // count as unseen.
    void setModel(EditorModel* model);
    void setDropTargetChanged(std::function<void(bool)> changed);

    // Brings the canvas up to date with the model; returns what it did.
    Update update();

private:
    void connectModel();

    QPointer<EditorModel> model_;
    QPointer<AnnotationCanvasView> canvas_;
    PerformanceTelemetry* telemetry_;
    std::function<double()> uptime_;
    std::function<void(bool)> dropTargetChanged_;
    QMetaObject::Connection connections_[5];

    // What the canvas last saw; all absent before the first update.
    std::optional<int> revision_;
    std::optional<int> imageRevision_;
    std::optional<QUuid> selectedAnnotationID_;
    std::optional<AnnotationTool> activeTool_;
};

} // namespace quibbet
