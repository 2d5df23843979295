/*
 * Checks how a sticker's note is measured and placed against its artwork. Padding and overlap come
 * from the artwork, the text width follows from them, and the wrapped text gives the note's
 * height. positionNote stores the resulting position in the sticker, after which noteRect,
 * textRect and paintedBounds can be compared. Notes above or below spend the overlap on height,
 * notes at the sides spend it on width.
 */
#include "geometry/sticker_note_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quibbet {
namespace {

using namespace StickerNoteGeometry;

// Artwork 100 wide: padding 8, overlap 12.
StickerAnnotationData sticker(StickerNotePosition position, const QString& message = "Hi") {
    // The note's origin is not set here, so a test that looks at positions must call positionNote
    // or set the origin itself.
    return StickerAnnotationData{.assetID = "happy",
                                 .artworkFrame = {0, 0, 100, 100},
                                 .textBoxEnabled = true,
                                 .notePosition = position,
                                 .message = message,
                                 .noteWidth = 200,
                                 .fontSize = 20};
}

const QString longMessage = "A message long enough to need several lines in a note of this width";

TEST(StickerNote, PaddingOverlapAndTextWidthFollowTheArtwork) {
    const StickerAnnotationData s = sticker(StickerNotePosition::right);
    EXPECT_DOUBLE_EQ(padding(s), 8);
    EXPECT_DOUBLE_EQ(overlap(s), 12);
    // A note at the side loses the overlap strip from its text width, 200 - 12 - 16 = 172. One
    // above the artwork loses only the padding on both sides, 184.
    EXPECT_DOUBLE_EQ(noteTextWidth(s), 200 - 12 - 16);
    EXPECT_DOUBLE_EQ(noteTextWidth(sticker(StickerNotePosition::top)), 200 - 16);
    StickerAnnotationData narrow = s;
    // 50 - 12 - 16 would leave 22, so the minimum text width takes over.
    narrow.noteWidth = 50;
    EXPECT_DOUBLE_EQ(noteTextWidth(narrow), minimumTextWidth);
}

TEST(StickerNote, OneLineHeightAndEmptyMessageMeasuresLikeASpace) {
    for (StickerNotePosition position : {StickerNotePosition::top, StickerNotePosition::right,
                                         StickerNotePosition::bottom, StickerNotePosition::left}) {
        SCOPED_TRACE(static_cast<int>(position));
        const StickerAnnotationData s = sticker(position);
        const double line = noteLineHeight(s);
        // A 20-pixel font must give a real line height; with a collapsed one the sums below could
        // hold without measuring text.
        ASSERT_GT(line, 15);
        const double overlapAboveOrBelow =
            (position == StickerNotePosition::top || position == StickerNotePosition::bottom) ? 12
                                                                                              : 0;
        // The text height is rounded up to whole pixels before the padding of 2 * 8 and the
        // overlap are added.
        EXPECT_DOUBLE_EQ(measuredNoteHeight(s), 16 + std::ceil(line) + overlapAboveOrBelow);
        EXPECT_DOUBLE_EQ(measuredNoteHeight(sticker(position, "")), measuredNoteHeight(s));
        EXPECT_GT(measuredNoteHeight(sticker(position, longMessage)), measuredNoteHeight(s) + line);
    }
}

TEST(StickerNote, ExplicitLineBreaksAddLines) {
    const StickerAnnotationData one = sticker(StickerNotePosition::left, "a");
    // The pair \r\n counts as one break, so this message has three lines, not four.
    const StickerAnnotationData three = sticker(StickerNotePosition::left, "a\nb\r\nc");
    const double line = noteLineHeight(one);
    // Both heights are rounded up to whole pixels, so their difference can be off by almost one.
    EXPECT_NEAR(measuredNoteHeight(three) - measuredNoteHeight(one), 2 * line, 1.01);
}

TEST(StickerNote, PlacementOnEverySideOverlapsTheArtworkByTheStrip) {
    struct Case {
        StickerNotePosition position;
        QRectF textInNote; // offsets from the note's edges: left, top, -right, -bottom
    };
    const Case cases[] = {
        {StickerNotePosition::top, {8, 8, 8, 20}},
        {StickerNotePosition::right, {20, 8, 8, 8}},
        {StickerNotePosition::bottom, {8, 20, 8, 8}},
        {StickerNotePosition::left, {8, 8, 20, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        StickerAnnotationData s = sticker(c.position);
        // This writes the note's position into s and has to come before the rectangles are read.
        positionNote(s);
        const QRectF note = noteRect(s);
        const double height = measuredNoteHeight(s);
        EXPECT_EQ(note.size(), QSizeF(200, height));

        switch (c.position) {
        case StickerNotePosition::top:
            // The note is centred on x = 50, so its left edge is 50 - 200 / 2 = -50. Its bottom
            // edge lies at 12, inside the artwork by the overlap.
            EXPECT_EQ(note.topLeft(), QPointF(-50, 12 - height));
            break;
        case StickerNotePosition::bottom:
            EXPECT_EQ(note.topLeft(), QPointF(-50, 88));
            break;
        case StickerNotePosition::right:
            EXPECT_DOUBLE_EQ(note.left(), 88);
            // One line is centred on the artwork's middle (up to rounding the
            // text height to whole pixels).
            EXPECT_NEAR(note.center().y(), 50, 0.5);
            break;
        case StickerNotePosition::left:
            // The note's right edge lies 12 inside the artwork, so its left edge is 12 - 200 =
            // -188.
            EXPECT_DOUBLE_EQ(note.left(), -188);
            EXPECT_NEAR(note.center().y(), 50, 0.5);
            break;
        }

        const QRectF text = textRect(s);
        EXPECT_DOUBLE_EQ(text.left() - note.left(), c.textInNote.left());
        EXPECT_DOUBLE_EQ(text.top() - note.top(), c.textInNote.top());
        // The table stores plain offsets in a QRectF, so width() here is the right offset and
        // height() the bottom one. The side that touches the artwork has 8 + 12 = 20, the others
        // 8.
        EXPECT_NEAR(note.right() - text.right(), c.textInNote.width(), 1e-9);
        EXPECT_NEAR(note.bottom() - text.bottom(), c.textInNote.height(), 1e-9);
        // The text stays off the artwork; only the strip overlaps it.
        EXPECT_FALSE(text.intersects(s.artworkFrame));
        EXPECT_TRUE(note.intersects(s.artworkFrame));

        EXPECT_EQ(paintedBounds(s), s.artworkFrame.united(note));
        // Without its text box the note no longer counts towards the painted area, although its
        // position is still stored.
        s.textBoxEnabled = false;
        EXPECT_EQ(paintedBounds(s), s.artworkFrame);
    }
}

TEST(StickerNote, NotesBesideTheArtworkGrowUpward) {
    for (StickerNotePosition position : {StickerNotePosition::left, StickerNotePosition::right}) {
        StickerAnnotationData oneLine = sticker(position);
        StickerAnnotationData severalLines = sticker(position, longMessage);
        positionNote(oneLine);
        positionNote(severalLines);
        // The bottom edge stays where a single centred line puts it, so typing more text moves
        // only the top edge.
        EXPECT_DOUBLE_EQ(noteRect(severalLines).bottom(), noteRect(oneLine).bottom());
        EXPECT_LT(noteRect(severalLines).top(), noteRect(oneLine).top());
    }
}

TEST(StickerNote, TextRectKeepsAtLeastOnePixel) {
    StickerAnnotationData s = sticker(StickerNotePosition::left);
    s.noteWidth = 10; // narrower than padding and overlap
    // 10 - 12 - 16 is negative. The rectangle has its own floor of one pixel, separate from the
    // minimum text width used for measuring.
    EXPECT_DOUBLE_EQ(textRect(s).width(), 1);
}

TEST(StickerNote, TranslateAndScale) {
    StickerAnnotationData s = sticker(StickerNotePosition::bottom);
    s.noteOrigin = QPointF(3, 4);
    translate(s, {10, 20});
    EXPECT_EQ(s.artworkFrame, QRectF(10, 20, 100, 100));
    EXPECT_EQ(s.noteOrigin, QPointF(13, 24));
    // Scaling is about canvas point (0, 0), not the artwork's corner, so positions shrink with the
    // sizes: the artwork moves from (10, 20) to (5, 10).
    scale(s, 0.5);
    EXPECT_EQ(s.artworkFrame, QRectF(5, 10, 50, 50));
    EXPECT_EQ(s.noteOrigin, QPointF(6.5, 12));
    EXPECT_EQ(s.noteWidth, 100);
    EXPECT_EQ(s.fontSize, 10);
}

} // namespace
} // namespace quibbet
