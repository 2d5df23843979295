/*
 * Builds PNG files byte by byte, hands them to `PngDecoder::decode` and holds the result against
 * Qt's own reader. Random samples go through `filtered` and `zlib` into a `Png`, whose `bytes()`
 * puts the chunks together, so a test can change one part and leave the others intact. Files the
 * decoder should take go to `expectSameAsQt`, which compares format, size, pixels, colour space
 * and resolution. Files it should leave to Qt's reader are expected to give an empty optional.
 * Samples come from fixed seeds, so a failing case can be run again with the same data.
 */
#include "rendering/picture_format.h"
#include "rendering/png_decoder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace quibbet {
namespace {

// Room for 67,108,864 pixels and 1 GiB, far above what these tests build, so that a refusal under
// these limits comes from the file's content and not from its size.
constexpr PngDecoder::Limits kRoomy{.maxPixels = 1 << 26, .maxBytes = qint64(1) << 30};

using test::bigEndian32;
using test::pngChunk;

// The 13-byte IHDR body. Tests patch it by offset: depth is byte 8, colour type 9, compression
// method 10, filter method 11, interlace method 12. The two methods in the middle stay 0, the one
// value PNG defines for each.
QByteArray header(quint32 width, quint32 height, int depth = 8, int colour = 6, int interlace = 0) {
    return bigEndian32(width) + bigEndian32(height) + QByteArray(1, char(depth)) +
           QByteArray(1, char(colour)) + QByteArray(2, '\0') + QByteArray(1, char(interlace));
}

// Straight (not premultiplied) samples, every alpha from 0 to 255 among them.
std::vector<quint8> samples(int width, int height, int channels, unsigned seed) {
    // The same seed gives the same samples on every run, but the distribution's algorithm is left
    // to the standard library, so another library may produce other bytes. No test may therefore
    // expect particular values.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    // The product is computed in `int` before the cast, which is enough for the small images here
    // but would overflow for very large ones.
    std::vector<quint8> out(std::size_t(width * height * channels));
    for (quint8& sample : out) {
        sample = quint8(byte(random));
    }
    return out;
}

// PNG's Paeth predictor: a is the byte to the left, b the one above, c the one above left. The
// estimate is a + b - c, so its distance to a is |b - c| and to b is |a - c|. Ties go to a, then
// b, and the order of the comparisons keeps that rule. With a = 10, b = 20, c = 15 the distances
// are 5, 5 and 0, so c is chosen.
int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// The rows filtered with the type `filterOf(row)` gives, each led by its type.
QByteArray filtered(const std::vector<quint8>& raw, int width, int height, int channels,
                    const std::function<int(int)>& filterOf) {
    // `width * channels` need only be the row's length in bytes, with `channels` as the distance
    // the filters look back. Callers with samples below or above 8 bits pass byte counts here
    // instead of pixels and channels.
    const int rowBytes = width * channels;
    QByteArray out;
    for (int y = 0; y < height; ++y) {
        const int type = filterOf(y);
        out.append(char(type));
        for (int i = 0; i < rowBytes; ++i) {
            // Neighbours are taken from the raw samples, not from the filtered output, because a
            // decoder has already restored them by the time it undoes this byte. Those left of the
            // first pixel or above the first row count as 0.
            const int x = raw[std::size_t(y * rowBytes + i)];
            const int a = i >= channels ? raw[std::size_t(y * rowBytes + i - channels)] : 0;
            const int b = y > 0 ? raw[std::size_t((y - 1) * rowBytes + i)] : 0;
            const int c =
                y > 0 && i >= channels ? raw[std::size_t((y - 1) * rowBytes + i - channels)] : 0;
            // Average adds in `int`, so the sum keeps its ninth bit: 200 and 100 give 150. Type 0,
            // like any type not listed, predicts 0 and leaves the sample as it is.
            const int predicted = type == 1   ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                  : type == 4 ? paeth(a, b, c)
                                              : 0;
            // The difference wraps modulo 256, as PNG's filters require: a sample of 5 predicted
            // as 10 is stored as 251, and 251 + 10 wraps back to 5.
            out.append(char(quint8(x - predicted)));
        }
    }
    return out;
}

QByteArray zlib(const QByteArray& data) {
    return qCompress(data).mid(4); // qCompress puts the length before the stream
}

// The parts of a file before they are joined. The image data in `stream` and the claims in `ihdr`
// are independent, so a test can make them contradict each other; nothing here checks that they
// fit.
struct Png {
    QByteArray ihdr;
    QByteArray stream;     // the zlib stream
    int pieceSize = 0;     // IDAT payload size, 0 for one chunk
    QByteArray beforeData; // whole chunks
    QByteArray afterData;  // whole chunks

