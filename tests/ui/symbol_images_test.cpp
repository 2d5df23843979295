/*
 * Checks how named symbols become tinted rasters, calling the static functions of SymbolImages
 * directly. A small pixel counter tells drawn output from blank output. The table of names drives
 * the first test, which renders each entry at two device pixel ratios and then compares the
 * table's length with the class's own list. The other tests cover a hole inside a filled shape,
 * names that lead to nothing, and reuse of one raster for equal requests.
 */
#include "ui/symbol_images.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Every symbol the editor's interface asks for by name.
const char* const interfaceSymbols[] = {
    "cursorarrow",   "arrow.up.right",       "line.diagonal",
    "drop.halffull", "textformat",           "rectangle",
    "oval",          "face.smiling",         "doc.on.doc",
    "chevron.down",  "arrow.uturn.backward", "arrow.uturn.forward",
    "text.bubble",   "arrow.down.doc.fill",  "checkmark.circle.fill",
    "trash",         "number.circle",        "highlighter",
    "scribble",      "crop",
};

// Counts pixels with alpha above zero, whatever their colour. A null image has no rows and gives
// 0.
int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

TEST(SymbolImagesTest, EveryInterfaceSymbolRendersTintedAtOneAndTwoTimes) {
    for (const char* name : interfaceSymbols) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SymbolImages::contains(QString::fromLatin1(name)));
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image =
                SymbolImages::image(QString::fromLatin1(name), 17, QColor(0x076CB8), ratio);
            // The size is in logical units: 17 at ratio 2 gives a raster 34 pixels wide.
            ASSERT_EQ(image.width(), static_cast<int>(17 * ratio));
            EXPECT_EQ(image.devicePixelRatio(), ratio);
            EXPECT_GT(inkedPixels(image), 10);
            // Tinting keeps the hue: the most opaque pixel is the requested blue.
            QRgb strongest = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) > qAlpha(strongest)) {
                        strongest = image.pixel(x, y);
                    }
                }
            }
            EXPECT_GT(qAlpha(strongest), 200);
            EXPECT_NEAR(qRed(strongest), 0x07, 3);
            EXPECT_NEAR(qGreen(strongest), 0x6C, 3);
            EXPECT_NEAR(qBlue(strongest), 0xB8, 3);
        }
    }
    // Together with the contains check in the loop, equal counts mean the class knows no symbol
    // outside the table, as long as neither list repeats a name.
    EXPECT_EQ(SymbolImages::names().size(), static_cast<int>(std::size(interfaceSymbols)));
}

TEST(SymbolImagesTest, WhiteInkInsideAFilledSymbolIsACutOut) {
    // The tick inside the filled circle must stay see-through, not be tinted.
    const QImage image = SymbolImages::image(u"checkmark.circle.fill", 48, Qt::black, 1);
    // Scales a point from a 24 unit grid to 48 pixels: 48 * 10.7 / 24 is 21.4, cut to 21, and 48 *
    // 15.2 / 24 is 30.4, cut to 30.
    const int holeX = 48 * 10.7 / 24;
    const int holeY = 48 * 15.2 / 24;
    EXPECT_LT(qAlpha(image.pixel(holeX, holeY)), 64);
    // A fully opaque point elsewhere on the disc shows that the low alpha above is a hole and not
    // a faint rendering.
    EXPECT_EQ(qAlpha(image.pixel(24, 10)), 255);
}

TEST(SymbolImagesTest, UnknownNamesGiveNothing) {
    EXPECT_FALSE(SymbolImages::contains(u"no.such.symbol"));
    EXPECT_FALSE(SymbolImages::contains(u""));
    EXPECT_TRUE(SymbolImages::image(u"no.such.symbol", 17, Qt::black, 1).isNull());
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    SymbolImages::paint(painter, u"../stickers/manifest", target.rect(), Qt::black);
    painter.end();
    EXPECT_EQ(inkedPixels(target), 0);
}

// Buttons repaint their symbols on every frame of a fade: the same request
// is answered with the raster already made, not a new rendering.
TEST(SymbolImagesTest, TheSameSymbolSizeColourAndRatioReuseOneRaster) {
    const QString name = QStringLiteral("trash");
    const QImage first = SymbolImages::image(name, 17, QColor(0x076CB8), 2);
    const QImage again = SymbolImages::image(name, 17, QColor(0x076CB8), 2);
    // Copies of a QImage share one cacheKey, while a separate rendering gets a new key even if its
    // pixels are equal.
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    // Any difference in the request is a different raster with its own pixels.
    const QImage red = SymbolImages::image(name, 17, QColor(Qt::red), 2);
    const QImage small = SymbolImages::image(name, 12, QColor(0x076CB8), 2);
    const QImage single = SymbolImages::image(name, 17, QColor(0x076CB8), 1);
    for (const QImage& other : {red, small, single}) {
        EXPECT_NE(other.cacheKey(), first.cacheKey());
    }
    // Separate rasters differ in key anyway, so the pixels are compared too, to show that the
    // colour took effect.
    EXPECT_NE(red, first);
    EXPECT_EQ(small.width(), 24);
    EXPECT_EQ(single.width(), 17);
    EXPECT_EQ(single.devicePixelRatio(), 1);
}

} // namespace
} // namespace quibbet
