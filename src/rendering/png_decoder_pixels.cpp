#include "rendering/png_decoder_pixels.h"

#include <QRgb>

namespace quibbet::PngDecoder {

ColourTable paletteTable(std::span<const std::uint8_t> palette,
                         std::span<const std::uint8_t> alphas, int depth) {
    const std::size_t colours = palette.size() / 3;
    ColourTable table{};
    for (std::size_t i = 0; i < colours; ++i) {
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
        const int c = i * 255 / (levels - 1);
        table[std::size_t(i)] = qRgb(c, c, c);
    }
    if (transparentGrey && *transparentGrey < std::uint32_t(levels)) {
        table[*transparentGrey] = 0;
    }
    return table;
}

void indexedRowToArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width, int depth,
                      const ColourTable& table) {
    if (depth == 8) {
        for (std::size_t x = 0; x < width; ++x) {
            out[x] = table[row[x]];
        }
        return;
    }
    const int perByte = 8 / depth;
    const unsigned mask = (1u << depth) - 1;
    std::size_t x = 0;
    for (; x + std::size_t(perByte) <= width; x += std::size_t(perByte)) {
        const unsigned byte = *row++;
        for (int i = 0; i < perByte; ++i) {
            out[x + std::size_t(i)] = table[(byte >> (8 - depth * (i + 1))) & mask];
        }
    }
    if (x < width) {
        const unsigned byte = *row;
        for (int i = 0; x < width; ++x, ++i) {
            out[x] = table[(byte >> (8 - depth * (i + 1))) & mask];
        }
    }
}

void greyAlphaRowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out,
                                     std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, row += 2) {
        const std::uint32_t a = row[1];
        std::uint32_t v = std::uint32_t(row[0]) * a;
        v = (v + (v >> 8) + 0x80) >> 8;
        out[x] = a << 24 | v * 0x010101u;
    }
}

} // namespace quibbet::PngDecoder
