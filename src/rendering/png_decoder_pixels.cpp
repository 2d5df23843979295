/*
 * Turns PNG rows, already unfiltered, into the pixels of the finished picture. Samples of up to 8
 * bits with a palette or plain grey go through a colour table: the caller builds it once and
 * passes it to an indexed row function for each row. Grey with alpha and 16-bit rows are worked
 * out sample by sample instead. No state is kept between calls, so the caller must supply buffers
 * that fit the width, depth and channels.
 */
#include "rendering/png_decoder_pixels.h"

#include <QRgb>

namespace quibbet::PngDecoder {

ColourTable paletteTable(std::span<const std::uint8_t> palette,
                         std::span<const std::uint8_t> alphas, int depth) {
    // The palette may not hold more colours than the table has entries; the loop below does not
    // check.
    const std::size_t colours = palette.size() / 3;
    ColourTable table{};
    for (std::size_t i = 0; i < colours; ++i) {
        // The alpha list may be shorter than the palette: with 2 alphas for 3 colours, the third
        // is opaque.
        const int alpha = i < alphas.size() ? alphas[i] : 255;
        table[i] =
            qPremultiply(qRgba(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], alpha));
    }
    // Qt's reader turns an index beyond a palette of more than one bit into
    // 0; a 1-bit image keeps the white that a new one-bit QImage has for
    // the second colour the palette does not give.
    if (depth > 1) {
        for (std::size_t i = colours; i < table.size(); ++i) {
            table[i] = table[0];
        }
    } else if (colours == 1) {
        table[1] = 0xffffffffu;
    }
    return table;
}

ColourTable greyTable(int depth, std::optional<std::uint32_t> transparentGrey) {
    const int levels = 1 << depth;
    ColourTable table{};
    for (int i = 0; i < levels; ++i) {
        // Spreads the levels evenly over 0 to 255: depth 2 gives 0, 85, 170 and 255.
        const int c = i * 255 / (levels - 1);
        table[std::size_t(i)] = qRgb(c, c, c);
    }
    // The key is compared with raw samples, before scaling: at depth 2, key 1 clears the entry
    // that held grey 85, and key 4 matches nothing.
    if (transparentGrey && *transparentGrey < std::uint32_t(levels)) {
        table[*transparentGrey] = 0;
    }
    return table;
}

namespace {

// Hands each of `width` samples of `depth` bits (1, 2, 4 or 8, packed from
// the high bits of each byte) to `take` with its pixel's index.
template <typename Take>
void forEachSample(const std::uint8_t* row, std::size_t width, int depth, Take&& take) {
    if (depth == 8) {
        for (std::size_t x = 0; x < width; ++x) {
            take(x, row[x]);
        }
        return;
    }
    const int perByte = 8 / depth;
    const unsigned mask = (1u << depth) - 1;
    std::size_t x = 0;
    for (; x + std::size_t(perByte) <= width; x += std::size_t(perByte)) {
        const unsigned byte = *row++;
        for (int i = 0; i < perByte; ++i) {
            // At depth 2 the shifts are 6, 4, 2 and 0, so byte 0xB4 gives samples 2, 3, 1, 0.
            take(x + std::size_t(i), (byte >> (8 - depth * (i + 1))) & mask);
        }
    }
    // Ten pixels at depth 2 leave two in the high bits of a third byte; its low bits are padding.
    // Without the test, a row ending on a whole byte would be read past its end.
    if (x < width) {
        const unsigned byte = *row;
        for (int i = 0; x < width; ++x, ++i) {
            take(x, (byte >> (8 - depth * (i + 1))) & mask);
        }
    }
}

} // namespace

void indexedRowToArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width, int depth,
                      const ColourTable& table) {
    forEachSample(row, width, depth,
                  [&](std::size_t x, unsigned sample) { out[x] = table[sample]; });
}

void indexedRowToRgb888(const std::uint8_t* row, std::uint8_t* out, std::size_t width, int depth,
                        const ColourTable& table) {
    // Alpha is dropped, so the table's colours in use must be opaque; premultiplied translucent
    // ones would come out darkened.
    forEachSample(row, width, depth, [&](std::size_t x, unsigned sample) {
        const std::uint32_t c = table[sample];
        out[3 * x] = std::uint8_t(c >> 16);
        out[3 * x + 1] = std::uint8_t(c >> 8);
        out[3 * x + 2] = std::uint8_t(c);
    });
}

void greyAlphaRowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out,
                                     std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, row += 2) {
        const std::uint32_t a = row[1];
        std::uint32_t v = std::uint32_t(row[0]) * a;
        // Divides by 255 with rounding, using only shifts: grey 200 at alpha 128 gives 25600, then
        // 25828 >> 8 = 100.
        v = (v + (v >> 8) + 0x80) >> 8;
        out[x] = a << 24 | v * 0x010101u;
    }
}

namespace {

std::uint32_t sample16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 8 | p[1];
}

// Rounded to the nearest of 256 levels (the compiler turns the division
// into a multiplication).
std::uint32_t to8(std::uint32_t v) {
    // 257 is 65535 / 255, so 65535 gives 255; 32767 gives 127 and 32768 gives 128.
    return (v + 128) / 257;
}

std::uint32_t premultiplied16(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t v = c * a;
    // Divides by 65535 with rounding. Even with both inputs at 65535 the sum stays below 2^32, so
    // 32 bits suffice.
    return (v + (v >> 16) + 0x8000) >> 16;
}

} // namespace

void wideRowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                                int channels) {
    const std::size_t step = std::size_t(channels) * 2;
    for (std::size_t x = 0; x < width; ++x, row += step) {
        std::uint32_t r = sample16(row);
        std::uint32_t g = r;
        std::uint32_t b = r;
        std::uint32_t a = 0xffff;
        if (channels == 2) {
            a = sample16(row + 2);
        } else if (channels >= 3) {
            g = sample16(row + 2);
            b = sample16(row + 4);
            if (channels == 4) {
                a = sample16(row + 6);
            }
        }
        // Premultiplying happens at 16 bits, before the reduction to 8, so that rounding to 8 bits
        // comes last and no colour ends up above its alpha.
        if (a != 0xffff) {
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = premultiplied16(r, a);
                g = premultiplied16(g, a);
                b = premultiplied16(b, a);
            }
        }
        out[x] = to8(a) << 24 | to8(r) << 16 | to8(g) << 8 | to8(b);
    }
}

void opaqueWideRowToRgb888(const std::uint8_t* row, std::uint8_t* out, std::size_t width,
                           int channels) {
    if (channels == 1) {
        for (std::size_t x = 0; x < width; ++x, row += 2, out += 3) {
            const auto v = std::uint8_t(to8(sample16(row)));
            out[0] = out[1] = out[2] = v;
        }
        return;
    }
    // Any channel count but 1 is read as three samples in 6 bytes.
    for (std::size_t x = 0; x < width; ++x, row += 6, out += 3) {
        out[0] = std::uint8_t(to8(sample16(row)));
        out[1] = std::uint8_t(to8(sample16(row + 2)));
        out[2] = std::uint8_t(to8(sample16(row + 4)));
    }
}

void wideGreyRowToGrey8(const std::uint8_t* row, std::uint8_t* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, row += 2) {
        out[x] = std::uint8_t(to8(sample16(row)));
    }
}

} // namespace quibbet::PngDecoder
