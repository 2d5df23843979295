/*
 * Paints annotations through a QPainter, in whatever coordinates the painter has at the time.
 * draw() chooses the routine by kind, and the routines can also be called directly, as
 * drawScaledText does with drawText. Those that change the painter's state save it first and
 * restore it before returning, so one annotation's pen, brush or hints do not leak into the next.
 * Layers go from back to front: backing, shadow, glyphs and outline for text, note and then
 * artwork for a sticker.
 */
#include "rendering/annotation_drawing.h"

#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"
#include "geometry/text_annotation_layout.h"
#include "geometry/wrapped_text.h"
#include "rendering/text_shadow_painter.h"
#include "stickers/sticker_catalog.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quibbet::AnnotationDrawing {
namespace {

QPen roundPen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Zero-length dashes become round dots of the line's width, one every
// period from the start on, like a dash pattern with phase 0 and round caps.
void drawDots(QPainter& painter, const Annotation& line, double period)
{
    const QPointF delta = line.end - line.start;
    const double length = std::hypot(delta.x(), delta.y());
    const double radius = line.strokeWidth / 2;
    // Pen and brush are left changed here; the save and restore in drawLine put them back.
    painter.setPen(Qt::NoPen);
    painter.setBrush(line.color.toQColor());
    // A length of 10 with a period of 4 gives a count of 2, so dots sit at 0, 4 and 8. A line of
    // no length keeps the count at 0 and gets one dot at its start, without dividing by the
    // length.
    const long count = length > 0 ? long(std::floor(length / period)) : 0;
    for (long i = 0; i <= count; ++i) {
        const QPointF centre =
            length > 0 ? line.start + delta * (double(i) * period / length) : line.start;
        painter.drawEllipse(centre, radius, radius);
    }
}

} // namespace

QColor stickerNoteCream()
{
    return QColor(0xFF, 0xF2, 0xE0);
}

void draw(QPainter& painter, const Annotation& annotation)
{
    // There is no default case, so a compiler set to warn about unhandled enumerators can point
    // here when a kind is added.
    switch (annotation.kind) {
    case AnnotationKind::arrow:
        drawArrow(painter, annotation);
        break;
    case AnnotationKind::line:
        drawLine(painter, annotation);
        break;
    // A blur paints nothing through this function; a caller that wants one has to produce it by
    // other means.
    case AnnotationKind::blur:
        break;
    case AnnotationKind::text:
        drawText(painter, annotation);
        break;
    case AnnotationKind::square:
    case AnnotationKind::circle:
        drawShape(painter, annotation);
        break;
    case AnnotationKind::sticker:
        // Passing true includes the message; a direct call to drawSticker with false still paints
        // the bubble but leaves its text out.
        drawSticker(painter, annotation, true);
        break;
    case AnnotationKind::step:
        drawStep(painter, annotation);
        break;
    case AnnotationKind::highlighter:
        drawHighlighter(painter, annotation);
        break;
    case AnnotationKind::pen:
        drawPen(painter, annotation);
        break;
    }
}

void drawArrow(QPainter& painter, const Annotation& annotation)
{
    const AnnotationGeometry::ArrowPaths paths = AnnotationGeometry::paths(annotation);
    const QColor colour = annotation.color.toQColor();
    const QPen pen = roundPen(colour, annotation.strokeWidth);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // strokePath and fillPath take their pen and colour as arguments, so the render hint is the
    // one painter setting changed here. An unfilled head is stroked with the shaft's pen and
    // matches its width and round ends.
    painter.strokePath(paths.shaft, pen);
    if (annotation.arrowHeadStyle == ArrowHeadStyle::filled)
        painter.fillPath(paths.head, colour);
    else
        painter.strokePath(paths.head, pen);
    painter.restore();
}

void drawLine(QPainter& painter, const Annotation& annotation)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = annotation.strokeWidth;
    // Just the line kind looks up a dash pattern; another kind drawn through here comes out solid.
    const std::vector<double> dashes = annotation.kind == AnnotationKind::line
                                           ? dashPattern(annotation.linePattern, width)
                                           : std::vector<double>{};
    // The second value is the distance between dot centres. It must be above zero because drawDots
    // divides by it.
    if (dashes.size() == 2 && dashes[0] == 0 && dashes[1] > 0) {
        // Qt's dasher drops zero-length dashes instead of capping them.
        drawDots(painter, annotation, dashes[1]);
    } else if (annotation.start == annotation.end) {
        // Qt strokes nothing for a line of no length, where round caps make a
        // dot as wide as the stroke (the first frame of a line being drawn).
        const double radius = width / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(annotation.color.toQColor());
        painter.drawEllipse(annotation.start, radius, radius);
    } else {
        QPen pen = roundPen(annotation.color.toQColor(), width);
        // A width of zero skips the pattern, since each entry is divided by it. With a width of 4,
        // a dash of 12 and a gap of 8 become 3 and 2.
        if (!dashes.empty() && width > 0) {
            // Qt measures dashes in multiples of the pen width.
            QList<qreal> pattern;
            for (const double d : dashes)
                pattern.append(d / width);
            pen.setDashPattern(pattern);
            pen.setDashOffset(0);
        }
        painter.setPen(pen);
        painter.drawLine(annotation.start, annotation.end);
    }
    painter.restore();
}

