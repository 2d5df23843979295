#include "rendering/png_encoder.h"

#include "rendering/scratch_buffer.h"

#include <libdeflate.h>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quibbet::PngEncoder {
namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void appendChunk(QByteArray& out, const char type[4], const uchar* data, std::size_t size)
{
    uchar header[8];
    qToBigEndian<quint32>(quint32(size), header);
    std::memcpy(header + 4, type, 4);
    out.append(reinterpret_cast<const char*>(header), 8);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    quint32 crc = libdeflate_crc32(0, header + 4, 4);
    if (size > 0)
        crc = libdeflate_crc32(crc, data, size);
    uchar trailer[4];
    qToBigEndian<quint32>(crc, trailer);
    out.append(reinterpret_cast<const char*>(trailer), 4);
}

bool isOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        quint32 all = 0xff000000U;
        for (int x = 0; x < image.width(); ++x)
            all &= line[x];
        if ((all & 0xff000000U) != 0xff000000U)
            return false;
    }
    return true;
}

// One row in PNG byte order: RGB (grey given to all three), or RGBA with
// alpha taken out of the colours the same way Qt does it, so every decoder
// agrees with our own readers.
void packRow(const QImage& image, int y, bool opaque, uchar* out)
{
    const int width = image.width();
    if (image.format() == QImage::Format_RGB888) {
        std::memcpy(out, image.constScanLine(y), std::size_t(width) * 3);
        return;
    }
    if (image.format() == QImage::Format_Grayscale8) {
        const uchar* grey = image.constScanLine(y);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = out[1] = out[2] = grey[x];
        }
        return;
    }
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    if (opaque) {
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = uchar(qRed(line[x]));
            out[1] = uchar(qGreen(line[x]));
            out[2] = uchar(qBlue(line[x]));
        }
        return;
    }
    for (int x = 0; x < width; ++x, out += 4) {
        const QRgb p = qUnpremultiply(line[x]);
        out[0] = uchar(qRed(p));
        out[1] = uchar(qGreen(p));
        out[2] = uchar(qBlue(p));
        out[3] = uchar(qAlpha(p));
    }
}

inline uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

template <int Type>
inline int predict(int a, int b, int c)
{
    if constexpr (Type == 1)
        return a;
    else if constexpr (Type == 2)
        return b;
    else if constexpr (Type == 3)
        return (a + b) >> 1;
    else if constexpr (Type == 4)
        return paeth(a, b, c);
    else
        return 0;
}

// Writes the filtered row (without its type byte) and returns the sum of
// absolute residuals, read as signed bytes. The first pixel has no left
// neighbour; splitting it off keeps the main loop free of branches so the
// compiler can vectorise it.
template <int Type>
unsigned filterRow(const uchar* row, const uchar* above, std::size_t n, int bpp, uchar* out)
{
    unsigned cost = 0;
    const std::size_t first = std::min(n, std::size_t(bpp));
    for (std::size_t i = 0; i < first; ++i) {
        const uchar residual = uchar(row[i] - predict<Type>(0, above[i], 0));
        out[i] = residual;
        cost += unsigned(std::abs(int(static_cast<signed char>(residual))));
    }
    for (std::size_t i = first; i < n; ++i) {
        const uchar residual = uchar(row[i] - predict<Type>(row[i - bpp], above[i], above[i - bpp]));
        out[i] = residual;
        cost += unsigned(std::abs(int(static_cast<signed char>(residual))));
    }
    return cost;
}

// Whether at least half of a row's bytes equal the byte one pixel to their
// left or the byte above them: flat content, whatever its colours.
bool isFlat(const uchar* row, const uchar* above, std::size_t n, int bpp)
{
    std::size_t predicted = 0;
    const std::size_t first = std::min(n, std::size_t(bpp));
    for (std::size_t i = 0; i < first; ++i)
        predicted += row[i] == 0 || row[i] == above[i];
    for (std::size_t i = first; i < n; ++i)
        predicted += std::size_t((row[i] == row[i - bpp]) | (row[i] == above[i]));
    return 2 * predicted >= n;
}

// Whether at least three rows in four are flat, judged on every eighth row
// (with the row above it).
bool mostlyFlat(const QImage& image, bool opaque, std::size_t rowBytes)
{
    const int bpp = opaque ? 3 : 4;
    std::vector<uchar> above(rowBytes);
    std::vector<uchar> row(rowBytes);
    int sampled = 0;
    int flat = 0;
    for (int y = 0; y < image.height(); y += 8) {
        if (y > 0)
            packRow(image, y - 1, opaque, above.data());
        packRow(image, y, opaque, row.data());
        ++sampled;
        flat += isFlat(row.data(), above.data(), rowBytes, bpp);
    }
    return 4 * flat >= 3 * sampled;
}

using FilterFunction = unsigned (*)(const uchar*, const uchar*, std::size_t, int, uchar*);
constexpr std::array<FilterFunction, 5> kFilters = {filterRow<0>, filterRow<1>, filterRow<2>,
                                                    filterRow<3>, filterRow<4>};

} // namespace

