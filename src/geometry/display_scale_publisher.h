#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace quibbet {

// Publishes the canvas's display scale to the model on a later turn of the
// event loop, so a burst of layouts and zooms in one turn publishes once.
// The publisher belongs to the view: destroying it drops a pending
// publication, which is how a view that went away stops publishing.
class DisplayScalePublisher : public QObject {
    Q_OBJECT

public:
    // `measure`: the scale the view shows now, none when there is nothing to
    // measure (CanvasViewport::publishableDisplayScale).
    // `published`: the model's current value, none when there is no model.
    // `publish`: stores a new value in the model.
    DisplayScalePublisher(std::function<std::optional<double>()> measure,
                          std::function<std::optional<double>()> published,
                          std::function<void(double)> publish, QObject* parent = nullptr);

    // Queues one publication unless one is pending already.
    void schedule();
    bool isScheduled() const { return scheduled_; }

private:
    void publishNow();

    std::function<std::optional<double>()> measure_;
    std::function<std::optional<double>()> published_;
    std::function<void(double)> publish_;
    bool scheduled_ = false;
};

} // namespace quibbet
