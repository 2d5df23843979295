#pragma once

#include "telemetry/otlp/span_data.h"

#include <optional>
#include <string>

namespace quibbet {

// What the application tells about itself; absent values are sent as "unknown".
struct ApplicationBundle {
    std::optional<std::string> shortVersion;
    std::optional<std::string> buildVersion;
};

// The resource of every exported span: exactly these seven string attributes,
// in this order: "service.name", "service.version", "app.build", "os.type",
// "os.version", "deployment.environment.name" and "session.id" (a new random
// UUID on each call).
tracing::Resource makeTelemetryResource(const ApplicationBundle& bundle);

} // namespace quibbet
