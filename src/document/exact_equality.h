#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace quibbet {

// Qt's operator== on its floating-point geometry types is fuzzy. Document
// records compare exactly, so that a change of any size is a change.
inline bool exactlyEqual(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

inline bool exactlyEqual(QSizeF a, QSizeF b) {
    return a.width() == b.width() && a.height() == b.height();
}

inline bool exactlyEqual(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() &&
           a.height() == b.height();
}

} // namespace quibbet
