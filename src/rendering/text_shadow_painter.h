#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace quibbet {

// A soft drop shadow under a filled (and optionally stroked) path, blurred at
// the painter's device resolution with our Gaussian: the shape's coverage is
// drawn into a layer, blurred with standard deviation `blurRadius` (in the
// painter's user units), and composited in `colour` at `offset`.
void paintPathShadow(QPainter& painter, const QPainterPath& path, double strokeWidth,
                     const QColor& colour, double blurRadius, QPointF offset);

} // namespace quibbet
