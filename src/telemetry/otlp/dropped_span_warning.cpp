/*
 * Keeps, under one lock, the drop total last reported and when, so that each warning line covers
 * only what came since.
 */
#include "telemetry/otlp/dropped_span_warning.h"

#include <utility>

namespace quibbet {

DroppedSpanWarning::DroppedSpanWarning(std::function<void(std::string_view)> write, Clock now)
    : write_(std::move(write)), now_(std::move(now)) {}

void DroppedSpanWarning::update(std::uint64_t droppedTotal) {
    std::string line;
    {
        std::lock_guard guard(lock_);
        if (droppedTotal <= reported_) {
            return;
        }
        const auto now = now_();
        if (lastLine_ && now - *lastLine_ < interval) {
            return;
        }
        // With 5 already reported and a total of 12, the line says 7. Drops held back by the
        // interval are not lost, since reported_ moves only here.
        line = message(droppedTotal - reported_);
        reported_ = droppedTotal;
        lastLine_ = now;
    }
    if (write_) {
        write_(line);
    }
}

std::string DroppedSpanWarning::message(std::uint64_t count) {
    return "Remote telemetry queue was full; dropped " + std::to_string(count) +
           (count == 1 ? " span." : " spans.");
}

} // namespace quibbet
