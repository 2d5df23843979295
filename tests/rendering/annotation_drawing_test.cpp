/*
 * Each test paints annotations through AnnotationDrawing onto a small image and checks single
 * pixels or pixel counts, so no reference pictures are needed. A test builds an Annotation,
 * directly or through textBox or sticker, has drawn or paintedCanvas paint it, then asks inked or
 * the counting helpers what came out. Probe positions are worked out by hand from the geometry, so
 * changing a rectangle, stroke width or scale means working them out again. The tests share the
 * constant ink colour but no mutable state, and can run in any order.
 */
#include "rendering/annotation_drawing.h"

#include "geometry/sticker_note_geometry.h"
#include "pixel_probe.h"
#include "stickers/sticker_catalog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quibbet {
namespace {

using test::inked;
using test::paintedCanvas;

// In eight bits this is (0, 0, 153). The glyph test below recognises text by blue above 140 and
// red below 20, so a change here has to keep to those limits.
const RGBA kInk{0, 0, 0.6, 1};

// Annotation coordinates are pixel coordinates of the returned image, and whatever falls outside
// its size is lost. The sticker tests therefore pass 200 by 140: their artwork reaches x = 160 and
// y = 100, beyond the default size.
QImage drawn(const Annotation& annotation, int width = 120, int height = 60)
{
    return paintedCanvas(width, height, [&](QPainter& painter) {
        AnnotationDrawing::draw(painter, annotation);
    });
}

TEST(AnnotationDrawing, LinePatternsPutInkWhereThePatternSays)
{
    // Width 4 from x = 10: dashes 11.2 on and 7.2 off, each grown by a round
    // cap of 2 on both ends (ink on 8-23.2, 26.4-41.6, 44.8-60, 63.2-78.4);
    // dots 4 across every 8.8.
    struct Case {
        LinePattern pattern;
        // Positions along the line, all probed on row 20. A fraction is floored to the pixel
        // containing it, so 18.8 tests the pixel from 18 to 19.
        std::vector<double> inkAt;
        std::vector<double> clearAt;
    };
    // Dashed gaps are probed at pixels lying wholly inside them: the gap from 23.2 to 26.4 gives
    // 24 and 25. Dots are centred at 10 + 8.8n, so 98 is the one for n = 10, and the clear
    // positions are midpoints such as 10 + 4.4 = 14.4.
    const Case cases[] = {
        {LinePattern::solid, {10, 15, 20, 30, 60, 99}, {}},
        {LinePattern::dashed, {10, 16, 30, 40, 48, 70}, {24, 25, 42, 43, 61, 62}},
        {LinePattern::dotted, {10, 18.8, 27.6, 36.4, 45.2, 98}, {14.4, 23.2, 32, 40.8, 49.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.pattern).toStdString());
        const QImage image = drawn(Annotation{.kind = AnnotationKind::line,
                                              .start = {10, 20},
                                              .end = {100, 20},
                                              .color = kInk,
                                              .strokeWidth = 4,
                                              .linePattern = c.pattern});
        for (const double x : c.inkAt)
            EXPECT_TRUE(inked(image, int(std::floor(x)), 20)) << "ink expected at " << x;
        for (const double x : c.clearAt)
            EXPECT_FALSE(inked(image, int(std::floor(x)), 20)) << "gap expected at " << x;
        // Dots are round: 4 across, so nothing 3 pixels off the line.
        EXPECT_FALSE(inked(image, 10, 23));
    }
}

TEST(AnnotationDrawing, ZeroLengthLinesPaintARoundDotOfTheStrokeWidth)
{
    // A line without length has no direction and no room for a pattern, yet all three patterns
    // must leave the same visible dot.
    for (const LinePattern pattern :
         {LinePattern::solid, LinePattern::dashed, LinePattern::dotted}) {
        SCOPED_TRACE(rawValue(pattern).toStdString());
        const QImage image = drawn(Annotation{.kind = AnnotationKind::line,
                                              .start = {40, 30},
                                              .end = {40, 30},
                                              .color = kInk,
                                              .strokeWidth = 10,
                                              .linePattern = pattern});
        // Diameter 10 around (40, 30): ink 4 pixels off the centre in every
        // direction, none 7 off, and none in the corners of its square.
        for (const QPoint offset :
             {QPoint(0, 0), QPoint(-4, 0), QPoint(3, 0), QPoint(0, -4), QPoint(0, 3)})
            EXPECT_TRUE(inked(image, 40 + offset.x(), 30 + offset.y()))
                << offset.x() << "," << offset.y();
        // The offsets look lopsided because pixel n covers n to n + 1: -7 and 6 name pixels 33 and
        // 46, which mirror each other around 40. For the corners, the nearest point of pixel (44,
        // 44) is 4 right and 4 down of the centre, about 5.7 away and so outside the radius of 5.
        for (const QPoint offset : {QPoint(-7, 0), QPoint(6, 0), QPoint(0, -7), QPoint(0, 6),
                                    QPoint(-5, -5), QPoint(4, 4)})
            EXPECT_FALSE(inked(image, 40 + offset.x(), 30 + offset.y()))
                << offset.x() << "," << offset.y();
    }
}

TEST(AnnotationDrawing, ArrowsAreNeverDashed)
{
    const QImage image = drawn(Annotation{.kind = AnnotationKind::arrow,
                                          .start = {10, 20},
                                          .end = {110, 20},
                                          .color = kInk,
                                          .strokeWidth = 4,
                                          .linePattern = LinePattern::dashed});
    // The step of 3 is fine enough to catch a dashed shaft: the gaps of the line test, which has
    // the same start and width, would show at x = 25 and 43.
    for (int x = 10; x < 90; x += 3)
        EXPECT_TRUE(inked(image, x, 20)) << x;
    // The filled head is wider than the shaft just before the tip.
    EXPECT_TRUE(inked(image, 100, 26));
}

TEST(AnnotationDrawing, ShapeStrokesAreCentredOnTheirRect)
{
    for (const AnnotationKind kind : {AnnotationKind::square, AnnotationKind::circle}) {
        // Negative sizes make the same rectangle as x 20 to 80 and y 20 to 50, so drawing has to
        // normalise it first. At mid-height, y = 35, the ellipse touches the square's left edge,
        // which lets the same probes serve both kinds.
        const QImage image = drawn(Annotation{.kind = kind,
                                              .rect = QRectF(80, 50, -60, -30), // unstandardised
                                              .color = kInk,
                                              .strokeWidth = 10});
        // Left edge at x = 20, mid-height: 5 outside and 5 inside.
        EXPECT_TRUE(inked(image, 16, 35));
        EXPECT_TRUE(inked(image, 23, 35));
        EXPECT_FALSE(inked(image, 13, 35));
        EXPECT_FALSE(inked(image, 27, 35));
        EXPECT_FALSE(inked(image, 50, 35)) << "shapes are never filled";
    }
}

// With the default empty text, what shows is the box's fill and border, so probes need not allow
// for glyphs.
Annotation textBox(QRectF rect, TextAppearance appearance, QString text = {})
{
    return Annotation{.kind = AnnotationKind::text,
                      .rect = rect,
                      .text = std::move(text),
                      .color = kInk,
                      .fontSize = 20,
                      .textAppearance = appearance};
}

TEST(AnnotationDrawing, TextBoxBorderStaysInsideItsBox)
{
    TextAppearance appearance;
    appearance.border = RGBA{0.8, 0, 0, 1};
    // The box spans x 20 to 100 and y 10 to 50. A 6 wide border centred on the edge would reach
    // out to x = 17 and ink pixel 19, which is why the probes sit just either side of each edge.
    for (const double borderWidth : {6.0, 100.0}) { // the second is clamped to the box
        appearance.borderWidth = borderWidth;
        const QImage image = drawn(textBox(QRectF(20, 10, 80, 40), appearance));
        for (int y = 12; y < 48; y += 4) {
            EXPECT_FALSE(inked(image, 19, y)) << borderWidth << " " << y;
            EXPECT_FALSE(inked(image, 100, y)) << borderWidth << " " << y;
            EXPECT_TRUE(inked(image, 21, y)) << borderWidth << " " << y;
            EXPECT_TRUE(inked(image, 98, y)) << borderWidth << " " << y;
        }
        for (int x = 24; x < 96; x += 4) {
            EXPECT_FALSE(inked(image, x, 9));
            EXPECT_FALSE(inked(image, x, 50));
        }
        // The centre is 20 from the top and bottom edges: a border of 6 leaves it clear, while the
        // clamped one must close over it without spilling outside the box.
        EXPECT_EQ(inked(image, 60, 30), borderWidth > 40) << "a clamped border fills the box";
    }
}

TEST(AnnotationDrawing, TextBackingCornerRadiusIsClampedToHalfTheShorterSide)
{
    TextAppearance appearance;
    appearance.fill = RGBA{0.8, 0, 0, 1};
    appearance.cornerRadius = 30;
    // 20 high: corners of radius 10, so the box's left end is a half disc.
    const QImage image = drawn(textBox(QRectF(20, 20, 80, 20), appearance));
    // The corner's circle is centred at (30, 30) with radius 10. The middle of pixel (21, 21) is
    // about 12 from there and stays clear; the middle of (21, 30) is about 8.5 away and is filled.
    EXPECT_FALSE(inked(image, 21, 21));
    EXPECT_TRUE(inked(image, 21, 30));
    EXPECT_TRUE(inked(image, 30, 21));
    EXPECT_TRUE(inked(image, 60, 30));
}

TEST(AnnotationDrawing, TextPaintsGlyphsWithOutlineAndShadowAndBackingWithoutText)
{
    TextAppearance appearance = TextAppearance::fromPreset(TextStylePreset::callout, 20);
    // Setting the fill here keeps the probe independent of the colour the preset brings.
    appearance.fill = RGBA{0.8, 0.8, 0, 1};
    const QImage empty = drawn(textBox(QRectF(10, 10, 100, 40), appearance));
    EXPECT_TRUE(inked(empty, 60, 30)) << "an empty text still paints its backing";

    // On mid grey, the white outline shows as lighter greys and the black
    // shadow as darker ones; neither is the text colour.
    for (const bool effects : {true, false}) {
        // Both effects are switched together, and the run without them shows that the lighter and
        // darker greys come from the effects and not from the glyphs themselves.
        TextAppearance plain = TextAppearance::plain();
        plain.outlinesText = plain.shadowsText = effects;
        Annotation text = textBox(QRectF(10, 10, 300, 90), plain, "Hello");
        text.fontSize = 60;
        const QImage image = paintedCanvas(320, 110, [&](QPainter& painter) {
            painter.fillRect(QRect(0, 0, 320, 110), QColor(120, 120, 120));
            AnnotationDrawing::draw(painter, text);
        });
        bool textColour = false;
        bool lighter = false;
        bool darker = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Antialiased glyph edges must not pass for outline or shadow. Half ink over the
                // grey gives about (60, 60, 137), whose blue is far from its green, so it fails
                // this test.
                const bool grey = std::abs(qRed(p) - qGreen(p)) <= 2 &&
                                  std::abs(qGreen(p) - qBlue(p)) <= 2;
                textColour |= qBlue(p) > 140 && qRed(p) < 20;
                // The background's 120 lies between the two limits, so untouched pixels set
                // neither flag.
                lighter |= grey && qRed(p) > 150;
                darker |= grey && qRed(p) < 110;
            }
        EXPECT_TRUE(textColour);
        EXPECT_EQ(lighter, effects) << "the white outline";
        EXPECT_EQ(darker, effects) << "the shadow";
    }
}