    QByteArray bytes() const {
        QByteArray out("\x89PNG\r\n\x1a\n", 8);
        out += pngChunk("IHDR", ihdr) + beforeData;
        // With `pieceSize` 0 the step is the whole stream, giving one IDAT chunk; the minimum of 1
        // keeps the step positive for an empty stream, for which the loop then writes no IDAT. A
        // stream of 25 bytes with a `pieceSize` of 10 is cut into 10, 10 and 5.
        const int step = pieceSize > 0 ? pieceSize : int(std::max<qsizetype>(stream.size(), 1));
        for (int at = 0; at < stream.size(); at += step) {
            out += pngChunk("IDAT", stream.mid(at, step));
        }
        return out + afterData + pngChunk("IEND", {});
    }
};

// An 8-bit RGB or RGBA file. The third argument is a channel count here but a PNG colour type in
// the overload below, and a 4 means RGBA in one and grey with alpha in the other. The fourth
// argument, a filter function or a depth, decides which overload is called.
Png makePng(int width, int height, int channels, const std::function<int(int)>& filterOf,
            unsigned seed = 1) {
    const auto raw = samples(width, height, channels, seed);
    Png png;
    png.ihdr = header(quint32(width), quint32(height), 8, channels == 4 ? 6 : 2);
    png.stream = zlib(filtered(raw, width, height, channels, filterOf));
    return png;
}

// Random samples of any colour type (0 grey, 2 RGB, 3 palette, 4 grey and
// alpha, 6 RGBA) and bit depth, in rows of the filter type `filterOf` gives.
Png makePng(int width, int height, int colour, int depth, const std::function<int(int)>& filterOf,
            unsigned seed) {
    // Samples per pixel by colour type; grey and palette images have one.
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const int bits = channels * depth;
    // Rows end on a byte boundary, so the bits are rounded up: 5 pixels of 1 bit take (5 + 7) / 8
    // = 1 byte, and 9 take 2.
    const int rowBytes = (width * bits + 7) / 8;
    // Filters work on bytes and look back one whole pixel, or one byte when pixels are smaller: 1
    // for 4-bit grey, 8 for 16-bit RGBA.
    const int step = std::max(1, bits / 8); // how far the filters look back
    // `rowBytes / step` loses nothing: pixels of a byte or more fill whole multiples of `step`,
    // and for smaller ones `step` is 1. The unused bits at the end of a row are random too, so a
    // decoder that let them reach a pixel would differ from Qt.
    const auto raw = samples(rowBytes / step, height, step, seed);
    Png png;
    png.ihdr = header(quint32(width), quint32(height), depth, colour);
    png.stream = zlib(filtered(raw, rowBytes / step, height, step, filterOf));
    return png;
}

// The same as an interlaced (Adam7) file: each of the seven passes random
// samples of its own, its rows filtered as `filterOf` says.
Png makeInterlacedPng(int width, int height, int colour, int depth,
                      const std::function<int(int)>& filterOf, unsigned seed) {
    // Where a pass starts and how far apart its pixels lie, across and down.
    struct Pass {
        int x0, y0, dx, dy;
    };
    // The Adam7 passes in the order the file stores them. Together they cover each pixel exactly
    // once.
    constexpr Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const int bits = channels * depth;
    const int step = std::max(1, bits / 8);
    QByteArray data;
    for (const Pass& pass : passes) {
        // Rounds up, since a pass that ends inside its step still has its first pixel. For width 5
        // the second pass, from x = 4 in steps of 8, has (5 - 4 + 7) / 8 = 1 pixel across; for
        // width 4 it has none.
        const int across = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const int down = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        // An empty pass takes no bytes in the stream. Without this, a pass with rows but no
        // columns would still add a filter type byte for each row and shift every pass after it.
        if (across == 0 || down == 0) {
            continue;
        }
        const int rowBytes = (across * bits + 7) / 8;
        // Each pass is filtered as an image of its own, so its first row has no row above it,
        // whatever the pass before held. The seed moves on per pass that has pixels, up to seven
        // times.
        const auto raw = samples(rowBytes / step, down, step, seed++);
        data += filtered(raw, rowBytes / step, down, step, filterOf);
    }
    Png png;
    png.ihdr = header(quint32(width), quint32(height), depth, colour, 1);
    // All passes share one zlib stream, with no mark between them.
    png.stream = zlib(data);
    return png;
}

// The returned array copies the bytes, so it outlives the local vector.
QByteArray randomBytes(int count, unsigned seed) {
    const auto bytes = samples(count, 1, 1, seed);
    return {reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())};
}

// What the editor had before: Qt's reader, then the model's pixel format.
QImage qtReads(const QByteArray& bytes) {
    // The buffer is left closed; `QImageReader` opens it for reading itself.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    PictureFormat::hold(image);
    return image;
}

// Decodes the same bytes both ways and reports any difference under the label `what`. A failed
// ASSERT leaves this function but not the test that called it, so the loops over many cases go on
// with the next one.
void expectSameAsQt(const QByteArray& bytes, const std::string& what) {
    const std::optional<QImage> ours = PngDecoder::decode(bytes, kRoomy);
    const QImage theirs = qtReads(bytes);
    // Both results must exist before anything below looks inside them; reading an empty optional
    // would be undefined behaviour.
    ASSERT_TRUE(ours.has_value()) << what;
    ASSERT_FALSE(theirs.isNull()) << what;
    ASSERT_EQ(ours->format(), theirs.format()) << what;
    ASSERT_EQ(ours->size(), theirs.size()) << what;
    // The formats already match at this point. Converting both to one 32-bit format lets the loop
    // read rows as `QRgb` whichever format that is.
    const QImage oursWide = ours->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage theirsWide = theirs.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < theirs.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(oursWide.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(theirsWide.constScanLine(y));
        for (int x = 0; x < theirs.width(); ++x) {
            // Stops at the first differing pixel, so one wrong row does not bury the log under
            // thousands of messages.
            ASSERT_EQ(a[x], b[x]) << what << " at " << x << "," << y;
        }
    }
    // Validity and description are checked apart from equality, so a difference in either shows
    // even where the two colour spaces compare equal.
    EXPECT_EQ(ours->colorSpace(), theirs.colorSpace()) << what;
    EXPECT_EQ(ours->colorSpace().isValid(), theirs.colorSpace().isValid()) << what;
    EXPECT_EQ(ours->colorSpace().description(), theirs.colorSpace().description()) << what;
    EXPECT_EQ(ours->dotsPerMeterX(), theirs.dotsPerMeterX()) << what;
    EXPECT_EQ(ours->dotsPerMeterY(), theirs.dotsPerMeterY()) << what;
}

