/*
 * Copies an operation's record onto its trace span and ends it in one pass through the consent
 * gate, so a withdrawal on another thread cannot fall between the two.
 */
#include "telemetry/otlp/open_telemetry_span.h"

#include <utility>
#include <variant>

namespace quibbet {

OpenTelemetrySpan::OpenTelemetrySpan(std::shared_ptr<tracing::RecordingSpan> span,
                                     std::shared_ptr<ConsentExporter> consent)
    : span_(std::move(span)), consent_(std::move(consent)) {}

void OpenTelemetrySpan::end(const TelemetryRecord& record) {
    std::lock_guard lock(lock_);
    if (ended_) {
        return;
    }
    ended_ = true;
    consent_->runIfActive([&] {
        for (const auto& [attribute, value] : record.attributes()) {
            // The payload alternatives are the wire's value types, in kind.
            std::visit(
                [this, key = std::string(rawValue(attribute))](const auto& payload) {
                    using Payload = std::decay_t<decltype(payload)>;
                    // Naming the alternative keeps a conversion from choosing it, so a bool stays
                    // a bool and an integer stays an integer.
                    span_->setAttribute(
                        key, tracing::AttributeValue(std::in_place_type<Payload>, payload));
                },
                value.payload());
        }
        if (const auto failure = record.failure()) {
            const std::string category(rawValue(*failure));
            span_->setAttribute(std::string(telemetryFailureKey), category);
            span_->setStatus(tracing::StatusCode::error, category);
        } else {
            span_->setStatus(tracing::StatusCode::ok);
        }
        // Ending comes last because it is what releases the span for export, so attributes and
        // status must be in place.
        span_->end(record.endTime());
    });
}

} // namespace quibbet
