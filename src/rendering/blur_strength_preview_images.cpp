/*
 * Turns a picture and a blur strength into a fixed-size strip: validate, scale and crop in one
 * resampling step, then blur. A failure at any step yields nullopt.
 */
#include "rendering/blur_strength_preview_images.h"

#include "document/value_scales.h"
#include "rendering/gaussian_blur.h"
#include "rendering/lanczos_resampler.h"

#include <algorithm>
#include <cmath>

namespace quibbet::BlurStrengthPreviewImages {

QImage previewSource()
{
    // Decoded and converted on the first call; later calls return the same shared image.
    static const QImage image =
        QImage(QStringLiteral(":/BlurStrengthPreview/blur_strength_preview.png"))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

std::optional<QImage> makePreview(const QImage& source, double strength)
{
    const double sw = source.width();
    const double sh = source.height();
    if (sw < 1 || sh < 1 || !std::isfinite(strength))
        return std::nullopt;
    // The larger ratio makes the picture cover both sides. A 1088 x 432 source gives max(0.5,
    // 0.25) = 0.5, so 544 x 216, and the origin (0, 54) trims 54 rows from top and bottom.
    const double scale = std::max(outputSize.width() / sw, outputSize.height() / sh);
    // The centre of the scaled picture.
    const QPointF origin(sw * scale / 2 - outputSize.width() / 2.0,
                         sh * scale / 2 - outputSize.height() / 2.0);
    const QImage strip = LanczosResampler::resampled(source, scale, origin, outputSize);
    if (strip.isNull())
        return std::nullopt;
    const double sigma =
        std::clamp(strength, BlurStrengthValue::range.lower, BlurStrengthValue::range.upper);
    QImage blurred = GaussianBlur::blurredRect(strip, strip.rect(), sigma);
    if (blurred.isNull())
        return std::nullopt;
    return blurred;
}

} // namespace quibbet::BlurStrengthPreviewImages
