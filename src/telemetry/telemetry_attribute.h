#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quibbet {

// Attribute keys of a measurement. The raw value is the key in the local log and
// on remote spans. The declared order is the order in which cases are iterated.
enum class TelemetryAttribute {
    tool,
    annotationKind,
    copyMode,
    preferenceSchema,
    preferenceProperty,
    preferenceContext,
    preferenceFrom,
    preferenceTo,
    fromFactoryDefault,
    toFactoryDefault,
    outputAction,
    summaryCount,
    countsCapped,
    colour,
    arrowPreset,
    linePattern,
    textPreset,
    sticker,
    // Output-summary counters: one per annotation style.
    colourEspressoCount,
    colourCollarCoralCount,
    colourBlueCount,
    colourGreenCount,
    colourYellowCount,
    colourWhiteCount,
    colourSkyCount,
    colourGoldenFurCount,
    colourOrangeFurCount,
    colourDeepGoldCount,
    colourPeachCount,
    colourRoseCount,
    colourOtherCount,
    arrowStraightCount,
    arrowQuadraticCount,
    lineSolidCount,
    lineDashedCount,
    lineDottedCount,
    textPlainCount,
    textCalloutCount,
    textNoteCount,
    stickerAngryCount,
    stickerHappyCount,
    stickerStarEyesCount,
    stickerPointingCount,
    stickerPointingLeftCount,
    stickerPointingUpCount,
    stickerStopCount,
    stickerGreenTickCount,
    stickerOtherCount,
    imageWidth,
    imageHeight,
    annotationCount,
    blurAnnotationCount,
    duration,
    imageChanged,
    contentChanged,
    selectionChanged,
    blurCacheHits,
    blurCacheMisses,
    slowBlurRenderCount,
    maxBlurRenderMilliseconds,
};

inline constexpr std::size_t telemetryAttributeCount =
    static_cast<std::size_t>(TelemetryAttribute::maxBlurRenderMilliseconds) + 1;

// Every case in declared order.
inline constexpr std::array<TelemetryAttribute, telemetryAttributeCount> allTelemetryAttributes =
    [] {
        std::array<TelemetryAttribute, telemetryAttributeCount> cases{};
        for (std::size_t i = 0; i < cases.size(); ++i) {
            cases[i] = static_cast<TelemetryAttribute>(i);
        }
        return cases;
    }();

std::string_view rawValue(TelemetryAttribute attribute);

// Exact, case-sensitive match of a key; anything else is no attribute.
std::optional<TelemetryAttribute> telemetryAttributeFromRawValue(std::string_view text);

} // namespace quibbet
