#include "rendering/gaussian_blur.h"

#include "rendering/gaussian_blur_kernel.h"
#include "rendering/scratch_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace quibbet::blur_kernel {
namespace {

using Complex = std::complex<double>;

// Deriche's fourth-order fit of exp(-t^2 / 2) for t >= 0 as a sum of damped
// oscillations: sum over k of alpha_k * exp(-lambda_k * t) plus conjugates.
// Sampled at t = n / sigma it is the impulse response of a recursive filter
// whose cost does not depend on sigma.
constexpr std::array<Complex, 2> kAlpha = {Complex{0.84, 1.8675}, Complex{-0.34015, -0.1299}};
constexpr std::array<Complex, 2> kLambda = {Complex{1.783, 0.6318}, Complex{1.723, 1.997}};

} // namespace

// Each conjugate pair alpha, p (p = exp(-lambda / sigma)) contributes the
// causal response alpha p^n + conj for n >= 0 and its mirror for n < 0; as
// second-order sections these are
//   causal:      (2 Re a - 2 Re(a conj p) z^-1) / (1 - 2 Re p z^-1 + |p|^2 z^-2)
//   anticausal:  (2 Re(a p) z - 2 Re a |p|^2 z^2) / (1 - 2 Re p z + |p|^2 z^2).
Coefficients coefficientsFor(double sigma)
{
    Coefficients c{};
    double gain = 0;
    double rests[2][2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        const Complex alpha = kAlpha[i];
        const Complex p = std::exp(-kLambda[i] / sigma);
        Section& s = c.sections[i];
        s.causal[0] = float(2 * alpha.real());
        s.causal[1] = float(-2 * (alpha * std::conj(p)).real());
        s.anticausal[0] = float(2 * (alpha * p).real());
        s.anticausal[1] = float(-2 * alpha.real() * std::norm(p));
        s.feedback[0] = float(-2 * p.real());
        s.feedback[1] = float(std::norm(p));
        // Gains from the coefficients as rounded, so the filters settle exactly
        // where their starting state says.
        const double settle = 1.0 + double(s.feedback[0]) + double(s.feedback[1]);
        rests[i][0] = (double(s.causal[0]) + double(s.causal[1])) / settle;
        rests[i][1] = (double(s.anticausal[0]) + double(s.anticausal[1])) / settle;
        gain += rests[i][0] + rests[i][1];
    }
    for (std::size_t i = 0; i < 2; ++i) {
        Section& s = c.sections[i];
        for (float& f : s.causal)
            f = float(f / gain);
        for (float& f : s.anticausal)
            f = float(f / gain);
        s.causalRest = float(rests[i][0] / gain);
        s.anticausalRest = float(rests[i][1] / gain);
    }
    return c;
}

FirTaps firTapsFor(double sigma)
{
    FirTaps taps{};
    taps.radius = std::clamp(int(std::ceil(3 * sigma)), 1, kMaxFirRadius);
    double exact[kMaxFirRadius + 1];
    double total = 0;
    for (int k = 0; k <= taps.radius; ++k) {
        exact[k] = std::exp(-0.5 * k * k / (sigma * sigma));
        total += k == 0 ? exact[k] : 2 * exact[k];
    }
    long sum = 0;
    for (int k = 1; k <= taps.radius; ++k) {
        taps.weights[k] = std::uint16_t(std::lround(exact[k] / total * 65536));
        sum += 2 * long(taps.weights[k]);
    }
    // The centre takes what rounding left over, so a flat area stays flat;
    // for a sigma so small that it would be all of it, one unit short.
    taps.weights[0] = std::uint16_t(std::min(65536 - sum, 65535L));
    return taps;
}

} // namespace quibbet::blur_kernel

namespace quibbet::GaussianBlur {
namespace {

bool hasAvx2()
{
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return supported;
}

thread_local ScratchBuffer scratch;

bool hasAvx512()
{
    static const bool supported =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return supported;
}

bool isPremultipliedOrOpaque32(QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGB32:
    case QImage::Format_RGBX8888:
        return true;
    default:
        return false;
    }
}

// `region` of `image` in a 32-bit format the kernels read: premultiplied
// when the image has alpha. A picture held three bytes or one a pixel is read
// in place rather than copied first.
QImage converted32(const QImage& image, const QRect& region)
{
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_Grayscale8) {
        const std::ptrdiff_t pixelBytes = image.depth() / 8;
        const QImage view(image.constScanLine(region.y()) + region.x() * pixelBytes,
                          region.width(), region.height(), image.bytesPerLine(), image.format());
        return view.convertToFormat(format);
    }
    return image.copy(region).convertToFormat(format);
}

} // namespace

int margin(double sigma)
{
    // The recursive response beyond four standard deviations carries less than
    // a thousandth of a level for any 8-bit step.
    return int(std::ceil(4 * sigma)) + 1;
}

QImage blurredRect(const QImage& image, const QRect& rect, double sigma)
{
    const QRect target = rect.intersected(image.rect());
    if (target.isEmpty())
        return {};
    if (!(sigma > 0) || !std::isfinite(sigma))
        return isPremultipliedOrOpaque32(image.format()) ? image.copy(target)
                                                         : converted32(image, target);

    const int m = margin(sigma);
    const QRect region = target.adjusted(-m, -m, m, m).intersected(image.rect());

    // Other formats are converted only over the region the blur reads.
    QImage converted;
    const QImage* source = &image;
    QPoint regionOrigin = region.topLeft();
    if (!isPremultipliedOrOpaque32(image.format())) {
        converted = converted32(image, region);
        source = &converted;
        regionOrigin = {0, 0};
    }

    QImage result(target.size(), source->format());
    if (result.isNull())
        return {};
    blur_kernel::Job job{
        source->constScanLine(regionOrigin.y()) + std::ptrdiff_t(regionOrigin.x()) * 4,
        source->bytesPerLine(),
        region.width(),
        region.height(),
        target.x() - region.x(),
        target.y() - region.y(),
        target.width(),
        target.height(),
        result.bits(),
        result.bytesPerLine(),
        source->hasAlphaChannel(),
        nullptr,
    };
    if (sigma <= blur_kernel::kLargestFirSigma) {
        const blur_kernel::FirTaps taps = blur_kernel::firTapsFor(sigma);
        job.scratch = scratch.take(blur_kernel::firScratchBytes(job, taps.radius));
        if (hasAvx512())
            blur_kernel::blurFirAvx512(taps, job);
        else if (hasAvx2())
            blur_kernel::blurFirAvx2(taps, job);
        else
            blur_kernel::blurFirGeneric(taps, job);
    } else {
        job.scratch = scratch.take(blur_kernel::scratchBytes(job));
        const blur_kernel::Coefficients c = blur_kernel::coefficientsFor(sigma);
        if (hasAvx2())
            blur_kernel::blurAvx2(c, job);
        else
            blur_kernel::blurGeneric(c, job);
    }
    scratch.finish();
    return result;
}

void releaseWorkingMemory()
{
    scratch.release();
}

} // namespace quibbet::GaussianBlur
