/*
 * Draws text annotations through per-id images that hold the finished pixels. The drawing offset
 * is split into a whole device pixel and a fraction: the fraction is baked into the image, the
 * whole part only decides where it is copied. A miss renders a new image and replaces the entry,
 * while cases that cannot be cached are drawn directly with the same scale and offset. Upkeep
 * drops entries whose text is gone.
 */
#include "canvas/text_render_cache.h"

#include "canvas/annotation_ids.h"
#include "geometry/text_annotation_layout.h"
#include "rendering/annotation_drawing.h"

#include <QPaintDevice>

#include <cmath>

namespace quibbet {

double TextRenderCache::paintMargin(const Annotation& text) {
    return 0.25 * std::abs(text.fontSize) + std::abs(text.strokeWidth) + 4;
}

void TextRenderCache::draw(QPainter& painter, const Annotation& text, double scale,
                           QPointF offset) {
    if (!(scale > 0) || !std::isfinite(scale) || !painter.isActive()) {
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF deviceOffset = offset * ratio;
    const QPointF whole(std::floor(deviceOffset.x()), std::floor(deviceOffset.y()));
    // At ratio 2 an offset of 10.3 is 20.6 device pixels: whole 20, phase 0.6. Scrolling by whole
    // device pixels keeps the phase, so the entry can still be reused.
    const QPointF phase = deviceOffset - whole;
    // Only a painter that draws in view points straight onto its device can
    // place a render on whole device pixels.
    if (!painter.worldTransform().isIdentity() || !std::isfinite(whole.x()) ||
        !std::isfinite(whole.y())) {
        entries_.remove(text.id);
        AnnotationDrawing::drawScaledText(painter, text, scale, offset);
        return;
    }

    auto found = entries_.find(text.id);
    // The entire annotation is compared, so an edit to any field its equality covers forces a new
    // render.
    const bool hit = found != entries_.end() && found->scale == scale &&
                     found->devicePixelRatio == ratio && found->phase == phase &&
                     found->annotation == text;
    if (!hit) {
        // The text may run past its box (a box scaled with its text is not
        // refitted), so the render covers the wrapped text as well.
        const QRectF content = TextAnnotationLayout::contentRect(text);
        const QRectF used =
            TextAnnotationLayout::wrappedText(text).usedRect().translated(content.topLeft());
        const double margin = paintMargin(text);
        const QRectF box =
            text.rect.normalized().united(used).adjusted(-margin, -margin, margin, margin);
        // Device pixels, relative to the whole device pixel the offset falls in.
        const QRectF deviceBox(phase + box.topLeft() * scale * ratio, box.size() * scale * ratio);
        // Rounding outwards to whole pixels keeps partly covered edge pixels inside the image.
        const double left = std::floor(deviceBox.left());
        const double top = std::floor(deviceBox.top());
        const double width = std::ceil(deviceBox.right()) - left;
        const double height = std::ceil(deviceBox.bottom()) - top;
        // Tested as doubles before the casts to int: both sides are whole and positive here, so
        // the pixel limit also bounds each one.
        if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0 ||
            width * height > double(maximumCachedPixels)) {
            entries_.remove(text.id);
            AnnotationDrawing::drawScaledText(painter, text, scale, offset);
            return;
        }
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            AnnotationDrawing::drawScaledText(painter, text, scale, offset);
            return;
        }
        image.fill(Qt::transparent);
        {
            QPainter layer(&image);
            layer.setRenderHints(painter.renderHints());
            layer.scale(ratio, ratio);
            // Continuing the example, a left of -8 puts the text at (0.6 + 8) / 2 = 4.3 in the
            // image, which is later drawn at (20 - 8) / 2 = 6, together 10.3 again.
            AnnotationDrawing::drawScaledText(layer, text, scale,
                                              (phase - QPointF(left, top)) / ratio);
        }
        // Set only after painting, because the layer already scales by the ratio itself; set
        // earlier, it would be applied twice.
        image.setDevicePixelRatio(ratio);
        found = entries_.insert(
            text.id, Entry{text, scale, ratio, phase, QPointF(left, top), std::move(image)});
    }
    painter.drawImage((whole + found->origin) / ratio, found->image);
}

void TextRenderCache::upkeep(const std::vector<Annotation>& annotations) {
    if (entries_.isEmpty()) {
        return;
    }
    const QSet<QUuid> texts = annotationIDs(annotations, AnnotationKind::text);
    entries_.removeIf([&](const auto& entry) { return !texts.contains(entry.key()); });
}

} // namespace quibbet
