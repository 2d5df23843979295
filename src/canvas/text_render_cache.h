#pragma once

#include "document/annotation.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QUuid>

#include <vector>

namespace quibbet {

// Text annotations drawn once into an image and reused while neither the
// text nor its place on screen changes. Text is drawn as glyph outlines,
// outlined and shadowed, which costs far more than copying the result; most
// passes (hover, selection, dragging something else) leave the texts alone.
class TextRenderCache {
public:
    // Renders larger than this many device pixels are drawn directly instead
    // of being kept.
    static constexpr qint64 maximumCachedPixels = 4 * 1024 * 1024;

    // Draws `text` (canvas pixels) under `offset` and then `scale`, exactly as
    // AnnotationDrawing::drawScaledText does, through the cache.
    void draw(QPainter& painter, const Annotation& text, double scale, QPointF offset);
    // Forgets the renders of annotations that are no longer in the document.
    void upkeep(const std::vector<Annotation>& annotations);
    void clear() { entries_.clear(); }
    qsizetype size() const { return entries_.size(); }

    // How far beyond its box a text may paint (outline and shadow), canvas pixels.
    static double paintMargin(const Annotation& text);

private:
    struct Entry {
        Annotation annotation;
        double scale = 0;
        double devicePixelRatio = 0;
        // Where the drawing offset falls inside its device pixel.
        QPointF phase;
        // The render's top-left, in device pixels from that pixel.
        QPointF origin;
        QImage image;
    };
    QHash<QUuid, Entry> entries_;
};

} // namespace quibbet