TEST(AnnotationDrawing, ScaledTextDrawsInAScaledSystemOrNotAtAll)
{
    TextAppearance appearance;
    appearance.fill = RGBA{0.8, 0, 0, 1};
    const Annotation box = textBox(QRectF(0, 0, 20, 10), appearance);
    const auto drawnScaled = [&](double scale) {
        // The point is where the box's origin lands, and is not itself scaled: at scale 2 the 20
        // by 10 box covers x 10 to 50 and y 5 to 25. Were the point doubled too, the box would
        // start at (20, 10) and miss the probe at (11, 6).
        return paintedCanvas(120, 60, [&](QPainter& painter) {
            AnnotationDrawing::drawScaledText(painter, box, scale, QPointF(10, 5));
        });
    };
    const QImage doubled = drawnScaled(2);
    EXPECT_TRUE(inked(doubled, 11, 6));
    EXPECT_TRUE(inked(doubled, 48, 23));
    EXPECT_FALSE(inked(doubled, 51, 26));
    EXPECT_FALSE(inked(doubled, 9, 4));
    // NaN needs its own case because every ordered comparison with it is false, so a plain "scale
    // <= 0" test lets it through.
    for (const double scale : {0.0, -1.0, std::nan("")}) {
        const QImage none = drawnScaled(scale);
        EXPECT_FALSE(inked(none, 11, 6)) << scale;
    }
}

