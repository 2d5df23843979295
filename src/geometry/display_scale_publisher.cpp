/*
 * Defers the store of a changed display scale to a queued call. schedule raises a flag and queues
 * publishNow, which lowers it, reads the published and the measured value at that moment, and
 * stores the measured one only when the two differ by more than a threshold.
 */
#include "geometry/display_scale_publisher.h"

#include "geometry/editor_layout.h"

#include <QMetaObject>

#include <cmath>

namespace quibbet {

DisplayScalePublisher::DisplayScalePublisher(std::function<std::optional<double>()> measure,
                                             std::function<std::optional<double>()> published,
                                             std::function<void(double)> publish, QObject* parent)
    : QObject(parent), measure_(std::move(measure)), published_(std::move(published)),
      publish_(std::move(publish)) {}

void DisplayScalePublisher::schedule() {
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    // Queued on this object: if the publisher (and so its view) is destroyed
    // first, Qt drops the call.
    QMetaObject::invokeMethod(this, &DisplayScalePublisher::publishNow, Qt::QueuedConnection);
}

void DisplayScalePublisher::publishNow() {
    // Lowered before the callbacks run, so a schedule call made from inside one of them queues
    // another pass instead of being ignored.
    scheduled_ = false;
    const std::optional<double> current = published_();
    if (!current) {
        return;
    }
    const std::optional<double> scale = measure_();
    if (!scale || !std::isfinite(*scale) || !(*scale > 0)) {
        return;
    }
    // With 0.5 published, 0.5005 is dropped and 0.502 is stored.
    if (std::abs(*scale - *current) > EditorLayout::displayScalePublicationThreshold) {
        publish_(*scale);
    }
}

} // namespace quibbet
