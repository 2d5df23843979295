// Arbitrary bytes read by the screenshot PNG decoder, which the editor runs
// on every PNG it opens. Whatever it is fed, it must not crash, hang or read
// out of bounds; and whenever it returns a picture, Qt's own reader must
// read the same file to exactly the same pixels, colour space and
// resolution - the decoder may decline a file but never disagree about one.
//
// A mutated file almost never keeps its checksums, so each input is tried
// three ways: as it is; with every chunk's CRC made right, so changes inside
// chunks reach the code behind the checks; and as the recipe of a valid
// file (size, colour type, chunks, filtered rows), so the row filters meet
// every byte pattern behind a correct zlib stream.

#include "fuzz_support.h"

#include "rendering/picture_format.h"
#include "rendering/png_decoder.h"
#include "rendering/png_encoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <random>

namespace quibbet {
namespace {

// Small enough that the fuzzer stays fast; large enough for any input it
// makes that is not a bomb.
constexpr PngDecoder::Limits limits{.maxPixels = 1 << 22, .maxBytes = 1 << 24};

QString describe(const QByteArray& bytes, const QImage& image) {
    return QStringLiteral("%1 bytes, %2 x %3")
        .arg(bytes.size())
        .arg(image.width())
        .arg(image.height());
}

void check(const QByteArray& bytes) {
    const std::optional<QImage> ours = PngDecoder::decode(bytes, limits);
    if (!ours) {
        return;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(64);
    QImage theirs = reader.read();
    QUIBBET_FUZZ_CHECK(!theirs.isNull(),
                       describe(bytes, *ours) + QStringLiteral(": ") + reader.errorString());
    // Held as the editor holds what Qt's reader gives it: the same format,
    // so no alpha is lost or made up, and the same bytes in it.
    PictureFormat::hold(theirs);
    QUIBBET_FUZZ_CHECK(theirs.format() == ours->format(),
                       describe(bytes, *ours) + QStringLiteral(": pixel format"));
    QUIBBET_FUZZ_CHECK(theirs.size() == ours->size(), describe(bytes, *ours));
    const std::size_t rowBytes = std::size_t(theirs.width()) * std::size_t(theirs.depth() / 8);
    for (int y = 0; y < theirs.height(); ++y) {
        QUIBBET_FUZZ_CHECK(std::memcmp(theirs.constScanLine(y), ours->constScanLine(y), rowBytes) ==
                               0,
                           describe(bytes, *ours) + QStringLiteral(": row %1 differs").arg(y));
    }
    QUIBBET_FUZZ_CHECK(theirs.colorSpace() == ours->colorSpace() &&
                           theirs.colorSpace().isValid() == ours->colorSpace().isValid() &&
                           theirs.colorSpace().description() == ours->colorSpace().description(),
                       describe(bytes, *ours) + QStringLiteral(": colour space"));
    QUIBBET_FUZZ_CHECK(theirs.dotsPerMeterX() == ours->dotsPerMeterX() &&
                           theirs.dotsPerMeterY() == ours->dotsPerMeterY(),
                       describe(bytes, *ours));
}

// The file with each whole chunk's CRC recomputed.
QByteArray withRightChecksums(QByteArray bytes) {
    qsizetype at = 8;
    while (bytes.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint32(bytes.size() - at - 12)) {
            break;
        }
        const quint32 crc = fuzz::pngCrc32(bytes.constData() + at + 4, qsizetype(length) + 4);
        qToBigEndian(crc, bytes.data() + at + 8 + length);
        at += qsizetype(length) + 12;
    }
    return bytes;
}

using fuzz::bigEndian32;
using fuzz::pngChunk;

// The colour chunks a recipe asks for. `which`: 0x01 gAMA, 0x02 cHRM,
// 0x04 iCCP, 0x08 all of them after a palette, 0x10 the first one twice,
// 0x20 an sRGB chunk last. `how`: the gamma value (low three bits), the
// profile (0x08: Display P3, else sRGB), 0x10 the chromaticities of a wide
// space instead of sRGB's, 0x20 each point moved by a signed byte of `nudge`
// times 37, 0x40 one byte of the profile changed.
QByteArray colourChunks(quint8 which, quint8 how, const QByteArray& nudge) {
    static const QByteArray profiles[] = {QColorSpace(QColorSpace::SRgb).iccProfile(),
                                          QColorSpace(QColorSpace::DisplayP3).iccProfile()};
    constexpr quint32 gammas[] = {45455, 100000, 55556, 0, 15, 16, 625000000, 625000001};
    constexpr qint64 srgbPoints[] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
    constexpr qint64 widePoints[] = {31270, 32900, 68000, 32000, 26500, 69000, 15000, 6000};
    QByteArray chunks;
    if (which & 0x01) {
        chunks += pngChunk("gAMA", bigEndian32(gammas[how & 7]));
    }
    if (which & 0x02) {
        QByteArray points;
        for (int i = 0; i < 8; ++i) {
            qint64 v = (how & 0x10 ? widePoints : srgbPoints)[i];
            if (how & 0x20 && i < nudge.size()) {
                v += qint64(qint8(nudge[i])) * 37;
            }
            points += bigEndian32(quint32(std::max<qint64>(v, 0)));
        }
        chunks += pngChunk("cHRM", points);
    }
    if (which & 0x04) {
        QByteArray profile = profiles[how & 0x08 ? 1 : 0];
        if (how & 0x40 && !nudge.isEmpty()) {
            const int at = quint8(nudge[0]) % int(profile.size());
            profile[at] = char(profile[at] ^ (nudge.size() > 1 ? nudge[1] | 1 : 1));
        }
        chunks += pngChunk("iCCP", fuzz::literalBytes("ICC\0\0") + qCompress(profile).mid(4));
    }
    if (which & 0x10 && !chunks.isEmpty()) {
        chunks += chunks.left(12 + qFromBigEndian<quint32>(chunks.constData()));
    }
    if (which & 0x20) {
        chunks += pngChunk("sRGB", QByteArray(1, char(how >> 7)));
    }
    if (which & 0x08 && !chunks.isEmpty()) {
        chunks.prepend(pngChunk("PLTE", QByteArray(6, '\x40')));
    }
    return chunks;
}

// Recipe: width and height (1 to 64), colour type and depth (2 or 6, or
// with 0x80 any type the low bits give; with 0x40 a depth of 1, 2, 4 or 16
// from bits 4 and 5, else 8; with 0x08 interlaced), flags for an sRGB, pHYs, text, split image
// data, a transparency chunk (0x20) and a palette (0x40, always for palette
// images), the slip byte, two bytes of colour chunks (see colourChunks),
// then the filtered rows, repeated or cut to the size the header claims,
// give or take a byte the slip byte asks for. The palette's size and colours
// and the transparency chunk come from the slip byte and the rows.
QByteArray builtFrom(const QByteArray& recipe) {
    if (recipe.size() < 7) {
        return {};
    }
    const auto byte = [&recipe](int i) { return quint8(recipe[i]); };
    const quint32 width = 1 + byte(0) % 64;
    const quint32 height = 1 + byte(1) % 64;
    const quint8 colour = byte(2) & 0x80 ? byte(2) & 7 : (byte(2) & 1 ? 6 : 2);
    const quint8 flags = byte(3);
    const int slip = int(byte(4) % 5) - 2;
    const QByteArray rows = recipe.mid(7);
    constexpr int depths[] = {1, 2, 4, 16};
    const int depth = byte(2) & 0x40 ? depths[(byte(2) >> 4) & 3] : 8;
    const qsizetype channels = colour == 6 ? 4 : colour == 2 ? 3 : colour == 4 ? 2 : 1;
    const bool interlaced = byte(2) & 0x08;
    qsizetype wanted = 0;
    if (interlaced) {
        constexpr int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : passes) {
            const qsizetype across = qsizetype(width) > pass[0]
                                         ? (qsizetype(width) - pass[0] + pass[2] - 1) / pass[2]
                                         : 0;
            const qsizetype down = qsizetype(height) > pass[1]
                                       ? (qsizetype(height) - pass[1] + pass[3] - 1) / pass[3]
                                       : 0;
            if (across > 0 && down > 0) {
                wanted += down * (1 + (across * channels * depth + 7) / 8);
            }
        }
    } else {
        wanted = qsizetype(height) * (1 + (qsizetype(width) * channels * depth + 7) / 8);
    }
    if (flags & 0x10) {
        wanted += slip;
    }
    QByteArray data;
    while (!rows.isEmpty() && data.size() < wanted) {
        data += rows;
    }
    data.resize(std::max<qsizetype>(wanted, 0), '\0');
    const QByteArray stream = qCompress(data, 1 + flags % 9).mid(4);

    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += char(depth);
    header += char(colour);
    header += QByteArray(2, '\0');
    header += char(interlaced ? 1 : 0);
    QByteArray file = fuzz::literalBytes("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header);
    if (flags & 0x01) {
        file += pngChunk("sRGB", QByteArray(1, '\0'));
    }
    file += colourChunks(byte(5), byte(6), rows.left(8));
    if (flags & 0x02) {
        file += pngChunk("pHYs", bigEndian32(byte(0) * 100u) + bigEndian32(byte(1) * 100u) +
                                     QByteArray(1, char(flags >> 7)));
    }
    if (flags & 0x04) {
        file += pngChunk("tEXt", fuzz::literalBytes("Software\0fuzz"));
    }
    const int levels = depth < 16 ? 1 << depth : 256;
    const int colours = 1 + (byte(4) >> 3) % std::min(levels, 256);
    if (colour == 3 || flags & 0x40) {
        file += pngChunk("PLTE", rows.left(3 * colours).leftJustified(3 * colours, 'c'));
    }
    if (flags & 0x20) {
        if (colour == 3) {
            const int alphas = 1 + (byte(4) >> 2) % colours;
            file += pngChunk("tRNS", rows.mid(3, alphas).leftJustified(alphas, 'a'));
        } else if (colour == 0) {
            const quint32 key = byte(1) % quint32(levels);
            file += pngChunk("tRNS", bigEndian32(key).mid(2));
        } else {
            file += pngChunk("tRNS", rows.left(6).leftJustified(6, 'k'));
        }
    }
    const qsizetype piece = flags & 0x08 ? 1 + byte(4) % 32 : std::max<qsizetype>(stream.size(), 1);
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        file += pngChunk("IDAT", stream.mid(at, piece));
    }
    return file + pngChunk("IEND", {});
}

// --- Seeds ---------------------------------------------------------------------

QImage picture(int width, int height, QImage::Format format, unsigned seed) {
    std::mt19937 random(seed);
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Flat runs and ramps with some noise, so writers use every filter.
            const int n = int(random() % 5);
            const int alpha = format == QImage::Format_RGB32 ? 255 : (x * 9 + y * 5 + n) % 256;
            image.setPixel(x, y,
                           qRgba((x * 8) % 256, y < height / 2 ? 90 : (y * 6 + n) % 256,
                                 (x * y + n) % 256, alpha));
        }
    }
    return image;
}

