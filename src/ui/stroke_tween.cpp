/*
 * Eases a value purely from clock readings, so callers must pass times from the clock that set
 * started.
 */
#include "ui/stroke_tween.h"

#include <algorithm>
#include <chrono>

namespace quibbet {

double StrokeTween::value(double time) const {
    // Returning early also keeps the division below from dividing by zero.
    if (duration <= 0) {
        return to;
    }
    const double p = std::clamp((time - started) / duration, 0.0, 1.0);
    return from + (to - from) * p * p * (3 - 2 * p);
}

bool StrokeTween::isRunning(double time) const {
    return duration > 0 && time < started + duration;
}

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace quibbet
