#include "rendering/png_encoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    for (const bool opaque : {false, true})
        for (const auto filter : {PngEncoder::RowFilter::none, PngEncoder::RowFilter::up,
                                  PngEncoder::RowFilter::adaptive}) {
            SCOPED_TRACE(testing::Message() << "opaque " << opaque << " filter " << int(filter));
            const QImage image = sample(opaque);
            const std::optional<QByteArray> png = PngEncoder::encode(image, {.level = 6, .filter = filter});
            ASSERT_TRUE(png);
            EXPECT_EQ(quint8(png->at(25)), opaque ? 2 : 6) << "colour type: RGB only when opaque";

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

TEST(PngEncoder, NullImageGivesNothing)
{
    EXPECT_FALSE(PngEncoder::encode(QImage()));
}

} // namespace
} // namespace quibbet
