// Drawing of the numbered steps, highlighter bands and pen strokes.

#include "rendering/annotation_drawing.h"

#include "document/text_appearance.h"
#include "geometry/annotation_font.h"
#include "geometry/mark_paths.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quibbet::AnnotationDrawing {

namespace {

// Relative luminance of an sRGB colour, as the contrast ratio defines it.
double luminance(const RGBA& c) {
    // Channels are taken as 0 to 1: near black the curve is a straight line, above it a power.
    // Alpha plays no part.
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// The order of the arguments doesn't matter. Equal luminances give 1; white on black gives 1.05 /
// 0.05 = 21.
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The number's glyphs, centred on the circle by their own outline.
QPainterPath numberGlyphs(int number, const QRectF& circle) {
    const QString digits = QString::number(number);
    // One or two digits fill the same share of the circle; more get smaller.
    const double share = digits.size() <= 1 ? 0.56 : digits.size() == 2 ? 0.5 : 0.38;
    // For a circle 40 high, "7" asks for size 22.4, "12" for 20 and "123" for 15.2.
    const QFont font = annotationFont(circle.height() * share, AnnotationFontWeight::bold);
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), font, digits);
    const QRectF bounds = glyphs.boundingRect();
    // The text was laid out with its baseline at the origin, so this shift takes the middle of its
    // outline to the circle's centre.
    glyphs.translate(circle.center() - bounds.center());
    return glyphs;
}

} // namespace

QColor stepNumberInk(const RGBA& fill) {
    const RGBA espresso = TextAppearance::espresso();
    const double background = luminance(fill);
    // White has luminance 1.0, and it wins a tie.
    return contrast(1.0, background) >= contrast(luminance(espresso), background)
               ? QColor(Qt::white)
               : espresso.toQColor();
}

void drawStep(QPainter& painter, const Annotation& annotation) {
    const QRectF circle = AnnotationGeometry::stepCircle(annotation);
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(circle.width() > 0)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(annotation.color.toQColor());
    painter.drawEllipse(circle);
    // A step number of zero or less is shown as 1.
    painter.fillPath(numberGlyphs(std::max(annotation.stepNumber, 1), circle),
                     stepNumberInk(annotation.color));
    painter.restore();
}

void drawHighlighter(QPainter& painter, const Annotation& annotation) {
    const QPainterPath band = AnnotationGeometry::highlighterBand(annotation);
    if (band.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillPath(band, annotation.color.toQColor());
    // Also ends the multiply mode, which would otherwise tint whatever is painted next.
    painter.restore();
}

void drawPen(QPainter& painter, const Annotation& annotation) {
    if (annotation.points.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = annotation.color.toQColor();
    if (annotation.points.size() == 1) {
        // Qt strokes nothing for a path of no length.
        const double radius = annotation.strokeWidth / 2;
        // With a pen set, the outline would widen the dot: a stroke width of 6 must give radius 3,
        // the size of the round cap on a longer stroke.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(annotation.points.front(), radius, radius);
    } else {
        // strokePath takes its pen as an argument, so the painter's own pen and brush don't matter
        // here.
        painter.strokePath(
            AnnotationGeometry::penPath(annotation.points),
            QPen(colour, annotation.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.restore();
}

} // namespace quibbet::AnnotationDrawing