std::optional<QByteArray> encode(QImage image, const Settings& settings)
{
    if (image.isNull())
        return std::nullopt;
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_RGB888 &&
        image.format() != QImage::Format_Grayscale8)
        image = image.convertToFormat(image.hasAlphaChannel()
                                          ? QImage::Format_ARGB32_Premultiplied
                                          : QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const bool opaque = isOpaque(image);
    const int bpp = opaque ? 3 : 4;
    const std::size_t rowBytes = std::size_t(width) * bpp;
    const int level = settings.level == 0
                          ? (mostlyFlat(image, opaque, rowBytes) ? kFlatRowsLevel : 1)
                          : std::clamp(settings.level, 1, 12);
    const bool rawFlatRows = settings.filter == RowFilter::adaptive && level >= kFlatRowsLevel;

    // Filtered rows, each behind its filter-type byte: the zlib stream's input.
    // An opaque picture that nobody else holds is filtered in its own memory:
    // a filtered row (three bytes a pixel and the type byte) is written only
    // after its pixels were read and ends before the next row's pixels, so an
    // export needs no second buffer the size of its picture.
    const std::size_t filteredSize = (rowBytes + 1) * std::size_t(height);
    const bool inPlace = opaque && image.depth() == 32 && image.isDetached() &&
                         std::size_t(image.bytesPerLine()) >= rowBytes + 1;
    thread_local ScratchBuffer scratch;
    struct Finish {
        ScratchBuffer* taken;
        ~Finish()
        {
            if (taken)
                taken->finish();
        }
    } finish{inPlace ? nullptr : &scratch};
    auto* const filtered = inPlace ? image.bits() : static_cast<uchar*>(scratch.take(filteredSize));
    std::vector<uchar> rows[2] = {std::vector<uchar>(rowBytes, 0), std::vector<uchar>(rowBytes)};
    std::vector<uchar> trial(settings.filter == RowFilter::adaptive ? rowBytes : 0);
    for (int y = 0; y < height; ++y) {
        const std::vector<uchar>& above = rows[y % 2];
        std::vector<uchar>& row = rows[(y + 1) % 2];
        packRow(image, y, opaque, row.data());
        uchar* out = filtered + (rowBytes + 1) * std::size_t(y);
        int type = 0;
        switch (settings.filter) {
        case RowFilter::none:
            std::memcpy(out + 1, row.data(), rowBytes);
            break;
        case RowFilter::up:
            type = 2;
            kFilters[2](row.data(), above.data(), rowBytes, bpp, out + 1);
            break;
        case RowFilter::adaptive: {
            if (rawFlatRows && isFlat(row.data(), above.data(), rowBytes, bpp)) {
                std::memcpy(out + 1, row.data(), rowBytes);
                break;
            }
            unsigned best = kFilters[0](row.data(), above.data(), rowBytes, bpp, out + 1);
            for (int t = 1; t < 5 && best > 0; ++t) {
                const unsigned cost = kFilters[std::size_t(t)](row.data(), above.data(), rowBytes,
                                                               bpp, trial.data());
                if (cost < best) {
                    best = cost;
                    type = t;
                    std::memcpy(out + 1, trial.data(), rowBytes);
                }
            }
            break;
        }
        }
        out[0] = uchar(type);
    }
    // The picture is not read again: its memory goes now unless it holds the
    // stream or is shared.
    if (!inPlace)
        image = QImage();

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(level));
    if (!compressor)
        return std::nullopt;

    QByteArray png;
    png.append("\x89PNG\r\n\x1a\n", 8);
    uchar header[13];
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8;                            // bits per channel
    header[9] = opaque ? 2 : 6;               // RGB or RGBA
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, no interlace
    appendChunk(png, "IHDR", header, sizeof header);
    const uchar perceptual = 0;
    appendChunk(png, "sRGB", &perceptual, 1);

    // One IDAT chunk, compressed in place: no second copy of the stream.
    const qsizetype idatStart = png.size();
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    png.resize(idatStart + 8 + qsizetype(bound) + 4);
    auto* idat = reinterpret_cast<uchar*>(png.data()) + idatStart;
    const std::size_t compressedSize =
        libdeflate_zlib_compress(compressor.get(), filtered, filteredSize, idat + 8, bound);
    if (compressedSize == 0 || compressedSize > 0x7fffffffU)
        return std::nullopt;
    qToBigEndian<quint32>(quint32(compressedSize), idat);
    std::memcpy(idat + 4, "IDAT", 4);
    qToBigEndian<quint32>(libdeflate_crc32(0, idat + 4, 4 + compressedSize), idat + 8 + compressedSize);
    png.resize(idatStart + 12 + qsizetype(compressedSize));
    appendChunk(png, "IEND", nullptr, 0);
    png.squeeze();
    return png;
}

} // namespace quibbet::PngEncoder
