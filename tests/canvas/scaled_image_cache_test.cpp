/*
 * Checks a cache that makes reduced copies of images in the background and finds them by image key
 * and size. Each case makes its requests, sees that nothing is there yet, lets the work arrive
 * with settle(), and then counts the signals and looks up the copies. The last test checks which
 * requests are accepted at all.
 */
#include "canvas/scaled_image_cache.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

namespace quibbet {
namespace {

// One colour throughout, so a reduced copy has the same colour everywhere and a single pixel can
// stand for it.
QImage picture(QImage::Format format) {
    QImage image(400, 300, format);
    image.fill(QColor(200, 40, 90));
    return image;
}

// The copy is made on a worker and arrives on a later turn; only the newest
// request counts, and one that no longer does never replaces what is shown.
TEST(ScaledImageCacheTest, OnlyTheNewestRequestArrives) {
    const QImage opaque = picture(QImage::Format_RGB888);
    const QImage other = picture(QImage::Format_ARGB32_Premultiplied);
    const QSize small(100, 75);
    const QSize smaller(40, 30);
    const struct {
        std::string what;
        // A plain function pointer: the lambdas capture nothing and get the images and sizes as
        // arguments.
        void (*steps)(ScaledImageCache&, const QImage&, const QImage&, QSize, QSize);
        qint64 foundKey; // 0: nothing found afterwards
        QSize foundSize;
        int readySignals;
    } cases[] = {
        {"one request",
         [](ScaledImageCache& c, const QImage& a, const QImage&, QSize s, QSize) {
             c.request(a, a.cacheKey(), s);
         },
         opaque.cacheKey(), small, 1},
        {"cleared while on its way",
         [](ScaledImageCache& c, const QImage& a, const QImage&, QSize s, QSize) {
             c.request(a, a.cacheKey(), s);
             c.clear();
         },
         0, QSize(), 0},
        {"a second size replaces the first",
         [](ScaledImageCache& c, const QImage& a, const QImage&, QSize s, QSize t) {
             c.request(a, a.cacheKey(), s);
             c.request(a, a.cacheKey(), t);
         },
         opaque.cacheKey(), smaller, 1},
        {"another image replaces the first",
         [](ScaledImageCache& c, const QImage& a, const QImage& b, QSize s, QSize) {
             c.request(a, a.cacheKey(), s);
             c.request(b, b.cacheKey(), s);
         },
         other.cacheKey(), small, 1},
        {"the same request twice makes one copy",
         [](ScaledImageCache& c, const QImage& a, const QImage&, QSize s, QSize) {
             c.request(a, a.cacheKey(), s);
             c.request(a, a.cacheKey(), s);
         },
         opaque.cacheKey(), small, 1},
    };
    for (const auto& c : cases) {
        ScaledImageCache cache;
        // Connected before the requests, so that no signal can be missed.
        QSignalSpy ready(&cache, &ScaledImageCache::ready);
        c.steps(cache, opaque, other, small, smaller);
        // Holds even if the worker is already done, because the copy is delivered on a later turn
        // of the event loop.
        EXPECT_EQ(cache.find(opaque.cacheKey(), small), nullptr) << c.what << ": not yet";
        cache.settle();
        EXPECT_EQ(ready.count(), c.readySignals) << c.what;
        // Two keys and two sizes make four lookups, of which at most one may succeed. With a
        // foundKey of 0 neither key matches, so all four must be null.
        for (const qint64 key : {opaque.cacheKey(), other.cacheKey()}) {
            for (const QSize size : {small, smaller}) {
                const QImage* found = cache.find(key, size);
                const bool expected = key == c.foundKey && size == c.foundSize;
                ASSERT_EQ(found != nullptr, expected) << c.what;
                if (found) {
                    EXPECT_EQ(found->pixelColor(10, 10), QColor(200, 40, 90)) << c.what;
                }
            }
        }
    }
}

TEST(ScaledImageCacheTest, OnlyReductionsAreKept) {
    ScaledImageCache cache;
    const QImage image = picture(QImage::Format_RGB888);
    EXPECT_FALSE(cache.request(image, image.cacheKey(), QSize(400, 300)));
    EXPECT_FALSE(cache.request(image, image.cacheKey(), QSize(800, 100)));
    EXPECT_FALSE(cache.request(QImage(), 0, QSize(10, 10)));
    EXPECT_TRUE(cache.request(image, image.cacheKey(), QSize(399, 299)));
}

} // namespace
} // namespace quibbet
