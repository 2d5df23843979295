/*
 * Builds finished records and the attribute maps that go into them.
 */
#include "telemetry/telemetry_record.h"

#include <algorithm>
#include <utility>

namespace quibbet {

// `base` is taken by value, so the caller's map stays unchanged unless moved in.
TelemetryAttributes mergedAttributes(TelemetryAttributes base,
                                     const TelemetryAttributes& overrides) {
    for (const auto& [key, value] : overrides) {
        base.insert_or_assign(key, value);
    }
    return base;
}

// An end earlier than the start becomes the start, giving a zero-length record.
TelemetryRecord::TelemetryRecord(TelemetryEvent event, TelemetryTime startTime,
                                 TelemetryTime endTime, TelemetryAttributes attributes,
                                 std::optional<TelemetryFailure> failure)
    : event_(event), startTime_(startTime), endTime_(std::max(startTime, endTime)),
      attributes_(std::move(attributes)), failure_(failure) {}

} // namespace quibbet
