#include "rendering/png_unfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quibbet::PngUnfilter {
namespace {

enum FilterType : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

inline std::uint8_t paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) {
        return std::uint8_t(a);
    }
    return std::uint8_t(pb <= pc ? b : c);
}

// The byte-at-a-time forms: the reference the vector forms must match, and
// what runs where there are no vectors.
[[maybe_unused]] void subScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t n, int bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = std::uint8_t(in[i] + (i >= std::size_t(bpp) ? out[i - bpp] : 0));
    }
}

[[maybe_unused]] void upScalar(const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out,
                               std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < n; ++i) {
        out[i] = std::uint8_t(in[i] + prev[i]);
    }
}

[[maybe_unused]] void averageScalar(const std::uint8_t* in, const std::uint8_t* prev,
                                    std::uint8_t* out, std::size_t n, int bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= std::size_t(bpp) ? out[i - bpp] : 0;
        out[i] = std::uint8_t(in[i] + ((left + prev[i]) >> 1));
    }
}

[[maybe_unused]] void paethScalar(const std::uint8_t* in, const std::uint8_t* prev,
                                  std::uint8_t* out, std::size_t n, int bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = i < std::size_t(bpp);
        out[i] = std::uint8_t(
            in[i] + paethPredictor(first ? 0 : out[i - bpp], prev[i], first ? 0 : prev[i - bpp]));
    }
}

#if defined(__SSE2__)

// Sub, Average and Paeth depend on the pixel to the left, so they go a pixel
// at a time with the pixel's bytes side by side in one register; a
// three-byte pixel is loaded and stored as four bytes (the fourth is the
// next pixel's, rewritten when that pixel is done), hence the row slack.
inline __m128i loadPixel(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(int(v));
}

inline void storePixel(std::uint8_t* p, __m128i v) {
    const auto word = std::uint32_t(_mm_cvtsi128_si32(v));
    std::memcpy(p, &word, 4);
}

void subVector(const std::uint8_t* in, std::uint8_t* out, std::size_t n, int bpp) {
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += std::size_t(bpp)) {
        left = _mm_add_epi8(left, loadPixel(in + i));
        storePixel(out + i, left);
    }
}

void upVector(const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, b));
    }
    upScalar(in, prev, out, i, n);
}

void averageVector(const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out,
                   std::size_t n, int bpp) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += std::size_t(bpp)) {
        const __m128i b = loadPixel(prev + i);
        // avg_epu8 rounds up; the filter rounds down.
        const __m128i mean =
            _mm_sub_epi8(_mm_avg_epu8(left, b), _mm_and_si128(_mm_xor_si128(left, b), one));
        left = _mm_add_epi8(mean, loadPixel(in + i));
        storePixel(out + i, left);
    }
}

inline __m128i abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The predictor of each 16-bit lane plus the filtered byte, back in 0..255.
inline __m128i paethStep(__m128i a, __m128i b, __m128i c, __m128i x) {
    const __m128i bc = _mm_sub_epi16(b, c);
    const __m128i ac = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(bc);
    const __m128i pb = abs16(ac);
    const __m128i pc = abs16(_mm_add_epi16(bc, ac));
    const __m128i smallest = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
    __m128i predicted = select(_mm_cmpeq_epi16(pb, smallest), b, c);
    predicted = select(_mm_cmpeq_epi16(pa, smallest), a, predicted);
    return _mm_and_si128(_mm_add_epi16(predicted, x), _mm_set1_epi16(0xff));
}

void paethVector(const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out, std::size_t n,
                 int bpp) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero; // left, 16 bits a byte
    __m128i c = zero; // above left
    for (std::size_t i = 0; i < n; i += std::size_t(bpp)) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel(prev + i), zero);
        const __m128i x = _mm_unpacklo_epi8(loadPixel(in + i), zero);
        a = paethStep(a, b, c, x);
        storePixel(out + i, _mm_packus_epi16(a, zero));
        c = b;
    }
}

