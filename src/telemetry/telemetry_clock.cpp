#include "telemetry/telemetry_clock.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

double telemetryUptime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TelemetryClock::duration telemetrySeconds(double seconds) {
    // Converting a value beyond the clock's range is undefined; no real interval
    // comes near a century, so larger ones are clamped and a NaN is no time.
    constexpr double limit = 100.0 * 365 * 24 * 3600;
    seconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds, -limit, limit);
    return std::chrono::duration_cast<TelemetryClock::duration>(
        std::chrono::duration<double>(seconds));
}

} // namespace quibbet
