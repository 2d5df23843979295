#pragma once

#include "document/annotation.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <vector>

namespace quibbet {

// The annotated canvas as an off-screen surface: the image, white bands where
// the canvas reaches beyond it, blur patches, then every other annotation.
// Its blur patches are computed once, at construction.
class ExportCanvasView {
public:
    struct BlurPatch {
        QImage image;
        QRectF rect; // output coordinates
    };

    // `size` is the canvas extent; `canvasOrigin` its top-left in image pixels.
    ExportCanvasView(QSizeF size, QImage image, QPointF canvasOrigin,
                     std::vector<Annotation> annotations);

    QRectF bounds() const { return QRectF(QPointF(0, 0), size_); }
    // One patch per blur annotation that overlaps the image, by annotation id.
    const QHash<QUuid, BlurPatch>& blurPatches() const { return blurPatches_; }

    // Paints the whole canvas with (0, 0) at the canvas's top-left. Blur
    // patches lie beneath every other annotation, whatever the list's order.
    void draw(QPainter& painter) const;

private:
    QSizeF size_;
    QImage image_;
    QPointF canvasOrigin_;
    std::vector<Annotation> annotations_;
    QHash<QUuid, BlurPatch> blurPatches_;
};

} // namespace quibbet
