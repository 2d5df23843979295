#include "telemetry/otlp/consent_exporter.h"

#include <utility>

namespace quibbet {

ConsentExporter::ConsentExporter(std::shared_ptr<tracing::SpanExporter> wrapped)
    : wrapped_(std::move(wrapped)) {}

// The lock is not held while forwarding: an export can take up to its time-out,
// and span ends (which take this lock) must never wait for the network.
tracing::ExportResult ConsentExporter::exportSpans(const std::vector<tracing::SpanData>& batch,
                                                   std::chrono::milliseconds timeout) {
    if (!isActive()) {
        return tracing::ExportResult::success;
    }
    return wrapped_->exportSpans(batch, timeout);
}

bool ConsentExporter::forceFlush(std::chrono::milliseconds timeout) {
    if (!isActive()) {
        return true;
    }
    return wrapped_->forceFlush(timeout);
}

void ConsentExporter::shutdown() {
    wrapped_->shutdown();
}

bool ConsentExporter::runIfActive(const std::function<void()>& work) {
    std::lock_guard lock(lock_);
    if (!active_) {
        return false;
    }
    work();
    return true;
}

void ConsentExporter::withdraw() {
    std::lock_guard lock(lock_);
    active_ = false;
}

bool ConsentExporter::isActive() const {
    std::lock_guard lock(lock_);
    return active_;
}

} // namespace quibbet
