/*
 * Checks how a sticker's visible part is found from its alpha values, and how that rectangle then
 * drives the aspect ratio, hit testing and the placement of the full image. Small images are
 * painted in memory and wrapped in a StickerAsset, so the expected rectangles can be worked out by
 * hand. Hit testing takes its coordinates as fractions of the visible rectangle, not of the whole
 * image. Table rows run under SCOPED_TRACE, so a failure tells which row it came from.
 */
#include "stickers/sticker_asset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace quibbet {
namespace {

struct Pixel {
    int x;
    int y;
    // Opaque by default, so a row of two numbers is a plainly visible pixel; a third number is
    // given to probe the threshold.
    int alpha = 255;
};

QImage imageWith(int width, int height, std::initializer_list<Pixel> pixels) {
    QImage image(width, height, QImage::Format_ARGB32);
    // QImage leaves the pixels of a new image uninitialised, so without this fill stray alpha
    // could widen the bounds.
    image.fill(Qt::transparent);
    for (const Pixel& pixel : pixels) {
        image.setPixel(pixel.x, pixel.y, qRgba(200, 100, 50, pixel.alpha));
    }
    return image;
}

StickerAsset assetWith(const QImage& image) {
    // The declared size of 512 x 512 matches none of the images used here, so the expectations
    // hold only if the geometry comes from the pixels.
    return StickerAsset(QStringLiteral("test"), QStringLiteral("Test"), QStringLiteral("A test"),
                        QStringLiteral("test.png"), 512, 512, image);
}

TEST(StickerAssetTest, AlphaBoundsFollowTheVisibilityThreshold) {
    QImage opaqueWithoutAlpha(12, 9, QImage::Format_RGB32);
    opaqueWithoutAlpha.fill(Qt::black);
    // Alpha 8 still counts as invisible and 9 as visible. If nothing passes, the result is the
    // whole image, not an empty rectangle. Widths count pixels inclusively: "spread pixels" covers
    // x 3 to 8 and y 1 to 6, which gives 6 x 6 at (3, 1).
    const struct {
        const char* name;
        QImage image;
        QRectF expected;
    } cases[] = {
        {"fully transparent", imageWith(10, 8, {}), QRectF(0, 0, 10, 8)},
        {"only faint pixels", imageWith(10, 8, {{1, 1, 8}, {6, 5, 3}}), QRectF(0, 0, 10, 8)},
        {"one visible pixel", imageWith(10, 8, {{5, 7}}), QRectF(5, 7, 1, 1)},
        {"just above the threshold", imageWith(10, 8, {{2, 3, 9}, {4, 1, 8}}), QRectF(2, 3, 1, 1)},
        {"spread pixels", imageWith(10, 8, {{3, 6}, {8, 2}, {4, 1}}), QRectF(3, 1, 6, 6)},
        {"touching every edge", imageWith(10, 8, {{0, 4}, {9, 0}, {5, 7}}), QRectF(0, 0, 10, 8)},
        {"no alpha channel", opaqueWithoutAlpha, QRectF(0, 0, 12, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StickerAsset::alphaBounds(c.image), c.expected);
        EXPECT_EQ(assetWith(c.image).visibleRect(), c.expected);
    }
}

TEST(StickerAssetTest, AlphaBoundsReadOtherPixelFormats) {
    // Alpha sits in different bytes in these layouts; the bounds must not care.
    const QImage source = imageWith(16, 16, {{3, 4}, {10, 12}});
    // RGBA64 stores 16 bits per channel and Alpha8 nothing but alpha, so reading fixed 32-bit
    // pixels would fail here. The expected size follows from x 3 to 10 and y 4 to 12.
    for (const QImage::Format format :
         {QImage::Format_RGBA8888, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGBA64, QImage::Format_Alpha8}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(StickerAsset::alphaBounds(source.convertToFormat(format)),
                  QRectF(3, 4, 8, 9));
    }
}

TEST(StickerAssetTest, VisibleAspectRatioIsHeightOverWidth) {
    EXPECT_DOUBLE_EQ(assetWith(imageWith(10, 8, {{5, 7}})).visibleAspectRatio(), 1.0);
    // The pixels span x 2 to 5 and y 2 to 11, so 10 high over 4 wide gives 2.5, although the image
    // itself is square.
    EXPECT_DOUBLE_EQ(assetWith(imageWith(20, 20, {{2, 2}, {5, 11}})).visibleAspectRatio(), 2.5);
}

TEST(StickerAssetTest, ContainsVisibleAlphaSamplesTheVisibleRect) {
    // Visible pixels only at (2, 2) and the image's bottom-right corner, so the
    // visible rect (2, 2, 8, 8) is mostly transparent inside.
    const StickerAsset asset = assetWith(imageWith(10, 10, {{2, 2}, {9, 9}, {6, 4, 8}}));
    ASSERT_EQ(asset.visibleRect(), QRectF(2, 2, 8, 8));
    // Comparisons with NaN are false, so a range check written as "below 0 or above 1" would let
    // it through to the pixel lookup.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fraction maps to rect start plus fraction times size: 0.1 gives 2 + 0.8, still column 2,
    // and 0.5 gives column 6. At 1.0 the sum is 10, one past the last column, so it has to be
    // pulled back to 9.
    const struct {
        double x;
        double y;
        bool expected;
    } cases[] = {
        {0.0, 0.0, true},     // the top-left visible pixel
        {0.1, 0.1, true},     // still inside pixel (2, 2)
        {0.5, 0.5, false},    // transparent middle
        {0.5, 0.25, false},   // the faint pixel (6, 4) does not count
        {1.0, 1.0, true},     // clamps to the bottom-right pixel of the image
        {0.99, 0.99, true},   // lands on (9, 9)
        {1.0, 0.0, false},    // top-right corner of the rect is transparent
        {1.01, 1.0, false},   // outside the rect
        {0.0, -0.01, false},  // outside the rect
        {nan, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(asset.containsVisibleAlpha(c.x, c.y), c.expected);
    }
}

// The block's rect is (3, 2, 5, 7), so x = 1 maps to column 8 while the last visible column is 7.
// Column 8 exists in the image, so clamping to the image edge would not be enough.
TEST(StickerAssetTest, ContainsVisibleAlphaReadsTheLastColumnAndRowOfAnInnerVisibleRect) {
    // A visible part away from every image edge: x = 1 and y = 1 are its last
    // column and row, never the transparent pixels just past them.
    const struct {
        const char* name;
        QImage image;
        double x;
        double y;
        bool expected;
    } cases[] = {
        {"single pixel, far corner", imageWith(10, 10, {{5, 7}}), 1.0, 1.0, true},
        {"single pixel, near corner", imageWith(10, 10, {{5, 7}}), 0.0, 0.0, true},
        {"single pixel, last column", imageWith(10, 10, {{5, 7}}), 1.0, 0.5, true},
        {"single pixel, last row", imageWith(10, 10, {{5, 7}}), 0.5, 1.0, true},
        {"block, bottom-right", imageWith(12, 12, {{3, 2}, {7, 8}}), 1.0, 1.0, true},
        {"block, top-right empty", imageWith(12, 12, {{3, 2}, {7, 8}}), 1.0, 0.0, false},
        {"block, bottom-left empty", imageWith(12, 12, {{3, 2}, {7, 8}}), 0.0, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assetWith(c.image).containsVisibleAlpha(c.x, c.y), c.expected);
    }
}

TEST(StickerAssetTest, OpaqueArtworkIsVisibleEverywhere) {
    QImage opaque(6, 4, QImage::Format_RGB888);
    opaque.fill(Qt::white);
    const StickerAsset asset = assetWith(opaque);
    EXPECT_TRUE(asset.containsVisibleAlpha(0.0, 0.0));
    // The far corner maps to (6, 4), just outside the image, and must be read as pixel (5, 3).
    EXPECT_TRUE(asset.containsVisibleAlpha(1.0, 1.0));
}

TEST(StickerAssetTest, FullImageFrameScalesTheVisiblePartBackToTheWholeImage) {
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    // Two rows are enough to make the visible rect (50, 0, 100, 100), because the bounds depend on
    // the outermost pixels.
    for (int x = 50; x < 150; ++x) {
        wide.setPixel(x, 0, qRgba(0, 0, 0, 255));
        wide.setPixel(x, 99, qRgba(0, 0, 0, 255));
    }
    const struct {
        const char* name;
        QImage image;
        QRectF target;
        QRectF expected;
    } cases[] = {
        {"visible middle of a wide image", wide, QRectF(10, 20, 50, 50),
         QRectF(-15, 20, 100, 50)},
        {"visible corner pixel", imageWith(10, 10, {{5, 7}}), QRectF(0, 0, 4, 4),
         QRectF(-20, -28, 40, 40)},
        {"all visible", imageWith(10, 10, {{0, 0}, {9, 9}}), QRectF(3, 4, 30, 20),
         QRectF(3, 4, 30, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The visible part is to fill the target. For the wide image the scale is 50 / 100, so the
        // full frame is 100 x 50 and starts at 10 - 50 * 0.5 = -15. The "all visible" row scales
        // by 3 across and 2 down, so the two axes are independent.
        const QRectF frame = assetWith(c.image).fullImageFrame(c.target);
        EXPECT_DOUBLE_EQ(frame.left(), c.expected.left());
        EXPECT_DOUBLE_EQ(frame.top(), c.expected.top());
        EXPECT_DOUBLE_EQ(frame.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(frame.height(), c.expected.height());
    }
}

} // namespace
} // namespace quibbet