// The value is the encoding gamma times 100000: 45455 is 0.45455, or about 1/2.2, and 100000 is
// linear.
QByteArray gammaChunk(quint32 gamma) {
    return pngChunk("gAMA", bigEndian32(gamma));
}

// White, red, green and blue, x then y, in units of 1/100000.
QByteArray chromaticitiesChunk(const std::array<quint32, 8>& values) {
    QByteArray body;
    for (const quint32 v : values) {
        body += bigEndian32(v);
    }
    return pngChunk("cHRM", body);
}

// The first pair is the D65 white point, x = 0.3127 and y = 0.3290.
constexpr std::array<quint32, 8> kSrgbPoints = {31270, 32900, 64000, 33000,
                                                30000, 60000, 15000, 6000};

// The two zeros are the end of the name and the compression method, 0 for zlib. An empty `name`
// gives a body that starts with its terminator, which the refusal test below uses.
QByteArray profileChunk(const QByteArray& name, const QByteArray& profile) {
    return pngChunk("iCCP", name + QByteArray(2, '\0') + zlib(profile));
}

// Nine rows leave space for the runs. Up in rows 0 and 5 leaves a run of four rows, 1 to 4, and
// one of three, 6 to 8, so both a full group of four and a remainder occur. The mixed filter (y *
// 7 + 3) % 5 starts 3, 0, 2, 4, 1 and so uses all five types.
TEST(PngDecoder, EveryFilterOnEveryWidthGivesQtsPixels) {
    // Widths around the vector sizes, rows of one type each and of mixed
    // types (runs of Paeth and of Average rows are undone four at a time,
    // pairs of Paeth rows two at a time), RGB and RGBA, the data in one chunk
    // and in many small ones.
    const std::function<int(int)> filters[] = {
        [](int) { return 0; },
        [](int) { return 1; },
        [](int) { return 2; },
        [](int) { return 3; },
        [](int) { return 4; },
        [](int y) { return (y * 7 + 3) % 5; },
        // Runs of Paeth rows of odd and even length between other rows.
        [](int y) { return y % 3 == 0 || y == 7 ? 2 : 4; },
        [](int y) { return y == 0 || y == 5 ? 2 : 4; },
        [](int y) { return y == 0 || y == 5 ? 2 : 3; },
    };
    unsigned seed = 1;
    for (const int channels : {3, 4}) {
        for (const int width : {1, 2, 3, 4, 5, 7, 16, 17, 33}) {
            for (std::size_t f = 0; f < std::size(filters); ++f) {
                Png png = makePng(width, 9, channels, filters[f], ++seed);
                // Even seeds give one IDAT chunk, odd ones pieces of 7 bytes. Because the number
                // of filters is odd, a given filter gets the other layout at the next width. With
                // an even number of filters each would see the same layout throughout.
                png.pieceSize = seed % 2 == 0 ? 0 : 7;
                expectSameAsQt(png.bytes(), "channels " + std::to_string(channels) + " width " +
                                                std::to_string(width) + " filters " +
                                                std::to_string(f));
            }
        }
    }
}

TEST(PngDecoder, PaletteAndGreyImagesOfEveryDepthGiveQtsPixels) {
    // Widths that end rows inside a byte; palettes shorter than the depth
    // allows, so that samples point past them; alphas for part of a palette;
    // every grey value made transparent in turn.
    const std::function<int(int)> mixed = [](int y) { return (y * 3 + 1) % 5; };
    // Four Average rows at once, then Paeth rows two and one at a time.
    const std::function<int(int)> paeth = [](int y) { return y < 4 ? 3 : 4; };
    unsigned seed = 100;
    for (const int depth : {1, 2, 4, 8}) {
        const int levels = 1 << depth;
        for (const int width : {1, 3, 5, 8, 9, 17, 33}) {
            // Of these widths only 8 is even, so it alone gets the Average and Paeth runs; the
            // others use the mixed filters.
            const std::function<int(int)>& filterOf = width % 2 == 0 ? paeth : mixed;
            const std::string size =
                " depth " + std::to_string(depth) + " width " + std::to_string(width);
            // A full palette, a short one and a single colour: 16, 7 and 1 at 4 bits. At 1 bit the
            // short palette is max(1, 2 / 2 - 1) = 1 as well. Random samples can then point past
            // the end, and the result has to match what Qt makes of them.
            const int colours[] = {levels, std::max(1, levels / 2 - 1), 1};
            for (const int count : colours) {
                // No alphas, one, half of them rounded up, and one for each colour: 0, 1, 4 and 7
                // for 7 colours.
                for (const int alphas : {0, 1, (count + 1) / 2, count}) {
                    Png png = makePng(width, 7, 3, depth, filterOf, ++seed);
                    png.beforeData = pngChunk("PLTE", randomBytes(3 * count, seed));
                    // Zero means no tRNS chunk at all. An empty one is a different case, which the
                    // decoder is expected to decline. The chunk has to follow PLTE, as alphas
                    // before the palette are declined too.
                    if (alphas > 0) {
                        png.beforeData += pngChunk("tRNS", randomBytes(alphas, seed + 1));
                    }
                    expectSameAsQt(png.bytes(), "palette of " + std::to_string(count) + " with " +
                                                    std::to_string(alphas) + " alphas" + size);
                }
            }
            // Starts at -1, which stands for no transparent value, and then samples the range:
            // each value at 1 and 2 bits, 2, 5, 8, 11 and 14 at 4 bits, and 50, 101, 152, 203 and
            // 254 at 8 bits.
            for (int key = -1; key < levels; key += std::max(1, levels / 5)) {
                Png png = makePng(width, 7, 0, depth, filterOf, ++seed);
                if (key >= 0) {
                    png.beforeData =
                        pngChunk("tRNS", QByteArray(1, char(key >> 8)) + QByteArray(1, char(key)));
                }
                expectSameAsQt(png.bytes(), "grey, transparent " + std::to_string(key) + size);
            }
        }
    }
    for (const int width : {1, 2, 7, 16, 17}) {
        Png png = makePng(width, 9, 4, 8, mixed, ++seed);
        png.pieceSize = 11;
        expectSameAsQt(png.bytes(), "grey and alpha width " + std::to_string(width));
    }
    // Colour chunks mean the same on grey and palette images.
    Png grey = makePng(6, 5, 0, 4, mixed, ++seed);
    // Gamma and points together, the pair that the RGB cases further down test on their own and in
    // both orders.
    grey.beforeData = gammaChunk(45455) + chromaticitiesChunk(kSrgbPoints);
    expectSameAsQt(grey.bytes(), "grey with gamma and points");
    Png palette = makePng(6, 5, 3, 2, mixed, ++seed);
    palette.beforeData =
        pngChunk("sRGB", QByteArray(1, '\0')) + pngChunk("PLTE", randomBytes(9, seed));
    expectSameAsQt(palette.bytes(), "palette with sRGB");
}

