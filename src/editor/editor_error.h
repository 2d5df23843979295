#pragma once

#include "telemetry/telemetry_failure.h"

#include <exception>

namespace quibbet {

// A failure of an editor operation. It carries no text for users: each
// operation chooses its own message when it reports the failure.
class EditorError : public std::exception {
public:
    enum class Kind { unsupportedImage, decodeFailed, noImage, renderFailed, clipboardFailed };

    explicit EditorError(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    // The case name, for logs.
    const char* what() const noexcept override;

private:
    Kind kind_;
};

// The telemetry category of a failure: an EditorError by its own name, any
// other error by `fallback`.
TelemetryFailure telemetryFailure(const std::exception& error, TelemetryFailure fallback);
TelemetryFailure telemetryFailure(EditorError::Kind kind);

} // namespace quibbet