// Two Paeth rows in one pass: the low half of each register works on the
// first row at pixel i, the high half on the second row at pixel i - 1,
// whose pixel above was finished in the step before. One step's chain of
// dependent instructions then finishes two pixels instead of one.
//   a = [row0 i-1, row1 i-2]   the previous step's result
//   b = [prev i,   row0 i-1]
//   c = [prev i-1, row0 i-2]   the previous step's b
void paethPairVector(const std::uint8_t* in0, const std::uint8_t* in1, const std::uint8_t* prev,
                     std::uint8_t* out0, std::uint8_t* out1, std::size_t n, int bpp) {
    const __m128i zero = _mm_setzero_si128();
    const auto step = std::size_t(bpp);
    auto filteredPair = [&](std::size_t i0, std::size_t i1) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(loadPixel(in0 + i0), loadPixel(in1 + i1)),
                                 zero);
    };
    // Pixel 0 of the first row; the second row has no pixel -1, so its half
    // starts at zero (its left and above-left neighbours).
    __m128i b = _mm_unpacklo_epi8(loadPixel(prev), zero);
    __m128i a = paethStep(zero, b, zero, filteredPair(0, 0));
    a = _mm_unpacklo_epi64(a, zero);
    storePixel(out0, _mm_packus_epi16(a, zero));
    __m128i c = b;
    // The last step (i == n) finishes the second row; the first row's half
    // reads and writes the slack past its row.
    for (std::size_t i = step; i <= n; i += step) {
        b = _mm_unpacklo_epi64(_mm_unpacklo_epi8(loadPixel(prev + i), zero), a);
        a = paethStep(a, b, c, filteredPair(i, i - step));
        const __m128i packed = _mm_packus_epi16(a, zero);
        storePixel(out0 + i, packed);
        storePixel(out1 + i - step, _mm_srli_si128(packed, 4));
        c = b;
    }
}

// The Average predictor of each 16-bit lane plus the filtered byte: the
// high bytes are zero, so a byte-wise add wraps each lane as the filter
// does.
inline __m128i averageStep(__m128i a, __m128i b, __m128i /*c*/, __m128i x) {
    return _mm_add_epi8(_mm_srli_epi16(_mm_add_epi16(a, b), 1), x);
}

// Four rows of one filter in one pass (`predictAndAdd`: paethStep or
// averageStep): two pairs like the Paeth pair above, the second (rows 2
// and 3) two pixels behind the first, so that the pixels above its halves were
// finished in the step before. Within a step neither pair waits on the
// other, and their two chains run side by side. At step s:
//   first pair   [row0 s,   row1 s-1]   b = [prev s,    row0 s-1]
//   second pair  [row2 s-2, row3 s-3]   b = [row1 s-2,  row2 s-3]
// where row1 s-2 and row2 s-3 are the previous step's results. A pixel
// left of a row's start is zero, as its left and above-left neighbours are.
template <__m128i (*predictAndAdd)(__m128i, __m128i, __m128i, __m128i)>
void quadVector(const std::uint8_t* const in[4], const std::uint8_t* prev,
                std::uint8_t* const out[4], std::size_t n, int bpp) {
    const __m128i zero = _mm_setzero_si128();
    const auto step = std::size_t(bpp);
    const std::size_t pixels = n / step;
    __m128i a0 = zero; // first pair's results
    __m128i c0 = zero;
    __m128i a1 = zero; // second pair's results
    __m128i c1 = zero;
    const auto load = [&](int rowIndex, std::ptrdiff_t pixel) {
        return pixel < 0 ? zero : loadPixel(in[rowIndex] + std::size_t(pixel) * step);
    };
    const auto pair = [&](__m128i low, __m128i high) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(low, high), zero);
    };
    const auto store = [&](int rowIndex, std::ptrdiff_t pixel, __m128i packed) {
        if (pixel >= 0) {
            storePixel(out[rowIndex] + std::size_t(pixel) * step, packed);
        }
    };
    // The last step finishes row 3's last pixel; the rows ahead of it read
    // and write the slack past their ends.
    for (std::size_t s = 0; s < pixels + 3; ++s) {
        const auto at = std::ptrdiff_t(s);
        const __m128i b0 =
            _mm_unpacklo_epi64(_mm_unpacklo_epi8(loadPixel(prev + s * step), zero), a0);
        const __m128i b1 = _mm_unpackhi_epi64(a0, _mm_slli_si128(a1, 8));
        a0 = predictAndAdd(a0, b0, c0, pair(load(0, at), load(1, at - 1)));
        a1 = predictAndAdd(a1, b1, c1, pair(load(2, at - 2), load(3, at - 3)));
        c0 = b0;
        c1 = b1;
        const __m128i packed0 = _mm_packus_epi16(a0, zero);
        const __m128i packed1 = _mm_packus_epi16(a1, zero);
        storePixel(out[0] + s * step, packed0);
        store(1, at - 1, _mm_srli_si128(packed0, 4));
        store(2, at - 2, packed1);
        store(3, at - 3, _mm_srli_si128(packed1, 4));
    }
}
#endif

} // namespace

namespace {

// One byte at a time: for pixels wider than the vector code's four-byte
// registers, and where there are no vector instructions.
bool reconstructRowScalar(std::uint8_t type, const std::uint8_t* in, const std::uint8_t* previous,
                          std::uint8_t* row, std::size_t rowBytes, int bytesPerPixel) {
    switch (type) {
    case kNone:
        std::memcpy(row, in, rowBytes);
        return true;
    case kSub:
        subScalar(in, row, rowBytes, bytesPerPixel);
        return true;
    case kUp:
        upScalar(in, previous, row, 0, rowBytes);
        return true;
    case kAverage:
        averageScalar(in, previous, row, rowBytes, bytesPerPixel);
        return true;
    case kPaeth:
        paethScalar(in, previous, row, rowBytes, bytesPerPixel);
        return true;
    default:
        return false;
    }
}

} // namespace

