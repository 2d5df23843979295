/*
 * Turns clock time into eased progress for a sliding note and blends rectangles by such a
 * fraction.
 */
#include "canvas/sticker_note_transition.h"

#include <cmath>

namespace quibbet {

std::optional<double> StickerNoteTransition::easedProgress(double now) const {
    double p = (now - startedAt) / duration;
    if (p < 0) {
        p = 0;
    }
    // Negated so that NaN, as from zero elapsed over zero duration, also ends the move.
    if (!(p < 1)) {
        return std::nullopt;
    }
    // Smoothstep: p = 0.25 gives 0.15625.
    return p * p * (3 - 2 * p);
}

bool StickerNoteTransition::isFinished(double now) const {
    return now - startedAt >= duration;
}

QRectF interpolate(const QRectF& a, const QRectF& b, double e) {
    return QRectF(a.x() + e * (b.x() - a.x()), a.y() + e * (b.y() - a.y()),
                  a.width() + e * (b.width() - a.width()),
                  a.height() + e * (b.height() - a.height()));
}

} // namespace quibbet