TEST(PngDecoder, SixteenBitSamplesReduceAsQtReducesThem) {
    // Grey, grey and alpha, RGB and RGBA; pixels of 2 to 8 bytes go through
    // every filter, Paeth rows in runs.
    const std::function<int(int)> filters[] = {
        [](int y) { return (y * 3 + 1) % 5; },
        [](int y) { return y % 4 == 3 ? 2 : 4; },
    };
    unsigned seed = 300;
    for (const int colour : {0, 2, 4, 6}) {
        for (const int width : {1, 3, 4, 7, 16}) {
            // Over eight rows the first filter uses all five types, and the second gives runs of
            // three Paeth rows, each followed by an Up row.
            for (const auto& filterOf : filters) {
                Png png = makePng(width, 8, colour, 16, filterOf, ++seed);
                png.pieceSize = 13;
                expectSameAsQt(png.bytes(), "16 bits, colour type " + std::to_string(colour) +
                                                " width " + std::to_string(width));
            }
        }
    }
    // Alphas at and near both ends, where the premultiplication has its
    // shortcuts.
    QByteArray rows;
    // 255 and 256 lie on either side of the step where the high byte turns from 0 to 1, and 65279
    // (0xfeff) is the last value below a high byte of 255. A shortcut that looks at the high byte
    // alone would treat these differently from one that tests all 16 bits.
    const quint16 alphas[] = {0, 1, 255, 256, 32768, 65279, 65534, 65535};
    for (const quint16 alpha : alphas) {
        // Filter type 0, so the samples below stand in the stream exactly as written.
        rows += char(0);
        for (const quint16 v : {quint16(0xffff), quint16(0x8001), quint16(0x00ff), alpha}) {
            // PNG stores 16-bit samples with the high byte first.
            rows += char(v >> 8);
            rows += char(v);
        }
    }
    Png edges;
    // One pixel per row, one row per alpha, so a mismatch's y coordinate is the index into
    // `alphas`.
    edges.ihdr = header(1, quint32(std::size(alphas)), 16, 6);
    edges.stream = zlib(rows);
    expectSameAsQt(edges.bytes(), "16-bit alphas at the ends");
}

TEST(PngDecoder, InterlacedFilesGiveQtsPixels) {
    // Sizes where passes are empty (1 x 1 has only the first), end inside
    // their step or fill it; every kind of sample, palettes with and without
    // alphas, and Paeth rows in runs inside a pass.
    const std::function<int(int)> mixed = [](int y) { return (y * 3 + 1) % 5; };
    // Two Paeth rows, then a Sub row, counted from the start of each pass and not of the image.
    const std::function<int(int)> paeth = [](int y) { return y % 3 == 2 ? 1 : 4; };
    const struct {
        int colour;
        int depth;
    } kinds[] = {{2, 8}, {6, 8}, {0, 1}, {0, 4}, {0, 8}, {4, 8}, {3, 2}, {3, 8}, {2, 16}, {6, 16}};
    const QSize sizes[] = {{1, 1}, {2, 3}, {5, 5}, {8, 8}, {9, 17}, {33, 10}};
    unsigned seed = 500;
    for (const auto& kind : kinds) {
        for (const QSize size : sizes) {
            for (const auto& filterOf : {mixed, paeth}) {
                // Steps by 7 because `makeInterlacedPng` uses up to seven consecutive seeds, one
                // for each pass; a smaller step would repeat samples from one case in the next.
                Png png = makeInterlacedPng(size.width(), size.height(), kind.colour, kind.depth,
                                            filterOf, seed += 7);
                if (kind.colour == 3) {
                    // A full palette, 12 bytes at 2 bits and 768 at 8, so that no sample points
                    // past it. Even seeds add alphas for the first two colours only; the rest stay
                    // opaque.
                    png.beforeData = pngChunk("PLTE", randomBytes(3 * (1 << kind.depth), seed));
                    if (seed % 2 == 0) {
                        png.beforeData += pngChunk("tRNS", randomBytes(2, seed + 1));
                    }
                }
                // Seeds divisible by 3 are cut into pieces of 5 bytes, so chunk borders can fall
                // anywhere in the compressed passes.
                png.pieceSize = seed % 3 == 0 ? 5 : 0;
                expectSameAsQt(png.bytes(),
                               "interlaced colour type " + std::to_string(kind.colour) + " depth " +
                                   std::to_string(kind.depth) + " " + std::to_string(size.width()) +
                                   " x " + std::to_string(size.height()));
            }
        }
    }
}

