#pragma once

#include "document/annotation.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <vector>

namespace quibbet {

// One rendered blur patch and what it was rendered for.
struct BlurPatchCacheEntry {
    QRectF rect;       // whole canvas pixels
    double radius = 0; // the blur strength
    QImage image;
};

// What one drawing pass did with blur patches.
struct BlurDrawCounters {
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t slowRenders = 0;
    double maxSlowRenderMilliseconds = 0;
};

// Rendered blur patches of the canvas, one per blur annotation, reused while
// the annotation's area and strength stay the same. Blurring a large patch
// takes longer than a frame, so the canvas renders one only when it moved,
// resized or changed strength.
class BlurPatchCache {
public:
    // Renders of this many milliseconds or more are reported as slow.
    static constexpr double slowRenderMilliseconds = 16;

    // `render` blurs an annotation's area of the image (ImageRendering::blurredPatch
    // in the application); `now` reads a monotonic clock in seconds.
    using Renderer = std::function<std::optional<QImage>(const QImage&, const Annotation&)>;
    BlurPatchCache(Renderer render, std::function<double()> now);

    // The patch for `blur` over `image`, rendered on a miss: the part of the
    // annotation inside the image, keyed by its whole-pixel rectangle. Null
    // when the annotation lies outside the image (nothing counted) or the
    // render produced nothing (a miss; the next pass tries again).
    // `onSlowRender` hears the duration of every slow render.
    const QImage* patch(const QImage& image, const Annotation& blur, BlurDrawCounters& counters,
                        const std::function<void(double)>& onSlowRender);

    // The part of `blur` the patch covers: its standardised rectangle within
    // the image; empty when it does not meet the image.
    static QRectF visibleArea(const Annotation& blur, QSizeF imageSize);
    // Whole canvas pixels covering `area`.
    static QRectF keyRect(const QRectF& area);

    // Drops every entry when the image changed, and the entries of
    // annotations that are no longer blur patches of the document.
    void upkeep(int imageRevision, const std::vector<Annotation>& annotations);
    int imageRevision() const { return imageRevision_; }

    const BlurPatchCacheEntry* entry(const QUuid& id) const;
    qsizetype size() const { return entries_.size(); }

private:
    Renderer render_;
    std::function<double()> now_;
    QHash<QUuid, BlurPatchCacheEntry> entries_;
    int imageRevision_ = -1;
};

} // namespace quibbet
