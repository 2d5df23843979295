#pragma once

#include "telemetry/telemetry_attribute.h"
#include "telemetry/telemetry_clock.h"
#include "telemetry/telemetry_event.h"
#include "telemetry/telemetry_failure.h"
#include "telemetry/telemetry_value.h"

#include <map>
#include <optional>

namespace quibbet {

using TelemetryAttributes = std::map<TelemetryAttribute, TelemetryValue>;

// Copies `overrides` over `base`; on a shared key the override wins.
TelemetryAttributes mergedAttributes(TelemetryAttributes base,
                                     const TelemetryAttributes& overrides);

// One finished measurement. The end is never before the start: the constructor
// clamps it, so every record in the system can be trusted on that.
class TelemetryRecord {
public:
    TelemetryRecord(TelemetryEvent event, TelemetryTime startTime, TelemetryTime endTime,
                    TelemetryAttributes attributes, std::optional<TelemetryFailure> failure);

    TelemetryEvent event() const { return event_; }
    TelemetryTime startTime() const { return startTime_; }
    TelemetryTime endTime() const { return endTime_; }
    const TelemetryAttributes& attributes() const { return attributes_; }
    std::optional<TelemetryFailure> failure() const { return failure_; }

    friend bool operator==(const TelemetryRecord&, const TelemetryRecord&) = default;

private:
    TelemetryEvent event_;
    TelemetryTime startTime_;
    TelemetryTime endTime_;
    TelemetryAttributes attributes_;
    std::optional<TelemetryFailure> failure_;
};

} // namespace quibbet
