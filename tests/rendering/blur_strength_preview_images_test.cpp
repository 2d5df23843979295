#include "rendering/blur_strength_preview_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace quibbet {
namespace {

TEST(BlurStrengthPreviewImages, ScalesToCoverAndKeepsTheCentralStrip)
{
    // A horizontal ramp survives a Gaussian unchanged away from the edges, so
    // the strip's columns tell which source columns they came from.
    QImage ramp(1000, 100, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < ramp.width(); ++x)
        for (int y = 0; y < ramp.height(); ++y)
            ramp.setPixel(x, y, qRgb(x * 255 / 999, 60, 200));
    const std::optional<QImage> preview = BlurStrengthPreviewImages::makePreview(ramp, 1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), QSize(544, 108));
    // Scale max(0.544, 1.08) = 1.08; the strip starts 268 pixels into the
    // 1080-wide picture, so column i shows source x = (268 + i + 0.5) / 1.08 - 0.5.
    for (const int column : {20, 100, 272, 500}) {
        const double sourceX = (268 + column + 0.5) / 1.08 - 0.5;
        EXPECT_NEAR(qRed(preview->pixel(column, 54)), sourceX * 255 / 999, 1.5) << column;
    }
}

TEST(BlurStrengthPreviewImages, StrengthIsClampedAndDegenerateInputGivesNothing)
{
    const QImage source = BlurStrengthPreviewImages::previewSource();
    ASSERT_FALSE(source.isNull());
    const auto preview = [&](double strength) {
        return *BlurStrengthPreviewImages::makePreview(source, strength);
    };
    EXPECT_EQ(preview(0), preview(1));
    EXPECT_EQ(preview(40), preview(19));
    EXPECT_NE(preview(1), preview(19));

    EXPECT_FALSE(BlurStrengthPreviewImages::makePreview(QImage(), 4));
    EXPECT_FALSE(BlurStrengthPreviewImages::makePreview(source, std::nan("")));
    EXPECT_FALSE(BlurStrengthPreviewImages::makePreview(source, INFINITY));
}

TEST(BlurStrengthPreviewImages, ThePreviewPictureHasColourAndDetail)
{
    const QImage source = BlurStrengthPreviewImages::previewSource();
    std::set<QRgb> colours;
    int edges = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 1; x < source.width(); ++x) {
            colours.insert(source.pixel(x, y));
            edges += std::abs(qGray(source.pixel(x, y)) - qGray(source.pixel(x - 1, y))) > 40;
        }
    EXPECT_GT(colours.size(), 50U);
    EXPECT_GT(edges, 2000);
}

} // namespace
} // namespace quibbet
