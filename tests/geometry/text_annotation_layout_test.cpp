/*
 * Checks the font, drawing attributes and box sizes of text annotations. fittedRect wraps the text
 * inside the padding and grows the box to hold it, and resized changes the font size, adapts the
 * appearance and then refits the box. Expected heights are built from the measured line height, so
 * they don't depend on one font's metrics. Test boxes are mostly 10 high, less than a line, so
 * that the text and not the old box sets the height.
 */
#include "geometry/text_annotation_layout.h"

#include "geometry/annotation_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace quibbet {
namespace {

using namespace TextAnnotationLayout;

Annotation text(const QString& content, QRectF rect, double fontSize = 20,
                TextAppearance appearance = TextAppearance::plain()) {
    return Annotation{.kind = AnnotationKind::text,
                      .rect = rect,
                      .text = content,
                      .fontSize = fontSize,
                      .textAppearance = appearance};
}

// Sets the metrics explicitly, so the expected numbers don't rest on what the preset chooses for a
// 20-pixel font.
TextAppearance callout() {
    TextAppearance appearance = TextAppearance::fromPreset(TextStylePreset::callout, 20);
    appearance.padding = QSizeF(10, 6);
    appearance.borderWidth = 2;
    appearance.cornerRadius = 7;
    return appearance;
}

TEST(AnnotationFont, IsThePinnedFamilyAtTheSizeInPixels) {
    // The family name is checked only where that font is installed; the other checks compare with
    // whichever family is in use.
    if (QFontDatabase::hasFamily("Inter")) {
        EXPECT_EQ(annotationFontFamily(), "Inter");
    }
    const QFont font = annotationFont(100, AnnotationFontWeight::bold);
    EXPECT_EQ(font.family(), annotationFontFamily());
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(annotationFont(100, AnnotationFontWeight::regular).weight(), QFont::Normal);
    // Whatever the screen's resolution, a 100-pixel font is about 100 pixels
    // from ascender to descender, and twice the size is twice the height.
    const double height = lineHeight(font);
    EXPECT_GT(height, 90);
    EXPECT_LT(height, 160);
    EXPECT_NEAR(lineHeight(annotationFont(200, AnnotationFontWeight::bold)), 2 * height, 2);
}

TEST(TextAttributes, OutlineAndShadowFollowTheAppearance) {
    Annotation a = text("Hi", {0, 0, 100, 40}, 50);
    a.color = RGBA{0.2, 0.4, 0.6, 1};
    const TextAttributes attrs = attributes(a);
    EXPECT_EQ(attrs.foreground, a.color.toQColor());
    EXPECT_EQ(attrs.font, font(a));
    EXPECT_EQ(attrs.font.weight(), QFont::Bold);
    ASSERT_TRUE(attrs.outline.has_value());
    EXPECT_EQ(attrs.outline->color, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(attrs.outline->width, 0.75);
    ASSERT_TRUE(attrs.shadow.has_value());
    // The tolerance leaves room for an alpha rounded to 8 bits: 0.32 * 255 = 81.6 becomes 82,
    // which reads back as about 0.3216.
    EXPECT_NEAR(attrs.shadow->color.alphaF(), 0.32, 0.005);
    EXPECT_DOUBLE_EQ(attrs.shadow->blurRadius, 2);
    EXPECT_EQ(attrs.shadow->offset, QPointF(0, 1));

    a.fontSize = 10;
    // The blur depends on the font size, falling from 2 at size 50 to 1 at size 10.
    EXPECT_DOUBLE_EQ(attributes(a).shadow->blurRadius, 1);
    a.textAppearance.outlinesText = false;
    a.textAppearance.shadowsText = false;
    EXPECT_FALSE(attributes(a).outline.has_value());
    EXPECT_FALSE(attributes(a).shadow.has_value());
}

TEST(TextLayout, ContentRectIsInsideThePadding) {
    // Only the padding is taken off: 100 - 2 * 10 = 80 and 50 - 2 * 6 = 38. The border width of 2
    // doesn't reduce the content.
    EXPECT_EQ(contentRect(text("", {10, 20, 100, 50}, 20, callout())), QRectF(20, 26, 80, 38));
}

TEST(FittedRect, EmptyTextIsOneLineHigh) {
    const Annotation a = text("", {10, 20, 300, 5});
    const double line = lineHeight(font(a));
    // Empty text still gets one line. The 6 is the plain padding of 3 above and below, and the old
    // height of 5 is too small to matter.
    EXPECT_EQ(fittedRect(a, false), QRectF(10, 20, 300, std::ceil(6 + line)));
    // A plain box shrinks to its padding, a taller box keeps its height.
    EXPECT_EQ(fittedRect(a, true), QRectF(10, 20, 8, std::ceil(6 + line)));
    EXPECT_EQ(fittedRect(text("", {10, 20, 300, 500}), false).height(), 500);
}

TEST(FittedRect, PlainBoxShrinksToItsWordOnlyWhenAsked) {
    const Annotation a = text("Hi", {0, 0, 500, 10});
    const double word = QFontMetricsF(font(a)).horizontalAdvance("Hi");
    const QRectF shrunk = fittedRect(a, true);
    // The 8 is the plain padding of 4 on both sides. The width is rounded up to a whole pixel,
    // since rounding down could make the word wrap.
    EXPECT_NEAR(shrunk.width(), word + 8, 1.01);
    EXPECT_EQ(shrunk.width(), std::ceil(shrunk.width()));
    EXPECT_EQ(fittedRect(a, false).width(), 500);

    // Other presets never shrink.
    const Annotation boxed = text("Hi", {0, 0, 500, 10}, 20, callout());
    EXPECT_EQ(fittedRect(boxed, true).width(), 500);
}

TEST(FittedRect, WrappingGrowsTheBoxDownward) {
    const Annotation oneLine = text("alpha beta gamma", {0, 0, 1000, 10});
    const double line = lineHeight(font(oneLine));
    const double single = fittedRect(oneLine, false).height();
    // Narrow enough for one word a line: three lines.
    const double wordWidth = QFontMetricsF(font(oneLine)).horizontalAdvance("gamma");
    // The column is the width of "gamma" plus 2 spare pixels, after 8 for the padding. The spare
    // keeps rounding from splitting the word.
    const Annotation narrow = text("alpha beta gamma", {0, 0, wordWidth + 8 + 2, 10});
    EXPECT_NEAR(fittedRect(narrow, false).height() - single, 2 * line, 1.01);
    // Explicit line breaks count as lines.
    EXPECT_NEAR(fittedRect(text("a\nb", {0, 0, 1000, 10}), false).height() - single, line, 1.01);
}

TEST(FittedRect, BoxNarrowerThanItsPaddingStillLaysOutInOnePixel) {
    // 4 - 8 leaves a negative column, so the text is wrapped in one pixel and "ab" takes two
    // lines. Fitting grows only the height here; the width stays 4.
    const Annotation a = text("ab", {0, 0, 4, 10});
    const double line = lineHeight(font(a));
    // Every character takes a line of its own.
    EXPECT_NEAR(fittedRect(a, false).height(), std::ceil(6 + 2 * line), 1.01);
    EXPECT_EQ(fittedRect(a, false).width(), 4);
}

TEST(TextLayout, BoxWithNegativeSizeIsLaidOutAsTheBoxItCovers) {
    // Dragging an edge handle past the opposite edge leaves a negative width
    // or height; the text must wrap and sit inside the box on the canvas.
    const QRectF covered(40, 0, 60, 10);
    for (const QRectF& flipped :
         {QRectF(100, 0, -60, 10), QRectF(40, 10, 60, -10), QRectF(100, 10, -60, -10)}) {
        SCOPED_TRACE(QString("%1 %2").arg(flipped.width()).arg(flipped.height()).toStdString());
        const Annotation a = text("Hi there", flipped);
        const Annotation standard = text("Hi there", covered);
        // The flipped boxes cover the same area from (40, 0) to (100, 10). Padding then gives 40 +
        // 4 = 44, 60 - 8 = 52 and 10 - 6 = 4.
        EXPECT_EQ(contentRect(a), QRectF(44, 3, 52, 4));
        EXPECT_EQ(fittedRect(a, false), fittedRect(standard, false));
        EXPECT_EQ(fittedRect(a, true), fittedRect(standard, true));
        EXPECT_EQ(resized(a, 30).rect, resized(standard, 30).rect);
    }
    // Wrapped in a 52-pixel column (a few lines), not one letter a line as a
    // one-pixel column would give.
    const Annotation a = text("Hi there", {100, 0, -60, 10});
    EXPECT_EQ(fittedRect(a, false).topLeft(), QPointF(40, 0));
    // One letter a line would need at least seven lines for "Hi there", well over this bound of
    // four.
    EXPECT_LT(fittedRect(a, false).height(), 6 + 4 * lineHeight(font(a)));
}

TEST(ResizedText, FontSizeIsClampedAndUnchangedSizesAreNoOps) {
    // At 2000 wide the word fits on one line even at the largest size.
    const Annotation a = text("Hello", {0, 0, 2000, 10}, 20);
    struct Case {
        double requested, expected;
    };
    // Sizes are held between 12 and 240, both included.
    for (const Case& c : {Case{300, 240}, Case{5, 12}, Case{40, 40}, Case{240, 240}}) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(resized(a, c.requested).fontSize, c.expected);
    }
    EXPECT_EQ(resized(a, 20), a);
    EXPECT_EQ(resized(a, std::nan("")), a);
    // Infinity is ignored like NaN and not clamped to 240, unlike a finite request that is too
    // large.
    EXPECT_EQ(resized(a, INFINITY), a);
    Annotation square = a;
    square.kind = AnnotationKind::square;
    EXPECT_EQ(resized(square, 40), square);
}

TEST(ResizedText, AppearanceScalesWithTheText) {
    TextAppearance plain = TextAppearance::plain();
    plain.padding = QSizeF(9, 9);
    plain.borderWidth = 3;
    const Annotation p = resized(text("Hi", {0, 0, 300, 10}, 20, plain), 40);
    // A plain appearance gets the standard plain padding back, whatever it had before, while its
    // border width is left as it was.
    EXPECT_EQ(p.textAppearance.padding, QSizeF(4, 3));
    EXPECT_EQ(p.textAppearance.borderWidth, 3);

    const Annotation c = resized(text("Hi", {0, 0, 300, 10}, 20, callout()), 40);
    // Other appearances scale by new size over old, here 40 / 20 = 2, so padding, border and
    // corner radius double.
    EXPECT_EQ(c.textAppearance.padding, QSizeF(20, 12));
    EXPECT_EQ(c.textAppearance.borderWidth, 4);
    EXPECT_EQ(c.textAppearance.cornerRadius, 14);

    // An invalid old size leaves the metrics alone.
    EXPECT_EQ(resizedAppearance(callout(), 0, 40), callout());
    EXPECT_EQ(resizedAppearance(callout(), std::nan(""), 40), callout());
}

TEST(ResizedText, HeightFollowsTheFontSize) {
    const Annotation small = text("Hello", {0, 0, 2000, 10}, 20);
    const Annotation large = resized(small, 40);
    EXPECT_EQ(large.rect.topLeft(), small.rect.topLeft());
    EXPECT_EQ(large.rect.width(), 2000);
    EXPECT_EQ(large.rect.height(),
              std::ceil(6 + lineHeight(annotationFont(40, AnnotationFontWeight::bold))));
    // Shrinking the font never shrinks the box: boxes only grow when refitted.
    EXPECT_EQ(resized(large, 20).rect.height(), large.rect.height());
}

TEST(ResizedText, BoxIsWidenedToItsWidestCharacterNeverNarrowed) {
    const Annotation narrow = text("iW\ni", {0, 0, 10, 10}, 20);
    const Annotation widened = resized(narrow, 100);
    const double w =
        QFontMetricsF(annotationFont(100, AnnotationFontWeight::bold)).horizontalAdvance("W");
    // The widest single character decides, not the widest line: "iW" may still wrap between its
    // letters, but "W" has to fit beside the padding of 8.
    EXPECT_EQ(widened.rect.width(), std::ceil(8 + w));

    const Annotation wide = text("iW", {0, 0, 900, 10}, 20);
    EXPECT_EQ(resized(wide, 100).rect.width(), 900);
}

} // namespace
} // namespace quibbet
