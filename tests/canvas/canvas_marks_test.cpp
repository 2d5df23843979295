// The numbered steps, highlighter, pen and crop through the real canvas:
// made, selected, moved, resized, undone and redone by pointer and keys, and
// checked in the pixels of the saved image where a fault would show.

#include "canvas_test_support.h"

#include "geometry/annotation_geometry.h"
#include "geometry/canvas_hit_test.h"
#include "rendering/annotation_drawing.h"
#include "rendering/image_rendering.h"
#include "stickers/sticker_catalog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <cmath>

namespace quibbet::test {
namespace {

class CanvasMarksTest : public CanvasTest {
protected:
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(view.get(), &event);
    }
    // Opens a white image with a black bar across it at y 100...120 (a line
    // of text, as far as a highlighter is concerned).
    void openPaper() {
        QImage paper(400, 300, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.fillRect(QRect(0, 100, 400, 20), Qt::black);
        painter.end();
        const QString path = files.filePath(QStringLiteral("paper.png"));
        ASSERT_TRUE(paper.save(path));
        ASSERT_TRUE(test::openAndWait(model, path));
        view->refresh();
    }
    // The image the model saves, read back from the file.
    QImage saved() {
        const QStringList written = model.saveCanvas(files.path(), QStringLiteral("saved"));
        EXPECT_FALSE(written.isEmpty());
        return written.isEmpty() ? QImage() : QImage(written.front());
    }
    std::vector<Annotation> ofKind(AnnotationKind kind) const {
        std::vector<Annotation> result;
        for (const Annotation& a : model.annotations()) {
            if (a.kind == kind) {
                result.push_back(a);
            }
        }
        return result;
    }
    std::vector<int> stepNumbers() const {
        std::vector<int> numbers;
        for (const Annotation& a : ofKind(AnnotationKind::step)) {
            numbers.push_back(a.stepNumber);
        }
        return numbers;
    }
};

bool near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// --- Numbered steps ------------------------------------------------------------

TEST_F(CanvasMarksTest, StepsCountUpAndRenumberWhenOneGoesAndComesBack) {
    model.setActiveTool(AnnotationTool::step);
    for (const double x : {60.0, 160.0, 260.0}) {
        press(at(x, 60));
        release(at(x, 60));
    }
    ASSERT_EQ(stepNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model.activeTool(), AnnotationTool::step);
    const std::vector<Annotation> three = model.annotations();
    const double side = model.defaultStepSize();
    EXPECT_EQ(three[0].rect, QRectF(60 - side / 2, 60 - side / 2, side, side));

    // Clicking the first one with the step tool selects it; Delete removes it.
    press(at(60, 60));
    release(at(60, 60));
    ASSERT_EQ(model.selectedAnnotationID(), three[0].id);
    key(Qt::Key_Delete);
    ASSERT_EQ(stepNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(model.annotations()[0].id, three[1].id);

    // The saved image shows "1" where the second step now stands: the same
    // pixels as a lone step 1 drawn there.
    const QImage image = saved().convertToFormat(QImage::Format_ARGB32);
    Annotation lone = model.annotations()[0];
    auto alone = [&](const Annotation& step) {
        return ImageRendering::render(model.image(), model.imageSize(), model.canvasOrigin(),
                                      {step})
            .value()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QRect around = lone.rect.toAlignedRect();
    auto sameAround = [&](const QImage& other) {
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (image.pixel(x, y) != other.pixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(sameAround(alone(lone)));
    lone.stepNumber = 2;
    EXPECT_FALSE(sameAround(alone(lone))) << "the number drawn must matter";

    model.undo();
    EXPECT_EQ(model.annotations(), three);
    model.redo();
    EXPECT_EQ(stepNumbers(), (std::vector<int>{1, 2}));
}

TEST_F(CanvasMarksTest, AStepMovesAndStaysRoundWhenItsCornerIsDragged) {
    model.setActiveTool(AnnotationTool::step);
    press(at(100, 100));
    release(at(100, 100));
    const Annotation step = model.annotations().back();
    const QRectF box = step.rect;
    ASSERT_TRUE(
        CanvasHitTest::hits(step, at(100, 100), view->viewport(), StickerCatalog::shared()));
    // The corner of the box lies outside the circle.
    model.setActiveTool(AnnotationTool::select);
    model.setSelectedAnnotationID(std::nullopt);
    EXPECT_EQ(CanvasHitTest::hitTestAnnotation(model.annotations(),
                                               at(box.left() + 1, box.top() + 1), view->viewport(),
                                               StickerCatalog::shared()),
              nullptr);

    drag(at(100, 100), at(130, 120));
    EXPECT_EQ(model.annotations().back().rect, box.translated(30, 20));
    const QRectF moved = model.annotations().back().rect;

    // Its corner handle, dragged mostly sideways: the box grows evenly.
    drag(at(moved.right(), moved.bottom()), at(moved.right() + 40, moved.bottom() + 10));
    const QRectF grown = model.annotations().back().rect;
    EXPECT_DOUBLE_EQ(grown.width(), grown.height());
    EXPECT_GT(grown.width(), moved.width());
    EXPECT_EQ(grown.topLeft(), moved.topLeft());
    // An edge handle is not offered: the press there moves the step instead.
    drag(at(grown.center().x(), grown.bottom()), at(grown.center().x(), grown.bottom() + 30));
    EXPECT_DOUBLE_EQ(model.annotations().back().rect.width(), grown.width());

    model.undo();
    model.undo();
    EXPECT_EQ(model.annotations().back().rect, moved);
    model.redo();
    EXPECT_EQ(model.annotations().back().rect, grown);
}

// --- Highlighter -------------------------------------------------------------

TEST_F(CanvasMarksTest, TheHighlighterMultipliesOntoThePaperAndNeverDarkensItself) {
    openPaper();
    model.setActiveTool(AnnotationTool::highlighter);
    // Shift keeps it level although the hand wobbles.
    press(at(40, 110));
    moveTo(at(200, 104), Qt::ShiftModifier);
    moveTo(at(360, 116), Qt::ShiftModifier);
    release(at(360, 116));
    ASSERT_EQ(ofKind(AnnotationKind::highlighter).size(), 1u);
    const Annotation band = ofKind(AnnotationKind::highlighter).front();
    EXPECT_EQ(band.start, QPointF(40, 110));
    EXPECT_EQ(band.end, QPointF(360, 110));
    EXPECT_EQ(band.color, RGBA::highlighterYellow());
    const double w = model.defaultHighlighterWidth();
    EXPECT_EQ(band.strokeWidth, w);

    const QImage image = saved();
    const QColor yellow = RGBA::highlighterYellow().toQColor();
    // Over the paper: the ink's own colour, the same all along the band.
    for (const int x : {45, 120, 200, 355}) {
        EXPECT_TRUE(near(image.pixelColor(x, 99), yellow)) << x;
        EXPECT_TRUE(near(image.pixelColor(x, int(110 - w / 2) + 1), yellow)) << x;
    }
    // Over the text: still black, readable.
    EXPECT_TRUE(near(image.pixelColor(200, 110), Qt::black));
    // Flat ends: nothing before the start, beyond the end or off its sides.
    EXPECT_TRUE(near(image.pixelColor(37, 99), Qt::white));
    EXPECT_TRUE(near(image.pixelColor(363, 99), Qt::white));
    EXPECT_TRUE(near(image.pixelColor(200, int(110 - w / 2) - 2), Qt::white));
}

TEST_F(CanvasMarksTest, AHighlighterBandMovesByItsEndsAndAsAWhole) {
    openPaper();
    model.setActiveTool(AnnotationTool::highlighter);
    drag(at(40, 200), at(240, 200));
    const Annotation band = model.annotations().back();
    ASSERT_EQ(band.kind, AnnotationKind::highlighter);
    ASSERT_EQ(model.selectedAnnotationID(), band.id);

    // The end handle.
    drag(at(240, 200), at(300, 220));
    EXPECT_EQ(model.annotations().back().end, QPointF(300, 220));
    EXPECT_EQ(model.annotations().back().start, QPointF(40, 200));
    // The whole band, grabbed in the middle but off its centre line.
    model.setActiveTool(AnnotationTool::select);
    drag(at(100, 210), at(100, 180));
    const Annotation moved = model.annotations().back();
    EXPECT_EQ(moved.start, QPointF(40, 170));
    EXPECT_EQ(moved.end, QPointF(300, 190));
    EXPECT_EQ(moved.rect, AnnotationGeometry::paintedBounds(moved));

    model.undo();
    EXPECT_EQ(model.annotations().back().start, QPointF(40, 200));
    model.undo();
    EXPECT_EQ(model.annotations().back().end, QPointF(240, 200));
    model.redo();
    model.redo();
    EXPECT_EQ(model.annotations().back(), moved);
}

// --- Pen ---------------------------------------------------------------------

TEST_F(CanvasMarksTest, APenStrokeFollowsThePointerThroughItsPoints) {
    openPaper();
    model.setActiveTool(AnnotationTool::pen);
    const QPointF centre(200, 200);
    press(at(centre.x() + 60, centre.y()));
    // A circle of radius 60, and between its points a jitter of half a point
    // that the stroke must not keep.
    for (int i = 1; i <= 48; ++i) {
        const double angle = 2 * M_PI * i / 48;
        const QPointF p = centre + 60 * QPointF(std::cos(angle), std::sin(angle));
        moveTo(at(p.x(), p.y()));
        moveTo(at(p.x() + 0.5, p.y()));
    }
    release(at(centre.x() + 60, centre.y()));
    ASSERT_EQ(ofKind(AnnotationKind::pen).size(), 1u);
    const Annotation pen = ofKind(AnnotationKind::pen).front();
    EXPECT_EQ(pen.points.size(), 49u);
    EXPECT_EQ(pen.strokeWidth, model.defaultPenWidth());
    EXPECT_NEAR(pen.rect.width(), 120 + pen.strokeWidth, 2);

    const QImage image = saved();
    const QColor ink = pen.color.toQColor();
    for (int i = 0; i < 48; i += 5) {
        const double angle = 2 * M_PI * (i + 0.5) / 48; // between two kept points
        const QPointF p = centre + 60 * QPointF(std::cos(angle), std::sin(angle));
        EXPECT_TRUE(near(image.pixelColor(p.toPoint()), ink, 40)) << i;
    }
    EXPECT_TRUE(near(image.pixelColor(centre.toPoint()), Qt::white));

    // Moving takes every point along; a handle stretches the whole path.
    model.setActiveTool(AnnotationTool::select);
    // Grabbed on the stroke, away from the handles of its box.
    const QPointF onStroke = centre + 60 * QPointF(std::cos(M_PI / 4), std::sin(M_PI / 4));
    drag(at(onStroke.x(), onStroke.y()), at(onStroke.x() + 20, onStroke.y() + 10));
    const Annotation moved = ofKind(AnnotationKind::pen).front();
    EXPECT_EQ(moved.points.front(), pen.points.front() + QPointF(20, 10));
    const QRectF box = moved.rect;
    drag(at(box.right(), box.bottom()), at(box.right() + 60, box.bottom()));
    const Annotation wide = ofKind(AnnotationKind::pen).front();
    EXPECT_NEAR(wide.rect.width(), box.width() + 60, 1);
    EXPECT_NEAR(wide.rect.height(), box.height(), 1);
    EXPECT_EQ(wide.strokeWidth, pen.strokeWidth);
    EXPECT_EQ(wide.points.size(), pen.points.size());

    model.undo();
    EXPECT_EQ(ofKind(AnnotationKind::pen).front(), moved);
    model.undo();
    EXPECT_EQ(ofKind(AnnotationKind::pen).front(), pen);
    model.redo();
    model.redo();
    EXPECT_EQ(ofKind(AnnotationKind::pen).front(), wide);
}

TEST_F(CanvasMarksTest, APenClickWithoutADragPlacesNothing) {
    model.setActiveTool(AnnotationTool::pen);
    press(at(100, 100));
    moveTo(at(100.5, 100));
    release(at(100.5, 100));
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_FALSE(model.canUndo());
}

// --- Crop --------------------------------------------------------------------

TEST_F(CanvasMarksTest, CroppingCutsTheImageAndMovesTheMarksAsOneStep) {
    const Annotation step = place(Annotation{
        .kind = AnnotationKind::step, .rect = QRectF(80, 60, 40, 40), .color = RGBA::white()});
    const Annotation outside =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(320, 220, 40, 30)});
    const Annotation blur =
        place(Annotation{.kind = AnnotationKind::blur, .rect = QRectF(200, 150, 100, 100)});
    const QImage before = model.image();
    model.setActiveTool(AnnotationTool::crop);
    // The crop tool passes over the marks: none lights up under the pointer.
    hover(at(100, 80));
    EXPECT_FALSE(view->hoveredAnnotationID().has_value());

    drag(at(50, 40), at(240, 190));
    ASSERT_EQ(model.cropSelection(), QRectF(50, 40, 190, 150));
    // The handle at the bottom right adjusts it; dragging inside moves it.
    drag(at(240, 190), at(250, 200));
    EXPECT_EQ(model.cropSelection(), QRectF(50, 40, 200, 160));
    drag(at(150, 120), at(140, 110));
    EXPECT_EQ(model.cropSelection(), QRectF(40, 30, 200, 160));
    drag(at(140, 110), at(150, 120));
    ASSERT_EQ(model.cropSelection(), QRectF(50, 40, 200, 160));
    EXPECT_TRUE(model.annotations().size() == 3 && !model.canRedo());

    key(Qt::Key_Return);
    EXPECT_FALSE(model.cropSelection().has_value());
    EXPECT_EQ(model.image().size(), QSize(200, 160));
    EXPECT_EQ(model.imageSize(), QSizeF(200, 160));
    EXPECT_EQ(model.canvasOrigin(), QPointF(0, 0));
    EXPECT_EQ(model.image().pixelColor(0, 0), before.pixelColor(50, 40));
    ASSERT_EQ(model.annotations().size(), 2u); // the square lay wholly outside
    EXPECT_EQ(model.annotations()[0].id, step.id);
    EXPECT_EQ(model.annotations()[0].rect, QRectF(30, 20, 40, 40));
    // The blur patch stops at the new edge and blurs what remains of it.
    EXPECT_EQ(model.annotations()[1].rect, QRectF(150, 110, 50, 50));

    const QImage image = saved();
    EXPECT_EQ(image.size(), QSize(200, 160));
    model.copyAnnotatedImage();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(QImage::fromData(copied->data(QStringLiteral("image/png"))).size(), QSize(200, 160));
    // Inside the white circle, above its number.
    EXPECT_TRUE(near(image.pixelColor(50, 24), Qt::white)) << "the step in its new place";

    model.undo();
    EXPECT_EQ(model.image().cacheKey(), before.cacheKey());
    EXPECT_EQ(model.imageSize(), QSizeF(400, 300));
    EXPECT_EQ(model.annotations().size(), 3u);
    EXPECT_EQ(model.annotations()[1], outside);
    EXPECT_EQ(model.annotations()[2], blur);
    model.redo();
    EXPECT_EQ(model.image().size(), QSize(200, 160));
    EXPECT_EQ(model.annotations().size(), 2u);
}

TEST_F(CanvasMarksTest, EscapeOrAnotherToolLetsTheCropRectangleGo) {
    model.setActiveTool(AnnotationTool::crop);
    drag(at(50, 40), at(240, 190));
    ASSERT_TRUE(model.cropSelection().has_value());
    key(Qt::Key_Escape);
    EXPECT_FALSE(model.cropSelection().has_value());

    drag(at(50, 40), at(240, 190));
    model.setActiveTool(AnnotationTool::arrow);
    EXPECT_FALSE(model.cropSelection().has_value());
    // A click is no rectangle, and Enter then does nothing.
    model.setActiveTool(AnnotationTool::crop);
    press(at(100, 100));
    release(at(100, 100));
    EXPECT_FALSE(model.cropSelection().has_value());
    key(Qt::Key_Return);
    EXPECT_EQ(model.image().size(), QSize(400, 300));
    EXPECT_FALSE(model.canUndo());
}

} // namespace
} // namespace quibbet::test
