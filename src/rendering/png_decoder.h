#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <optional>

namespace quibbet::PngDecoder {

// What a decode may cost, checked before anything large is allocated.
struct Limits {
    std::int64_t maxPixels = 0;
    std::int64_t maxBytes = 0;
};

// A fast reader for the PNGs screenshot and image tools write: RGB and RGBA
// of 8 or 16 bits, grey of any depth, grey with alpha, palettes of any
// depth; progressive or interlaced, with no orientation and no transparency
// key for RGB or 16-bit grey. Colour chunks (sRGB, gamma, chromaticities, an
// ICC profile) give the picture the colour space Qt's reader would; the
// pixels stay as stored. The joined image data is inflated in one call
// (straight into the picture's memory for a progressive file) and the row
// filters are undone with vector code.
//
// The result is in the format the editor holds the picture in (see
// PictureFormat: Format_RGB888 when the file gives every pixel full alpha,
// else Format_ARGB32_Premultiplied) with exactly the pixels, colour space
// and resolution Qt's own reader gives the same file. Anything
// else - another kind of PNG, a damaged or truncated file, a bad checksum, a
// size beyond `limits` - gives nothing, and the caller reads the file with
// QImageReader, which decides what such a file is worth. The file's bytes
// are working memory: the image data is gathered in place.
std::optional<QImage> decode(QByteArray file, const Limits& limits);

// The same for an open file, read from its current position into memory of
// the decoder's own that goes back to the system as soon as it is done.
// Nothing also when the file is larger than limits.maxBytes or cannot be
// read whole.
std::optional<QImage> decodeFile(QFile& file, const Limits& limits);

} // namespace quibbet::PngDecoder