TEST(AnnotationDrawing, TextShadowsLieUnderTheirTextOnAHighDensityDevice)
{
    // A 2x screen must show what a 1x device shows twice as large: the
    // shadow once scaled, not twice.
    Annotation text{.kind = AnnotationKind::text,
                    .rect = QRectF(10, 10, 160, 40),
                    .text = QStringLiteral("Shadow"),
                    .fontSize = 24};
    text.textAppearance.shadowsText = true;
    QImage dense(QSize(200, 80) * 2, QImage::Format_ARGB32_Premultiplied);
    // With this ratio the 400 by 160 pixels are addressed as 200 by 80, so a painter on this image
    // starts with a scale of 2. The other image gets the same scale explicitly, and both can then
    // be compared pixel by pixel.
    dense.setDevicePixelRatio(2);
    dense.fill(Qt::white);
    QImage plain(QSize(200, 80) * 2, QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::white);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&dense);
        AnnotationDrawing::drawText(painter, text);
    }
    {
        QPainter painter(&plain);
        painter.scale(2, 2);
        AnnotationDrawing::drawText(painter, text);
    }
    int largest = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            largest = std::max(largest, std::abs(qGray(dense.pixel(x, y)) - qGray(plain.pixel(x, y))));
    // Two grey levels leave room for rounding between the two routes; a shadow at the wrong
    // distance would put dark pixels over white and differ by far more.
    EXPECT_LE(largest, 2);
}

