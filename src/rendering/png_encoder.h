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
              // absolute residuals (the usual heuristic); at kFlatRowsLevel and
              // above, rows of flat content are left unfiltered instead
};

// Flat content (interface panels, text on plain backgrounds) repeats its raw
// bytes along the row, from row to row and wherever a glyph or an icon
// recurs; residuals turn every edge into a pair of spikes that breaks those
// repeats. From this level on, the compressor searches far enough for the
// repeats to pay off: there raw rows come out smaller than the smallest
// residuals, below it larger.
inline constexpr int kFlatRowsLevel = 7;

// The level 0 picks one by content: kFlatRowsLevel for mostly flat pictures
// such as screenshots, where it gives smaller files than level 1 with
// filtered rows in less time (the filters' trials go), and 1 for the rest,
// photographs above all, where the higher level takes five times as long for
// a few per cent. The defaults keep files at or below the size of Qt's own
// PNG writer at the least time bench/png measured.
struct Settings {
    int level = 0; // libdeflate compression level, 1 (fastest) to 12, or 0
    RowFilter filter = RowFilter::adaptive;
};

// A PNG of `image`: 8-bit RGB when every pixel is opaque, otherwise 8-bit RGBA
// with straight (not premultiplied) alpha, tagged sRGB. None for a null image
// or a failed compression. A picture moved in, held nowhere else, is used as
// working memory and freed as early as possible.
std::optional<QByteArray> encode(QImage image, const Settings& settings = {});

} // namespace quibbet::PngEncoder
