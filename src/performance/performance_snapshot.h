#pragma once

#include "telemetry/telemetry_record.h"

#include <cstdint>
#include <string>

namespace quibbet {

// The document at the moment of a measurement; the context of every record the
// editor makes.
struct PerformanceSnapshot {
    std::int64_t imageWidth = 0;
    std::int64_t imageHeight = 0;
    std::int64_t annotationCount = 0;
    std::int64_t blurAnnotationCount = 0;
    std::string tool; // the active tool's raw value, e.g. "arrow"

    // Exactly "image_width", "image_height", "annotation_count",
    // "blur_annotation_count" (integers) and "tool" (text).
    TelemetryAttributes telemetryAttributes() const;

    friend bool operator==(const PerformanceSnapshot&, const PerformanceSnapshot&) = default;
};

} // namespace quibbet
