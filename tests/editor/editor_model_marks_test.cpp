// The model's side of the numbered steps and of cropping.

#include "fake_editor_services.h"

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Checks how an EditorModel numbers its step marks and how it crops. The fixture builds the model
// on fake prompts and a recording telemetry sink. The numbering test works on a model with no
// document loaded, while the crop tests first open a gradient image whose colours tell where each
// pixel came from. Each test drives the model through its public calls and compares marks, image,
// canvas and history afterwards.
class EditorModelMarksTest : public ::testing::Test {
protected:
    // Declared before the model, which is built from it and keeps a pointer to its telemetry;
    // members are destroyed in reverse, so it also outlives the model.
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};

    // A 100 x 80 image whose pixel (x, y) has red x and green y.
    void openGradient() {
        // qRgb gives full alpha, so premultiplied storage keeps the colours exact, and both
        // coordinates stay below 256 and fit a channel.
        QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                image.setPixel(x, y, qRgb(x, y, 0));
            }
        }
        // The canvas has the image's size and its origin at zero, so canvas coordinates equal
        // pixel coordinates.
        model.loadDocument(image, CanvasSnapshot{{}, QSizeF(100, 80), QPointF(0, 0), {}},
                           std::nullopt, false);
    }
    // Leaves stepNumber unset, so the numbers the tests read come from the model.
    static Annotation step(double x) {
        return Annotation{.kind = AnnotationKind::step, .rect = QRectF(x, 10, 20, 20)};
    }
    // Marks that are not steps give 0, which keeps positions here equal to positions in the
    // annotation list.
    std::vector<int> numbers() const {
        std::vector<int> result;
        for (const Annotation& a : model.annotations()) {
            result.push_back(a.kind == AnnotationKind::step ? a.stepNumber : 0);
        }
        return result;
    }
};

TEST_F(EditorModelMarksTest, StepsAreNumberedInDrawingOrderWhateverChangesTheList) {
    model.addAnnotation(step(10));
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(0, 0, 9, 9)});
    model.addAnnotation(step(40));
    model.addAnnotation(step(70));
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0, 2, 3}));

    // Index 2 is the second step, because the square sits at 1. Deleting it moves the last step
    // from 3 down to 2.
    const QUuid second = model.annotations()[2].id;
    model.setSelectedAnnotationID(second);
    model.deleteSelected();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0, 2}));
    model.undo();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(model.annotations()[2].id, second);
    // Undoing an added step takes its number away; redoing gives it back.
    model.undo();
    // The deletion was already undone, so these two undos take back the steps at 70 and 40.
    model.undo();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0}));
    model.redo();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0, 2}));
    // A list set with stale numbers (a pasted or loaded one) is corrected.
    std::vector<Annotation> reordered = model.annotations();
    // The swapped list carries the numbers 2, 0, 1. The model must renumber by position and leave
    // the order alone, which the id check confirms.
    std::swap(reordered[0], reordered[2]);
    model.setAnnotations(reordered);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(model.annotations()[0].id, second);
}

