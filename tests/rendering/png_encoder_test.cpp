#include "rendering/png_encoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <random>
#include <vector>

namespace quibbet {
namespace {

// Premultiplied pixels of every alpha, including fully transparent ones with
// and without colour, plus an opaque variant.
QImage sample(bool opaque)
{
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = opaque ? 255 : (x * 7 + y * 11) % 256;
            const QRgb straight = qRgba((x * 29) % 256, (y * 41) % 256, (x * y) % 256, a);
            image.setPixel(x, y, qPremultiply(straight));
        }
    return image;
}

// Flat interface content: panels, a title bar and rows of small marks like
// text, every row mostly equal to its neighbours.
QImage flatSample(bool opaque)
{
    QImage image(61, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(qRgba(236, 236, 240, opaque ? 255 : 200)));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (y < 6)
                image.setPixel(x, y, qRgb(40, 44, 52));
            else if (x > 30 && y % 5 != 0 && (x * 7 + y * 3) % 11 < 2)
                image.setPixel(x, y, qRgb(20, 20, 20));
        }
    return image;
}

// Camera-like grain: few bytes equal a neighbour.
QImage grainSample()
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    QImage image(29, 17, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(byte(random), byte(random), byte(random)));
    return image;
}

// The zlib stream of a PNG: the level bits of its header and each row's
// filter type.
struct Stream {
    int levelBits = -1;
    std::vector<int> rowFilters;
};

Stream stream(const QByteArray& png)
{
    Stream result;
    QByteArray zlib;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray data = png.mid(at + 8, length);
        if (type == "IHDR") {
            width = int(qFromBigEndian<quint32>(data.constData()));
            height = int(qFromBigEndian<quint32>(data.constData() + 4));
            bytesPerPixel = data.at(9) == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            zlib += data;
        }
        at += 12 + length;
    }
    if (zlib.size() < 2)
        return result;
    result.levelBits = quint8(zlib.at(1)) >> 6;
    const qsizetype rowBytes = qsizetype(width) * bytesPerPixel + 1;
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(rowBytes * height), sized.data());
    const QByteArray raw = qUncompress(sized + zlib);
    for (int y = 0; y < height && (y + 1) * rowBytes <= raw.size(); ++y)
        result.rowFilters.push_back(raw.at(y * rowBytes));
    return result;
}

// Straight RGBA bytes of a premultiplied image, alpha taken out per pixel
// with Qt's rounding: what the file must hold.
QByteArray straightRgba(const QImage& premultiplied)
{
    QByteArray bytes;
    for (int y = 0; y < premultiplied.height(); ++y)
        for (int x = 0; x < premultiplied.width(); ++x) {
            const QRgb p = qUnpremultiply(premultiplied.pixel(x, y));
            bytes.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
            bytes.append(char(qAlpha(p)));
        }
    return bytes;
}

// Straight RGBA bytes of a decoded, not premultiplied image.
QByteArray decodedRgba(const QImage& image)
{
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb p = straight.pixel(x, y);
            bytes.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
            bytes.append(char(qAlpha(p)));
        }
    return bytes;
}

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