bool reconstructRow(const std::uint8_t* filtered, const std::uint8_t* previous, std::uint8_t* row,
                    std::size_t rowBytes, int bytesPerPixel) {
    const std::uint8_t type = filtered[0];
    const std::uint8_t* in = filtered + 1;
#if defined(__SSE2__)
    // Pixels of 16-bit RGB or RGBA do not fit the four-byte registers.
    if (bytesPerPixel > 4) {
        return reconstructRowScalar(type, in, previous, row, rowBytes, bytesPerPixel);
    }
    switch (type) {
    case kNone:
        std::memcpy(row, in, rowBytes);
        return true;
    case kSub:
        subVector(in, row, rowBytes, bytesPerPixel);
        return true;
    case kUp:
        upVector(in, previous, row, rowBytes);
        return true;
    case kAverage:
        averageVector(in, previous, row, rowBytes, bytesPerPixel);
        return true;
    case kPaeth:
        paethVector(in, previous, row, rowBytes, bytesPerPixel);
        return true;
    default:
        return false;
    }
#else
    return reconstructRowScalar(type, in, previous, row, rowBytes, bytesPerPixel);
#endif
}

bool reconstructPaethPair(const std::uint8_t* filtered, const std::uint8_t* previous,
                          std::uint8_t* row, std::uint8_t* nextRow, std::size_t rowBytes,
                          int bytesPerPixel) {
#if defined(__SSE2__)
    const std::uint8_t* second = filtered + rowBytes + 1;
    if (bytesPerPixel > 4 || filtered[0] != kPaeth || second[0] != kPaeth) {
        return false;
    }
    paethPairVector(filtered + 1, second + 1, previous, row, nextRow, rowBytes, bytesPerPixel);
    return true;
#else
    static_cast<void>(filtered), static_cast<void>(previous), static_cast<void>(row),
        static_cast<void>(nextRow), static_cast<void>(rowBytes), static_cast<void>(bytesPerPixel);
    return false;
#endif
}

bool reconstructFourRows(const std::uint8_t* filtered, const std::uint8_t* previous,
                         std::uint8_t* const rows[4], std::size_t rowBytes, int bytesPerPixel) {
#if defined(__SSE2__)
    const std::uint8_t type = filtered[0];
    if (bytesPerPixel > 4 || (type != kPaeth && type != kAverage)) {
        return false;
    }
    const std::uint8_t* in[4];
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* row = filtered + k * (rowBytes + 1);
        if (row[0] != type) {
            return false;
        }
        in[k] = row + 1;
    }
    (type == kPaeth ? quadVector<paethStep> : quadVector<averageStep>)(in, previous, rows, rowBytes,
                                                                       bytesPerPixel);
    return true;
#else
    static_cast<void>(filtered), static_cast<void>(previous), static_cast<void>(rows),
        static_cast<void>(rowBytes), static_cast<void>(bytesPerPixel);
    return false;
#endif
}

void rowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                            int bytesPerPixel) {
    if (bytesPerPixel == 3) {
        for (std::size_t x = 0; x < width; ++x, row += 3) {
            out[x] = 0xff000000u | std::uint32_t(row[0]) << 16 | std::uint32_t(row[1]) << 8 |
                     std::uint32_t(row[2]);
        }
        return;
    }
    std::size_t x = 0;
#if defined(__SSE2__)
    // Two pixels a register, 16 bits a byte: multiply by alpha, divide by 255
    // rounding to nearest as Qt does ((v + (v >> 8) + 128) >> 8), and swap red
    // and blue into Qt's word order.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    for (; x + 2 <= width; x += 2, row += 8) {
        __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero);
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2)),
                                _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)),
                                                  _MM_SHUFFLE(3, 3, 3, 3));
        __m128i product = _mm_mullo_epi16(v, alpha);
        product = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), half), 8);
        // Alpha itself stays as it is.
        product = select(alphaLane, v, product);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(product, zero));
    }
#endif
    for (; x < width; ++x, row += 4) {
        const std::uint32_t a = row[3];
        auto times = [a](std::uint32_t v) {
            v *= a;
            return (v + (v >> 8) + 0x80) >> 8;
        };
        out[x] = a << 24 | times(row[0]) << 16 | times(row[1]) << 8 | times(row[2]);
    }
}

} // namespace quibbet::PngUnfilter
