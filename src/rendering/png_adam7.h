#pragma once

#include <cstddef>
#include <cstdint>

// The seven passes of an interlaced (Adam7) PNG: each is a small picture of
// every dx-th pixel of every dy-th row from (x0, y0), filtered and stored on
// its own, one after the other in the image data.
namespace quibbet::PngDecoder::Adam7 {

struct Pass {
    std::uint32_t x0, y0, dx, dy;
};

inline constexpr Pass kPasses[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// The pass's pixels across and its rows in a picture of `width` x `height`;
// zero for a pass with no pixels there.
std::uint64_t columns(const Pass& pass, std::uint64_t width);
std::uint64_t rows(const Pass& pass, std::uint64_t height);

// The bytes of the whole filtered image data: every row of every pass that
// has pixels, each led by its filter type.
std::uint64_t filteredBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel);

// Copies `count` pixels of `pixelBytes` (3 or 4) each from `row` to every
// dx-th pixel of `out` from x0.
void scatter(const std::uint8_t* row, std::uint8_t* out, std::uint64_t count, const Pass& pass,
             int pixelBytes);

} // namespace quibbet::PngDecoder::Adam7
