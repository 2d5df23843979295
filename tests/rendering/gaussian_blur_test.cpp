#include "rendering/gaussian_blur.h"

#include "rendering/gaussian_blur_kernel.h"
#include "rendering/scratch_buffer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace quibbet {
namespace {

// Premultiplied test card: random flat blocks with hard edges (the worst case
// for a recursive approximation) under a little noise and a translucent band.
QImage testCard(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < 12; ++i) {
        const int x = byte(random) % width;
        const int y = byte(random) % height;
        painter.fillRect(QRect(x, y, 1 + byte(random) % width, 1 + byte(random) % height),
                         QColor(byte(random), byte(random), byte(random), byte(random)));
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x += 3) {
            const int a = qAlpha(line[x]);
            line[x] = qRgba(std::min(a, byte(random)), std::min(a, byte(random)),
                            std::min(a, byte(random)), a);
        }
    }
    return image;
}

// Straightforward separable convolution with the sampled, unit-sum Gaussian,
// in double precision, reading clamped coordinates outside the image.
std::vector<double> referenceBlur(const QImage& image, double sigma)
{
    const int w = image.width();
    const int h = image.height();
    const int radius = int(std::ceil(8 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& k : kernel)
        k /= sum;

    std::vector<double> rows(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uchar*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                for (int i = -radius; i <= radius; ++i)
                    acc += kernel[i + radius] * line[std::clamp(x + i, 0, w - 1) * 4 + c];
                rows[(std::size_t(y) * w + x) * 4 + c] = acc;
            }
    }
    std::vector<double> out(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                for (int i = -radius; i <= radius; ++i)
                    acc += kernel[i + radius] *
                           rows[(std::size_t(std::clamp(y + i, 0, h - 1)) * w + x) * 4 + c];
                out[(std::size_t(y) * w + x) * 4 + c] = acc;
            }
    return out;
}

struct Deviation {
    double maximum = 0;
    double mean = 0;
};

Deviation deviation(const QImage& blurred, const QRect& rect, const std::vector<double>& reference,
                    int imageWidth)
{
    Deviation d;
    double total = 0;
    for (int y = 0; y < rect.height(); ++y) {
        const auto* line = reinterpret_cast<const uchar*>(blurred.constScanLine(y));
        for (int x = 0; x < rect.width() * 4; ++x) {
            const double expected =
                reference[(std::size_t(rect.y() + y) * imageWidth + rect.x()) * 4 + x];
            const double error = std::abs(line[x] - expected);
            d.maximum = std::max(d.maximum, error);
            total += error;
        }
    }
    d.mean = total / (double(rect.width()) * rect.height() * 4);
    return d;
}

TEST(GaussianBlur, MatchesTheClampedEdgeReferenceInsideAndAtEveryBorder)
{
    const QImage image = testCard(96, 72, 7);
    const QRect rects[] = {
        image.rect(),       QRect(0, 0, 20, 15),   QRect(76, 57, 20, 15),
        QRect(30, 25, 33, 21), QRect(-10, 40, 30, 50), QRect(95, 0, 1, 72),
    };
    for (const double sigma : {0.6, 1.0, 2.5, 7.0, 19.0, 40.0}) {
        const std::vector<double> reference = referenceBlur(image, sigma);
        for (const QRect& rect : rects) {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << " rect " << rect.x() << ","
                                            << rect.y() << " " << rect.width() << "x"
                                            << rect.height());
            const QRect clipped = rect.intersected(image.rect());
            const QImage blurred = GaussianBlur::blurredRect(image, rect, sigma);
            ASSERT_EQ(blurred.size(), clipped.size());
            const Deviation d = deviation(blurred, clipped, reference, image.width());
            EXPECT_LE(d.maximum, 3.0);
            EXPECT_LE(d.mean, 0.35);
        }
    }
}

// The baseline copy of the kernel runs only on processors without AVX2, so on
// the others nothing else exercises it; it has its own conversion code and
// must give the same pixels as the AVX2 copy, up to rounding.
TEST(GaussianBlur, BaselineKernelMatchesTheAvx2Kernel)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "no AVX2 copy to compare with";
    // An odd width leaves the last vector and the last band half filled.
    const QImage image = testCard(83, 61, 11);
    const QRect inner(5, 3, 70, 50);
    for (const double sigma : {0.6, 4.0, 19.0}) {
        SCOPED_TRACE(testing::Message() << "sigma " << sigma);
        const blur_kernel::Coefficients c = blur_kernel::coefficientsFor(sigma);
        QImage outputs[2];
        for (int i = 0; i < 2; ++i) {
            outputs[i] = QImage(inner.size(), QImage::Format_ARGB32_Premultiplied);
            blur_kernel::Job job{
                .source = image.constBits(),
                .sourceStride = image.bytesPerLine(),
                .regionWidth = image.width(),
                .regionHeight = image.height(),
                .outX = inner.x(),
                .outY = inner.y(),
                .outWidth = inner.width(),
                .outHeight = inner.height(),
                .destination = outputs[i].bits(),
                .destinationStride = outputs[i].bytesPerLine(),
                .clampColoursToAlpha = true,
                .scratch = nullptr,
            };
            ScratchBuffer scratch;
            job.scratch = scratch.take(blur_kernel::scratchBytes(job));
            (i == 0 ? blur_kernel::blurGeneric : blur_kernel::blurAvx2)(c, job);
        }
        int largest = 0;
        for (int y = 0; y < inner.height(); ++y)
            for (int x = 0; x < inner.width() * 4; ++x)
                largest = std::max(largest, std::abs(int(outputs[0].constScanLine(y)[x]) -
                                                     int(outputs[1].constScanLine(y)[x])));
        EXPECT_LE(largest, 1);
    }
}

} // namespace
} // namespace quibbet
