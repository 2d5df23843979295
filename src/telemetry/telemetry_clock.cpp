#include "telemetry/telemetry_clock.h"

namespace quibbet {

double telemetryUptime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TelemetryClock::duration telemetrySeconds(double seconds) {
    return std::chrono::duration_cast<TelemetryClock::duration>(
        std::chrono::duration<double>(seconds));
}

} // namespace quibbet