TEST_F(EditorModelMarksTest, CroppingKeepsWholePixelsWithinTheCanvas) {
    // Edges are rounded, not sizes: 10.4 + 30.2 ends at 40.6, which becomes 41, so the width is 31
    // and not 30. A width of 0.4 from x 10 rounds both edges to 10 and leaves nothing to cut.
    const struct {
        const char* what;
        QRectF asked;
        std::optional<QRectF> cut; // none: refused
    } cases[] = {
        {"inside", QRectF(10, 20, 30, 40), QRectF(10, 20, 30, 40)},
        {"dragged backwards", QRectF(40, 60, -30, -40), QRectF(10, 20, 30, 40)},
        {"rounded to whole pixels", QRectF(10.4, 19.6, 30.2, 39.9), QRectF(10, 20, 31, 40)},
        {"clipped to the canvas", QRectF(-20, 50, 200, 100), QRectF(0, 50, 100, 30)},
        {"outside the canvas", QRectF(200, 200, 10, 10), std::nullopt},
        {"thinner than a pixel", QRectF(10, 10, 0.4, 30), std::nullopt},
        {"not a number", QRectF(NAN, 10, 20, 20), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one model, so loading must also drop the history and unsaved state of
        // the previous crop.
        openGradient();
        EXPECT_EQ(model.cropCanvas(c.asked), c.cut.has_value());
        if (!c.cut) {
            EXPECT_EQ(model.image().size(), QSize(100, 80));
            EXPECT_FALSE(model.canUndo());
            EXPECT_FALSE(model.hasUnsavedChanges());
            continue;
        }
        EXPECT_EQ(model.image().size(), c.cut->size().toSize());
        EXPECT_EQ(model.imageSize(), c.cut->size());
        // The gradient makes the new top left pixel name its old position: the clipped case must
        // show red 0 and green 50.
        EXPECT_EQ(model.image().pixel(0, 0), qRgb(int(c.cut->x()), int(c.cut->y()), 0));
        EXPECT_TRUE(model.hasUnsavedChanges());
        EXPECT_EQ(model.undoStack().size(), 1u);
        // The sink still holds the records of earlier cases, so the newest is the one compared.
        const std::vector<TelemetryRecord> cropped =
            telemetry.sink->records(TelemetryEvent::canvasCropped);
        ASSERT_FALSE(cropped.empty());
        EXPECT_EQ(cropped.back().attributes().at(TelemetryAttribute::imageWidth),
                  TelemetryValue::integer(qint64(c.cut->width())));
    }
}

TEST_F(EditorModelMarksTest, ACropMovesTheMarksAndGoesBackAndForthWithTheHistory) {
    openGradient();
    const Annotation inside{.kind = AnnotationKind::square, .rect = QRectF(30, 30, 10, 10)};
    const Annotation across{.kind = AnnotationKind::line, .start = {5, 5}, .end = {50, 50}};
    const Annotation outside{.kind = AnnotationKind::circle, .rect = QRectF(80, 2, 10, 10)};
    const Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 40, 40)};
    for (const Annotation& a : {inside, across, outside, blur}) {
        model.addAnnotation(a);
    }
    // A QImage copy shares its data and cache key, so equal keys later show that the history
    // brought back the same image, not a new cut.
    const QImage original = model.image();
    const CanvasSnapshot before = model.snapshot();
    ASSERT_TRUE(model.cropCanvas(QRectF(20, 20, 40, 40)));
    const QImage cropped = model.image();

    // The circle starts at x 80, beyond the crop's right edge at 60, and is dropped; the blur
    // therefore moves up to index 2.
    ASSERT_EQ(model.annotations().size(), 3u);
    EXPECT_EQ(model.annotations()[0].rect, QRectF(10, 10, 10, 10));
    // The line is shifted but not trimmed: 5 - 20 = -15 and 50 - 20 = 30.
    EXPECT_EQ(model.annotations()[1].start, QPointF(-15, -15));
    EXPECT_EQ(model.annotations()[1].end, QPointF(30, 30));
    EXPECT_EQ(model.annotations()[2].rect, QRectF(0, 0, 20, 20)); // cut at the edge
    // The line still reaches out of the new image, so the canvas grows
    // around it as it does for every mark that reaches outside.
    EXPECT_LT(model.canvasOrigin().x(), 0);
    EXPECT_EQ(model.image().size(), QSize(40, 40));

    // A later edit, then all the way back and forth.
    model.addAnnotation(Annotation{.kind = AnnotationKind::step, .rect = QRectF(5, 5, 10, 10)});
    model.undo();
    // The first undo removes the step, this one the crop, bringing back the circle and the full
    // blur as well as the image.
    model.undo();
    EXPECT_EQ(model.image().cacheKey(), original.cacheKey());
    EXPECT_EQ(model.snapshot(), before);
    model.redo();
    EXPECT_EQ(model.image().cacheKey(), cropped.cacheKey());
    model.redo();
    EXPECT_EQ(model.image().cacheKey(), cropped.cacheKey());
    // Three marks that survived the crop plus the step.
    EXPECT_EQ(model.annotations().size(), 4u);
    model.undo();
    model.undo();
    EXPECT_EQ(model.image().cacheKey(), original.cacheKey());
}

TEST_F(EditorModelMarksTest, TheCropRectangleBelongsToTheCropTool) {
    openGradient();
    model.setActiveTool(AnnotationTool::crop);
    EXPECT_FALSE(model.applyCrop());
    model.setCropSelection(QRectF(10, 10, 50, 50));
    // Choosing the crop tool again while it is active must keep the rectangle; switching to the
    // pen drops it.
    model.setActiveTool(AnnotationTool::crop);
    EXPECT_TRUE(model.cropSelection().has_value());
    model.setActiveTool(AnnotationTool::pen);
    EXPECT_FALSE(model.cropSelection().has_value());
    model.setActiveTool(AnnotationTool::crop);
    model.setCropSelection(QRectF(10, 10, 50, 50));
    // A successful crop uses the rectangle up, though the crop tool was not left.
    EXPECT_TRUE(model.applyCrop());
    EXPECT_FALSE(model.cropSelection().has_value());
    EXPECT_EQ(model.image().size(), QSize(50, 50));
}

} // namespace
} // namespace quibbet
