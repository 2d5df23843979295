#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace quibbet {

// One attribute value. Values of different kinds are never equal, so the integer
// 3 and the double 3 differ; doubles compare numerically.
class TelemetryValue {
public:
    enum class Kind { string, integer, real, boolean };

    // The alternatives are in the order of Kind.
    using Payload = std::variant<std::string, std::int64_t, double, bool>;

    static TelemetryValue string(std::string text) {
        return TelemetryValue(Payload(std::move(text)));
    }
    static TelemetryValue integer(std::int64_t value) { return TelemetryValue(Payload(value)); }
    static TelemetryValue real(double value) { return TelemetryValue(Payload(value)); }
    static TelemetryValue boolean(bool value) { return TelemetryValue(Payload(value)); }

    Kind kind() const { return static_cast<Kind>(payload_.index()); }
    const Payload& payload() const { return payload_; }

    // The payload as a JSON string, integer, number or Boolean.
    nlohmann::json jsonValue() const;

    friend bool operator==(const TelemetryValue&, const TelemetryValue&) = default;

private:
    explicit TelemetryValue(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

} // namespace quibbet
