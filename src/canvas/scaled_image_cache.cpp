/*
 * Keeps a single smooth-scaled copy, which the caller looks up by image key and exact size and
 * builds again after a miss.
 */
#include "canvas/scaled_image_cache.h"

namespace quibbet {

const QImage* ScaledImageCache::find(qint64 imageKey, QSize size) const {
    if (scaled_.isNull() || imageKey != imageKey_ || scaled_.size() != size) {
        return nullptr;
    }
    return &scaled_;
}

bool ScaledImageCache::isReduction(const QImage& image, QSize size) {
    // Both sides must shrink: 100 x 80 shown at 50 x 80 is no reduction.
    return !image.isNull() && size.width() > 0 && size.height() > 0 &&
           size.width() < image.width() && size.height() < image.height();
}

bool ScaledImageCache::build(const QImage& image, qint64 imageKey, QSize size) {
    if (!isReduction(image, size)) {
        // A refused build also drops the earlier copy, so find returns null.
        clear();
        return false;
    }
    scaled_ = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    imageKey_ = imageKey;
    return !scaled_.isNull();
}

void ScaledImageCache::clear() {
    scaled_ = QImage();
    imageKey_ = 0;
}

} // namespace quibbet
