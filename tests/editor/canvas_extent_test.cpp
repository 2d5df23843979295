/*
 * Checks how the canvas grows to take in annotations that reach past the image edges. The first
 * test calls the extent calculation directly with one rectangle at a time. The second drives an
 * EditorModel through adding, undoing, redoing and deleting, and compares the origin and size the
 * model reports after each step. In both, a side grows only when something crosses it, and the
 * margin is 5% of the combined length along that axis, rounded up.
 */
#include "editor/canvas_extent.h"

#include "editor/editor_model.h"
#include "fake_editor_services.h"

#include <gtest/gtest.h>

#include <limits>

namespace quibbet {
namespace {

TEST(CanvasExtentTest, GrowsOnlyOnTheSidesAnnotationsReachPast) {
    struct Case {
        const char* name;
        QRectF bounds;
        QPointF origin;
        QSizeF size;
    };
    const QSize image(1000, 800);
    // The origin turns negative when the left side grows, and the width takes up the same amount:
    // 1000 + 50 + 53 = 1103.
    const Case cases[] = {
        // 1050 wide in all: margin ceil(52.5) = 53 on the left only.
        {"left", QRectF(-50, 100, 200, 100), QPointF(-103, 0), QSizeF(1103, 800)},
        {"inside", QRectF(10, 10, 100, 100), QPointF(0, 0), QSizeF(1000, 800)},
        // Fractions widen outward: right edge ceil(1010.2) = 1011, margin ceil(50.55) = 51.
        {"right", QRectF(900.5, 0, 109.7, 10), QPointF(0, 0), QSizeF(1062, 800)},
        // 900 high: margin 45 below.
        {"bottom", QRectF(0, 700, 10, 200), QPointF(0, 0), QSizeF(1000, 945)},
        {"empty", QRectF(-500, -500, 0, 10), QPointF(0, 0), QSizeF(1000, 800)},
        {"not finite", QRectF(-std::numeric_limits<double>::infinity(), 0, 10, 10), QPointF(0, 0),
         QSizeF(1000, 800)},
        // Dragged out backwards: standardised first.
        {"negative size", QRectF(20, 20, -70, 10), QPointF(-103, 0), QSizeF(1103, 800)},
    };
    for (const Case& c : cases) {
        const CanvasExtent extent = CanvasExtent::around(image, {c.bounds});
        EXPECT_EQ(extent.origin, c.origin) << c.name;
        EXPECT_EQ(extent.size, c.size) << c.name;
    }
}

TEST(CanvasExtentTest, TheModelGrowsItsCanvasAndUndoRestoresTheStoredExtent) {
    test::TestTelemetry telemetry;
    // The telemetry object is declared first, so it is destroyed after the model that was given
    // it.
    EditorModel model{test::fakeServices(std::make_shared<test::FakePrompts>(), telemetry)};
    ASSERT_EQ(model.imageSize(), QSizeF(1024, 1024));
    const auto blur = [](QRectF rect) {
        return Annotation{.kind = AnnotationKind::blur, .rect = rect};
    };
    struct Extent {
        QPointF origin;
        QSizeF size;
    };
    // imageSize() reports the grown canvas here, so it has to be compared together with the
    // origin.
    const auto expectExtent = [&](const Extent& e, const char* when) {
        EXPECT_EQ(model.canvasOrigin(), e.origin) << when;
        EXPECT_EQ(model.imageSize(), e.size) << when;
    };
    const Extent image{QPointF(0, 0), QSizeF(1024, 1024)};
    // -50...1024 across: margin ceil(1074 * 0.05) = 54 on the left only.
    const Extent left{QPointF(-104, 0), QSizeF(1128, 1024)};
    // -50...1100 across, margin ceil(57.5) = 58 on both sides; 0...1110 down,
    // margin ceil(55.5) = 56 below only.
    const Extent both{QPointF(-108, 0), QSizeF(1266, 1166)};

    model.addAnnotation(blur(QRectF(-50, 100, 200, 100)));
    expectExtent(left, "after the first");
    model.addAnnotation(blur(QRectF(900, 1000, 200, 110)));
    expectExtent(both, "after the second");

    model.undo();
    expectExtent(left, "after one undo");
    model.undo();
    expectExtent(image, "after two undos");
    model.redo();
    expectExtent(left, "after a redo");
    model.redo();
    expectExtent(both, "after two redos");

    // Deleting works on the selection, so the second blur is selected explicitly after the undo
    // and redo walk. The canvas then shrinks back to what the first blur needs.
    model.setSelectedAnnotationID(model.annotations().back().id);
    model.deleteSelected();
    expectExtent(left, "after deleting the second");
}

} // namespace
} // namespace quibbet
