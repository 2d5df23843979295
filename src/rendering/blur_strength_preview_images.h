#pragma once

#include <QImage>
#include <QSize>

#include <optional>

namespace quibbet::BlurStrengthPreviewImages {

inline constexpr QSize outputSize{544, 108};

// The compiled-in picture the blur-strength slider previews ("BlurStrengthPreview").
QImage previewSource();

// The strip the blur-strength slider shows for `strength`: `source` scaled
// (Lanczos) to cover 544 x 108, its centre cut out, and blurred with the
// strength clamped to the blur tool's range, edges repeated. None for a
// source smaller than a pixel or a strength that is not finite.
std::optional<QImage> makePreview(const QImage& source, double strength);

} // namespace quibbet::BlurStrengthPreviewImages
