#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quibbet::PngEncoder {

// How each row is predicted before compression.
enum class RowFilter {
    none,     // raw bytes
    up,       // difference to the row above
    adaptive, // per row the one of the five PNG filters with the smallest sum of
              // absolute residuals (the usual heuristic)
};

// The defaults are the fastest pair that bench/png measured keeping files at
// or below the size of Qt's own PNG writer, for screenshots and photographs.
struct Settings {
    int level = 1; // libdeflate compression level, 1 (fastest) to 12
    RowFilter filter = RowFilter::adaptive;
};

// A PNG of `image`: 8-bit RGB when every pixel is opaque, otherwise 8-bit RGBA
// with straight (not premultiplied) alpha, tagged sRGB. None for a null image
// or a failed compression.
std::optional<QByteArray> encode(const QImage& image, const Settings& settings = {});

} // namespace quibbet::PngEncoder
