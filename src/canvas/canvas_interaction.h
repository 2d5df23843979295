#pragma once

#include "document/annotation_styles.h"
#include "geometry/resize_handle.h"

#include <QUuid>

namespace quibbet {

// What the current press-drag-release on the canvas is doing. The press
// decides it, every drag applies it and the release commits it.
struct Interaction {
    enum class Kind {
        none,
        pan,
        createShape,   // a new rectangle or ellipse (`shapeKind`)
        createSegment, // a new arrow or line
        createBlur,
        move,
        resizeArrowStart,
        resizeArrowEnd,
        resizeArrowBend,
        resizeRect, // a handle of a box (`handle`)
        resizeText, // a corner of a text box, scaling the text (`handle`)
        createPen,  // a new freehand stroke
        resizePen,  // a handle of a pen stroke's box, stretching it (`handle`)
        createCrop, // a new crop rectangle
        moveCrop,
        resizeCrop, // a handle of the crop rectangle (`handle`)
    };

    Kind kind = Kind::none;
    AnnotationKind shapeKind = AnnotationKind::square;
    QUuid annotationID{};
    ResizeHandle handle = ResizeHandle::topLeft;

    static Interaction none() { return {}; }
    static Interaction pan() { return {.kind = Kind::pan}; }
    static Interaction createShape(AnnotationKind kind) {
        return {.kind = Kind::createShape, .shapeKind = kind};
    }
    static Interaction on(Kind kind, const QUuid& id) { return {.kind = kind, .annotationID = id}; }
    static Interaction resizing(Kind kind, const QUuid& id, ResizeHandle handle) {
        return {.kind = kind, .annotationID = id, .handle = handle};
    }

    bool operator==(const Interaction&) const = default;
};

} // namespace quibbet
