#include "rendering/png_decoder.h"

#include "rendering/bulk_memory.h"
#include "rendering/picture_format.h"
#include "rendering/png_adam7.h"
#include "rendering/png_decoder_colour_space.h"
#include "rendering/png_decoder_pixels.h"
#include "rendering/png_unfilter.h"

#include <libdeflate.h>

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace quibbet::PngDecoder {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;
// Deflate cannot expand its input more than about 1032 times, so image
// data claiming more than that is refused before the picture is allocated:
// a small file cannot make the decoder reserve a huge one.
constexpr std::uint64_t kMaxInflateRatio = 1032;

constexpr std::uint32_t chunkType(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

constexpr std::uint32_t kIHDR = chunkType("IHDR");
constexpr std::uint32_t kIDAT = chunkType("IDAT");
constexpr std::uint32_t kIEND = chunkType("IEND");
constexpr std::uint32_t kPLTE = chunkType("PLTE");
constexpr std::uint32_t kSRGB = chunkType("sRGB");
constexpr std::uint32_t kPHYS = chunkType("pHYs");
constexpr std::uint32_t kGAMA = chunkType("gAMA");
constexpr std::uint32_t kCHRM = chunkType("cHRM");
constexpr std::uint32_t kICCP = chunkType("iCCP");
constexpr std::uint32_t kTRNS = chunkType("tRNS");

// Chunks that change what the pixels mean or where they go: files with them
// are left to Qt's reader.
constexpr std::uint32_t kDeclined[] = {chunkType("eXIf")};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

bool isLetter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isCritical(std::uint32_t type) {
    return (type & 0x20000000u) == 0;
}

enum ColourType : std::uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    ColourType colour = kRgb;
    int bitsPerPixel = 0;
    bool interlaced = false;
    // The distance the row filters look back, at least a byte.
    int filterBytes() const { return bitsPerPixel < 8 ? 1 : bitsPerPixel / 8; }
};

struct Layout {
    Header header;
    std::size_t firstData = 0; // where the first IDAT chunk starts
    std::uint64_t dataBytes = 0;
    ColourChunks colour;
    Bytes palette;
    Bytes transparency; // the tRNS body
    bool seenResolution = false;
    bool resolutionInMetres = false;
    std::uint32_t dotsPerMeterX = 0;
    std::uint32_t dotsPerMeterY = 0;
};

std::optional<Header> readHeader(Bytes body) {
    if (body.size() != 13) {
        return std::nullopt;
    }
    Header header;
    header.width = bigEndian32(body.data());
    header.height = bigEndian32(body.data() + 4);
    const std::uint8_t depth = body[8];
    const std::uint8_t colour = body[9];
    // Deflate, adaptive filtering, progressive or Adam7.
    const bool plain = body[10] == 0 && body[11] == 0 && (body[12] == 0 || body[12] == 1);
    if (header.width == 0 || header.height == 0 || header.width > kMaxChunkLength ||
        header.height > kMaxChunkLength || !plain) {
        return std::nullopt;
    }
    const bool lowDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    int channels = 0;
    switch (colour) {
    case kGrey:
        channels = lowDepth || depth == 16 ? 1 : 0;
        break;
    case kPalette:
        channels = lowDepth ? 1 : 0;
        break;
    case kRgb:
        channels = depth == 8 || depth == 16 ? 3 : 0;
        break;
    case kGreyAlpha:
        channels = depth == 8 || depth == 16 ? 2 : 0;
        break;
    case kRgba:
        channels = depth == 8 || depth == 16 ? 4 : 0;
        break;
    default:
        break;
    }
    if (channels == 0) {
        return std::nullopt;
    }
    header.depth = depth;
    header.colour = ColourType(colour);
    header.bitsPerPixel = channels * depth;
    header.interlaced = body[12] == 1;
    return header;
}

// Walks the chunks up to IEND, checking every length and checksum, and
// collects the image data. Nothing for any file this decoder does not take.
std::optional<Layout> readLayout(Bytes file) {
    if (file.size() < sizeof kSignature ||
        std::memcmp(file.data(), kSignature, sizeof kSignature) != 0) {
        return std::nullopt;
    }
    Layout layout;
    bool haveHeader = false;
    bool inData = false;
    bool afterData = false;
    bool afterPalette = false;
    std::size_t at = sizeof kSignature;
    while (true) {
        if (file.size() - at < 12) {
            return std::nullopt; // truncated before IEND
        }
        const std::uint8_t* chunk = file.data() + at;
        const std::uint32_t length = bigEndian32(chunk);
        if (length > kMaxChunkLength || file.size() - at - 12 < length) {
            return std::nullopt;
        }
        if (!std::all_of(chunk + 4, chunk + 8, isLetter)) {
            return std::nullopt;
        }
        const std::uint32_t type = bigEndian32(chunk + 4);
        const std::uint32_t crc = bigEndian32(chunk + 8 + length);
        if (libdeflate_crc32(0, chunk + 4, std::size_t(length) + 4) != crc) {
            return std::nullopt;
        }
        const Bytes body(chunk + 8, length);
        at += std::size_t(length) + 12;

        if (!haveHeader) {
            if (type != kIHDR) {
                return std::nullopt;
            }
            const std::optional<Header> header = readHeader(body);
            if (!header) {
                return std::nullopt;
            }
            layout.header = *header;
            haveHeader = true;
            continue;
        }
        const ColourType colourType = layout.header.colour;
        if (type == kIDAT) {
            if (afterData) {
                return std::nullopt; // image data split by other chunks
            }
            if (!inData) {
                layout.firstData = at - length - 12;
                inData = true;
            }
            layout.dataBytes += length;
            continue;
        }
        if (inData) {
            afterData = true;
        }
        if (type == kIEND) {
            if (!afterData) {
                return std::nullopt;
            }
            // A palette image needs its palette before the data, and libpng
            // checks a grey image's profile against rules of its own.
            if ((colourType == kPalette && layout.palette.empty()) ||
                ((colourType == kGrey || colourType == kGreyAlpha) && layout.colour.iccProfile)) {
                return std::nullopt;
            }
            return layout;
        }
        if (type == kIHDR ||
            std::find(std::begin(kDeclined), std::end(kDeclined), type) != std::end(kDeclined)) {
            return std::nullopt;
        }
        if (type == kTRNS) {
            // A transparency key for grey samples, or alphas for the palette
            // (after it); anywhere else, and in any form libpng would ignore
            // or doubt, the file is left to Qt's reader.
            const bool greyKey =
                colourType == kGrey && layout.header.depth < 16 && length == 2 && !afterData &&
                (std::uint32_t(body[0]) << 8 | body[1]) < (1u << layout.header.depth);
            const bool alphas = colourType == kPalette && afterPalette && !afterData &&
                                length >= 1 && length <= layout.palette.size() / 3;
            if (!layout.transparency.empty() || (!greyKey && !alphas)) {
                return std::nullopt;
            }
            layout.transparency = body;
            continue;
        }
        if (afterData) {
            // Only ancillary chunks that other readers accept anywhere (text,
            // time) may follow the image data; ancillary ones are skipped.
            if (isCritical(type)) {
                return std::nullopt;
            }
            continue;
        }
        if (type == kSRGB || type == kGAMA || type == kCHRM || type == kICCP) {
            // libpng ignores colour chunks after the palette and drops them
            // all for a second one of a kind: such files go to Qt's reader.
            if (afterPalette) {
                return std::nullopt;
            }
            ColourChunks& colour = layout.colour;
            if (type == kSRGB) {
                if (length != 1 || body[0] > 3 || colour.sRGB) { // four rendering intents
                    return std::nullopt;
                }
                colour.sRGB = true;
            } else {
                auto& slot = type == kGAMA   ? colour.gamma
                             : type == kCHRM ? colour.chromaticities
                                             : colour.iccProfile;
                if (slot) {
                    return std::nullopt;
                }
                slot = body;
            }
        } else if (type == kPLTE) {
            if (afterPalette) {
                return std::nullopt; // libpng stops at a second palette
            }
            if (colourType == kPalette) {
                if (length == 0 || length % 3 != 0 || length / 3 > (1u << layout.header.depth)) {
                    return std::nullopt;
                }
                layout.palette = body;
            } else if (colourType == kGrey || colourType == kGreyAlpha) {
                return std::nullopt; // libpng frowns on a palette for grey
            }
            afterPalette = true;
        } else if (type == kPHYS) {
            if (length != 9 || layout.seenResolution) {
                return std::nullopt;
            }
            layout.seenResolution = true;
            if (body[8] == 1) {
                layout.resolutionInMetres = true;
                layout.dotsPerMeterX = bigEndian32(body.data());
                layout.dotsPerMeterY = bigEndian32(body.data() + 4);
            }
        } else if (isCritical(type)) {
            return std::nullopt; // a critical chunk nobody here knows
        }
        // A suggested palette and every other ancillary chunk leave the
        // pixels of a truecolour image alone.
    }
}

// libdeflate inflates one contiguous stream; most files split it into many
// chunks, whose payloads are moved together in the file's own memory. Each
// moves towards the start, over chunk headers already read, and ends before
// the next chunk's header, which is read after it.
std::span<std::uint8_t> joinData(const Layout& layout, std::uint8_t* file) {
    std::uint8_t* joined = file + layout.firstData + 8;
    std::size_t joinedBytes = 0;
    std::size_t at = layout.firstData;
    // readLayout saw every chunk up to IEND whole, so this ends there at the
    // latest.
    while (bigEndian32(file + at + 4) == kIDAT) {
        const std::uint32_t length = bigEndian32(file + at);
        std::memmove(joined + joinedBytes, file + at + 8, length);
        joinedBytes += length;
        at += std::size_t(length) + 12;
    }
    return {joined, joinedBytes};
}

// Whether the file gives every pixel full alpha, as Qt's reader sees it:
// no alpha channel, and no transparency chunk that takes any away.
bool isOpaque(const Layout& layout) {
    switch (layout.header.colour) {
    case kRgb:
        return layout.transparency.empty();
    case kGrey:
        return layout.transparency.empty();
    case kPalette:
        return std::all_of(layout.transparency.begin(), layout.transparency.end(),
                           [](std::uint8_t alpha) { return alpha == 255; });
    case kGreyAlpha:
    case kRgba:
        return false;
    }
    return false;
}

// 8-bit RGB rows are the pixels of a Format_RGB888 row as they stand, and
// 8-bit grey ones those of a Format_Grayscale8 row.
bool isPlainRgb(const Header& header) {
    return header.colour == kRgb && header.depth == 8;
}

// The format the picture is held in, as the editor holds what Qt's reader
// gives for the file: grey that Qt reads as Format_Grayscale8 or
// Format_Grayscale16 (8 or 16 bits, no transparency chunk) one byte a
// pixel, everything else opaque three bytes, and the rest premultiplied.
QImage::Format heldFormat(const Layout& layout) {
    if (!isOpaque(layout)) {
        return QImage::Format_ARGB32_Premultiplied;
    }
    if (layout.header.colour == kGrey && layout.header.depth >= 8) {
        return QImage::Format_Grayscale8;
    }
    return QImage::Format_RGB888;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Turns reconstructed rows into the picture's pixels: one byte a pixel for
// opaque grey, three for other opaque files, premultiplied 32-bit words
// otherwise.
class RowWriter {
public:
    RowWriter(const Layout& layout, QImage::Format format)
        : header_(layout.header), format_(format), channels_(header_.bitsPerPixel / header_.depth) {
        if (header_.colour == kPalette) {
            table_ = paletteTable(layout.palette, layout.transparency, header_.depth);
        } else if (header_.colour == kGrey && header_.depth < 16) {
            std::optional<std::uint32_t> key;
            if (!layout.transparency.empty()) {
                key = std::uint32_t(layout.transparency[0]) << 8 | layout.transparency[1];
            }
            table_ = greyTable(header_.depth, key);
        }
    }

    int pixelBytes() const { return QImage::toPixelFormat(format_).bitsPerPixel() / 8; }

    // Writes the `count` pixels of `row` to `pixels`.
    void write(const std::uint8_t* row, std::uint8_t* pixels, std::size_t count) const {
        if (format_ != QImage::Format_ARGB32_Premultiplied) {
            writeOpaque(row, pixels, count);
            return;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(pixels);
        if (header_.depth == 16) {
            wideRowToPremultipliedArgb(row, out, count, channels_);
            return;
        }
        switch (header_.colour) {
        case kRgb:
            PngUnfilter::rowToPremultipliedArgb(row, out, count, 3);
            break;
        case kRgba:
            PngUnfilter::rowToPremultipliedArgb(row, out, count, 4);
            break;
        case kGreyAlpha:
            greyAlphaRowToPremultipliedArgb(row, out, count);
            break;
        case kGrey:
        case kPalette:
            indexedRowToArgb(row, out, count, header_.depth, table_);
            break;
        }
    }

private:
    // Opaque files have no alpha channel: RGB, grey, or a palette.
    void writeOpaque(const std::uint8_t* row, std::uint8_t* pixels, std::size_t count) const {
        if (format_ == QImage::Format_Grayscale8) {
            if (header_.depth == 8) {
                std::memcpy(pixels, row, count);
            } else {
                wideGreyRowToGrey8(row, pixels, count);
            }
        } else if (isPlainRgb(header_)) {
            std::memcpy(pixels, row, count * 3);
        } else if (header_.depth == 16) {
            opaqueWideRowToRgb888(row, pixels, count, channels_);
        } else {
            indexedRowToRgb888(row, pixels, count, header_.depth, table_);
        }
    }

    const Header& header_;
    QImage::Format format_;
    int channels_;
    ColourTable table_{};
};

bool inflate(const Layout& layout, std::uint8_t* fileBytes, std::uint8_t* out, std::size_t bytes) {
    const std::span<std::uint8_t> joined = joinData(layout, fileBytes);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(
        libdeflate_alloc_decompressor());
    std::size_t produced = 0;
    return inflater &&
           libdeflate_zlib_decompress(inflater.get(), joined.data(), joined.size(), out, bytes,
                                      &produced) == LIBDEFLATE_SUCCESS &&
           produced == bytes;
}

// Five rows of `rowBytes` with the slack the filters need: the row above
// the ones being reconstructed (zeros at first), and room for four.
struct RowBuffers {
    explicit RowBuffers(std::size_t rowBytes) : memory(5 * (rowBytes + PngUnfilter::kRowSlack), 0) {
        for (std::size_t k = 0; k < 5; ++k) {
            rows[k] = memory.data() + k * (rowBytes + PngUnfilter::kRowSlack);
        }
    }
    std::vector<std::uint8_t> memory;
    // rows[0] is the row above.
    std::array<std::uint8_t*, 5> rows{};
};

// Undoes the filters of `rows` rows of `rowBytes` from `filtered` and hands
// each reconstructed row with its index to `done`. Runs of Paeth or
// Average rows go four at a time, pairs of Paeth rows two at a time. False
// for an unknown filter type.
template <typename Done>
bool reconstructRows(const std::uint8_t* filtered, std::uint64_t rows, std::size_t rowBytes,
                     int filterBytes, Done&& done) {
    RowBuffers buffers(rowBytes);
    std::array<std::uint8_t*, 5>& b = buffers.rows;
    for (std::uint64_t y = 0; y < rows;) {
        const std::uint8_t* row = filtered + y * (rowBytes + 1);
        // All the rows are read before any becomes pixels.
        std::uint64_t finished = 1;
        if (y + 3 < rows &&
            PngUnfilter::reconstructFourRows(row, b[0], b.data() + 1, rowBytes, filterBytes)) {
            finished = 4;
        } else if (y + 1 < rows && PngUnfilter::reconstructPaethPair(row, b[0], b[1], b[2],
                                                                     rowBytes, filterBytes)) {
            finished = 2;
        } else if (!PngUnfilter::reconstructRow(row, b[0], b[1], rowBytes, filterBytes)) {
            return false;
        }
        for (std::uint64_t k = 0; k < finished; ++k) {
            done(b[std::size_t(k) + 1], y + k);
        }
        std::swap(b[0], b[std::size_t(finished)]);
        y += finished;
    }
    return true;
}

// A progressive file: the filtered rows are inflated into the end of the
// picture's own memory and turned into pixels from the top. With pixel rows
// of P bytes and filtered rows of F, the filtered ones start at
// (P - F) * height when P > F, else at 0; either way pixel row y ends at
// (y + 1) * P, never past the start of filtered row y + 1, so every row is
// read before it is overwritten. A filtered row can be the longer one (RGB
// into three bytes a pixel, RGBA into four), hence max().
BulkMemory progressivePixels(const Layout& layout, std::uint8_t* fileBytes, const RowWriter& writer,
                             std::uint64_t pixelRowBytes) {
    const Header& header = layout.header;
    const std::uint64_t rowBytes = (std::uint64_t(header.width) * header.bitsPerPixel + 7) / 8;
    const std::uint64_t filteredBytes = std::uint64_t(header.height) * (rowBytes + 1);
    const std::uint64_t pictureBytes = pixelRowBytes * header.height;
    const std::size_t slack = PngUnfilter::kRowSlack;
    const std::size_t total = std::size_t(std::max(pictureBytes, filteredBytes)) + slack;
    BulkMemory picture(total);
    if (!picture) {
        return {};
    }
    std::uint8_t* base = picture.data();
    std::uint8_t* filtered = base + (total - slack - filteredBytes);
    std::memset(base + total - slack, 0, slack);
    {
        // The inflater writes the filtered rows front to back; helpers fault
        // their pages in ahead of it (all but the first 2 MiB, which it
        // reaches at once), then the pixel rows above them, which come after.
        const BulkMemoryPrefault prefault(
            BulkMemoryPrefault::aheadOfWriter(filtered, std::size_t(filteredBytes)),
            {base, std::size_t(filtered - base)});
        if (!inflate(layout, fileBytes, filtered, std::size_t(filteredBytes))) {
            return {};
        }
    }
    const std::size_t width = header.width;
    if (!reconstructRows(filtered, header.height, std::size_t(rowBytes), header.filterBytes(),
                         [&](const std::uint8_t* row, std::uint64_t y) {
                             writer.write(row, base + y * pixelRowBytes, width);
                         })) {
        return {};
    }
    return picture;
}

// An interlaced file: the passes cannot become pixels in place (each fills
// every part of the picture), so they are inflated into memory of their
// own, reconstructed pass by pass and their pixels put where they belong.
BulkMemory interlacedPixels(const Layout& layout, std::uint8_t* fileBytes, const RowWriter& writer,
                            std::uint64_t pixelRowBytes, std::uint64_t filteredBytes) {
    const Header& header = layout.header;
    const std::size_t slack = PngUnfilter::kRowSlack;
    BulkMemory filtered(std::size_t(filteredBytes) + slack);
    BulkMemory picture(std::size_t(pixelRowBytes * header.height) + slack);
    if (!filtered || !picture) {
        return {};
    }
    std::memset(filtered.data() + filteredBytes, 0, slack);
    {
        // Helpers fault in the passes' memory ahead of the inflater, then
        // the picture's.
        const BulkMemoryPrefault prefault(
            BulkMemoryPrefault::aheadOfWriter(filtered.data(), std::size_t(filteredBytes)),
            {picture.data(), picture.size()});
        if (!inflate(layout, fileBytes, filtered.data(), std::size_t(filteredBytes))) {
            return {};
        }
    }
    const int pixelBytes = writer.pixelBytes();
    std::vector<std::uint8_t> passRow(std::size_t(header.width) * 4 + slack);
    const std::uint8_t* at = filtered.data();
    for (const Adam7::Pass& pass : Adam7::kPasses) {
        const std::uint64_t across = Adam7::columns(pass, header.width);
        const std::uint64_t down = Adam7::rows(pass, header.height);
        if (across == 0 || down == 0) {
            continue;
        }
        const std::uint64_t rowBytes = (across * std::uint64_t(header.bitsPerPixel) + 7) / 8;
        if (!reconstructRows(at, down, std::size_t(rowBytes), header.filterBytes(),
                             [&](const std::uint8_t* row, std::uint64_t j) {
                                 writer.write(row, passRow.data(), std::size_t(across));
                                 Adam7::scatter(passRow.data(),
                                                picture.data() +
                                                    (pass.y0 + j * pass.dy) * pixelRowBytes,
                                                across, pass, pixelBytes);
                             })) {
            return {};
        }
        at += down * (rowBytes + 1);
    }
    return picture;
}

std::optional<QImage> decodeBytes(std::span<std::uint8_t> file, const Limits& limits) {
    std::uint8_t* fileBytes = file.data();
    const Bytes bytes(fileBytes, file.size());
    const std::optional<Layout> layout = readLayout(bytes);
    if (!layout) {
        return std::nullopt;
    }
    // Read before the image data is gathered over the chunks in front of it.
    const std::optional<QColorSpace> colourSpace = colourSpaceOf(layout->colour);
    if (!colourSpace) {
        return std::nullopt;
    }
    const Header& header = layout->header;
    const std::uint64_t width = header.width;
    const std::uint64_t height = header.height;
    if (width * height > std::uint64_t(std::max<std::int64_t>(limits.maxPixels, 0)) ||
        width * 4 > std::uint64_t(std::numeric_limits<int>::max()) ||
        height > std::uint64_t(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const QImage::Format format = heldFormat(*layout);
    const std::uint64_t pixelRowBytes =
        std::uint64_t(PictureFormat::bytesPerLine(format, qsizetype(width)));
    const std::uint64_t pictureBytes = pixelRowBytes * height;
    const std::uint64_t filteredBytes =
        header.interlaced ? Adam7::filteredBytes(width, height, header.bitsPerPixel)
                          : height * ((width * std::uint64_t(header.bitsPerPixel) + 7) / 8 + 1);
    // An interlaced file needs its filtered passes beside the picture.
    const std::uint64_t working = header.interlaced ? pictureBytes + filteredBytes : pictureBytes;
    if (working > std::uint64_t(std::max<std::int64_t>(limits.maxBytes, 0)) ||
        filteredBytes > layout->dataBytes * kMaxInflateRatio + 1024) {
        return std::nullopt;
    }

    const RowWriter writer(*layout, format);
    BulkMemory picture =
        header.interlaced
            ? interlacedPixels(*layout, fileBytes, writer, pixelRowBytes, filteredBytes)
            : progressivePixels(*layout, fileBytes, writer, pixelRowBytes);
    if (!picture) {
        return std::nullopt;
    }
    QImage image =
        std::move(picture).intoImage(int(width), int(height), qsizetype(pixelRowBytes), format);
    if (image.isNull()) {
        return std::nullopt;
    }
    if (colourSpace->isValid()) {
        image.setColorSpace(*colourSpace);
    }
    // As Qt's reader does: each axis on its own (QImage ignores a zero), the
    // file's unsigned value taken as an int.
    if (layout->resolutionInMetres) {
        image.setDotsPerMeterX(int(layout->dotsPerMeterX));
        image.setDotsPerMeterY(int(layout->dotsPerMeterY));
    }
    return image;
}

} // namespace

std::optional<QImage> decode(QByteArray file, const Limits& limits) {
    return decodeBytes({reinterpret_cast<std::uint8_t*>(file.data()), std::size_t(file.size())},
                       limits);
}

std::optional<QImage> decodeFile(QFile& file, const Limits& limits) {
    const qint64 size = file.size();
    if (size <= 0 || size > limits.maxBytes) {
        return std::nullopt;
    }
    const BulkMemory buffer{std::size_t(size)};
    if (!buffer) {
        return std::nullopt;
    }
    auto* bytes = reinterpret_cast<char*>(buffer.data());
    {
        // The reading faults the buffer's pages in as it copies; helpers
        // fault in all but the first 2 MiB ahead of it.
        const BulkMemoryPrefault prefault(
            BulkMemoryPrefault::aheadOfWriter(buffer.data(), std::size_t(size)), {nullptr, 0});
        qint64 read = 0;
        while (read < size) {
            const qint64 got = file.read(bytes + read, size - read);
            if (got <= 0) {
                return std::nullopt; // cut short while being read
            }
            read += got;
        }
    }
    return decodeBytes({buffer.data(), std::size_t(size)}, limits);
}

} // namespace quibbet::PngDecoder
