#pragma once

#include "telemetry/telemetry_sink.h"

#include <memory>
#include <mutex>

namespace quibbet {

// Wraps a sink so that it can be cut off at once, e.g. when the user withdraws
// consent. Every forwarded call holds one recursive lock, so `revoke()` waits for
// a call in progress and nothing reaches the wrapped sink after it returns; the
// lock being recursive lets the wrapped sink call back in on the same thread.
class RevocableTelemetrySink final : public TelemetrySink {
public:
    explicit RevocableTelemetrySink(std::shared_ptr<TelemetrySink> wrapped);

    // Always returns a span; after revoke, or for a span begun before it, its end
    // does nothing. A parent counts only when this same sink made it.
    std::shared_ptr<TelemetrySpan> begin(TelemetryEvent event, TelemetryTime at,
                                         const std::shared_ptr<TelemetrySpan>& parent) override;
    void record(const TelemetryRecord& record) override;

    void revoke();

private:
    struct State {
        std::recursive_mutex lock;
        std::shared_ptr<TelemetrySink> wrapped;
    };
    class RevocableSpan;

    // Shared with the spans this sink made, so they can reach the lock and tell
    // whether the sink was revoked even if they outlive it.
    std::shared_ptr<State> state_;
};

} // namespace quibbet
