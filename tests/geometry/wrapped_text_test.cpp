#include "geometry/wrapped_text.h"

#include "geometry/annotation_font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quibbet {
namespace {

class WrappedTextTest : public testing::Test {
protected:
    const QFont font = annotationFont(40, AnnotationFontWeight::regular);
};

TEST_F(WrappedTextTest, EveryKindOfLineBreakStartsALine) {
    const double oneLine = WrappedText("ab", font, 1000).usedRect().height();
    EXPECT_NEAR(oneLine, lineHeight(font), 1e-6);
    for (const char* text : {"a\nb", "a\r\nb", "a\rb"}) {
        SCOPED_TRACE(text);
        EXPECT_NEAR(WrappedText(text, font, 1000).usedRect().height(), 2 * oneLine, 1e-6);
    }
    // A trailing break opens an empty last line, where the caret goes.
    EXPECT_NEAR(WrappedText("a\n", font, 1000).usedRect().height(), 2 * oneLine, 1e-6);
}

TEST_F(WrappedTextTest, UsedWidthIsTheWidestLineWithoutTrailingSpaces) {
    const QFontMetricsF metrics(font);
    const WrappedText text("wide words\nw", font, 1000);
    EXPECT_NEAR(text.usedRect().width(), metrics.horizontalAdvance("wide words"), 1);
    // Spaces where a line wraps hang in the margin; spaces the user typed at
    // the end of the text take room, so the box grows as they are typed.
    const WrappedText wrapped("word   longer", font, metrics.horizontalAdvance("longer") + 1);
    EXPECT_NEAR(wrapped.usedRect().width(), metrics.horizontalAdvance("longer"), 1);
    EXPECT_NEAR(WrappedText("word   ", font, 1000).usedRect().width(),
                metrics.horizontalAdvance("word   "), 1);
    // A word wider than the line is broken rather than left to overflow.
    const WrappedText broken("wwwwwwwwww", font, metrics.horizontalAdvance("www") + 1);
    EXPECT_LE(broken.usedRect().width(), broken.width());
    EXPECT_GE(broken.usedRect().height(), 3 * lineHeight(font) - 1e-6);
}

TEST_F(WrappedTextTest, GlyphOutlinesSitWhereTheTextIsLaidOut) {
    const WrappedText text("Hi", font, 1000);
    const QRectF at0 = text.glyphOutlines().boundingRect();
    ASSERT_FALSE(at0.isEmpty());
    EXPECT_GE(at0.top(), -1);
    EXPECT_LE(at0.bottom(), text.usedRect().bottom() + 1);
    EXPECT_LE(at0.right(), text.usedRect().right() + 1);
    const QRectF moved = text.glyphOutlines({100, 50}).boundingRect();
    EXPECT_NEAR(moved.left() - at0.left(), 100, 1e-6);
    EXPECT_NEAR(moved.top() - at0.top(), 50, 1e-6);
}

TEST_F(WrappedTextTest, GlyphOutlinesDoNotDependOnTextDrawnBefore) {
    // Text drawn through the painter's glyph cache (as an editor widget does)
    // loads glyphs at fractional pixel positions from the same font file; the
    // outlines taken afterwards must be the same, or an export would differ
    // with what the process happened to draw before.
    const WrappedText text("Typed words Wq", font, 1000);
    const QPainterPath fresh = text.glyphOutlines();
    for (const double x : {10.25, 20.5, 30.75}) {
        SCOPED_TRACE(x);
        QImage canvas(200, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            painter.setFont(annotationFont(20, AnnotationFontWeight::regular));
            painter.drawText(QPointF(x, 40), QStringLiteral("Typed words Wq"));
        }
        const QPainterPath again = text.glyphOutlines();
        ASSERT_EQ(again.elementCount(), fresh.elementCount());
        double moved = 0;
        for (int i = 0; i < fresh.elementCount(); ++i) {
            const QPointF d = QPointF(again.elementAt(i)) - QPointF(fresh.elementAt(i));
            moved = std::max(moved, std::hypot(d.x(), d.y()));
        }
        EXPECT_EQ(moved, 0) << "outline points moved by up to this many pixels";
    }
}

} // namespace
} // namespace quibbet
