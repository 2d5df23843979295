#pragma once

#include "document/annotation.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace quibbet::ImageRendering {

// The blurred pixels of a blur annotation's area: its rect rounded outward to
// whole pixels and clipped to the image, blurred with a Gaussian of standard
// deviation max(blurRadius, 1) over the image extended by its edge pixels (so
// nothing darkens at the border). Only the area and its margin are computed.
// None when the area is empty or the radius is not finite.
std::optional<QImage> blurredPatch(const QImage& image, const Annotation& blur);

// The annotated canvas, exactly round(imageSize) pixels (each side at least
// 1): white beyond the image, blur patches beneath every other annotation.
// None for a canvas size that is not finite or cannot be allocated.
std::optional<QImage> render(const QImage& image, QSizeF imageSize, QPointF canvasOrigin,
                             const std::vector<Annotation>& annotations);

// `render` encoded as PNG; none when rendering or encoding fails.
std::optional<QByteArray> png(const QImage& image, QSizeF imageSize, QPointF canvasOrigin,
                              const std::vector<Annotation>& annotations);

} // namespace quibbet::ImageRendering
