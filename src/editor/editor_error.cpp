/*
 * Turns an editor failure into two fixed vocabularies: a case name for logs and a telemetry
 * category for reports. The overload taking a std::exception recovers the concrete kind and passes
 * it to the overload that maps kinds.
 */
#include "editor/editor_error.h"

namespace quibbet {

const char* EditorError::what() const noexcept {
    switch (kind_) {
    case Kind::unsupportedImage:
        return "unsupportedImage";
    case Kind::decodeFailed:
        return "decodeFailed";
    case Kind::noImage:
        return "noImage";
    case Kind::renderFailed:
        return "renderFailed";
    case Kind::clipboardFailed:
        return "clipboardFailed";
    }
    return "editorError";
}

TelemetryFailure telemetryFailure(EditorError::Kind kind) {
    switch (kind) {
    case EditorError::Kind::unsupportedImage:
        return TelemetryFailure::unsupportedImage;
    case EditorError::Kind::decodeFailed:
        return TelemetryFailure::decodeFailed;
    case EditorError::Kind::noImage:
        return TelemetryFailure::noImage;
    case EditorError::Kind::renderFailed:
        return TelemetryFailure::renderFailed;
    case EditorError::Kind::clipboardFailed:
        return TelemetryFailure::clipboardFailed;
    }
    // Reached just when no case matches; leaving out a default label lets the compiler warn about
    // an unhandled new kind.
    return TelemetryFailure::openFailed;
}

TelemetryFailure telemetryFailure(const std::exception& error, TelemetryFailure fallback) {
    // The runtime type decides, so an EditorError ignores `fallback`.
    if (const auto* editorError = dynamic_cast<const EditorError*>(&error)) {
        return telemetryFailure(editorError->kind());
    }
    return fallback;
}

} // namespace quibbet
