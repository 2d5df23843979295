// The canvas extent: the image grown around annotations that reach outside it.

#include "editor/canvas_extent.h"
#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"

#include "document/exact_equality.h"

namespace quibbet {

// Refits the canvas to the image and the painted bounds of the annotations, starting from the
// image each time, so the extent can shrink again; returns whether it changed.
bool EditorModel::recalculateCanvasExtent() {
    if (image_.isNull()) {
        return false;
    }
    std::vector<QRectF> bounds;
    bounds.reserve(annotations_.size());
    for (const Annotation& annotation : annotations_) {
        bounds.push_back(AnnotationGeometry::paintedBounds(annotation));
    }
    const CanvasExtent extent = CanvasExtent::around(image_.size(), bounds);
    // No revision is bumped here, so callers announce their own changes.
    if (exactlyEqual(extent.origin, canvasOrigin_) && exactlyEqual(extent.size, imageSize_)) {
        return false;
    }
    setCanvasOrigin(extent.origin);
    setImageSize(extent.size);
    bumpCanvasRevision();
    return true;
}

} // namespace quibbet
