#pragma once

#include <QColorSpace>

#include <cstdint>
#include <optional>
#include <span>

namespace quibbet::PngDecoder {

// The chunks of a PNG that say what its colours mean, as found before the
// palette and the image data (each at most once).
struct ColourChunks {
    std::optional<std::span<const std::uint8_t>> gamma;          // gAMA body
    std::optional<std::span<const std::uint8_t>> chromaticities; // cHRM body
    std::optional<std::span<const std::uint8_t>> iccProfile;     // iCCP body
    bool sRGB = false;                                           // a valid sRGB chunk
};

// The colour space Qt's PNG reader gives an RGB image with these chunks: an
// embedded profile first, then sRGB, then a gamma (with the file's primaries
// when it has usable ones). An invalid (default) QColorSpace where the
// reader sets none. Nothing where the answer depends on how libpng judges
// values at the edge of what it accepts (a damaged profile, chromaticities
// that barely make a triangle, chunks that contradict each other): the
// caller then leaves the file to Qt's reader.
std::optional<QColorSpace> colourSpaceOf(const ColourChunks& chunks);

} // namespace quibbet::PngDecoder
