#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Turning reconstructed rows of palette and grey PNGs into Qt's 32-bit
// premultiplied pixels, exactly as Qt's reader and QImage's conversion to
// Format_ARGB32_Premultiplied give them, and opaque ones into RGB triples.
namespace quibbet::PngDecoder {

// The premultiplied colour of every sample value of at most 8 bits.
using ColourTable = std::array<std::uint32_t, 256>;

// A palette image's colours: `palette` holds 1 to 2^depth RGB triples,
// `alphas` (the tRNS chunk, possibly empty) at most as many alphas. Indices
// beyond the palette give what Qt's reader gives them: the first colour,
// or, in a 1-bit image, opaque white.
ColourTable paletteTable(std::span<const std::uint8_t> palette,
                         std::span<const std::uint8_t> alphas, int depth);

// A grey image's colours, the samples stretched to 0..255; the one grey the
// transparency chunk names (a value below 2^depth) is transparent.
ColourTable greyTable(int depth, std::optional<std::uint32_t> transparentGrey);

// Writes `width` pixels of a row of `depth`-bit samples (1, 2, 4 or 8,
// packed from the high bits of each byte) through `table`.
void indexedRowToArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width, int depth,
                      const ColourTable& table);

// The same through a table whose colours are opaque, as RGB byte triples.
void indexedRowToRgb888(const std::uint8_t* row, std::uint8_t* out, std::size_t width, int depth,
                        const ColourTable& table);

// Writes `width` pixels of a row of 8-bit grey and alpha pairs.
void greyAlphaRowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out,
                                     std::size_t width);

// Writes `width` pixels of a row of 16-bit big-endian samples of
// `channels` (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA), reduced to 8 bits as
// Qt reduces its 16-bit formats: alpha premultiplied at 16 bits first, then
// every sample divided by 257 and rounded.
void wideRowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                                int channels);

// Writes `width` pixels of a row of 16-bit big-endian samples of
// `channels` (1 grey or 3 RGB, no alpha) as RGB byte triples, reduced to 8
// bits as Qt reduces them.
void opaqueWideRowToRgb888(const std::uint8_t* row, std::uint8_t* out, std::size_t width,
                           int channels);

// Writes `width` 16-bit big-endian grey samples as one byte each, reduced
// as Qt reduces Format_Grayscale16 to Format_Grayscale8.
void wideGreyRowToGrey8(const std::uint8_t* row, std::uint8_t* out, std::size_t width);

} // namespace quibbet::PngDecoder
