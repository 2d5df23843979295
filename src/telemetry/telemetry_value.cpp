/*
 * Converts a value to JSON according to the alternative it holds.
 */
#include "telemetry/telemetry_value.h"

namespace quibbet {

nlohmann::json TelemetryValue::jsonValue() const {
    return std::visit([](const auto& value) { return nlohmann::json(value); }, payload_);
}

} // namespace quibbet
