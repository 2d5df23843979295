#pragma once

#include <chrono>

namespace quibbet {

// Records carry wall-clock dates; durations come from the monotonic clock so that
// a clock change during an operation cannot distort them.
using TelemetryClock = std::chrono::system_clock;
using TelemetryTime = TelemetryClock::time_point;

// Seconds on the monotonic clock.
double telemetryUptime();

// A span of seconds as a wall-clock offset, clamped to a century either way.
TelemetryClock::duration telemetrySeconds(double seconds);

} // namespace quibbet
