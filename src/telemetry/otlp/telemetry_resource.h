#pragma once

#include "telemetry/otlp/remote_telemetry.h"
#include "telemetry/otlp/span_data.h"

#include <optional>
#include <string>

namespace quibbet {

// The resource of every exported span: exactly these seven string attributes,
// in this order: "service.name", "service.version", "app.build", "os.type",
// "os.version", "deployment.environment.name" and "session.id" (a new random
// UUID on each call).
tracing::Resource makeTelemetryResource(const ApplicationBundle& bundle);

} // namespace quibbet