Annotation sticker(const QString& assetID, bool note, const QString& message)
{
    StickerAnnotationData data{.assetID = assetID,
                               .artworkFrame = QRectF(100, 40, 60, 60),
                               .textBoxEnabled = note,
                               .notePosition = StickerNotePosition::left,
                               .message = message,
                               .noteWidth = 90,
                               .fontSize = 14};
    // The note has to be placed before paintedBounds measures the data, or the annotation's
    // rectangle would not match what is painted.
    StickerNoteGeometry::positionNote(data);
    return Annotation{.kind = AnnotationKind::sticker,
                      .rect = StickerNoteGeometry::paintedBounds(data),
                      .sticker = data};
}

// Counts exact matches, so blended edges and pixels under the message do not count. That makes the
// number drop when text covers the note.
int creamPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == AnnotationDrawing::stickerNoteCream().rgb();
    return count;
}

int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += inked(image, x, y);
    return count;
}

TEST(AnnotationDrawing, StickersPaintNoteThenArtworkOnlyForKnownAssets)
{
    // Stops the test here when the catalogue is empty, since front() on an empty list is
    // undefined.
    ASSERT_FALSE(StickerCatalog::shared().assets().empty());
    const QString id = StickerCatalog::shared().assets().front().id();

    // The note is enabled and has a message, so a count of zero shows that an unknown asset
    // suppresses the note as well as the artwork.
    EXPECT_EQ(inkedPixels(drawn(sticker("no-such-sticker", true, "Hi"), 200, 140)), 0);

    const QImage artworkOnly = drawn(sticker(id, false, "Hi"), 200, 140);
    EXPECT_EQ(creamPixels(artworkOnly), 0);
    EXPECT_GT(inkedPixels(artworkOnly), 200);
    EXPECT_FALSE(inked(artworkOnly, 60, 70)) << "nothing where the note would be";

    const QImage emptyNote = drawn(sticker(id, true, ""), 200, 140);
    const QImage withMessage = drawn(sticker(id, true, "Hello there"), 200, 140);
    EXPECT_GT(creamPixels(emptyNote), 1000);
    EXPECT_LT(creamPixels(withMessage), creamPixels(emptyNote)) << "the message covers cream";

    // The last argument leaves the message out but keeps the note. Equal cream counts also depend
    // on "Hello there" needing no larger note than an empty message does.
    const QImage hiddenMessage = paintedCanvas(200, 140, [&](QPainter& painter) {
        AnnotationDrawing::drawSticker(painter, sticker(id, true, "Hello there"), false);
    });
    EXPECT_EQ(creamPixels(hiddenMessage), creamPixels(emptyNote));
}

