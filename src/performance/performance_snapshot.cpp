/*
 * Builds the attribute map from the snapshot's current fields. Nothing is left out when it is zero
 * or empty, so each snapshot yields the same set of keys.
 */
#include "performance/performance_snapshot.h"

namespace quibbet {

TelemetryAttributes PerformanceSnapshot::telemetryAttributes() const {
    return {
        {TelemetryAttribute::imageWidth, TelemetryValue::integer(imageWidth)},
        {TelemetryAttribute::imageHeight, TelemetryValue::integer(imageHeight)},
        {TelemetryAttribute::annotationCount, TelemetryValue::integer(annotationCount)},
        {TelemetryAttribute::blurAnnotationCount, TelemetryValue::integer(blurAnnotationCount)},
        {TelemetryAttribute::tool, TelemetryValue::string(tool)},
    };
}

} // namespace quibbet
