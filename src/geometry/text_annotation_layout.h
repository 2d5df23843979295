#pragma once

#include "document/annotation.h"
#include "document/text_appearance.h"
#include "document/value_scales.h"
#include "geometry/wrapped_text.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTextOption>

#include <optional>

namespace quibbet {

// How a text annotation's box and text belong together. Drawing, export, the
// inline editor and the style previews all use these, so a text looks and
// wraps the same everywhere. Canvas pixels throughout.
namespace TextAnnotationLayout {

// Font sizes a text annotation may take, canvas pixels.
inline constexpr ClosedRange sizeRange{12, 240};
// Padding of a plain text after its font size changes.
inline constexpr QSizeF plainPadding{4, 3};
// Outline width in percent of the font size; negative: fill and stroke.
inline constexpr double outlineStrokeWidthPercent = -1.5;
inline constexpr double shadowAlpha = 0.32;
inline constexpr double measurementHeight = 1000000;

struct TextOutline {
    QColor color;
    // Width of the pen stroked along the glyph outlines, centred on them
    // (1.5 % of the font size); the glyphs are filled first.
    double width = 0;
};

struct TextShadow {
    QColor color;
    double blurRadius = 0;
    // Offset in canvas coordinates (y down): one pixel below the glyphs.
    QPointF offset;
};

struct TextAttributes {
    QFont font;
    QTextOption option; // word wrapping
    QColor foreground;
    std::optional<TextOutline> outline; // when the appearance outlines text
    std::optional<TextShadow> shadow;   // when the appearance shadows text
};

// The annotation font at `fontSize`, bold when the appearance asks for it.
QFont font(const Annotation& annotation);

TextAttributes attributes(const Annotation& annotation);

// `rect` inset by the padding: where the text goes.
QRectF contentRect(const Annotation& annotation);

// The text wrapped within the content width (at least 1), as measured by
// `fittedRect`; draw it at `contentRect`'s top-left.
WrappedText wrappedText(const Annotation& annotation);

// The box fitted to its text. Boxes grow to hold their text but keep their
// width; with `shrinkPlain` a plain box also shrinks to its text (never
// getting wider than it was).
QRectF fittedRect(const Annotation& annotation, bool shrinkPlain);

// The text annotation at font size `fontSize` (clamped to 12...240) with its
// appearance scaled along, widened to hold its widest character and refitted.
// Anything else, a non-finite size or the current size: unchanged.
Annotation resized(const Annotation& annotation, double fontSize);

// The appearance step of `resized`: a plain appearance gets the plain
// padding; others scale their metrics by to / from when `from` is positive
// and finite.
TextAppearance resizedAppearance(TextAppearance appearance, double from, double to);

} // namespace TextAnnotationLayout

} // namespace quibbet
