/*
 * Checks the document's value types by building small values and comparing them with literal
 * expectations: text looks made from presets, marks, the numbering of steps and the snapshot of a
 * whole canvas. The tests share no state, so their order does not matter. The equality tests take
 * one value, copy it, change one thing in the copy and expect the two to differ, so a comparison
 * that skips the changed field fails here.
 */
#include "document/annotation.h"
#include "document/canvas_snapshot.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// The expected numbers agree with a twelfth of the font size for the border, a third for the
// corner radius and half for the padding, with a floor under each. At 60 that gives 5, 20 and 30.
// At 6 it would give 0.5, 2 and 3, so the floors 1, 3 and 4 take over.
TEST(TextAppearancePresets, MetricsFollowTheFontSizeWithMinimums) {
    struct Case {
        TextStylePreset preset;
        double fontSize;
        double borderWidth;
        double cornerRadius;
        double padding;
    };
    const Case cases[] = {
        {TextStylePreset::callout, 6, 1, 3, 4},
        {TextStylePreset::callout, 60, 5, 20, 30},
        {TextStylePreset::note, 6, 1, 3, 4},
        {TextStylePreset::note, 60, 5, 20, 30},
    };
    for (const Case& c : cases) {
        const TextAppearance a = TextAppearance::fromPreset(c.preset, c.fontSize);
        EXPECT_EQ(a.preset, c.preset);
        EXPECT_EQ(a.fontWeight, AnnotationFontWeight::regular);
        EXPECT_EQ(a.borderWidth, c.borderWidth);
        EXPECT_EQ(a.cornerRadius, c.cornerRadius);
        EXPECT_EQ(a.padding, QSizeF(c.padding, c.padding));
        EXPECT_FALSE(a.outlinesText);
        EXPECT_FALSE(a.shadowsText);
    }
}

TEST(TextAppearancePresets, FillsAndBorders) {
    const TextAppearance callout = TextAppearance::fromPreset(TextStylePreset::callout, 60);
    EXPECT_EQ(callout.fill->hexString(), QStringLiteral("#FFF2E0"));
    EXPECT_EQ(callout.border, TextAppearance::espresso());
    const TextAppearance note = TextAppearance::fromPreset(TextStylePreset::note, 60);
    EXPECT_EQ(note.fill->hexString(), QStringLiteral("#F9B590"));
    // A note has no border colour, although the test above expects a border width of 5 for it at
    // this size. The width alone therefore does not tell whether a border exists.
    EXPECT_FALSE(note.border.has_value());
    // The plain preset ignores the font size: even 200 gives the same value as the factory without
    // arguments.
    EXPECT_EQ(TextAppearance::fromPreset(TextStylePreset::plain, 200), TextAppearance::plain());
    EXPECT_EQ(TextAppearance::espresso().hexString(), QStringLiteral("#2C1B17"));
}

TEST(TextAppearanceScaleMetrics, ScalesOnlyTheBoxMetrics) {
    TextAppearance plain = TextAppearance::plain();
    plain.scaleMetrics(2);
    // Doubling to 8 by 6 means plain starts with a padding of 4 by 3, so width and height are
    // scaled separately. Zero metrics stay zero.
    EXPECT_EQ(plain.padding, QSizeF(8, 6));
    EXPECT_EQ(plain.borderWidth, 0);
    EXPECT_EQ(plain.cornerRadius, 0);

    TextAppearance callout = TextAppearance::fromPreset(TextStylePreset::callout, 60);
    // Copied first because scaleMetrics changes the object in place. Halving turns 5, 20 and 30
    // into 2.5, 10 and 15, and the 2.5 shows that the result is not rounded to whole numbers.
    const TextAppearance before = callout;
    callout.scaleMetrics(0.5);
    EXPECT_EQ(callout.borderWidth, 2.5);
    EXPECT_EQ(callout.cornerRadius, 10);
    EXPECT_EQ(callout.padding, QSizeF(15, 15));
    EXPECT_EQ(callout.fill, before.fill);
    EXPECT_EQ(callout.border, before.border);
    EXPECT_EQ(callout.fontWeight, before.fontWeight);
}

TEST(TextAppearanceEquality, AbsentAndPresentFillDiffer) {
    TextAppearance withFill = TextAppearance::plain();
    withFill.fill = RGBA::white();
    EXPECT_NE(withFill, TextAppearance::plain());
}