TEST(AnnotationDrawing, StickerNoteWrapsItsMessageWithinTheGivenTextRect)
{
    // A note 200 wide at rest, drawn into a narrow in-between rectangle as
    // during a side change: every line must stay inside that rectangle.
    StickerAnnotationData data = *sticker("any", true, "Hi to all of you out there").sticker;
    // Set after the helper has placed the note, so the stored placement still belongs to width 90.
    // That does not matter here because both rectangles are passed explicitly; a message wrapped
    // for 200 would run well past the text rectangle's right edge at 70.
    data.noteWidth = 200;
    data.messageColor = kInk;
    const QRectF textRect(20, 20, 50, 100);
    const QImage image = paintedCanvas(200, 140, [&](QPainter& painter) {
        AnnotationDrawing::drawStickerNote(painter, data, textRect.adjusted(-8, -8, 8, 8),
                                           textRect, true);
    });
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(image, x, y))
                continue;
            ++inside;
            // Allows 2 pixels beyond the edge at 70. The note's own rectangle reaches x = 78, so
            // this relies on inked not counting the cream.
            EXPECT_LT(x, 72) << "ink right of the text rect at " << x << "," << y;
        }
    }
    // Without this, a message that was never drawn would pass the loop above.
    EXPECT_GT(inside, 100);
}

} // namespace
} // namespace quibbet

namespace quibbet {
namespace {

TEST(MarkDrawing, AStepNumberTakesTheInkThatReadsBetterOnItsFill)
{
    const QColor white(Qt::white);
    const QColor espresso = TextAppearance::espresso().toQColor();
    // Blue is the closest choice: by the WCAG contrast ratio, white reaches about 3.4 on it and
    // #2C1B17 about 4.8, so the dark ink wins. The fills are dereferenced straight from fromHex
    // and must be parsable colours.
    const struct {
        const char* fill;
        QColor ink;
    } cases[] = {
        {"#2C1B17", white},    // espresso
        {"#2B91D8", espresso}, // blue
        {"#FFD84D", espresso}, // yellow
        {"#FFFFFF", espresso},
        {"#141A24", white},    // near black
        {"#7A1F1A", white},    // a dark red
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(AnnotationDrawing::stepNumberInk(*RGBA::fromHex(QString::fromLatin1(c.fill))),
                  c.ink);
    }
}

TEST(MarkDrawing, AStepIsAFilledCircleWithItsNumberInTheMiddle)
{
    Annotation step{.kind = AnnotationKind::step,
                    .rect = QRectF(10, 10, 40, 40),
                    .color = *RGBA::fromHex(u"#2C1B17"),
                    .stepNumber = 1};
    const QImage one = drawn(step);
    // The circle has radius 20 around (30, 30). This pixel is 16 above the centre, inside the
    // circle but clear of the digits; the next one is about 26 away, outside it.
    EXPECT_EQ(one.pixelColor(30, 14), step.color.toQColor()); // the fill above the number
    EXPECT_EQ(one.pixelColor(11, 11), QColor(Qt::white));     // the box's corner
    int light = 0;
    // The fill's red is 0x2C, or 44, so a value above 200 on this row has to come from the number.
    for (int x = 20; x < 40; ++x)
        light += qRed(one.pixel(x, 30)) > 200 ? 1 : 0;
    EXPECT_GT(light, 0) << "a white number across the middle";
    step.stepNumber = 12;
    // Everything but the number is unchanged, so a difference proves that stepNumber reaches the
    // picture.
    EXPECT_NE(drawn(step), one);
}

TEST(MarkDrawing, APenStrokeIsRoundAtItsEndsAndASinglePointIsADot)
{
    const Annotation pen{.kind = AnnotationKind::pen,
                         .color = kInk,
                         .strokeWidth = 8,
                         .points = {{20, 30}, {60, 30}, {100, 30}}};
    const QImage image = drawn(pen);
    EXPECT_TRUE(inked(image, 60, 30));
    // The stroke is 4 to each side, so a round cap starts at x = 16, whereas a flat end would
    // start at 20 and leave this pixel clear.
    EXPECT_TRUE(inked(image, 17, 30)) << "round cap";
    EXPECT_FALSE(inked(image, 20, 36));
    // One point gives no segment to stroke, but a tap of the pen must still leave a mark: a dot of
    // radius 4, inked at its centre and clear 6 to the right.
    const Annotation dot{
        .kind = AnnotationKind::pen, .color = kInk, .strokeWidth = 8, .points = {{30, 30}}};
    EXPECT_TRUE(inked(drawn(dot), 30, 30));
    EXPECT_FALSE(inked(drawn(dot), 36, 30));
}

} // namespace
} // namespace quibbet
