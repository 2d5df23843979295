#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quibbet::tracing {

using TraceId = std::array<std::uint8_t, 16>;
using SpanId = std::array<std::uint8_t, 8>;

// Identifies a span within its trace; what a child needs from its parent.
struct SpanContext {
    TraceId traceId{};
    SpanId spanId{};

    friend bool operator==(const SpanContext&, const SpanContext&) = default;
};

// Random identifiers. An all-zero id is invalid on the wire, so it is never
// returned.
TraceId randomTraceId();
SpanId randomSpanId();

// A random (version 4) UUID in upper-case hexadecimal with hyphens.
std::string randomUuidText();

} // namespace quibbet::tracing
