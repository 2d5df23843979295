#include "canvas/scaled_image_cache.h"

#include <QCoreApplication>

#include <malloc.h>

namespace quibbet {

ScaledImageCache::ScaledImageCache(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
    pool_.setObjectName(QStringLiteral("quibbet.scale"));
}

ScaledImageCache::~ScaledImageCache() {
    pool_.waitForDone();
}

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

bool ScaledImageCache::request(const QImage& image, qint64 imageKey, QSize size) {
    if (!isReduction(image, size)) {
        clear();
        return false;
    }
    if (find(imageKey, size) || (pendingKey_ == imageKey && pendingSize_ == size)) {
        return true;
    }
    const std::uint64_t generation = ++generation_;
    pendingKey_ = imageKey;
    pendingSize_ = size;
    // The worker holds its own reference to the picture: reading a shared
    // QImage from another thread is safe, and the main thread only ever
    // replaces the model's image, never writes into it.
    pool_.start([this, generation, image, imageKey, size] {
        QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // After an open the buffers of the decode are free by now, and the
        // scaling's own working copy too. glibc keeps such memory in the
        // heap (freeing a large picture raises the size from which it maps
        // blocks of their own), so its free pages go back to the system here,
        // once per image and size.
        malloc_trim(0);
        // The pool outlives every task (the destructor waits), so this object
        // is still there to post to.
        QMetaObject::invokeMethod(
            this,
            [this, generation, imageKey, scaled = std::move(scaled)]() mutable {
                if (generation != generation_ || scaled.isNull()) {
                    return;
                }
                scaled_ = std::move(scaled);
                imageKey_ = imageKey;
                pendingKey_ = 0;
                pendingSize_ = QSize();
                Q_EMIT ready();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ScaledImageCache::clear() {
    ++generation_;
    scaled_ = QImage();
    imageKey_ = 0;
    pendingKey_ = 0;
    pendingSize_ = QSize();
}

void ScaledImageCache::settle() {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace quibbet
