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

} // namespace quibbet::blur_kernel
