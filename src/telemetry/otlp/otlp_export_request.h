#pragma once

#include "telemetry/otlp/span_data.h"

#include "opentelemetry/proto/collector/trace/v1/trace_service.pb.h"

#include <vector>

namespace quibbet::tracing {

// The wire request for one batch: spans grouped under their resource and then
// their instrumentation scope, in the order the batch first mentions them.
opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest
makeExportRequest(const std::vector<SpanData>& batch);

} // namespace quibbet::tracing
