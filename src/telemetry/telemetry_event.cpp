/*
 * Translates events to wire names and back. The switch holds the only copy of the names, and the
 * reverse lookup compares its results with the text, so a new event needs both a case here and an
 * entry in allTelemetryEvents before it can be parsed.
 */
#include "telemetry/telemetry_event.h"

namespace quibbet {

std::string_view rawValue(TelemetryEvent event) {
    // Without a default label, compilers can warn when an enumerator has no case.
    switch (event) {
    case TelemetryEvent::appStarted:
        return "app_started";
    case TelemetryEvent::analyticsSessionStarted:
        return "analytics_session_started";
    case TelemetryEvent::toolAction:
        return "tool_action";
    case TelemetryEvent::toolStateChanged:
        return "tool_state_changed";
    case TelemetryEvent::annotationAdded:
        return "annotation_added";
    case TelemetryEvent::annotationPreferenceChanged:
        return "annotation_preference_changed";
    case TelemetryEvent::annotationOutputSummary:
        return "annotation_output_summary";
    case TelemetryEvent::imageOpened:
        return "image.open";
    case TelemetryEvent::canvasSaved:
        return "canvas.save";
    case TelemetryEvent::clipboardCopied:
        return "clipboard.copy";
    case TelemetryEvent::pngRendered:
        return "image.render_png";
    case TelemetryEvent::canvasBridgeUpdate:
        return "canvas_bridge_update";
    case TelemetryEvent::canvasDrawSlow:
        return "canvas_draw_slow";
    case TelemetryEvent::blurCacheSummary:
        return "blur_cache_summary";
    case TelemetryEvent::blurRenderSlow:
        return "blur_render_slow";
    case TelemetryEvent::mainThreadStall:
        return "main_thread_stall";
    case TelemetryEvent::canvasCropped:
        return "canvas_cropped";
    }
    // Reached only by a value that matches no case, such as an out-of-range cast.
    return {};
}

std::optional<TelemetryEvent> telemetryEventFromRawValue(std::string_view text) {
    // "image.open" stops at the eighth entry, imageOpened; "Image.open" passes all 17 and yields
    // nullopt.
    for (TelemetryEvent event : allTelemetryEvents) {
        if (rawValue(event) == text) {
            return event;
        }
    }
    return std::nullopt;
}

} // namespace quibbet
