#include "performance/performance_log_line.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <variant>

namespace quibbet {

namespace {

// JSON has no NaN or infinity (they would come out as null); a measurement that
// went that wrong is written as 0, as durations already are.
nlohmann::json loggedValue(const TelemetryValue& value) {
    if (const double* real = std::get_if<double>(&value.payload()); real && !std::isfinite(*real)) {
        return 0.0;
    }
    return value.jsonValue();
}

} // namespace

nlohmann::json performanceLogMembers(const TelemetryRecord& record, double handedOverUptime) {
    nlohmann::json members = nlohmann::json::object();
    members["timestamp"] = iso8601UtcTimestamp(record.endTime());
    members["uptime_ms"] = std::llround(handedOverUptime * 1000.0);
    members["event"] = rawValue(record.event());
    for (const auto& [attribute, value] : record.attributes()) {
        members[std::string(rawValue(attribute))] = loggedValue(value);
    }
    if (record.failure()) {
        members[std::string(telemetryFailureKey)] = rawValue(*record.failure());
    }
    return members;
}

std::string serializedPerformanceLogLine(const nlohmann::json& members) {
    // nlohmann's objects keep their keys sorted, so dump() already writes them in
    // ascending order. A '/' can only occur inside a string in JSON text, so
    // escaping every one of them afterwards cannot touch the structure.
    const std::string compact = members.dump();
    std::string line;
    line.reserve(compact.size() + 8);
    for (char c : compact) {
        if (c == '/') {
            line += '\\';
        }
        line += c;
    }
    line += '\n';
    return line;
}

std::string iso8601UtcTimestamp(TelemetryTime time) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

} // namespace quibbet
