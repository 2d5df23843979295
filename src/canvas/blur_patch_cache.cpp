/*
 * Holds at most one rendered patch per annotation id and hands it out again while the whole-pixel
 * rectangle and the radius still match. A lookup clips the annotation to the image, rounds the
 * clip outwards to form the key, and on a mismatch renders again and replaces the entry. The
 * lookup does not compare the image itself, so upkeep has to see a new image revision before
 * patches are requested for the changed image.
 */
#include "canvas/blur_patch_cache.h"

#include "canvas/annotation_ids.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

BlurPatchCache::BlurPatchCache(Renderer render, std::function<double()> now)
    : render_(std::move(render)), now_(std::move(now)) {}

QRectF BlurPatchCache::visibleArea(const Annotation& blur, QSizeF imageSize) {
    const QRectF area = blur.rect.normalized().intersected(QRectF(QPointF(0, 0), imageSize));
    return area.isEmpty() ? QRectF() : area;
}

QRectF BlurPatchCache::keyRect(const QRectF& area) {
    // Rounding outwards keeps every touched pixel: an area from 10.4 to 20.2 gives left 10 and
    // width 21 - 10 = 11.
    const double left = std::floor(area.left());
    const double top = std::floor(area.top());
    return QRectF(left, top, std::ceil(area.right()) - left, std::ceil(area.bottom()) - top);
}

const QImage* BlurPatchCache::patch(const QImage& image, const Annotation& blur,
                                    BlurDrawCounters& counters,
                                    const std::function<void(double)>& onSlowRender) {
    const QRectF area = visibleArea(blur, QSizeF(image.size()));
    if (area.isEmpty()) {
        return nullptr;
    }
    const QRectF key = keyRect(area);
    const auto found = entries_.constFind(blur.id);
    if (found != entries_.constEnd() && found->rect == key && found->radius == blur.blurRadius) {
        ++counters.hits;
        return &found->image;
    }

    ++counters.misses;
    Annotation inside = blur;
    inside.rect = area;
    const double start = now_();
    std::optional<QImage> rendered = render_(image, inside);
    const double milliseconds = (now_() - start) * 1000;
    if (milliseconds >= slowRenderMilliseconds) {
        ++counters.slowRenders;
        counters.maxSlowRenderMilliseconds =
            std::max(counters.maxSlowRenderMilliseconds, milliseconds);
        if (onSlowRender) {
            onSlowRender(milliseconds);
        }
    }
    // A failed render stores nothing, and an older entry stays under its own rectangle and radius.
    if (!rendered || rendered->isNull()) {
        return nullptr;
    }
    // Inserting replaces the entry of the same id. The returned pointer leads into the hash, so
    // callers must not keep it across later calls that insert or remove entries.
    auto stored =
        entries_.insert(blur.id, BlurPatchCacheEntry{key, blur.blurRadius, std::move(*rendered)});
    return &stored->image;
}

void BlurPatchCache::upkeep(int imageRevision, const std::vector<Annotation>& annotations) {
    if (imageRevision != imageRevision_) {
        entries_.clear();
        imageRevision_ = imageRevision;
    }
    if (entries_.isEmpty()) {
        return;
    }
    const QSet<QUuid> blurs = annotationIDs(annotations, AnnotationKind::blur);
    entries_.removeIf([&](const auto& entry) { return !blurs.contains(entry.key()); });
}

const BlurPatchCacheEntry* BlurPatchCache::entry(const QUuid& id) const {
    const auto found = entries_.constFind(id);
    return found == entries_.constEnd() ? nullptr : &*found;
}

} // namespace quibbet
