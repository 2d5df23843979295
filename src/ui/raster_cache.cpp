#include "ui/raster_cache.h"

namespace quibbet {

QImage RasterCache::get(const QString& key, const std::function<QImage()>& make) {
    {
        const QMutexLocker lock(&mutex_);
        if (const QImage* held = rasters_.object(key)) {
            return *held;
        }
    }
    // Made outside the lock: two threads may both make it, one copy is kept.
    QImage made = make();
    if (!made.isNull()) {
        const QMutexLocker lock(&mutex_);
        rasters_.insert(key, new QImage(made));
    }
    return made;
}

int RasterCache::count() const {
    const QMutexLocker lock(&mutex_);
    return int(rasters_.count());
}

} // namespace quibbet
