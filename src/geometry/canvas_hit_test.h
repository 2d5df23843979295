#pragma once

#include "document/annotation.h"
#include "geometry/canvas_viewport.h"
#include "geometry/resize_handle.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <vector>

namespace quibbet {

class StickerCatalog;

// What the pointer is over on the canvas. Points are in view coordinates;
// slack and handle radii are in view points so they feel the same at every
// zoom.
namespace CanvasHitTest {

// Whether the view point `point` hits `annotation`: segments within their
// displayed stroke plus slack, stickers on the note or a visible pixel of the
// artwork (never when the artwork is missing from `catalog`), everything else
// in its box grown by 3 view points.
bool hits(const Annotation& annotation, QPointF point, const CanvasViewport& viewport,
          const StickerCatalog& catalog);

// The top-most annotation hit: the later in the list wins, as it is drawn on
// top. Null when nothing is hit.
const Annotation* hitTestAnnotation(const std::vector<Annotation>& annotations, QPointF point,
                                    const CanvasViewport& viewport, const StickerCatalog& catalog);

// The eight handle points of a view rectangle, in ResizeHandle order.
std::array<QPointF, 8> handlePoints(const QRectF& viewRect);

// The first handle within 9 view points of `point`.
std::optional<ResizeHandle> handleAt(QPointF point, const QRectF& viewRect);

// Whether `point` is on a handle of the selected annotation when that is a
// rectangle or an ellipse (the only kinds Alt-drag resizes instead of pans).
bool selectedShapeResizeHandle(const Annotation* selected, QPointF point,
                               const CanvasViewport& viewport);

} // namespace CanvasHitTest

} // namespace quibbet
