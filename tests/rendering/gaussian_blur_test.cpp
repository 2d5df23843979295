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
    // A given seed yields the same card on every run, so a failure can be repeated.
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
    // The painter must be finished before the pixels are written directly below.
    painter.end();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x += 3) {
            const int a = qAlpha(line[x]);
            // Capping each colour at the pixel's alpha keeps the noise valid as premultiplied
            // data.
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
    // At 8 sigma the weight has fallen to exp(-32), about 1e-14, so cutting the kernel there
    // cannot show in 8-bit results. Sigma 0.6 gives a radius of 5, sigma 40 one of 320.
    const int radius = int(std::ceil(8 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
    // Dividing by the sum makes the weights add up to 1, so a flat area keeps its value.
    for (double& k : kernel)
        k /= sum;

    // The horizontal pass stays in doubles; rounding here would add an error of its own to the
    // reference.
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
    // The vertical pass reads the finished rows, clamping y as the first pass clamps x: at y = 0
    // an offset of -3 reads row 0.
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

// blurred holds only rect, while reference covers the whole image. rect must therefore lie inside
// the image, match the size of blurred and not be empty, as the mean divides by its area.
Deviation deviation(const QImage& blurred, const QRect& rect, const std::vector<double>& reference,
                    int imageWidth)
{
    Deviation d;
    double total = 0;
    for (int y = 0; y < rect.height(); ++y) {
        const auto* line = reinterpret_cast<const uchar*>(blurred.constScanLine(y));
        for (int x = 0; x < rect.width() * 4; ++x) {
            // For the rect at (76, 57) on the 96-wide card, the first byte compares with entry (57
            // * 96 + 76) * 4 = 22192.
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

// Premultiplied colours above their alpha are invalid pixels.
int coloursAboveAlpha(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            // The three comparisons form one bool, so a pixel counts once however many of its
            // colours are too high.
            count += qRed(line[x]) > a || qGreen(line[x]) > a || qBlue(line[x]) > a;
        }
    }
    return count;
}

TEST(GaussianBlur, MatchesTheClampedEdgeReferenceInsideAndAtEveryBorder)
{
    // Small sigmas take the short convolution, the rest the recursion; the
    // sigmas around the switch between them and around a change of the
    // convolution's radius are in the table. The small card is narrower and
    // shorter than the convolution's reach.
    const double fir = blur_kernel::kLargestFirSigma;
    const struct {
        QImage image;
        std::vector<QRect> rects;
    } cards[] = {
        {testCard(96, 72, 7),
         {QRect(0, 0, 96, 72), QRect(0, 0, 20, 15), QRect(76, 57, 20, 15), QRect(30, 25, 33, 21),
          QRect(-10, 40, 30, 50), QRect(95, 0, 1, 72)}},
        {testCard(5, 3, 3), {QRect(0, 0, 5, 3), QRect(4, 1, 1, 1)}},
    };
    for (const auto& card : cards) {
        const QImage& image = card.image;
        // nextafter gives the smallest double above the switch, so the two methods are tested on
        // directly neighbouring sigmas.
        for (const double sigma : {0.2, 0.6, 1.0, 2.0, 2.0001, 2.5, fir - 0.01, fir,
                                   std::nextafter(fir, 100.0), 7.0, 19.0, 40.0}) {
            // Computed once per sigma for the whole image and reused for its rects, as this is the
            // slow part. It also makes a partial rect answer to the full picture: pixels outside
            // the rect must still feed the blur.
            const std::vector<double> reference = referenceBlur(image, sigma);
            for (const QRect& rect : card.rects) {
                SCOPED_TRACE(testing::Message()
                             << image.width() << "x" << image.height() << " card, sigma " << sigma
                             << " rect " << rect.x() << "," << rect.y() << " " << rect.width()
                             << "x" << rect.height());
                // The raw rect goes to the blur and the clipped one to the comparison. (-10, 40,
                // 30, 50) on the 96 by 72 card becomes (0, 40, 20, 32).
                const QRect clipped = rect.intersected(image.rect());
                const QImage blurred = GaussianBlur::blurredRect(image, rect, sigma);
                // This has to stop the test on a mismatch, because deviation reads rows and
                // columns by the clipped size.
                ASSERT_EQ(blurred.size(), clipped.size());
                const Deviation d = deviation(blurred, clipped, reference, image.width());
                // Both limits are in 8-bit levels. The maximum allows a few poor pixels at hard
                // edges, while the mean catches a small error spread over the picture.
                EXPECT_LE(d.maximum, 3.0);
                EXPECT_LE(d.mean, 0.35);
                EXPECT_EQ(coloursAboveAlpha(blurred), 0);
            }
        }
    }
}

// The baseline copies of the kernels run only on processors without AVX2, and
// the AVX2 copy of the convolution only on those without AVX-512, so on most
// machines nothing else exercises them; each has its own conversion code and
// vector width and must give the same pixels as the others: up to rounding
// for the floating-point recursion, exactly for the integer convolution.
TEST(GaussianBlur, EveryCopyOfTheKernelsGivesThePixelsOfTheBaselineCopy)
{
    // Running a copy the processor lacks instructions for would end the process, so both features
    // are required before any such call.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (!avx2)
        GTEST_SKIP() << "no other copy to compare with";
    // An odd width leaves the last vector and the last band half filled.
    const QImage image = testCard(83, 61, 11);
    // Leaves source pixels on all four sides: 5 left, 3 above, 8 right and 8 below.
    const QRect inner(5, 3, 70, 50);
    enum Copy { baseline, withAvx2, withAvx512 };
    const struct {
        double sigma;
        // Picks the method regardless of sigma, so 0.6 and 4.0 run through both the recursion and
        // the convolution.
        bool fir;
        Copy copy;
        int tolerance;
    } cases[] = {
        {0.6, false, withAvx2, 1},  {4.0, false, withAvx2, 1},  {19.0, false, withAvx2, 1},
        {0.6, true, withAvx2, 0},   {1.0, true, withAvx2, 0},   {4.0, true, withAvx2, 0},
        {0.6, true, withAvx512, 0}, {1.0, true, withAvx512, 0}, {4.0, true, withAvx512, 0},
    };
    for (const auto& c : cases) {
        // Only the AVX-512 rows are passed over; the AVX2 rows still run.
        if (c.copy == withAvx512 && !avx512)
            continue;
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma << (c.fir ? " convolution" : "")
                                        << (c.copy == withAvx512 ? " AVX-512" : " AVX2"));
        const blur_kernel::Coefficients coefficients = blur_kernel::coefficientsFor(c.sigma);
        const blur_kernel::FirTaps taps = blur_kernel::firTapsFor(c.sigma);
        QImage outputs[2];
        for (int i = 0; i < 2; ++i) {
            const Copy copy = i == 0 ? baseline : c.copy;
            outputs[i] = QImage(inner.size(), QImage::Format_ARGB32_Premultiplied);
            // The source is the whole card, and outX and outY place the output within it. Both
            // copies get the same job apart from destination and scratch.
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
            // Scratch size depends on the job, so the job is built first with a null pointer and
            // completed below. The buffer is declared outside the branches to outlive the kernel
            // call.
            ScratchBuffer scratch;
            if (c.fir) {
                job.scratch = scratch.take(blur_kernel::firScratchBytes(job, taps.radius));
                (copy == baseline   ? blur_kernel::blurFirGeneric
                 : copy == withAvx2 ? blur_kernel::blurFirAvx2
                                    : blur_kernel::blurFirAvx512)(taps, job);
            } else {
                // This branch has just two copies to choose from, so a table row asking for
                // AVX-512 without the convolution would run the AVX2 one.
                job.scratch = scratch.take(blur_kernel::scratchBytes(job));
                (copy == baseline ? blur_kernel::blurGeneric : blur_kernel::blurAvx2)(coefficients,
                                                                                      job);
            }
        }
        // The largest difference over all channel bytes is kept, so one wrong byte is enough to
        // fail a row with tolerance 0.
        int largest = 0;
        for (int y = 0; y < inner.height(); ++y)
            for (int x = 0; x < inner.width() * 4; ++x)
                largest = std::max(largest, std::abs(int(outputs[0].constScanLine(y)[x]) -
                                                     int(outputs[1].constScanLine(y)[x])));
        EXPECT_LE(largest, c.tolerance);
    }
}

// A picture held three bytes or one a pixel is read in place: the blur and
// the unblurred patch are those of the same picture in 32 bits, also for a
// patch at the picture's edges.
TEST(GaussianBlur, PicturesHeldInFewerBytesBlurAsTheir32BitSelves)
{
    const QImage card = testCard(53, 41, 9).convertToFormat(QImage::Format_RGB32);
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QImage held = card.convertToFormat(format);
        const QImage wide = held.convertToFormat(QImage::Format_RGB32);
        for (const QRect rect : {QRect(9, 7, 20, 15), QRect(-4, 30, 30, 30)}) {
            for (const double sigma : {0.0, 1.5, 12.0}) {
                const QImage ours = GaussianBlur::blurredRect(held, rect, sigma);
                const QImage theirs = GaussianBlur::blurredRect(wide, rect, sigma);
                ASSERT_EQ(ours.size(), theirs.size()) << format << " " << sigma;
                EXPECT_EQ(ours.convertToFormat(QImage::Format_RGB32),
                          theirs.convertToFormat(QImage::Format_RGB32))
                    << format << " " << sigma;
            }
        }
    }
}

} // namespace
} // namespace quibbet
