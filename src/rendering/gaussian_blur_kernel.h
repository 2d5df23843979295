#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The inner loops of GaussianBlur, compiled once per instruction set (see
// gaussian_blur_kernel.inc) and chosen at run time.
namespace quibbet::blur_kernel {

// Coefficients of the fourth-order recursive Gaussian as two second-order
// sections in parallel, each run causally (over x[n], x[n-1] and its own
// y[n-1], y[n-2]) and anticausally (over x[n+1], x[n+2] and its own y[n+1],
// y[n+2]); the sum of the four outputs approximates the sampled, unit-sum
// Gaussian. Second-order sections keep the poles accurate in single
// precision even for wide kernels, where one fourth-order polynomial would
// not. `causalRest` and `anticausalRest` are the outputs each section
// settles at for a constant input of 1, which is how a clamped edge starts.
struct Section {
    float causal[2];     // on x[n], x[n-1]
    float anticausal[2]; // on x[n+1], x[n+2]
    float feedback[2];   // on y[n-+1], y[n-+2], subtracted
    float causalRest;
    float anticausalRest;
};

struct Coefficients {
    Section sections[2];
};

// The coefficients for a Gaussian of standard deviation `sigma` pixels.
Coefficients coefficientsFor(double sigma);

// One blur job over 8-bit four-channel pixels. `region` is the block of the
// source that is read (the requested rectangle plus its margin, already
// clipped to the image); `source` points at its top-left pixel. The output
// is the rectangle at (`outX`, `outY`) inside the region, `outWidth` x
// `outHeight`, written to `destination`.
struct Job {
    const std::uint8_t* source;
    std::ptrdiff_t sourceStride;
    int regionWidth;
    int regionHeight;
    int outX;
    int outY;
    int outWidth;
    int outHeight;
    std::uint8_t* destination;
    std::ptrdiff_t destinationStride;
    // Premultiplied pixels keep every colour at or below alpha (byte 3).
    bool clampColoursToAlpha;
    // Working memory of scratchBytes(job) bytes, 32-byte aligned.
    void* scratch;
};

// Pixels of one band of the vertical pass: narrow enough that the band's
// source rows and its causal half stay in the second-level cache between the
// two directions, wide enough to hide the recursion's latency.
constexpr int kBandPixels = 16;

// Layout of the working memory: the vertical pass's result as 16-bit fixed
// point (padded to whole pixel pairs), then one area used first for the
// causal half of a vertical band and then for the causal half of a strip of
// four rows in the horizontal pass. Sixteen bits keep a 4K frame's working
// memory inside what ScratchBuffer keeps between calls.
inline std::size_t intermediateBytes(const Job& job)
{
    const std::size_t paddedColumns = std::size_t(job.regionWidth + 1) / 2 * 2;
    return std::size_t(job.outHeight) * paddedColumns * 4 * sizeof(std::int16_t);
}

inline std::size_t scratchBytes(const Job& job)
{
    const std::size_t bandFloats = std::size_t(job.outHeight) * kBandPixels * 4;
    const std::size_t stripFloats = std::size_t(job.outWidth) * 16;
    return (intermediateBytes(job) + 31) / 32 * 32 +
           std::max(bandFloats, stripFloats) * sizeof(float);
}

void blurAvx2(const Coefficients& coefficients, const Job& job);
void blurGeneric(const Coefficients& coefficients, const Job& job);

// Small blurs run as a direct convolution instead (gaussian_blur_fir.inc):
// its cost grows with sigma while the recursion's does not. Up to this sigma
// it is the faster of the two both on a patch and on a whole 4K frame, where
// its rows outgrow the cache sooner (bench/blur: at sigma 4 it takes about
// 0.5 of the recursion's time on a 1000 x 1000 patch and 0.7 on a 4K frame,
// at 7 about the same on the patch and 1.5 times on the frame).
constexpr double kLargestFirSigma = 5.0;

// The sampled Gaussian cut off at three standard deviations, which leaves
// out well under half a level of any 8-bit step, as 16-bit weights in
// 1/65536 that sum to exactly one: `weights[0]` is the centre, `weights[k]`
// the weight of each of the two pixels k away.
constexpr int kMaxFirRadius = 40;
struct FirTaps {
    int radius;
    std::uint16_t weights[kMaxFirRadius + 1];
};

// The taps for a Gaussian of standard deviation `sigma` (0 < sigma <=
// kMaxFirRadius / 3) pixels.
FirTaps firTapsFor(double sigma);

// The convolution works a row at a time: the vertical sum of one output row,
// widened by the radius on both sides, waits in a row of 16-bit values.
inline std::size_t firScratchBytes(const Job& job, int radius)
{
    return (std::size_t(job.outWidth) + 2 * std::size_t(radius)) * 4 * sizeof(std::uint16_t);
}

void blurFirAvx512(const FirTaps& taps, const Job& job);
void blurFirAvx2(const FirTaps& taps, const Job& job);
void blurFirGeneric(const FirTaps& taps, const Job& job);

} // namespace quibbet::blur_kernel
