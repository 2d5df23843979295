/*
 * Scales and moves annotations, then compares the results with values worked out by hand. One
 * sample with its lengths filled in serves the first two tests, while the sticker test builds its
 * own data because a sticker's rectangle follows from its artwork and note.
 */
#include "geometry/annotation_transforms.h"

#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// The rectangle has a negative size on purpose, so the tests can tell whether a transform
// standardises it.
Annotation everyLength() {
    TextAppearance appearance = TextAppearance::fromPreset(TextStylePreset::callout, 20);
    appearance.borderWidth = 2;
    appearance.cornerRadius = 5;
    appearance.padding = QSizeF(10, 6);
    return Annotation{.kind = AnnotationKind::text,
                      .rect = {40, 60, -20, -10},
                      .start = {1, 2},
                      .end = {3, 4},
                      .strokeWidth = 6,
                      .blurRadius = 10,
                      .fontSize = 20,
                      .arrowControlPoint = QPointF(5, 6),
                      .textAppearance = appearance};
}

TEST(AnnotationTransforms, ScaledMultipliesEveryLengthButTheBlurRadius) {
    const Annotation a = everyLength();
    const Annotation s = scaled(a, 2);
    // {40, 60, -20, -10} standardises to {20, 50, 20, 10}, and doubling that gives the expected
    // rectangle.
    EXPECT_EQ(s.rect, QRectF(40, 100, 40, 20)); // standardised first
    EXPECT_EQ(s.start, QPointF(2, 4));
    EXPECT_EQ(s.end, QPointF(6, 8));
    EXPECT_EQ(*s.arrowControlPoint, QPointF(10, 12));
    EXPECT_EQ(s.strokeWidth, 12);
    EXPECT_EQ(s.fontSize, 40);
    EXPECT_EQ(s.textAppearance.borderWidth, 4);
    EXPECT_EQ(s.textAppearance.cornerRadius, 10);
    EXPECT_EQ(s.textAppearance.padding, QSizeF(20, 12));
    EXPECT_EQ(s.blurRadius, 10);
    EXPECT_EQ(s.id, a.id);
}

TEST(AnnotationTransforms, TranslatedMovesPositionsOnly) {
    const Annotation a = everyLength();
    const Annotation t = translated(a, {10, -5});
    Annotation expected = a;
    // Unlike scaling, moving keeps the negative size: only the origin goes from (40, 60) to (50,
    // 55).
    expected.rect = QRectF(50, 55, -20, -10);
    expected.start = QPointF(11, -3);
    expected.end = QPointF(13, -1);
    expected.arrowControlPoint = QPointF(15, 1);
    // Comparing with an altered copy of the input also checks that the stroke, font size and blur
    // radius stayed as they were.
    EXPECT_EQ(t, expected);
}

TEST(AnnotationTransforms, StickerDataMovesAndScalesWithTheAnnotation) {
    StickerAnnotationData data{.assetID = "happy",
                               .artworkFrame = {100, 100, 50, 40},
                               .textBoxEnabled = true,
                               .notePosition = StickerNotePosition::right,
                               .message = "Hi",
                               .noteWidth = 120,
                               .fontSize = 16};
    // Has to run before the data is copied into the annotation, since the expectations below start
    // from data.noteOrigin.
    StickerNoteGeometry::positionNote(data);
    // The rectangle starts out empty, so the two checks on rect pass only if each transform works
    // it out again from the changed sticker data.
    const Annotation sticker{.kind = AnnotationKind::sticker, .rect = {}, .sticker = data};

    const Annotation moved = translated(sticker, {10, 20});
    EXPECT_EQ(moved.sticker->artworkFrame, QRectF(110, 120, 50, 40));
    EXPECT_EQ(moved.sticker->noteOrigin, data.noteOrigin + QPointF(10, 20));
    EXPECT_EQ(moved.rect, StickerNoteGeometry::paintedBounds(*moved.sticker));

    const Annotation big = scaled(sticker, 2);
    EXPECT_EQ(big.sticker->artworkFrame, QRectF(200, 200, 100, 80));
    EXPECT_EQ(big.sticker->noteOrigin, data.noteOrigin * 2);
    EXPECT_EQ(big.sticker->noteWidth, 240);
    EXPECT_EQ(big.sticker->fontSize, 32);
    EXPECT_EQ(big.rect, StickerNoteGeometry::paintedBounds(*big.sticker));
}

} // namespace
} // namespace quibbet
