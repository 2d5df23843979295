#pragma once

#include "document/annotation.h"
#include "document/exact_equality.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace quibbet {

// One state of the document for undo, redo and transactions. The opened image
// is part of it only on the history entries of a crop, the one edit that
// changes the pixels; everywhere else `image` is absent.
struct CanvasSnapshot {
    std::vector<Annotation> annotations{}; // drawing order: first is drawn first
    QSizeF imageSize{};
    QPointF canvasOrigin{};
    QString canvasNote{};
    std::optional<QImage> image{};

    friend bool operator==(const CanvasSnapshot& a, const CanvasSnapshot& b) {
        return a.annotations == b.annotations && exactlyEqual(a.imageSize, b.imageSize) &&
               exactlyEqual(a.canvasOrigin, b.canvasOrigin) && a.canvasNote == b.canvasNote &&
               a.image.has_value() == b.image.has_value() &&
               (!a.image || a.image->cacheKey() == b.image->cacheKey());
    }
};

} // namespace quibbet