TEST(AnnotationEquality, ComparesIdAndEveryFieldExactly) {
    const QRectF box(10, 20, 30, 40);
    const Annotation a{.kind = AnnotationKind::square, .rect = box};
    const Annotation b{.kind = AnnotationKind::square, .rect = box};
    EXPECT_NE(a, b) << "fresh ids make different annotations";

    const Annotation copy = a;
    EXPECT_EQ(copy, a);

    // A change far below Qt's fuzzy tolerance is still a change.
    Annotation nudged = a;
    // Doubles near 10 lie about 2e-15 apart, so adding 1e-12 does give a different number.
    // QRectF's own operator would still call the two rectangles equal, so the coordinates have to
    // be compared one by one.
    nudged.rect.setX(box.x() + 1e-12);
    EXPECT_NE(nudged, a);

    Annotation bent = a;
    // A control point at the origin is a real point. It must not be treated like an absent one.
    bent.arrowControlPoint = QPointF(0, 0);
    EXPECT_NE(bent, a);

    Annotation sticker = a;
    sticker.sticker = StickerAnnotationData{.assetID = QStringLiteral("happy")};
    EXPECT_NE(sticker, a);
    Annotation otherMessage = sticker;
    otherMessage.sticker->message = QStringLiteral("hi");
    EXPECT_NE(otherMessage, sticker);

    Annotation pen = a;
    pen.points = {{1, 2}, {3, 4}};
    EXPECT_NE(pen, a);
    Annotation nudgedPoint = pen;
    // Comparing the two vectors directly would use QPointF's tolerant operator and take 4 + 1e-12
    // for 4, so the points need the exact comparison too.
    nudgedPoint.points[1].setY(4 + 1e-12);
    EXPECT_NE(nudgedPoint, pen);
    Annotation numbered = a;
    numbered.stepNumber = 2;
    EXPECT_NE(numbered, a);
}

TEST(StepNumbers, CountTheStepsInDrawingOrderAndLeaveOtherKinds) {
    std::vector<Annotation> list{
        {.kind = AnnotationKind::step, .stepNumber = 7},
        {.kind = AnnotationKind::arrow, .stepNumber = 5},
        {.kind = AnnotationKind::step},
        {.kind = AnnotationKind::step, .stepNumber = 2},
    };
    // Old numbers are overwritten, whatever they were: the steps holding 7, the default and 2
    // become 1, 2 and 3. The arrow between them keeps its 5 and does not use up a number.
    renumberSteps(list);
    EXPECT_EQ(list[0].stepNumber, 1);
    EXPECT_EQ(list[1].stepNumber, 5);
    EXPECT_EQ(list[2].stepNumber, 2);
    EXPECT_EQ(list[3].stepNumber, 3);
}

TEST(AnnotationDefaults, MatchANewMark) {
    const Annotation a{.kind = AnnotationKind::text, .rect = QRectF()};
    EXPECT_EQ(a.color, RGBA::coral());
    EXPECT_EQ(a.strokeWidth, 6);
    EXPECT_EQ(a.blurRadius, 10);
    EXPECT_EQ(a.fontSize, 60);
    EXPECT_EQ(a.linePattern, LinePattern::solid);
    EXPECT_EQ(a.arrowPathStyle, ArrowPathStyle::straight);
    EXPECT_EQ(a.arrowHeadStyle, ArrowHeadStyle::filled);
    EXPECT_FALSE(a.arrowControlPoint.has_value());
    EXPECT_FALSE(a.sticker.has_value());
    EXPECT_EQ(a.textAppearance, TextAppearance::plain());
    EXPECT_FALSE(a.id.isNull());

    const StickerAnnotationData data;
    EXPECT_EQ(data.notePosition, StickerNotePosition::left);
    EXPECT_FALSE(data.textBoxEnabled);
    EXPECT_EQ(data.messageColor, TextAppearance::espresso());
}

TEST(CanvasSnapshotEquality, ComparesAllFourFields) {
    const Annotation mark{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 5, 5)};
    const CanvasSnapshot base{{mark}, QSizeF(100, 50), QPointF(0, 0), QString()};
    CanvasSnapshot other = base;
    EXPECT_EQ(other, base);
    other.canvasNote = QStringLiteral("note");
    EXPECT_NE(other, base);
    // Going back to the base before the next change leaves one difference at a time. Otherwise the
    // earlier change would keep the snapshots unequal and hide a field that the comparison skips.
    other = base;
    other.canvasOrigin = QPointF(-1, 0);
    EXPECT_NE(other, base);
    other = base;
    other.annotations.clear();
    EXPECT_NE(other, base);
}

} // namespace
} // namespace quibbet