TEST(PngEncoder, FilesAreValidAndDecodeIdenticallyInQtAndImageMagick)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using PngEncoder::RowFilter;
    const PngEncoder::Settings settings[] = {
        {.level = 6, .filter = RowFilter::none},
        {.level = 6, .filter = RowFilter::up},
        {.level = 6, .filter = RowFilter::adaptive},
        {.level = PngEncoder::kFlatRowsLevel, .filter = RowFilter::adaptive},
        {}, // the level picked by content
    };
    // Gradients, flat content and grain, with and without transparency.
    const struct {
        QImage image;
        bool opaque;
    } samples[] = {{sample(false), false},
                   {sample(true), true},
                   {flatSample(false), false},
                   {flatSample(true), true},
                   {grainSample(), true}};
    // A picture handed over (held nowhere else) serves as the encoder's
    // working memory when it is opaque; a shared one must stay untouched.
    for (const auto& [image, opaque] : samples)
        for (const PngEncoder::Settings& setting : settings)
            for (const bool handedOver : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << image.width() << "x" << image.height() << " opaque " << opaque
                             << " level " << setting.level << " filter " << int(setting.filter)
                             << (handedOver ? " handed over" : ""));
                const QImage before = image.copy();
                const std::optional<QByteArray> png =
                    PngEncoder::encode(handedOver ? image.copy() : image, setting);
                EXPECT_EQ(image, before);
                ASSERT_TRUE(png);
                EXPECT_EQ(quint8(png->at(25)), opaque ? 2 : 6)
                    << "colour type: RGB only when opaque";

                QImage decoded;
                ASSERT_TRUE(decoded.loadFromData(*png, "PNG"));
                const QByteArray expected = straightRgba(image);
                EXPECT_EQ(decodedRgba(decoded), expected);

                const QString path = dir.filePath("sample.png");
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(*png);
                file.close();

                if (const QString pngcheck = tool("pngcheck"); !pngcheck.isEmpty()) {
                    QProcess check;
                    check.start(pngcheck, {path});
                    ASSERT_TRUE(check.waitForFinished(20000));
                    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
                }
                if (const QString convert = tool("convert"); !convert.isEmpty()) {
                    QProcess magick;
                    magick.start(convert, {path, "-depth", "8", "RGBA:-"});
                    ASSERT_TRUE(magick.waitForFinished(20000));
                    ASSERT_EQ(magick.exitCode(), 0) << magick.readAllStandardError().toStdString();
                    EXPECT_EQ(magick.readAllStandardOutput(), expected);
                }
            }
    if (tool("pngcheck").isEmpty() || tool("convert").isEmpty())
        GTEST_SKIP() << "pngcheck or ImageMagick missing: checked with Qt only";
}

// Flat rows stay unfiltered only where the compressor searches far enough to
// find their repeats; the level picked by content is the high one for flat
// pictures and the fastest for the rest (libdeflate marks the two apart in
// the zlib header's level bits: 2 and 0).
TEST(PngEncoder, FlatRowsStayRawAtHighLevelsAndFlatPicturesGetOne)
{
    using PngEncoder::RowFilter;
    const auto allRaw = [](const Stream& s) {
        return !s.rowFilters.empty() &&
               std::all_of(s.rowFilters.begin(), s.rowFilters.end(), [](int f) { return f == 0; });
    };
    const QImage flat = flatSample(true);
    const QImage grain = grainSample();
    const struct {
        const QImage* image;
        PngEncoder::Settings settings;
        bool raw;
        int levelBits;
    } cases[] = {
        {&flat, {}, true, 2},
        {&flat, {.level = PngEncoder::kFlatRowsLevel, .filter = RowFilter::adaptive}, true, 2},
        {&flat, {.level = 1, .filter = RowFilter::adaptive}, false, 0},
        {&grain, {}, false, 0},
        {&grain, {.level = PngEncoder::kFlatRowsLevel, .filter = RowFilter::adaptive}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.image == &flat ? "flat" : "grain") << " level " << c.settings.level);
        const std::optional<QByteArray> png = PngEncoder::encode(*c.image, c.settings);
        ASSERT_TRUE(png);
        const Stream s = stream(*png);
        EXPECT_EQ(s.rowFilters.size(), std::size_t(c.image->height()));
        EXPECT_EQ(allRaw(s), c.raw);
        EXPECT_EQ(s.levelBits, c.levelBits);
    }
}

// The formats an opened picture is held in write the same file as the
// picture in 32 bits.
TEST(PngEncoder, PicturesHeldInFewerBytesWriteTheFileOfTheir32BitSelves)
{
    const QImage grain = grainSample();
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QImage held = grain.convertToFormat(format);
        const std::optional<QByteArray> ours = PngEncoder::encode(held);
        const std::optional<QByteArray> theirs =
            PngEncoder::encode(held.convertToFormat(QImage::Format_RGB32));
        ASSERT_TRUE(ours && theirs) << format;
        EXPECT_EQ(*ours, *theirs) << format;
    }
}

TEST(PngEncoder, NullImageGivesNothing)
{
    EXPECT_FALSE(PngEncoder::encode(QImage()));
}

} // namespace
} // namespace quibbet
