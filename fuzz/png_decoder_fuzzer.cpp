// Arbitrary bytes read by the screenshot PNG decoder, which the editor runs
// on every PNG it opens. Whatever it is fed, it must not crash, hang or read
// out of bounds; and whenever it returns a picture, Qt's own reader must
// read the same file to exactly the same pixels, colour space and
// resolution - the decoder may decline a file but never disagree about one.

#include "fuzz_support.h"

#include "rendering/png_decoder.h"
#include "rendering/png_encoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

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
    QUIBBET_FUZZ_CHECK(ours->format() == QImage::Format_ARGB32_Premultiplied,
                       describe(bytes, *ours));
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(64);
    QImage theirs = reader.read();
    QUIBBET_FUZZ_CHECK(!theirs.isNull(),
                       describe(bytes, *ours) + QStringLiteral(": ") + reader.errorString());
    theirs.convertTo(QImage::Format_ARGB32_Premultiplied);
    QUIBBET_FUZZ_CHECK(theirs.size() == ours->size(), describe(bytes, *ours));
    for (int y = 0; y < theirs.height(); ++y) {
        QUIBBET_FUZZ_CHECK(std::memcmp(theirs.constScanLine(y), ours->constScanLine(y),
                                       std::size_t(theirs.width()) * 4) == 0,
                           describe(bytes, *ours) + QStringLiteral(": row %1 differs").arg(y));
    }
    QUIBBET_FUZZ_CHECK(theirs.colorSpace() == ours->colorSpace(), describe(bytes, *ours));
    QUIBBET_FUZZ_CHECK(theirs.dotsPerMeterX() == ours->dotsPerMeterX() &&
                           theirs.dotsPerMeterY() == ours->dotsPerMeterY(),
                       describe(bytes, *ours));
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
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::gui, quibbet::seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quibbet::check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
