#pragma once

#include "document/enum_values.h"

#include <utility>
#include <vector>

namespace quibbet {

// What an annotation is; the raw value is also its telemetry wire value.
enum class AnnotationKind {
    arrow,
    line,
    blur,
    text,
    square,
    circle,
    sticker,
    step,
    highlighter,
    pen
};

// Arrows, lines and highlighter bands are drawn between two points; a pen
// stroke follows its points; every other kind fills a rectangle.
bool isSegment(AnnotationKind kind);

enum class LinePattern { solid, dashed, dotted };

// Dash lengths for a stroke of width `lineWidth`; empty for a continuous line.
// Dotted lines are zero-length dashes that the stroke's round caps turn into dots.
std::vector<double> dashPattern(LinePattern pattern, double lineWidth);

enum class ArrowPathStyle { straight, quadratic };

// No raw value: the head style is never stored or reported as text.
enum class ArrowHeadStyle { filled, open };

enum class TextStylePreset { plain, callout, note };

enum class AnnotationFontWeight { regular, bold };

enum class StickerNotePosition { top, right, bottom, left };

QString title(LinePattern pattern);
QString title(ArrowPathStyle style);
QString title(TextStylePreset preset);

template <> struct EnumValues<AnnotationKind> {
    static constexpr std::array<std::pair<AnnotationKind, std::string_view>, 10> entries{{
        {AnnotationKind::arrow, "arrow"},
        {AnnotationKind::line, "line"},
        {AnnotationKind::blur, "blur"},
        {AnnotationKind::text, "text"},
        {AnnotationKind::square, "square"},
        {AnnotationKind::circle, "circle"},
        {AnnotationKind::sticker, "sticker"},
        {AnnotationKind::step, "step"},
        {AnnotationKind::highlighter, "highlighter"},
        {AnnotationKind::pen, "pen"},
    }};
};

template <> struct EnumValues<LinePattern> {
    static constexpr std::array<std::pair<LinePattern, std::string_view>, 3> entries{{
        {LinePattern::solid, "solid"},
        {LinePattern::dashed, "dashed"},
        {LinePattern::dotted, "dotted"},
    }};
};

template <> struct EnumValues<ArrowPathStyle> {
    static constexpr std::array<std::pair<ArrowPathStyle, std::string_view>, 2> entries{{
        {ArrowPathStyle::straight, "straight"},
        {ArrowPathStyle::quadratic, "quadratic"},
    }};
};

template <> struct EnumValues<TextStylePreset> {
    static constexpr std::array<std::pair<TextStylePreset, std::string_view>, 3> entries{{
        {TextStylePreset::plain, "plain"},
        {TextStylePreset::callout, "callout"},
        {TextStylePreset::note, "note"},
    }};
};

template <> struct EnumValues<StickerNotePosition> {
    static constexpr std::array<std::pair<StickerNotePosition, std::string_view>, 4> entries{{
        {StickerNotePosition::top, "top"},
        {StickerNotePosition::right, "right"},
        {StickerNotePosition::bottom, "bottom"},
        {StickerNotePosition::left, "left"},
    }};
};

} // namespace quibbet
