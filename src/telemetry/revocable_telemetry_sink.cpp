#include "telemetry/revocable_telemetry_sink.h"

#include <utility>

namespace quibbet {

class RevocableTelemetrySink::RevocableSpan final : public TelemetrySpan {
public:
    RevocableSpan(std::shared_ptr<State> owner, std::shared_ptr<TelemetrySpan> span)
        : owner_(std::move(owner)), span_(std::move(span)) {}

    void end(const TelemetryRecord& record) override {
        std::lock_guard guard(owner_->lock);
        // A span begun before a revoke and ended after it is dropped: the real
        // sink must not see anything once revoked.
        if (owner_->wrapped && span_) {
            span_->end(record);
        }
    }

    const std::shared_ptr<State>& owner() const { return owner_; }
    const std::shared_ptr<TelemetrySpan>& span() const { return span_; }

private:
    std::shared_ptr<State> owner_;
    std::shared_ptr<TelemetrySpan> span_;
};

RevocableTelemetrySink::RevocableTelemetrySink(std::shared_ptr<TelemetrySink> wrapped)
    : state_(std::make_shared<State>()) {
    state_->wrapped = std::move(wrapped);
}

std::shared_ptr<TelemetrySpan>
RevocableTelemetrySink::begin(TelemetryEvent event, TelemetryTime at,
                              const std::shared_ptr<TelemetrySpan>& parent) {
    std::lock_guard guard(state_->lock);
    std::shared_ptr<TelemetrySpan> innerParent;
    if (const auto* revocable = dynamic_cast<const RevocableSpan*>(parent.get());
        revocable && revocable->owner() == state_) {
        innerParent = revocable->span();
    }
    std::shared_ptr<TelemetrySpan> inner;
    if (state_->wrapped) {
        inner = state_->wrapped->begin(event, at, innerParent);
    }
    return std::make_shared<RevocableSpan>(state_, std::move(inner));
}

void RevocableTelemetrySink::record(const TelemetryRecord& record) {
    std::lock_guard guard(state_->lock);
    if (state_->wrapped) {
        state_->wrapped->record(record);
    }
}

void RevocableTelemetrySink::revoke() {
    std::shared_ptr<TelemetrySink> released;
    {
        std::lock_guard guard(state_->lock);
        released = std::exchange(state_->wrapped, nullptr);
    }
    // The last reference to the real sink may go here; its destructor can take
    // time (a flush), so it runs outside the lock.
}

} // namespace quibbet
