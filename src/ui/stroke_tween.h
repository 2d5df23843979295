#pragma once

namespace quibbet {

// A value easing (smoothstep) from `from` to `to` over `duration` seconds
// from `started`, read from the monotonic clock when drawn, so an animation
// keeps no per-frame state.
struct StrokeTween {
    double from = 0;
    double to = 0;
    double started = 0;
    double duration = 0;

    double value(double time) const;
    bool isRunning(double time) const;
};

// Seconds on the monotonic clock.
double monotonicSeconds();

} // namespace quibbet
