#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quibbet {

// Category of a failed operation, written as "error_category" beside the
// attributes of its record.
enum class TelemetryFailure {
    unsupportedImage,
    decodeFailed,
    noImage,
    renderFailed,
    clipboardFailed,
    saveFailed,
    openFailed,
};

inline constexpr std::array allTelemetryFailures{
    TelemetryFailure::unsupportedImage, TelemetryFailure::decodeFailed,
    TelemetryFailure::noImage,          TelemetryFailure::renderFailed,
    TelemetryFailure::clipboardFailed,  TelemetryFailure::saveFailed,
    TelemetryFailure::openFailed,
};

// The key a failure is written under; it is deliberately not an attribute.
inline constexpr std::string_view telemetryFailureKey = "error_category";

std::string_view rawValue(TelemetryFailure failure);

// Exact, case-sensitive match of a wire name; anything else is no failure.
std::optional<TelemetryFailure> telemetryFailureFromRawValue(std::string_view text);

} // namespace quibbet
