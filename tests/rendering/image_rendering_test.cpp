/*
 * Renders small synthetic pictures with annotations to PNG bytes, decodes those bytes again and
 * probes pixels, so most checks span the whole path from canvas geometry to the encoded file.
 * Expected values come from the source image, from plain white or from a blur computed separately.
 * The blur patches are also checked directly, through the canvas view and the patch function, for
 * clipping, rounding and radius rules. The last test draws a mixed picture that can be saved and
 * judged by eye.
 */
#include "rendering/image_rendering.h"

#include "geometry/sticker_note_geometry.h"
#include "pixel_probe.h"
#include "rendering/export_canvas_view.h"
#include "rendering/gaussian_blur.h"
#include "stickers/sticker_catalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace quibbet {
namespace {

using test::near;

// Vertical stripes, 2 pixels each, black and orange: any blur changes them.
QImage stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // x / 2 numbers the stripes: x = 0 and 1 are black, 2 and 3 orange, 4 and 5 black again. Rows
    // are identical, so tests can probe a few of them and lose nothing.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x / 2) % 2 ? qRgb(250, 140, 20) : qRgb(0, 0, 0));
    return image;
}

QImage decoded(const std::optional<QByteArray>& png)
{
    // ASSERT macros need a void function, so a missing PNG is recorded as a failure here and a
    // null image goes back to the caller.
    EXPECT_TRUE(png);
    QImage image;
    if (png) {
        EXPECT_TRUE(image.loadFromData(*png, "PNG"));
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Annotation blur(QRectF rect, double radius = 4)
{
    // The default radius of 4 has to match the radius a test passes to GaussianBlur when it
    // computes the expected pixels itself.
    return Annotation{.kind = AnnotationKind::blur, .rect = rect, .blurRadius = radius};
}

TEST(ImageRendering, CanvasExtendedLeftHasAWhiteBandOfExactlyThatWidth)
{
    const QImage image = stripes(40, 30);
    const Annotation square{.kind = AnnotationKind::square,
                            .rect = QRectF(10, 10, 20, 10),
                            .color = RGBA{0, 0.5, 0, 1},
                            .strokeWidth = 2};
    // The third argument is the canvas origin in image coordinates, so image x lands at x + 100:
    // column 0 at 100 and column 39 at 139, the last of the 140.
    const QImage out = decoded(ImageRendering::png(image, {140, 30}, {-100, 0}, {square}));
    ASSERT_EQ(out.size(), QSize(140, 30));
    // Columns 99 and 100 pin the seam to a single pixel. The probed columns stay clear of the
    // square, which spans 110 to 130 on the canvas.
    for (int y = 0; y < 30; y += 3) {
        EXPECT_EQ(out.pixel(0, y), qRgb(255, 255, 255));
        EXPECT_EQ(out.pixel(99, y), qRgb(255, 255, 255));
        EXPECT_EQ(out.pixel(100, y), image.pixel(0, y)) << y;
        EXPECT_EQ(out.pixel(139, y), image.pixel(39, y)) << y;
    }
    // The square's left edge at image x = 10 lands at 110.
    EXPECT_TRUE(near(out.pixel(110, 15), qRgb(0, 128, 0), 3));
}

TEST(ImageRendering, BlurCoversOnlyItsPartOverTheImage)
{
    const QImage image = stripes(60, 40);
    // The canvas reaches 40 pixels right of the image; the blur spans the
    // image's right third and the white beyond it; another lies wholly outside.
    const std::vector<Annotation> annotations = {blur(QRectF(40, 0, 40, 40)),
                                                 blur(QRectF(70, 5, 20, 20))};
    // The first blur spans x = 40 to 80 and is cut at the image's edge, 60, which leaves a patch
    // 20 wide. The second starts at 70, beyond the image, and must get no patch.
    const ExportCanvasView view({100, 40}, image, {0, 0}, annotations);
    ASSERT_EQ(view.blurPatches().size(), 1);
    EXPECT_EQ(view.blurPatches().value(annotations[0].id).rect, QRectF(40, 0, 20, 40));

    const QImage out = decoded(ImageRendering::png(image, {100, 40}, {0, 0}, annotations));
    // This patch has its own origin at its top left corner, hence x - 40 when it is compared with
    // the output.
    const QImage expected = GaussianBlur::blurredRect(image, QRect(40, 0, 20, 40), 4);
    for (int y = 0; y < 40; y += 5) {
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(out.pixel(x, y), image.pixel(x, y)) << x << "," << y;
        for (int x = 40; x < 60; ++x)
            ASSERT_EQ(out.pixel(x, y), expected.pixel(x - 40, y)) << x << "," << y;
        for (int x = 60; x < 100; ++x)
            ASSERT_EQ(out.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
}

TEST(ImageRendering, BlurPatchesLieBeneathAnnotationsListedBeforeThem)
{
    const QImage image = stripes(80, 40);
    const Annotation arrow{.kind = AnnotationKind::arrow,
                           .start = {5, 20},
                           .end = {75, 20},
                           .color = RGBA{0, 0, 1, 1},
                           .strokeWidth = 6};
    // The arrow comes first in the list, yet it must stay sharp: patches go under the annotations
    // whatever the order. Row 20 is the middle of its 6 pixel shaft, so antialiased edges don't
    // disturb the exact comparison.
    const QImage out =
        decoded(ImageRendering::png(image, {80, 40}, {0, 0}, {arrow, blur(QRectF(20, 0, 30, 40))}));
    for (int x = 22; x < 48; x += 2)
        EXPECT_EQ(out.pixel(x, 20), qRgb(0, 0, 255)) << x;
    // Pixel 30 belongs to stripe 15, an orange one with black on both sides. Without this check
    // the test would also pass if no blur were drawn.
    EXPECT_FALSE(near(out.pixel(30, 5), image.pixel(30, 5), 10)) << "blurred around the arrow";
}

TEST(ImageRendering, OutputIsExactlyTheRoundedCanvasSizeAtLeastOnePixel)
{
    const QImage image = stripes(10, 10);
    struct Case {
        QSizeF canvas;
        QSize pixels;
    };
    // 0.3 rounds to 0 and is raised to 1. The halves 9.5 and 10.5 become 10 and 11, so they round
    // up and not to the even neighbour.
    for (const Case& c : {Case{{100.4, 0.3}, {100, 1}}, Case{{9.5, 10.5}, {10, 11}}}) {
        EXPECT_EQ(decoded(ImageRendering::png(image, c.canvas, {0, 0}, {})).size(), c.pixels);
    }
    // A size that isn't a number, or is far too large, must give no PNG at all instead of a
    // picture of some substitute size.
    EXPECT_FALSE(ImageRendering::png(image, {NAN, 10}, {0, 0}, {}));
    EXPECT_FALSE(ImageRendering::png(image, {1e12, 10}, {0, 0}, {}));
}

TEST(ImageRendering, BlurredPatchUsesRadiusAtLeastOneAndClampsAtTheBorder)
{
    const QImage image = stripes(30, 20);
    const std::optional<QImage> zero = ImageRendering::blurredPatch(image, blur(QRectF(2, 2, 10, 10), 0));
    const std::optional<QImage> one = ImageRendering::blurredPatch(image, blur(QRectF(2, 2, 10, 10), 1));
    ASSERT_TRUE(zero && one);
    EXPECT_EQ(*zero, *one);
    // Guards the equality above, which two unblurred copies would satisfy as well.
    EXPECT_NE(*one, image.copy(2, 2, 10, 10));

    // A flat picture stays exactly flat up to its edges: nothing fades in from outside.
    QImage flat(30, 20, QImage::Format_ARGB32_Premultiplied);
    flat.fill(qRgb(200, 100, 50));
    // The rect reaches past all four sides and is cut to 30 x 20. With radius 19 the blur looks
    // beyond the border from nearly everywhere, so transparent or black surroundings would show up
    // as a changed colour.
    const std::optional<QImage> edge =
        ImageRendering::blurredPatch(flat, blur(QRectF(-5.5, -5.5, 50, 50), 19));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->size(), QSize(30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(edge->pixel(x, y), qRgb(200, 100, 50)) << x << "," << y;

    // Fractional rects round outward to whole pixels; outside the image nothing.
    EXPECT_EQ(ImageRendering::blurredPatch(image, blur(QRectF(2.5, 3.2, 4, 4)))->size(), QSize(5, 5));
    // The last column is 29, so a rect starting at 30 touches the image without overlapping it.
    EXPECT_FALSE(ImageRendering::blurredPatch(image, blur(QRectF(30, 0, 10, 10))));
    EXPECT_FALSE(ImageRendering::blurredPatch(image, blur(QRectF(2, 2, 10, 10), NAN)));
}

// Every annotation kind and text style on one picture, for looking at:
// set QUIBBET_RENDERING_SHOWCASE to a folder to get the PNG there.
TEST(ImageRendering, ShowcaseOfEveryKindRendersAtTheCanvasSize)
{
    QImage photo(640, 360, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block destroys the painter, which finishes drawing before the photo is handed
        // to the renderer.
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 640, 360);
        sky.setColorAt(0, QColor(70, 120, 190));
        sky.setColorAt(1, QColor(230, 190, 150));
        painter.fillRect(photo.rect(), sky);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            painter.setBrush(QColor::fromHsv(i * 25 % 360, 170, 220));
            // Top and height always add up to 360, such as 170 + 190 for i = 3, so the bars all
            // stand on the bottom edge.
            painter.drawRect(QRect(20 + i * 44, 260 - (i % 5) * 30, 36, 100 + (i % 5) * 30));
        }
        painter.setPen(Qt::black);
        painter.setFont(QFont("DejaVu Sans", 9));
        for (int row = 0; row < 6; ++row)
            painter.drawText(QPoint(420, 40 + row * 14), "account 4921-7730-" + QString::number(row));
    }
    auto text = [](QRectF rect, QString words, TextStylePreset preset, AnnotationFontWeight weight,
                   RGBA colour) {
        TextAppearance appearance = TextAppearance::fromPreset(preset, 28);
        appearance.fontWeight = weight;
        return Annotation{.kind = AnnotationKind::text, .rect = rect, .text = std::move(words),
                          .color = colour, .fontSize = 28, .textAppearance = appearance};
    };
    StickerAnnotationData stickerData{.assetID = StickerCatalog::shared().assets().front().id(),
                                      .artworkFrame = QRectF(690, 210, 90, 90),
                                      .textBoxEnabled = true,
                                      .notePosition = StickerNotePosition::left,
                                      .message = "Looks great!",
                                      .noteWidth = 150,
                                      .fontSize = 18};
    // Has to run before the list below, which takes both the painted bounds and a copy of
    // stickerData.
    StickerNoteGeometry::positionNote(stickerData);
    const std::vector<Annotation> annotations = {
        blur(QRectF(410, 25, 200, 90), 7),
        Annotation{.kind = AnnotationKind::arrow, .start = {40, 40}, .end = {200, 120}},
        Annotation{.kind = AnnotationKind::arrow, .start = {40, 180}, .end = {220, 150},
                   .color = RGBA::namedBlue(), .strokeWidth = 4,
                   .arrowPathStyle = ArrowPathStyle::quadratic,
                   .arrowHeadStyle = ArrowHeadStyle::open},
        Annotation{.kind = AnnotationKind::line, .start = {260, 40}, .end = {380, 40}, .strokeWidth = 4},
        Annotation{.kind = AnnotationKind::line, .start = {260, 70}, .end = {380, 70}, .strokeWidth = 4,
                   .linePattern = LinePattern::dashed},
        Annotation{.kind = AnnotationKind::line, .start = {260, 100}, .end = {380, 100}, .strokeWidth = 4,
                   .linePattern = LinePattern::dotted},
        Annotation{.kind = AnnotationKind::square, .rect = QRectF(250, 130, 120, 70),
                   .color = RGBA::namedBlue(), .strokeWidth = 5},
        Annotation{.kind = AnnotationKind::circle, .rect = QRectF(-40, 220, 140, 100), .strokeWidth = 5},
        text(QRectF(120, 215, 170, 44), "Plain text", TextStylePreset::plain,
             AnnotationFontWeight::bold, RGBA::coral()),
        text(QRectF(300, 220, 200, 80), "Callout with two lines", TextStylePreset::callout,
             AnnotationFontWeight::regular, TextAppearance::espresso()),
        text(QRectF(420, 140, 200, 50), "Note style", TextStylePreset::note,
             AnnotationFontWeight::bold, TextAppearance::espresso()),
        Annotation{.kind = AnnotationKind::sticker,
                   .rect = StickerNoteGeometry::paintedBounds(stickerData), .sticker = stickerData},
    };
    // With the origin at (-40, -20) the canvas covers x from -40 to 780 and y from -20 to 380. The
    // sticker artwork ends exactly at 780 and the circle's rect starts at -40.
    const QSizeF canvas(820, 400); // beyond the image on the right, below and left
    const std::optional<QByteArray> png = ImageRendering::png(photo, canvas, {-40, -20}, annotations);
    const QImage out = decoded(png);
    EXPECT_EQ(out.size(), QSize(820, 400));
    // Without the variable nothing is written. The folder must already exist, because QFile
    // doesn't create directories and a failed open fails the test.
    if (const QByteArray folder = qgetenv("QUIBBET_RENDERING_SHOWCASE"); !folder.isEmpty()) {
        QFile file(QDir(QString::fromLocal8Bit(folder)).filePath("rendering_showcase.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*png);
    }
}

} // namespace
} // namespace quibbet
