/*
 * Resizes a picture with a separable filter: weights for each output column and row are worked out
 * once, the needed source rows are filtered horizontally into a float buffer, and that buffer is
 * filtered vertically into the result. The weight tables hold unclamped source indices; clamping
 * at each pixel read is what repeats the edge. Sums stay unrounded between the passes, so rounding
 * to bytes happens once, at the end.
 */
#include "rendering/lanczos_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quibbet::LanczosResampler {
namespace {

constexpr int kLobes = 3;

double lanczos(double x)
{
    x = std::abs(x);
    // The quotient below is 0 / 0 at zero, where its limit is 1.
    if (x < 1e-9)
        return 1;
    if (x >= kLobes)
        return 0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For every output position along one axis: the first source index it reads
// and the normalised weights of the consecutive (edge-clamped) source pixels.
struct Taps {
    // Can be negative or past the last source pixel, so readers must clamp.
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // `stride` per output position
    int stride = 0;
};

Taps taps(int outputs, double scale, double origin)
{
    // At scale 0.5 the support is 6 and the stretch 0.5, so a source pixel 6 away still lands on
    // the filter's edge at 3; enlarging keeps 3 and 1.
    const double support = kLobes * std::max(1.0, 1.0 / scale);
    const double stretch = std::min(1.0, scale);
    Taps t;
    // The most whole positions a span of twice the support can hold: 13 for a support of 6.
    t.stride = int(std::ceil(support)) * 2 + 1;
    t.first.resize(std::size_t(outputs));
    t.count.resize(std::size_t(outputs));
    t.weights.assign(std::size_t(outputs) * std::size_t(t.stride), 0.0F);
    for (int i = 0; i < outputs; ++i) {
        // Pixel centres lie at halves: at scale 0.5 and origin 0, output 0 maps to 0.5, midway
        // between source pixels 0 and 1.
        const double centre = (origin + i + 0.5) / scale - 0.5;
        const int first = int(std::ceil(centre - support));
        const int last = std::min(int(std::floor(centre + support)), first + t.stride - 1);
        double sum = 0;
        std::vector<double> w;
        for (int s = first; s <= last; ++s)
            sum += w.emplace_back(lanczos((s - centre) * stretch));
        t.first[std::size_t(i)] = first;
        t.count[std::size_t(i)] = int(w.size());
        // Sampled weights do not add up to exactly 1; dividing by their sum keeps a flat area at
        // its level.
        for (std::size_t k = 0; k < w.size(); ++k)
            t.weights[std::size_t(i) * std::size_t(t.stride) + k] = float(w[k] / sum);
    }
    return t;
}

} // namespace

QImage resampled(const QImage& input, double scale, QPointF origin, QSize size)
{
    // Written as a negation so that a NaN scale is refused too.
    if (input.isNull() || size.isEmpty() || !(scale > 0) || !std::isfinite(scale) ||
        !std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return {};
    // Premultiplied, so transparent pixels add no colour of their own to the sums.
    const QImage source = input.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = source.width();
    const int sh = source.height();
    const Taps across = taps(size.width(), scale, origin.x());
    const Taps down = taps(size.height(), scale, origin.y());

    // Rows of the source the output reads, filtered horizontally first.
    int lowest = sh - 1;
    int rowLast = 0;
    // Clamping both ends leaves at least one row even when the window lies wholly outside the
    // source.
    for (int j = 0; j < size.height(); ++j) {
        const std::size_t jj = std::size_t(j);
        lowest = std::min(lowest, std::clamp(down.first[jj], 0, sh - 1));
        rowLast = std::max(rowLast, std::clamp(down.first[jj] + down.count[jj] - 1, 0, sh - 1));
    }

    const std::size_t rowFloats = std::size_t(size.width()) * 4;
    std::vector<float> rows(std::size_t(rowLast - lowest + 1) * rowFloats);
    for (int y = lowest; y <= rowLast; ++y) {
        const auto* line = source.constScanLine(y);
        float* out = rows.data() + std::size_t(y - lowest) * rowFloats;
        for (int i = 0; i < size.width(); ++i) {
            float acc[4] = {};
            const float* w = across.weights.data() + std::size_t(i) * std::size_t(across.stride);
            for (int k = 0; k < across.count[std::size_t(i)]; ++k) {
                const uchar* p = line + std::clamp(across.first[std::size_t(i)] + k, 0, sw - 1) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += w[k] * p[c];
            }
            std::copy(acc, acc + 4, out + std::size_t(i) * 4);
        }
    }

    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    for (int j = 0; j < size.height(); ++j) {
        uchar* line = result.scanLine(j);
        const float* w = down.weights.data() + std::size_t(j) * std::size_t(down.stride);
        for (int i = 0; i < size.width(); ++i) {
            float acc[4] = {};
            for (int k = 0; k < down.count[std::size_t(j)]; ++k) {
                // The same clamp as in the row range above, which keeps y - lowest inside the
                // buffer.
                const int y = std::clamp(down.first[std::size_t(j)] + k, 0, sh - 1);
                const float* p = rows.data() + std::size_t(y - lowest) * rowFloats +
                                 std::size_t(i) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += w[k] * p[c];
            }
            // The negative lobes can overshoot; premultiplied colours must stay
            // within alpha (byte 3 in memory).
            const int alpha = std::clamp(int(std::lround(acc[3])), 0, 255);
            // With alpha at 200, a colour sum of 203.4 is stored as 200 and one of -1.2 as 0.
            for (int c = 0; c < 3; ++c)
                line[i * 4 + c] = uchar(std::clamp(int(std::lround(acc[c])), 0, alpha));
            line[i * 4 + 3] = uchar(alpha);
        }
    }
    return result;
}

} // namespace quibbet::LanczosResampler
