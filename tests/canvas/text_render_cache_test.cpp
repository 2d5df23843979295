/*
 * Checks that drawing text through TextRenderCache gives the same picture as drawing it directly,
 * and that a changed text or offset is drawn afresh. Both routes paint onto equal white images,
 * and the results are judged by the largest difference in a colour channel: small where pictures
 * must match, large where they must differ.
 */
#include "canvas/text_render_cache.h"

#include "rendering/annotation_drawing.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// The buffer grows with the ratio while the logical size stays 400 by 200: ratio 2 gives 800 by
// 400 pixels.
QImage blank(double ratio) {
    QImage image(QSize(400, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// Walks the pixels of a, so b must be at least as large. Alpha is not compared.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

Annotation sample() {
    Annotation text{.kind = AnnotationKind::text,
                    .rect = QRectF(10, 10, 300, 80),
                    .text = QStringLiteral("Shadowed words"),
                    .fontSize = 36,
                    .textAppearance = TextAppearance::fromPreset(TextStylePreset::callout, 36)};
    text.textAppearance.outlinesText = true;
    text.textAppearance.shadowsText = true;
    return text;
}

TEST(TextRenderCache, DrawsWhatDirectDrawingDraws) {
    struct Case {
        double ratio;
        double scale;
        QPointF offset;
    };
    const Case cases[] = {
        {1, 1, {0, 0}}, {1, 0.37, {13.3, 7.71}}, {2, 0.8, {5.25, 3.125}}, {2, 1.5, {-20.4, -3.3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio * 1000 + c.scale);
        // A fresh cache per case, so the size of 1 below counts this draw alone.
        TextRenderCache cache;
        QImage cached = blank(c.ratio);
        QImage direct = blank(c.ratio);
        {
            // The inner block destroys the painter, ending painting before the pixels are read.
            QPainter painter(&cached);
            painter.setRenderHint(QPainter::Antialiasing);
            cache.draw(painter, sample(), c.scale, c.offset);
        }
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            AnnotationDrawing::drawScaledText(painter, sample(), c.scale, c.offset);
        }
        // Compositing through a premultiplied layer rounds a level or two apart.
        EXPECT_LE(largestDifference(cached, direct), 4);
        EXPECT_EQ(cache.size(), 1);
    }
}

TEST(TextRenderCache, AChangedTextOrPlaceIsRenderedAgain) {
    TextRenderCache cache;
    // The same annotation serves all three draws, so its id stays equal and only text or offset
    // varies.
    Annotation text = sample();
    QImage first = blank(1);
    {
        QPainter painter(&first);
        cache.draw(painter, text, 1, QPointF());
    }
    text.text = QStringLiteral("Other words");
    QImage second = blank(1);
    {
        QPainter painter(&second);
        cache.draw(painter, text, 1, QPointF());
    }
    EXPECT_GT(largestDifference(first, second), 100);
    QImage moved = blank(1);
    {
        QPainter painter(&moved);
        // Only the offset differs from the previous draw; reusing that picture unmoved would give
        // a difference of 0.
        cache.draw(painter, text, 1, QPointF(0.5, 0));
    }
    EXPECT_GT(largestDifference(second, moved), 20);

    cache.upkeep({});
    EXPECT_EQ(cache.size(), 0);
}

} // namespace
} // namespace quibbet
