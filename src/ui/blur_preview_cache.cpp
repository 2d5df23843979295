/*
 * Keeps finished strips in one static queue, keyed by the source image's cacheKey and the exact
 * strength. A miss makes the strip and, at eight entries, first drops the one made longest ago; a
 * hit does not move an entry back in the queue.
 */
#include "ui/blur_preview_cache.h"

#include "rendering/blur_strength_preview_images.h"

#include <deque>

namespace quibbet::BlurPreviewCache {

namespace {

struct Entry {
    qint64 source;
    double strength;
    QImage strip;
};

// Room for every strength of one source and a little more; about 235 KB each.
constexpr std::size_t capacity = 8;

std::deque<Entry>& entries() {
    static std::deque<Entry> kept;
    return kept;
}

} // namespace

bool contains(const QImage& source, double strength) {
    for (const Entry& entry : entries()) {
        if (entry.source == source.cacheKey() && entry.strength == strength) {
            return true;
        }
    }
    return false;
}

QImage strip(const QImage& source, double strength) {
    std::deque<Entry>& kept = entries();
    for (const Entry& entry : kept) {
        if (entry.source == source.cacheKey() && entry.strength == strength) {
            return entry.strip;
        }
    }
    // A failed attempt is kept as a null image, so it is not retried while its entry lasts and
    // contains() reports true for it.
    QImage made = BlurStrengthPreviewImages::makePreview(source, strength).value_or(QImage());
    if (kept.size() >= capacity) {
        kept.pop_front();
    }
    kept.push_back({source.cacheKey(), strength, made});
    return made;
}

void clear() {
    entries().clear();
}

} // namespace quibbet::BlurPreviewCache
