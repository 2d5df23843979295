/*
 * Describes the running application, its kernel and a session as the attributes attached to
 * exported spans.
 */
#include "telemetry/otlp/telemetry_resource.h"

#include "telemetry/otlp/trace_ids.h"

#include <sys/utsname.h>

#include <algorithm>

namespace quibbet {
namespace {

struct KernelInfo {
    std::string type;
    std::string release;
};

// The kernel's own name, lower-cased ("linux"), and its release text.
KernelInfo kernelInfo() {
    utsname names{};
    // A failed uname call still yields a usable resource, with both kernel values set to
    // "unknown".
    if (uname(&names) != 0) {
        return {"unknown", "unknown"};
    }
    std::string type = names.sysname;
    std::transform(type.begin(), type.end(), type.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return {type, names.release};
}

} // namespace

// Each result carries its own session id, so spans belong to one session only when they share one
// resource; call this once and pass the result on.
tracing::Resource makeTelemetryResource(const ApplicationBundle& bundle) {
    const KernelInfo kernel = kernelInfo();
    // Going through std::string makes every value the string alternative of the variant.
    const auto text = [](std::string value) { return tracing::AttributeValue(std::move(value)); };
    return tracing::Resource{{
        {"service.name", text("quibbet")},
        {"service.version", text(bundle.shortVersion.value_or("unknown"))},
        {"app.build", text(bundle.buildVersion.value_or("unknown"))},
        {"os.type", text(kernel.type)},
        {"os.version", text(kernel.release)},
        {"deployment.environment.name", text("release")},
        {"session.id", text(tracing::randomUuidText())},
    }};
}

} // namespace quibbet
