#include "editor/canvas_extent.h"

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

} // namespace
} // namespace quibbet
