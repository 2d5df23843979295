#pragma once

#include "document/annotation.h"
#include "document/exact_equality.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace quibbet {

// One state of the document for undo, redo and transactions. The opened image
// itself is not part of it: edits never change the pixels.
struct CanvasSnapshot {
    std::vector<Annotation> annotations{}; // drawing order: first is drawn first
    QSizeF imageSize{};
    QPointF canvasOrigin{};
    QString canvasNote{};

    friend bool operator==(const CanvasSnapshot& a, const CanvasSnapshot& b) {
        return a.annotations == b.annotations && exactlyEqual(a.imageSize, b.imageSize) &&
               exactlyEqual(a.canvasOrigin, b.canvasOrigin) && a.canvasNote == b.canvasNote;
    }
};

} // namespace quibbet
