/*
 * Maps failure categories to their wire names and back, with the reverse lookup comparing against
 * the names the switch produces, so the two directions cannot disagree on spelling.
 */
#include "telemetry/telemetry_failure.h"

namespace quibbet {

std::string_view rawValue(TelemetryFailure failure) {
    switch (failure) {
    case TelemetryFailure::unsupportedImage:
        return "unsupported_image";
    case TelemetryFailure::decodeFailed:
        return "decode_failed";
    case TelemetryFailure::noImage:
        return "no_image";
    case TelemetryFailure::renderFailed:
        return "render_failed";
    case TelemetryFailure::clipboardFailed:
        return "clipboard_failed";
    case TelemetryFailure::saveFailed:
        return "save_failed";
    case TelemetryFailure::openFailed:
        return "open_failed";
    }
    // A value matching no case gets an empty name instead of an exception.
    return {};
}

// Finds only categories listed in allTelemetryFailures, so a new one must be added there too.
std::optional<TelemetryFailure> telemetryFailureFromRawValue(std::string_view text) {
    for (TelemetryFailure failure : allTelemetryFailures) {
        if (rawValue(failure) == text) {
            return failure;
        }
    }
    return std::nullopt;
}

} // namespace quibbet
