#pragma once

#include <QRectF>
#include <QUuid>

#include <optional>

namespace quibbet {

// A sticker's note sliding from one side of the artwork to another. The
// rectangles are canvas pixels; times are seconds of the canvas's clock.
struct StickerNoteTransition {
    static constexpr double moveDuration = 0.18;

    QUuid annotationID;
    QRectF fromNoteRect;
    QRectF toNoteRect;
    QRectF fromTextRect;
    QRectF toTextRect;
    double startedAt = 0;
    double duration = moveDuration;

    // How far the move is at `now`, eased (slow start and end): 0 at the
    // start, 1 once it is over; nullopt when it is over (or the times are
    // not numbers), so the sticker is drawn at rest.
    std::optional<double> easedProgress(double now) const;
    bool isFinished(double now) const;
};

// The rectangle a fraction `progress` of the way from `a` to `b`.
QRectF interpolate(const QRectF& a, const QRectF& b, double progress);

} // namespace quibbet