TEST(PngDecoder, ReadsWhatQtWritesWithItsOwnFilterChoices) {
    std::mt19937 random(3);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        // An odd width and height, well beyond the vector sizes and row groups the smaller tests
        // aim at.
        QImage image(301, 67, format);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Smooth runs broken by noise, so the writer picks every filter.
                const int n = int(random() % 9);
                image.setPixel(x, y,
                               qRgba((x + n) % 256, (y * 3) % 256, (x * y + n) % 256,
                                     format == QImage::Format_RGB32 ? 255 : (x * 5 + n) % 256));
            }
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The writer is a temporary, gone before the buffer is read on the next line.
        ASSERT_TRUE(QImageWriter(&buffer, "png").write(image));
        expectSameAsQt(buffer.data(), format == QImage::Format_RGB32 ? "RGB32" : "ARGB32");
    }
}

TEST(PngDecoder, EmptyImageDataChunksJoinTheStreamAsNothing) {
    Png png = makePng(9, 6, 3, [](int y) { return y % 5; });
    png.pieceSize = 10;
    QByteArray bytes = png.bytes();
    const QByteArray empty = pngChunk("IDAT", {});
    // `indexOf` finds the chunk's name; the chunk itself begins 4 bytes earlier, at its length.
    const qsizetype first = bytes.indexOf("IDAT") - 4;
    // Starting at `first + 8`, behind the first chunk's length and name, keeps the search from
    // finding that chunk again.
    const qsizetype second = bytes.indexOf("IDAT", first + 8) - 4;
    const qsizetype end = bytes.indexOf("IEND") - 4;
    // Inserted from the back to the front: each insertion shifts what follows it, so the offsets
    // still to be used stay right.
    bytes.insert(end, empty);
    bytes.insert(second, empty + empty);
    bytes.insert(first, empty);
    expectSameAsQt(bytes, "empty IDAT chunks first, between and last");
}

TEST(PngDecoder, KeepsColourSpaceAndResolutionAsQtReadsThem) {
    Png png = makePng(6, 4, 3, [](int) { return 4; });
    // 5906 and 3780 pixels per metre are about 150 and 96 dpi; they differ so that swapped axes
    // would show. The `_qba` literals keep their embedded zero bytes, where a plain C string would
    // end at the first. `zzZz` is unknown but begins with a lower-case letter, which marks a chunk
    // readers may skip.
    png.beforeData = pngChunk("sRGB", QByteArray(1, '\0')) +
                     pngChunk("pHYs", bigEndian32(5906) + bigEndian32(3780) + QByteArray(1, '\1')) +
                     pngChunk("tEXt", "Software\0shot"_qba) + pngChunk("zzZz", "ignored");
    png.afterData =
        pngChunk("tIME", QByteArray(7, '\1')) + pngChunk("iTXt", "Comment\0\0\0\0\0hi"_qba);
    expectSameAsQt(png.bytes(), "sRGB, pHYs in metres, text");

    // The cases below are then plain files with a single pHYs chunk, since `beforeData` is
    // replaced as well.
    png.afterData.clear();
    const struct {
        const char* what;
        quint32 x;
        quint32 y;
        // 1 means pixels per metre; 0 means that x and y give only the shape of a pixel. With unit
        // 1, 0x80000ec4 is 2147487428, just past the largest `int`.
        char unit;
    } resolutions[] = {
        {"an aspect ratio", 2, 1, 0},
        {"one axis zero", 0, 5000, 1},
        {"beyond int", 0x80000ec4u, 3780, 1},
        {"all ones", 0xffffffffu, 0xffffffffu, 1},
    };
    for (const auto& r : resolutions) {
        png.beforeData =
            pngChunk("pHYs", bigEndian32(r.x) + bigEndian32(r.y) + QByteArray(1, r.unit));
        expectSameAsQt(png.bytes(), std::string("pHYs as ") + r.what);
    }
}

