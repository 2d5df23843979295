/*
 * Turns a text annotation into a font, paint attributes, wrapped text and a box that fits it. The
 * box is normalised and its padding taken off to get the wrap width, and fittedRect puts the
 * padding back around the measured text. resized builds on this in a fixed order: size and
 * appearance, then a width for the widest character, then the refit. The functions return new
 * values and leave the annotation they are given unchanged.
 */
#include "geometry/text_annotation_layout.h"

#include "geometry/annotation_font.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace quibbet::TextAnnotationLayout {

namespace {

// The widest grapheme cluster of `text` set in `font`, at least 1; line
// breaks are not characters a box must hold.
double widestCharacterWidth(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 1;
    // Grapheme boundaries keep a letter and its combining marks, or a surrogate pair, together, so
    // they are measured as one unit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QString cluster = text.mid(start, end - start);
        // Advanced before the line break test, otherwise a skipped break would be joined to the
        // next cluster and that cluster skipped too.
        start = end;
        if (cluster.contains(QLatin1Char('\n')) || cluster.contains(QLatin1Char('\r'))) {
            continue;
        }
        widest = std::max(widest, metrics.horizontalAdvance(cluster));
    }
    return widest;
}

// A box dragged past its opposite edge has a negative size; the layout works
// on the box it covers, as drawing and hit testing do.
QRectF box(const Annotation& annotation) {
    return annotation.rect.normalized();
}

double contentWidth(const Annotation& annotation) {
    // A box 6 wide with a padding of 4 on each side would leave -2; the floor gives the layout a
    // positive width to wrap in.
    return std::max(box(annotation).width() - 2 * annotation.textAppearance.padding.width(), 1.0);
}

} // namespace

QFont font(const Annotation& annotation) {
    return annotationFont(annotation.fontSize, annotation.textAppearance.fontWeight);
}

TextAttributes attributes(const Annotation& annotation) {
    TextAttributes result;
    result.font = font(annotation);
    // WrappedText sets the same wrap mode and design metrics for itself. Keep the two in step, or
    // text drawn with these attributes can break at other places than the measured text.
    result.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    result.option.setUseDesignMetrics(true);
    result.foreground = annotation.color.toQColor();
    if (annotation.textAppearance.outlinesText) {
        result.outline = TextOutline{
            .color = Qt::white,
            .width = std::abs(outlineStrokeWidthPercent) / 100 * annotation.fontSize,
        };
    }
    if (annotation.textAppearance.shadowsText) {
        QColor shadow(Qt::black);
        shadow.setAlphaF(static_cast<float>(shadowAlpha));
        // The blur grows with the font only above size 25, where 0.04 times the size passes 1; at
        // size 100 it is 4.
        result.shadow = TextShadow{
            .color = shadow,
            .blurRadius = std::max(0.04 * annotation.fontSize, 1.0),
            .offset = QPointF(0, 1),
        };
    }
    return result;
}

QRectF contentRect(const Annotation& annotation) {
    const QSizeF pad = annotation.textAppearance.padding;
    return box(annotation).adjusted(pad.width(), pad.height(), -pad.width(), -pad.height());
}

WrappedText wrappedText(const Annotation& annotation) {
    return WrappedText(annotation.text, font(annotation), contentWidth(annotation));
}

QRectF fittedRect(const Annotation& annotation, bool shrinkPlain) {
    const QRectF r = box(annotation);
    const QSizeF pad = annotation.textAppearance.padding;
    const QRectF used = wrappedText(annotation).usedRect();
    // Counts at least one line, so an empty text still gets a usable box. With a vertical padding
    // of 3, a line height of 20 and a used height of 45.2, the result is 51.2 rounded up to 52.
    const double fittedHeight =
        std::ceil(2 * pad.height() + std::max(used.height(), lineHeight(font(annotation))));
    if (shrinkPlain && annotation.textAppearance.preset == TextStylePreset::plain) {
        // A used width of 60.3 with padding 4 gives 69 in a box 200 wide. Rounding up leaves the
        // content width no smaller than the used width, so the lines measured above still fit; the
        // outer min keeps the old width as the limit.
        const double width =
            std::min(std::max(std::ceil(2 * pad.width() + used.width()), 1.0), r.width());
        return QRectF(r.topLeft(), QSizeF(width, fittedHeight));
    }
    return QRectF(r.topLeft(), QSizeF(r.width(), std::max(fittedHeight, r.height())));
}

Annotation resized(const Annotation& annotation, double fontSize) {
    if (annotation.kind != AnnotationKind::text || !std::isfinite(fontSize)) {
        return annotation;
    }
    const double size = std::clamp(fontSize, sizeRange.lower, sizeRange.upper);
    // Compared after clamping, so asking for 300 when the size is already 240 changes nothing.
    if (size == annotation.fontSize) {
        return annotation;
    }
    Annotation result = annotation;
    result.rect = box(annotation);
    result.fontSize = size;
    // Comes before the width and height below, which include the new padding. The old size is read
    // from the input because the result already holds the new one.
    result.textAppearance = resizedAppearance(annotation.textAppearance, annotation.fontSize, size);
    const double widest = widestCharacterWidth(result.text, font(result));
    result.rect.setWidth(std::max(result.rect.width(),
                                  std::ceil(2 * result.textAppearance.padding.width() + widest)));
    // Refitted last, since the line breaks depend on the widened box. Passing false means that a
    // smaller font does not shrink the box.
    result.rect = fittedRect(result, false);
    return result;
}

TextAppearance resizedAppearance(TextAppearance appearance, double from, double to) {
    if (appearance.preset == TextStylePreset::plain) {
        appearance.padding = plainPadding;
    } else if (std::isfinite(from) && from > 0) {
        // Going from size 20 to 30 scales by 1.5. A starting size that gives no usable ratio
        // leaves the metrics as they are.
        appearance.scaleMetrics(to / from);
    }
    return appearance;
}

} // namespace quibbet::TextAnnotationLayout
