/*
 * Answers questions about annotation styles: which kinds run between two points, the dash lengths
 * of a line pattern, and the titles of styles.
 */
#include "document/annotation_styles.h"

namespace quibbet {

bool isSegment(AnnotationKind kind) {
    return kind == AnnotationKind::arrow || kind == AnnotationKind::line ||
           kind == AnnotationKind::highlighter;
}

// The lengths are already multiplied by the width: at width 10, dashed gives {28, 18} and dotted
// {0, 22}.
std::vector<double> dashPattern(LinePattern pattern, double lineWidth) {
    switch (pattern) {
    case LinePattern::solid:
        return {};
    case LinePattern::dashed:
        return {2.8 * lineWidth, 1.8 * lineWidth};
    case LinePattern::dotted:
        return {0, 2.2 * lineWidth};
    }
    return {};
}

QString title(LinePattern pattern) { return capitalisedRawValue(rawValue(pattern)); }

// Not derived from the raw value as the other titles are, because "quadratic" is shown as
// "Curved".
QString title(ArrowPathStyle style) {
    return style == ArrowPathStyle::quadratic ? QStringLiteral("Curved")
                                              : QStringLiteral("Straight");
}

QString title(TextStylePreset preset) { return capitalisedRawValue(rawValue(preset)); }

} // namespace quibbet
