#include "rendering/image_rendering.h"

#include "rendering/bulk_memory.h"

#include "rendering/export_canvas_view.h"
#include "rendering/gaussian_blur.h"
#include "rendering/png_encoder.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace quibbet::ImageRendering {

std::optional<QImage> blurredPatch(const QImage& image, const Annotation& blur)
{
    if (image.isNull() || !std::isfinite(blur.blurRadius))
        return std::nullopt;
    const QRectF r = blur.rect.normalized();
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
        !std::isfinite(r.height()))
        return std::nullopt;
    // Whole pixels covering the rect, clipped to the image (in doubles first,
    // so huge rectangles cannot overflow an int).
    const double left = std::max(std::floor(r.left()), 0.0);
    const double top = std::max(std::floor(r.top()), 0.0);
    const double right = std::min(std::ceil(r.right()), double(image.width()));
    const double bottom = std::min(std::ceil(r.bottom()), double(image.height()));
    if (!(right > left) || !(bottom > top))
        return std::nullopt;
    const QRect area(int(left), int(top), int(right - left), int(bottom - top));
    QImage patch = GaussianBlur::blurredRect(image, area, std::max(blur.blurRadius, 1.0));
    if (patch.isNull())
        return std::nullopt;
    return patch;
}

std::optional<QImage> render(const QImage& image, QSizeF imageSize, QPointF canvasOrigin,
                             const std::vector<Annotation>& annotations)
{
    if (!std::isfinite(imageSize.width()) || !std::isfinite(imageSize.height()) ||
        !std::isfinite(canvasOrigin.x()) || !std::isfinite(canvasOrigin.y()))
        return std::nullopt;
    const auto side = [](double v) { return std::max(1.0, std::round(v)); };
    const double width = side(imageSize.width());
    const double height = side(imageSize.height());
    // QImage cannot hold more than this per side; larger is a failed render.
    if (width > 32767 || height > 32767)
        return std::nullopt;
    // A frame-sized canvas in memory of its own (see BulkMemory): cheap to
    // touch, and given back as soon as the export is done with it.
    const auto bytesPerLine = qsizetype(width) * 4;
    QImage canvas = BulkMemory(std::size_t(bytesPerLine) * std::size_t(height))
                        .intoImage(int(width), int(height), bytesPerLine,
                                   QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    const ExportCanvasView view(imageSize, image, canvasOrigin, annotations);
    QPainter painter(&canvas);
    if (!painter.isActive())
        return std::nullopt;
    view.draw(painter);
    painter.end();
    return canvas;
}

std::optional<QByteArray> png(const QImage& image, QSizeF imageSize, QPointF canvasOrigin,
                              const std::vector<Annotation>& annotations)
{
    std::optional<QImage> canvas = render(image, imageSize, canvasOrigin, annotations);
    if (!canvas)
        return std::nullopt;
    // The blur's memory is not needed again soon, and the encoder reuses the
    // canvas's memory and frees it, which keeps the peak of an export at the
    // picture, the canvas and the file.
    GaussianBlur::releaseWorkingMemory();
    return PngEncoder::encode(std::move(*canvas));
}

} // namespace quibbet::ImageRendering
