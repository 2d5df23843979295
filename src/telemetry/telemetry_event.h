#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quibbet {

// What a measurement is about. The raw value is the wire name used in the local
// log and as the span name of remote export.
enum class TelemetryEvent {
    appStarted,
    analyticsSessionStarted,
    toolAction,
    toolStateChanged,
    annotationAdded,
    annotationPreferenceChanged,
    annotationOutputSummary,
    imageOpened,
    canvasSaved,
    clipboardCopied,
    pngRendered,
    canvasBridgeUpdate,
    canvasDrawSlow,
    blurCacheSummary,
    blurRenderSlow,
    mainThreadStall,
    canvasCropped,
};

inline constexpr std::array allTelemetryEvents{
    TelemetryEvent::appStarted,
    TelemetryEvent::analyticsSessionStarted,
    TelemetryEvent::toolAction,
    TelemetryEvent::toolStateChanged,
    TelemetryEvent::annotationAdded,
    TelemetryEvent::annotationPreferenceChanged,
    TelemetryEvent::annotationOutputSummary,
    TelemetryEvent::imageOpened,
    TelemetryEvent::canvasSaved,
    TelemetryEvent::clipboardCopied,
    TelemetryEvent::pngRendered,
    TelemetryEvent::canvasBridgeUpdate,
    TelemetryEvent::canvasDrawSlow,
    TelemetryEvent::blurCacheSummary,
    TelemetryEvent::blurRenderSlow,
    TelemetryEvent::mainThreadStall,
    TelemetryEvent::canvasCropped,
};

std::string_view rawValue(TelemetryEvent event);

// Exact, case-sensitive match of a wire name; anything else is no event.
std::optional<TelemetryEvent> telemetryEventFromRawValue(std::string_view text);

} // namespace quibbet
