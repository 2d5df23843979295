#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <functional>

namespace quibbet {

// Rasters made once per key (artwork, size, pixel ratio, colour) and reused,
// so a paint that repeats every animation frame does not redo the work of
// decoding and scaling. Holds at most `capacity` rasters, dropping the least
// recently used. Safe to share between threads.
class RasterCache {
public:
    explicit RasterCache(int capacity) : rasters_(capacity) {}

    // The raster for `key`, made by `make` when it is not held; a null
    // result is returned but not kept.
    QImage get(const QString& key, const std::function<QImage()>& make);
    int count() const;

private:
    mutable QMutex mutex_;
    QCache<QString, QImage> rasters_;
};

} // namespace quibbet