TEST(PngDecoder, ColourChunksGiveQtsColourSpace) {
    const QByteArray srgb = pngChunk("sRGB", QByteArray(1, '\1'));
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    const QByteArray proPhoto = QColorSpace(QColorSpace::ProPhotoRgb).iccProfile();
    ASSERT_FALSE(displayP3.isEmpty());
    const struct {
        const char* what;
        // Whole chunks in file order. The order matters: gamma is tried on both sides of the
        // points and of sRGB, because a reader that settles the colour space chunk by chunk could
        // end up with different answers.
        QByteArray chunks;
    } cases[] = {
        {"gamma alone", gammaChunk(45455)},
        {"linear gamma", gammaChunk(100000)},
        {"gamma 1.8", gammaChunk(55556)},
        {"gamma and sRGB points, as image tools write them",
         gammaChunk(45455) + chromaticitiesChunk(kSrgbPoints)},
        {"points before gamma, wide primaries",
         chromaticitiesChunk({31270, 32900, 68000, 32000, 26500, 69000, 15000, 6000}) +
             gammaChunk(45455)},
        {"points of a D65 white shifted off sRGB",
         chromaticitiesChunk({34567, 35850, 64000, 33000, 30000, 60000, 15000, 6000}) +
             gammaChunk(50000)},
        {"points alone", chromaticitiesChunk(kSrgbPoints)},
        {"sRGB with its gamma and points",
         srgb + gammaChunk(45455) + chromaticitiesChunk(kSrgbPoints)},
        {"sRGB after its points",
         chromaticitiesChunk({31270, 32900, 64030, 33000, 30000, 60000, 15000, 5980}) + srgb},
        {"sRGB with a gamma that disagrees, before", gammaChunk(100000) + srgb},
        {"sRGB with a gamma that disagrees, after", srgb + gammaChunk(100000)},
        {"profile: display P3", profileChunk("Display P3", displayP3)},
        {"profile: Adobe RGB", profileChunk("a", adobe)},
        {"profile: ProPhoto", profileChunk("ProPhoto RGB", proPhoto)},
        {"profile: sRGB",
         profileChunk("sRGB IEC61966-2.1", QColorSpace(QColorSpace::SRgb).iccProfile())},
    };
    unsigned seed = 20;
    for (const auto& c : cases) {
        for (const int channels : {3, 4}) {
            Png png = makePng(
                7, 5, channels, [](int y) { return y % 5; }, ++seed);
            // The text chunk in front shows that colour chunks need not come straight after IHDR.
            png.beforeData = pngChunk("tEXt", "Software\0x"_qba) + c.chunks;
            png.pieceSize = 20;
            expectSameAsQt(png.bytes(),
                           std::string(c.what) + " channels " + std::to_string(channels));
        }
    }
}