void drawShape(QPainter& painter, const Annotation& annotation)
{
    // Normalising turns a rectangle with negative width or height into the same area with positive
    // sides. The stroke is centred on its edge, so a width of 6 reaches 3 beyond the rectangle,
    // unlike the text border, which stays inside.
    const QRectF rect = annotation.rect.normalized();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen = roundPen(annotation.color.toQColor(), annotation.strokeWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (annotation.kind == AnnotationKind::circle)
        painter.drawEllipse(rect);
    else
        painter.drawRect(rect);
    painter.restore();
}

void drawTextBacking(QPainter& painter, const Annotation& annotation)
{
    const TextAppearance& appearance = annotation.textAppearance;
    const QRectF r = annotation.rect.normalized();
    const double shorter = std::min(r.width(), r.height());
    // Kept between 0 and half the shorter side: a 100 by 20 box asking for a radius of 30 gets 10.
    const double corner = std::max(0.0, std::min(shorter * 0.5, appearance.cornerRadius));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (appearance.fill) {
        QPainterPath box;
        box.addRoundedRect(r, corner, corner);
        painter.fillPath(box, appearance.fill->toQColor());
    }
    if (appearance.border && appearance.borderWidth > 0) {
        // The band a stroke of width b along R inset by b/2 (corner radius
        // max(c - b/2, 0), mitred) covers, built as the area between its outer
        // and inner edges: it stays inside R, and a border as wide as the
        // shorter side fills the box instead of folding over itself.
        const double b = std::min(shorter, appearance.borderWidth);
        // A corner of 10 with b at 4 gives radii of 10 outside and 6 inside. A corner of 1 is less
        // than b / 2, so both edges turn square.
        const double outerRadius = corner >= b / 2 ? corner : 0;
        const double innerRadius = std::max(corner - b, 0.0);
        QPainterPath band;
        band.setFillRule(Qt::OddEvenFill);
        band.addRoundedRect(r, outerRadius, outerRadius);
        const QRectF inner = r.adjusted(b, b, -b, -b);
        // Under the odd-even rule the inner rectangle becomes the hole in the band. Once b reaches
        // half the shorter side nothing is left inside, as with a 20 high box and a border of 10,
        // and the band fills the whole box.
        if (inner.width() > 0 && inner.height() > 0)
            band.addRoundedRect(inner, innerRadius, innerRadius);
        painter.fillPath(band, appearance.border->toQColor());
    }
    painter.restore();
}

void drawText(QPainter& painter, const Annotation& annotation)
{
    // Comes before the empty check, so an annotation without text still shows its fill and border.
    drawTextBacking(painter, annotation);
    if (annotation.text.isEmpty())
        return;
    const TextAnnotationLayout::TextAttributes attributes =
        TextAnnotationLayout::attributes(annotation);
    // One path serves the shadow, the fill and the outline, which keeps the three aligned.
    const QPainterPath glyphs = TextAnnotationLayout::wrappedText(annotation).glyphOutlines(
        TextAnnotationLayout::contentRect(annotation).topLeft());
    const double outlineWidth = attributes.outline ? attributes.outline->width : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (attributes.shadow)
        paintPathShadow(painter, glyphs, outlineWidth, attributes.shadow->color,
                        attributes.shadow->blurRadius, attributes.shadow->offset);
    // Filled first, then outlined on top: the stroke straddles the glyph edge.
    painter.fillPath(glyphs, attributes.foreground);
    if (attributes.outline && outlineWidth > 0)
        painter.strokePath(glyphs, roundPen(attributes.outline->color, outlineWidth));
    painter.restore();
}

void drawScaledText(QPainter& painter, const Annotation& annotation, double scale, QPointF offset)
{
    // Written as !(scale > 0) so that NaN is turned away too; scale <= 0 would let it through.
    if (!(scale > 0) || !std::isfinite(scale) || !painter.isActive())
        return;
    painter.save();
    // Translating before scaling keeps the offset in the caller's units: with an offset of 10 and
    // a scale of 2, x = 5 lands at 20. The other order would scale the offset as well and give 30.
    painter.translate(offset);
    painter.scale(scale, scale);
    drawText(painter, annotation);
    painter.restore();
}

void drawSticker(QPainter& painter, const Annotation& annotation, bool showsMessage)
{
    if (!annotation.sticker)
        return;
    const StickerAnnotationData& sticker = *annotation.sticker;
    const std::optional<StickerAsset> asset = StickerCatalog::shared().asset(sticker.assetID);
    // An unknown asset stops everything here, before the note, so no bubble appears without its
    // artwork.
    if (!asset)
        return;
    // The note is painted first so that the artwork lies on top wherever the two overlap.
    if (sticker.textBoxEnabled)
        drawStickerNote(painter, sticker, StickerNoteGeometry::noteRect(sticker),
                        StickerNoteGeometry::textRect(sticker), showsMessage);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(asset->fullImageFrame(sticker.artworkFrame), asset->image());
    painter.restore();
}

void drawStickerNote(QPainter& painter, const StickerAnnotationData& sticker,
                     const QRectF& noteRect, const QRectF& textRect, bool showsMessage)
{
    // Six per cent of the artwork's width but at least 4: a width of 200 gives 12, while 50 would
    // give 3 and is raised to 4.
    const double corner = std::max(0.06 * sticker.artworkFrame.width(), 4.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(noteRect, corner, corner);
    painter.fillPath(bubble, stickerNoteCream());
    if (showsMessage && !sticker.message.isEmpty()) {
        // Wrapped within the rectangle handed in, not the note's resting text
        // width: while the note changes sides the canvas passes in-between
        // rectangles, and the message must stay inside the moving bubble.
        const QRectF area = textRect.normalized();
        // The lower bound of 1 keeps the wrapping width positive even when the rectangle handed in
        // has no width.
        const WrappedText text(sticker.message, StickerNoteGeometry::noteFont(sticker),
                               std::max(area.width(), 1.0));
        const QPainterPath glyphs = text.glyphOutlines(area.topLeft());
        painter.fillPath(glyphs, sticker.messageColor.toQColor());
    }
    painter.restore();
}

} // namespace quibbet::AnnotationDrawing
