/*
 * Composes an annotated image for output. The constructor computes the blur patches from the
 * untouched image and stores them by annotation id; draw() then paints white bands, image, patches
 * and the other annotations in that order. Annotations arrive in image pixels and are shifted by
 * -canvasOrigin_ into output coordinates.
 */
#include "rendering/export_canvas_view.h"

#include "geometry/annotation_transforms.h"
#include "rendering/annotation_drawing.h"
#include "rendering/image_rendering.h"

namespace quibbet {

ExportCanvasView::ExportCanvasView(QSizeF size, QImage image, QPointF canvasOrigin,
                                   std::vector<Annotation> annotations)
    : size_(size), image_(std::move(image)), canvasOrigin_(canvasOrigin),
      annotations_(std::move(annotations))
{
    // Reads the member image_, since the parameter has already been moved from.
    const QRectF imageBounds(0, 0, image_.width(), image_.height());
    for (const Annotation& annotation : annotations_) {
        if (annotation.kind != AnnotationKind::blur)
            continue;
        // A blur reaching past the image blurs only its part over the image.
        const QRectF visible = annotation.rect.normalized().intersected(imageBounds);
        if (visible.isEmpty())
            continue;
        // The copy stays in image pixels because the patch is sampled from image_; only the stored
        // rectangle is shifted to the output.
        Annotation clipped = annotation;
        clipped.rect = visible;
        if (std::optional<QImage> patch = ImageRendering::blurredPatch(image_, clipped))
            blurPatches_.insert(annotation.id,
                                BlurPatch{std::move(*patch), visible.translated(-canvasOrigin_)});
    }
}

void ExportCanvasView::draw(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF b = bounds();
    // With canvasOrigin_ (-10, -20) the image starts at (10, 20), leaving a band 20 high above it
    // and one 10 wide to its left. Top and bottom bands span the full width, side bands only the
    // image's height.
    const QRectF i = QRectF(0, 0, image_.width(), image_.height()).translated(-canvasOrigin_);
    const QColor white(Qt::white);
    if (i.top() > b.top())
        painter.fillRect(QRectF(b.left(), b.top(), b.width(), i.top() - b.top()), white);
    if (i.left() > b.left())
        painter.fillRect(QRectF(b.left(), i.top(), i.left() - b.left(), i.height()), white);
    if (i.right() < b.right())
        painter.fillRect(QRectF(i.right(), i.top(), b.right() - i.right(), i.height()), white);
    if (i.bottom() < b.bottom())
        painter.fillRect(QRectF(b.left(), i.bottom(), b.width(), b.bottom() - i.bottom()), white);
    painter.drawImage(i, image_);

    for (const Annotation& annotation : annotations_) {
        if (annotation.kind != AnnotationKind::blur)
            continue;
        const auto patch = blurPatches_.constFind(annotation.id);
        // A blur that missed the image, or for which no patch could be made, has no entry and is
        // skipped.
        if (patch != blurPatches_.cend())
            painter.drawImage(patch->rect, patch->image);
    }
    // A second pass keeps these above the patches while preserving their order among themselves.
    for (const Annotation& annotation : annotations_) {
        if (annotation.kind != AnnotationKind::blur)
            AnnotationDrawing::draw(painter, translated(annotation, -canvasOrigin_));
    }
    painter.restore();
}

} // namespace quibbet
