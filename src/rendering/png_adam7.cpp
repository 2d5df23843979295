/*
 * Sizes the interlace passes so the decoder can allocate and walk their filtered rows, then
 * spreads each converted pass row across its picture row.
 */
#include "rendering/png_adam7.h"

#include <cstring>

namespace quibbet::PngDecoder::Adam7 {

std::uint64_t columns(const Pass& pass, std::uint64_t width) {
    // Rounds up, and the guard keeps the unsigned subtraction from wrapping: with x0 4 and dx 8,
    // width 5 gives (1 + 7) / 8 = 1 and width 4 gives 0.
    return width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
}

std::uint64_t rows(const Pass& pass, std::uint64_t height) {
    return height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
}

std::uint64_t filteredBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel) {
    std::uint64_t total = 0;
    for (const Pass& pass : kPasses) {
        const std::uint64_t across = columns(pass, width);
        const std::uint64_t down = rows(pass, height);
        if (across > 0 && down > 0) {
            // Each row is padded to whole bytes: 3 pixels of 4 bits take 2, plus the filter byte.
            total += down * ((across * std::uint64_t(bitsPerPixel) + 7) / 8 + 1);
        }
    }
    return total;
}

void scatter(const std::uint8_t* row, std::uint8_t* out, std::uint64_t count, const Pass& pass,
             int pixelBytes) {
    const std::size_t step = std::size_t(pass.dx) * std::size_t(pixelBytes);
    std::uint8_t* at = out + std::size_t(pass.x0) * std::size_t(pixelBytes);
    if (pixelBytes == 1) {
        for (std::uint64_t i = 0; i < count; ++i, at += step) {
            *at = row[i];
        }
        return;
    }
    if (pixelBytes == 4) {
        for (std::uint64_t i = 0; i < count; ++i, at += step, row += 4) {
            std::memcpy(at, row, 4);
        }
        return;
    }
    // Every size other than 1 or 4 is copied as 3.
    for (std::uint64_t i = 0; i < count; ++i, at += step, row += 3) {
        std::memcpy(at, row, 3);
    }
}

} // namespace quibbet::PngDecoder::Adam7
