#include "canvas/blur_patch_cache.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Counts renders and hands back a patch of the requested area's whole pixels.
struct CountingRenderer {
    int renders = 0;
    double renderSeconds = 0.001;
    // Has to point at a clock before the first call, because each render adds its time through it.
    double* clock = nullptr;
    bool fail = false;

    std::optional<QImage> operator()(const QImage&, const Annotation& blur) {
        ++renders;
        *clock += renderSeconds;
        if (fail) {
            return std::nullopt;
        }
        // The image argument is ignored here, so the cache has to pass a rectangle already cut to
        // the image. The half-outside test relies on this for its 50 x 50 patch.
        const QRect area = BlurPatchCache::keyRect(blur.rect).toRect();
        QImage patch(area.size(), QImage::Format_ARGB32_Premultiplied);
        patch.fill(Qt::gray);
        return patch;
    }
};

class BlurPatchCacheTest : public ::testing::Test {
protected:
    // Declared before the renderer and the cache, so it is already 0 when they are built with
    // references to it.
    double clock = 0;
    CountingRenderer renderer{.clock = &clock};
    BlurPatchCache cache{
        [this](const QImage& image, const Annotation& blur) { return renderer(image, blur); },
        [this] { return clock; }};
    QImage image{QSize(400, 300), QImage::Format_ARGB32_Premultiplied};
    std::vector<double> slowRenders;

    const QImage* draw(const Annotation& blur, BlurDrawCounters& counters) {
        return cache.patch(image, blur, counters, [this](double ms) { slowRenders.push_back(ms); });
    }
};

TEST_F(BlurPatchCacheTest, TwoPassesMissThenHit) {
    const Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(10, 10, 50, 40)};
    BlurDrawCounters first;
    ASSERT_NE(draw(blur, first), nullptr);
    BlurDrawCounters second;
    ASSERT_NE(draw(blur, second), nullptr);
    EXPECT_EQ(first.misses, 1);
    EXPECT_EQ(first.hits, 0);
    EXPECT_EQ(second.hits, 1);
    EXPECT_EQ(second.misses, 0);
    EXPECT_EQ(renderer.renders, 1);
}

TEST_F(BlurPatchCacheTest, APatchHalfOutsideTheImageIsKeyedByItsInnerWholePixels) {
    // Reaches to 450.5 and 350.25 on a 400 x 300 image. Cutting leaves 350.5 to 400 and 250.25 to
    // 300; widening to whole pixels gives 350 to 400 and 250 to 300.
    const Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(350.5, 250.25, 100, 100)};
    BlurDrawCounters counters;
    const QImage* patch = draw(blur, counters);
    ASSERT_NE(patch, nullptr);
    const BlurPatchCacheEntry* entry = cache.entry(blur.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rect, QRectF(350, 250, 50, 50));
    EXPECT_EQ(patch->size(), QSize(50, 50));
}

TEST_F(BlurPatchCacheTest, AMovedResizedOrReStrengthenedPatchIsRenderedAgain) {
    // Spans 10.25 to 59.75 across, so pixels 10 to 60. Moved by 5 it spans 15.25 to 64.75, pixels
    // 15 to 65; moved by another 0.25 it ends at 65 exactly and keeps those pixels.
    Annotation blur{
        .kind = AnnotationKind::blur, .rect = QRectF(10.25, 10.25, 49.5, 39.5), .blurRadius = 10};
    BlurDrawCounters counters;
    draw(blur, counters);
    blur.blurRadius = 13;
    draw(blur, counters);
    blur.rect.translate(5, 0);
    draw(blur, counters);
    // A sub-pixel move inside the same whole pixels is still a hit.
    blur.rect.translate(0.25, 0);
    draw(blur, counters);
    EXPECT_EQ(counters.misses, 3);
    EXPECT_EQ(counters.hits, 1);
    EXPECT_EQ(cache.entry(blur.id)->radius, 13);
}

TEST_F(BlurPatchCacheTest, OutsideTheImageNothingIsDrawnOrCounted) {
    const Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(-100, -100, 50, 50)};
    BlurDrawCounters counters;
    EXPECT_EQ(draw(blur, counters), nullptr);
    EXPECT_EQ(counters.misses + counters.hits, 0);
    EXPECT_EQ(cache.size(), 0);
}

TEST_F(BlurPatchCacheTest, AFailedRenderIsAMissThatIsTriedAgain) {
    renderer.fail = true;
    const Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(10, 10, 50, 40)};
    BlurDrawCounters counters;
    EXPECT_EQ(draw(blur, counters), nullptr);
    EXPECT_EQ(draw(blur, counters), nullptr);
    // A failure leaves no entry behind, so the second draw asks the renderer again.
    EXPECT_EQ(counters.misses, 2);
    EXPECT_EQ(cache.size(), 0);
}

TEST_F(BlurPatchCacheTest, OnlyRendersOfSixteenMillisecondsOrMoreAreSlow) {
    const Annotation a{.kind = AnnotationKind::blur, .rect = QRectF(10, 10, 50, 40)};
    const Annotation b{.kind = AnnotationKind::blur, .rect = QRectF(100, 10, 50, 40)};
    const Annotation c{.kind = AnnotationKind::blur, .rect = QRectF(200, 10, 50, 40)};
    BlurDrawCounters counters;
    renderer.renderSeconds = 0.012;
    draw(a, counters);
    EXPECT_EQ(counters.slowRenders, 0);
    EXPECT_EQ(counters.maxSlowRenderMilliseconds, 0);
    renderer.renderSeconds = 0.020;
    draw(b, counters);
    renderer.renderSeconds = 0.017;
    draw(c, counters);
    EXPECT_EQ(counters.slowRenders, 2);
    // The 17 ms render comes last and must not lower the maximum of 20. The tolerance absorbs
    // rounding from subtracting clock readings.
    EXPECT_NEAR(counters.maxSlowRenderMilliseconds, 20, 1e-9);
    ASSERT_EQ(slowRenders.size(), 2u);
}

TEST_F(BlurPatchCacheTest, UpkeepFollowsTheImageAndTheDocument) {
    const Annotation kept{.kind = AnnotationKind::blur, .rect = QRectF(10, 10, 50, 40)};
    Annotation changed{.kind = AnnotationKind::blur, .rect = QRectF(100, 10, 50, 40)};
    const Annotation removed{.kind = AnnotationKind::blur, .rect = QRectF(200, 10, 50, 40)};
    // Settles the still empty cache on revision 1, so the next call with 1 brings no image change
    // and drops entries by annotation alone.
    cache.upkeep(1, {});
    BlurDrawCounters counters;
    for (const Annotation& a : {kept, changed, removed}) {
        draw(a, counters);
    }
    // The id stays the same, but an annotation that is no longer a blur must lose its patch.
    changed.kind = AnnotationKind::square;
    cache.upkeep(1, {kept, changed});
    EXPECT_NE(cache.entry(kept.id), nullptr);
    EXPECT_EQ(cache.entry(changed.id), nullptr);
    EXPECT_EQ(cache.entry(removed.id), nullptr);

    // The kept blur is still listed, yet its patch goes too, since it was made from the former
    // image's pixels.
    cache.upkeep(2, {kept});
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.imageRevision(), 2);
}

} // namespace
} // namespace quibbet
