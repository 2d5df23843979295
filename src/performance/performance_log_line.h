#pragma once

#include "telemetry/telemetry_record.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quibbet {

// The members of one log line: "timestamp" (the end, ISO 8601 UTC whole seconds),
// "uptime_ms" (when the record was handed over), "event", one member per
// attribute and "error_category" when the record failed. The start is not kept.
// A double attribute that is not finite is written as 0.
nlohmann::json performanceLogMembers(const TelemetryRecord& record, double handedOverUptime);

// Compact JSON with sorted keys, forward slashes escaped as "\/", and a line
// feed. Throws nlohmann::json::exception when the members cannot be serialised
// (text that is not UTF-8).
std::string serializedPerformanceLogLine(const nlohmann::json& members);

// e.g. 2026-03-05T14:07:09Z; fractions of a second are cut off.
std::string iso8601UtcTimestamp(TelemetryTime time);

} // namespace quibbet