std::vector<fuzz::Seed> seeds() {
    std::vector<fuzz::Seed> result;
    const QSize sizes[] = {{1, 1}, {3, 2}, {17, 5}, {40, 12}};
    unsigned seed = 0;
    for (const QSize size : sizes) {
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
            const QImage image = picture(size.width(), size.height(), format, ++seed);
            const QString name = QStringLiteral("%1x%2-%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(format == QImage::Format_RGB32 ? "rgb" : "rgba");
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (QImageWriter(&buffer, "png").write(image)) {
                result.push_back({QStringLiteral("qt-") + name, buffer.data()});
            }
            // Our own writer: sRGB tagged, one IDAT, every row filter mode.
            for (const auto filter : {PngEncoder::RowFilter::none, PngEncoder::RowFilter::up,
                                      PngEncoder::RowFilter::adaptive}) {
                const QImage premultiplied =
                    image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                if (const auto png =
                        PngEncoder::encode(premultiplied, {.level = 6, .filter = filter})) {
                    result.push_back(
                        {QStringLiteral("ours-%1-%2").arg(name).arg(int(filter)), *png});
                }
            }
        }
    }
    // Recipes: small RGB and RGBA pictures with every filter type in turn.
    for (int kind = 0; kind < 4; ++kind) {
        QByteArray recipe;
        recipe += char(5 + kind * 7);
        recipe += char(3 + kind);
        recipe += char(kind % 2);
        recipe += char(kind * 5);
        recipe += char(2);
        recipe += char(0);
        recipe += char(0);
        for (int i = 0; i < 200; ++i) {
            recipe += char(i % 37 == 0 ? (i / 37) % 5 : (i * 13 + kind) % 256);
        }
        result.push_back({QStringLiteral("recipe-%1").arg(kind), recipe});
    }
    // Recipes of every colour type at each depth (those PNG does not allow
    // among them), with and without transparency.
    for (const quint8 type : {0x80, 0x82, 0x83, 0x84, 0x86}) {
        for (const quint8 depthBits : {0x40, 0x50, 0x60, 0x00, 0x70}) {
            for (const quint8 transparency : {0x00, 0x20}) {
                QByteArray recipe;
                recipe += char(9 + depthBits / 16);
                recipe += char(5 + type % 4);
                recipe += char(type | depthBits);
                recipe += char(0x08 | transparency);
                recipe += char(0xb7);
                recipe += char(0);
                recipe += char(0);
                for (int i = 0; i < 150; ++i) {
                    recipe += char(i % 31 == 0 ? (i / 31) % 5 : (i * 29 + type) % 256);
                }
                result.push_back(
                    {QStringLiteral("kind-%1-%2-%3").arg(type).arg(depthBits).arg(transparency),
                     recipe});
            }
        }
    }
    // Interlaced recipes of every colour type, at 8 bits and at other
    // depths, sizes where passes are empty and where they are full.
    for (const quint8 type : {0x80, 0x82, 0x83, 0x84, 0x86}) {
        for (const quint8 depthBits : {0x00, 0x40, 0x70}) {
            QByteArray recipe;
            recipe += char(type == 0x82 ? 0 : 4 + type % 8 * 5);
            recipe += char(type == 0x82 ? 0 : 2 + type % 4 * 3);
            recipe += char(type | depthBits | 0x08);
            recipe += char(type == 0x83 ? 0x20 : 0x08);
            recipe += char(0xb7);
            recipe += char(0);
            recipe += char(0);
            for (int i = 0; i < 180; ++i) {
                recipe += char(i % 23 == 0 ? (i / 23) % 5 : (i * 31 + type) % 256);
            }
            result.push_back({QStringLiteral("interlaced-%1-%2").arg(type).arg(depthBits), recipe});
        }
    }
    // Recipes with colour chunks: gamma alone, gamma with sRGB's points and
    // with wide ones, nudged points, profiles whole and damaged, sRGB beside
    // the others, chunks after a palette and twice.
    const std::pair<quint8, quint8> colours[] = {
        {0x01, 0x00}, {0x01, 0x02}, {0x01, 0x03}, {0x03, 0x00}, {0x03, 0x10}, {0x03, 0x30},
        {0x02, 0x00}, {0x04, 0x00}, {0x04, 0x08}, {0x04, 0x48}, {0x21, 0x01}, {0x23, 0x20},
        {0x24, 0x00}, {0x09, 0x00}, {0x11, 0x00}, {0x05, 0x00}, {0x20, 0x80},
    };
    for (const auto& [which, how] : colours) {
        QByteArray recipe;
        recipe += char(6 + which);
        recipe += char(4 + how % 7);
        recipe += char(which % 2);
        recipe += char(0x04 | (which & 0x08));
        recipe += char(2);
        recipe += char(which);
        recipe += char(how);
        for (int i = 0; i < 120; ++i) {
            recipe += char(i % 29 == 0 ? (i / 29) % 5 : (i * 11 + which + how) % 256);
        }
        result.push_back({QStringLiteral("colour-%1-%2").arg(which).arg(how), recipe});
    }
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::gui, quibbet::seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    quibbet::check(input);
    quibbet::check(quibbet::withRightChecksums(input));
    quibbet::check(quibbet::builtFrom(input));
    return 0;
}