// A refusal is the expected result here, not an error: an empty optional is how the decoder passes
// a file on. Most cases start from a file that decodes and change one thing.
TEST(PngDecoder, LeavesEveryOtherFileToQtsReader) {
    const Png good = makePng(5, 3, 4, [](int y) { return y % 5; });
    const QByteArray bytes = good.bytes();
    // The baseline: if the unchanged file did not decode, the refusals below would prove nothing.
    ASSERT_TRUE(PngDecoder::decode(bytes, kRoomy).has_value());

    // Changes a copy of `good`, so cases do not affect one another. `bytes()` runs after the
    // change and frames the changed parts as proper chunks, unlike `flipped`, which alters the
    // finished file.
    auto with = [&good](const std::function<void(Png&)>& change) {
        Png png = good;
        change(png);
        return png.bytes();
    };
    auto flipped = [&bytes](qsizetype at) {
        QByteArray out = bytes;
        out[at] = char(out[at] ^ 0x01);
        return out;
    };
    // The name IEND follows its own 4-byte length, and before that stand the 4 checksum bytes of
    // the IDAT chunk, so this is the first of them. Two bytes earlier lies the end of the
    // compressed data. Likewise 8 + 8 + 13 skips the signature, then IHDR's length and name, then
    // its body, to reach its checksum.
    const qsizetype idatCrc = bytes.indexOf("IEND") - 8;
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", "GIF89a......"},
        {"signature only", bytes.left(8)},
        {"IHDR checksum", flipped(8 + 8 + 13)},
        {"IDAT checksum", flipped(idatCrc)},
        {"IDAT byte", flipped(idatCrc - 2)},
        {"no IEND", bytes.left(bytes.size() - 12)},
        {"16 bits", with([](Png& p) { p.ihdr = header(5, 3, 16, 6); })},
        {"palette without its palette", with([](Png& p) { p.ihdr = header(5, 3, 8, 3); })},
        {"grey with the data of RGBA", with([](Png& p) { p.ihdr = header(5, 3, 8, 0); })},
        {"interlaced with the data of a progressive file",
         with([](Png& p) { p.ihdr = header(5, 3, 8, 6, 1); })},
        {"unknown interlace method", with([](Png& p) { p.ihdr = header(5, 3, 8, 6, 2); })},
        {"zero width", with([](Png& p) { p.ihdr = header(0, 3); })},
        {"unknown compression", with([](Png& p) { p.ihdr[10] = 1; })},
        {"short IHDR", with([](Png& p) { p.ihdr.chop(1); })},
        {"more rows claimed", with([](Png& p) { p.ihdr = header(5, 4); })},
        {"fewer rows claimed", with([](Png& p) { p.ihdr = header(5, 2); })},
        {"filter type 5", with([](Png& p) {
             // One row of 1 + 20 bytes and two of 21 make 63, just what 5 x 3 RGBA needs, so the
             // filter type is the only thing wrong.
             p.stream =
                 zlib(QByteArray(1, '\5') + QByteArray(5 * 4, '\0') + QByteArray(2 * 21, '\0'));
         })},
        {"transparency key",
         with([](Png& p) { p.beforeData = pngChunk("tRNS", QByteArray(6, 0)); })},
        {"chromaticities",
         with([](Png& p) { p.beforeData = pngChunk("cHRM", QByteArray(32, 1)); })},
        {"ICC profile", with([](Png& p) { p.beforeData = pngChunk("iCCP", "p\0\0x"_qba); })},
        {"orientation", with([](Png& p) { p.beforeData = pngChunk("eXIf", "MM\0*"_qba); })},
        {"unknown critical chunk", with([](Png& p) { p.beforeData = pngChunk("ABCD", "x"); })},
        {"second IHDR", with([](Png& p) { p.beforeData = pngChunk("IHDR", p.ihdr); })},
        {"bad chunk name", with([](Png& p) { p.beforeData = pngChunk("a1cd", "x"); })},
        {"unknown rendering intent",
         with([](Png& p) { p.beforeData = pngChunk("sRGB", QByteArray(1, 4)); })},
        {"two pHYs", with([](Png& p) {
             const QByteArray resolution = bigEndian32(3780) + bigEndian32(3780) + QByteArray(1, 1);
             // A single pHYs chunk with these values is fine, so it is the repetition that counts.
             p.beforeData = pngChunk("pHYs", resolution) + pngChunk("pHYs", resolution);
         })},
        {"two sRGB", with([](Png& p) {
             p.beforeData = pngChunk("sRGB", QByteArray(1, 0)) + pngChunk("sRGB", QByteArray(1, 0));
         })},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PngDecoder::decode(c.file, kRoomy).has_value()) << c.what;
    }

    // Colour chunks that libpng weighs against each other, doubts or
    // ignores: declined rather than second-guessed.
    const QByteArray srgb = pngChunk("sRGB", QByteArray(1, '\0'));
    const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    QByteArray shortProfile = profile;
    // The first four bytes of an ICC profile state its size, which is now 4 more than the data
    // that follows.
    shortProfile.chop(4);
    QByteArray foreignClass = profile;
    // Offset 12 of an ICC header holds the device class and offset 16 the colour space, which the
    // grey profile case below overwrites in the same way.
    foreignClass.replace(12, 4, "link");
    const auto chroma = [](const std::array<quint32, 8>& v) { return chromaticitiesChunk(v); };
    const struct {
        const char* what;
        QByteArray chunks;
    } colourCases[] = {
        {"gamma zero", gammaChunk(0)},
        {"gamma too small", gammaChunk(15)},
        {"gamma too large", gammaChunk(625000001)},
        {"gamma of three bytes", pngChunk("gAMA", QByteArray(3, 1))},
        {"two gammas", gammaChunk(45455) + gammaChunk(45455)},
        {"two sets of points", chroma(kSrgbPoints) + chroma(kSrgbPoints)},
        {"gamma after a palette", pngChunk("PLTE", QByteArray(6, 0)) + gammaChunk(45455)},
        {"sRGB after a palette", pngChunk("PLTE", QByteArray(6, 0)) + srgb},
        {"two palettes", pngChunk("PLTE", QByteArray(6, 0)) + pngChunk("PLTE", QByteArray(6, 0))},
        {"points on a line",
         chroma({31270, 32900, 60000, 30000, 40000, 35000, 20000, 25000}) + gammaChunk(45455)},
        {"white outside the primaries",
         chroma({70000, 25000, 64000, 33000, 30000, 60000, 15000, 6000}) + gammaChunk(45455)},
        {"point beyond the spectrum",
         chroma({31270, 32900, 64000, 33000, 30000, 80000, 15000, 6000}) + gammaChunk(45455)},
        {"points that contradict sRGB",
         srgb + chroma({31270, 32900, 68000, 32000, 26500, 69000, 15000, 6000})},
        {"profile beside sRGB", profileChunk("p", profile) + srgb},
        {"profile beside a gamma", gammaChunk(45455) + profileChunk("p", profile)},
        {"two profiles", profileChunk("p", profile) + profileChunk("p", profile)},
        {"profile without a name", profileChunk("", profile)},
        {"profile shorter than it says", profileChunk("p", shortProfile)},
        {"profile of a device link", profileChunk("p", foreignClass)},
        {"profile of grey",
         profileChunk("p", QColorSpace(QColorSpace::SRgb).iccProfile().replace(16, 4, "GRAY"))},
        {"profile with bytes after its stream",
         pngChunk("iCCP", "p\0\0"_qba + zlib(profile) + QByteArray(1, 0))},
        {"profile compressed another way", pngChunk("iCCP", "p\0\1"_qba + zlib(profile))},
    };
    // Palettes, transparency and depths in forms libpng refuses, doubts or
    // ignores.
    const QByteArray palette4 = pngChunk("PLTE", QByteArray(12, 'p'));
    const auto grey = [](int depth) {
        return makePng(
            5, 3, 0, depth, [](int) { return 1; }, 9);
    };
    const auto indexed = [](int depth) {
        return makePng(
            5, 3, 3, depth, [](int) { return 1; }, 9);
    };
    // Takes the file by value and replaces whatever stood before the data, so a palette has to be
    // among `chunks` for an indexed image.
    const auto withChunks = [](Png png, const QByteArray& chunks) {
        png.beforeData = chunks;
        return png.bytes();
    };
    // A grey key is 16 bits wide, high byte first, whatever the image's depth. That is why a value
    // such as 4 can be written for a 2-bit image, whose largest sample is 3.
    const auto key = [](quint16 v) {
        return pngChunk("tRNS", QByteArray(1, char(v >> 8)) + QByteArray(1, char(v)));
    };
    const struct {
        const char* what;
        QByteArray file;
    } kindCases[] = {
        {"alphas before the palette", withChunks(indexed(2), pngChunk("tRNS", "ab") + palette4)},
        {"more alphas than colours", withChunks(indexed(2), palette4 + pngChunk("tRNS", "abcde"))},
        {"no alphas", withChunks(indexed(2), palette4 + pngChunk("tRNS", {}))},
        {"two sets of alphas",
         withChunks(indexed(2), palette4 + pngChunk("tRNS", "a") + pngChunk("tRNS", "a"))},
        {"more colours than the depth allows",
         withChunks(indexed(1), pngChunk("PLTE", QByteArray(9, 'p')))},
        {"palette of a broken triple",
         withChunks(indexed(8), pngChunk("PLTE", QByteArray(10, 'p')))},
        {"empty palette", withChunks(indexed(8), pngChunk("PLTE", {}))},
        {"palette in a grey image", withChunks(grey(8), palette4)},
        {"grey key beyond the depth", withChunks(grey(2), key(4))},
        {"grey key of one byte", withChunks(grey(8), pngChunk("tRNS", "a"))},
        {"two grey keys", withChunks(grey(8), key(1) + key(1))},
        {"profile in a grey image",
         withChunks(grey(8), profileChunk("p", QColorSpace(QColorSpace::SRgb).iccProfile()))},
        {"key for RGB", withChunks(makePng(
                                       5, 3, 2, 8, [](int) { return 1; }, 9),
                                   pngChunk("tRNS", QByteArray(6, 1)))},
        {"key beside alpha", withChunks(makePng(
                                            5, 3, 4, 8, [](int) { return 1; }, 9),
                                        key(1))},
        {"grey of 3 bits", withChunks(grey(2), {}).replace(24, 1, "\x03")},
        {"palette of 16 bits",
         [&] {
             Png p = indexed(8);
             p.ihdr = header(5, 3, 16, 3);
             return withChunks(p, palette4);
         }()},
        {"grey key at 16 bits",
         [&] {
             // The data really has 16 bits here, a depth the decoder takes for grey without a key,
             // so the key is what makes the difference.
             Png p = makePng(
                 5, 3, 0, 16, [](int) { return 1; }, 9);
             return withChunks(p, key(1));
         }()},
        {"grey and alpha of 4 bits",
         [&] {
             // The data fits this header: 5 pixels of two 4-bit samples take 5 bytes, as 5 pixels
             // of 8-bit grey do. A length check would not notice, so the pair of colour type and
             // depth has to be refused itself.
             Png p = grey(8);
             p.ihdr = header(5, 3, 4, 4);
             return p.bytes();
         }()},
        {"RGB of 4 bits",
         [&] {
             Png p = grey(8);
             p.ihdr = header(5, 3, 4, 2);
             return p.bytes();
         }()},
    };
    for (const auto& c : kindCases) {
        EXPECT_FALSE(PngDecoder::decode(c.file, kRoomy).has_value()) << c.what;
    }
    Png keyAfterData = grey(8);
    // The same key in front of the data is valid for 8-bit grey; only its place is wrong.
    keyAfterData.afterData = key(1);
    EXPECT_FALSE(PngDecoder::decode(keyAfterData.bytes(), kRoomy).has_value())
        << "key after the data";

    for (const auto& c : colourCases) {
        // `good` is RGBA, so each set of chunks meets an image that decodes without them.
        Png png = good;
        png.beforeData = c.chunks;
        EXPECT_FALSE(PngDecoder::decode(png.bytes(), kRoomy).has_value()) << c.what;
    }

    // A chunk between two IDAT chunks.
    Png split = good;
    // Pieces of 4 bytes make sure there is a second IDAT chunk to insert in front of.
    split.pieceSize = 4;
    QByteArray splitBytes = split.bytes();
    const qsizetype secondIdat = splitBytes.indexOf("IDAT", splitBytes.indexOf("IDAT") + 4) - 4;
    splitBytes.insert(secondIdat, pngChunk("tEXt", "a\0b"_qba));
    EXPECT_FALSE(PngDecoder::decode(splitBytes, kRoomy).has_value()) << "IDAT split by tEXt";

    // Every cut of the file, and every single-bit change of its first bytes.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        // Covers each proper prefix, from no bytes to a file lacking just the last byte of IEND's
        // checksum, so complete image data alone is not enough.
        EXPECT_FALSE(PngDecoder::decode(bytes.left(length), kRoomy).has_value()) << length;
    }
    // Runs over the whole file, flipping the lowest bit of one byte at a time: signature, lengths,
    // names, data and checksums, IEND included.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        EXPECT_FALSE(PngDecoder::decode(flipped(at), kRoomy).has_value()) << at;
    }
}

TEST(PngDecoder, RefusesSizesBeyondItsLimitsBeforeAllocating) {
    const QByteArray small = makePng(8, 8, 4, [](int) { return 0; }).bytes();
    // Both limits are inclusive: 8 x 8 is 64 pixels, and at 4 bytes each 256 bytes. A limit one
    // lower on either side refuses the file, and the exact values accept it.
    EXPECT_FALSE(PngDecoder::decode(small, {.maxPixels = 63, .maxBytes = 1 << 20}).has_value());
    EXPECT_FALSE(PngDecoder::decode(small, {.maxPixels = 64, .maxBytes = 255}).has_value());
    EXPECT_TRUE(PngDecoder::decode(small, {.maxPixels = 64, .maxBytes = 256}).has_value());

    // 30000 x 30000 claimed by a few bytes of data: 3.6 GB it cannot hold.
    Png bomb = makePng(8, 8, 4, [](int) { return 0; });
    // The stream still holds 8 rows of 33 bytes. Limits of 1 << 40 leave room for the claimed 900
    // million pixels, so the refusal has to come from weighing the claim against the data. The
    // casts to `qint64` matter, since shifting an `int` that far is undefined.
    bomb.ihdr = header(30000, 30000);
    EXPECT_FALSE(PngDecoder::decode(bomb.bytes(),
                                    {.maxPixels = qint64(1) << 40, .maxBytes = qint64(1) << 40})
                     .has_value());
}

} // namespace
} // namespace quibbet
