/*
 * Tests the bin icon's animation clock, its elapsed time, its drawing and its accessibility. Most
 * tests inject a time source, so elapsed time moves when the test says so, while the lid's waiting
 * period still runs in real time through the event loop. Drawing is judged by counting visible
 * pixels and by comparing whole images between states.
 */
#include "ui/burning_bin_icon.h"

#include "support/test_support.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Any alpha above 0 counts, so faint antialiased edges are included and the background has to be
// fully transparent.
int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the ink count and the image
    // comparisons would be meaningless.
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground, which would otherwise paint
    // behind the icon and count as ink.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

struct FakeClock {
    double now = 100;
    BurningBinIcon::Clock clock() {
        // The function captures this, so later changes to now are seen at once. The FakeClock must
        // outlive the icon, which is why the tests declare it first.
        return [this] { return now; };
    }
};

TEST(BurningBinIconTest, ClockRunsOnlyWhileSomethingMoves) {
    FakeClock time;
    BurningBinIcon icon(ClearCanvasVectorAssets::shared(), time.clock());
    EXPECT_FALSE(icon.isClockRunning());
    icon.setState(ClearCanvasIconState::armed);
    EXPECT_TRUE(icon.isLidAnimating());
    EXPECT_TRUE(icon.isClockRunning());
    // The injected time stays at 100 throughout, so the lid's animation can end here only by real
    // time passing.
    EXPECT_TRUE(test::spinUntil([&] { return !icon.isClockRunning(); }, 2000));
    EXPECT_FALSE(icon.isLidAnimating());
    icon.setState(ClearCanvasIconState::completed);
    EXPECT_TRUE(icon.isClockRunning());
    // Reduced motion stops a clock that is already running, and the next state change must not
    // start it again.
    icon.setReduceMotion(true);
    EXPECT_FALSE(icon.isClockRunning());
    icon.setState(ClearCanvasIconState::armed);
    EXPECT_FALSE(icon.isLidAnimating());
    EXPECT_FALSE(icon.isClockRunning());
}

TEST(BurningBinIconTest, EveryStateChangeRestartsElapsedTime) {
    FakeClock time;
    BurningBinIcon icon(ClearCanvasVectorAssets::shared(), time.clock());
    time.now += 3;
    EXPECT_DOUBLE_EQ(icon.elapsed(), 3);
    icon.setState(ClearCanvasIconState::armed);
    EXPECT_DOUBLE_EQ(icon.elapsed(), 0);
    time.now -= 1; // a clock read before the state began counts as 0
    EXPECT_DOUBLE_EQ(icon.elapsed(), 0);
}

TEST(BurningBinIconTest, ALeftStateCancelsItsPendingLidWait) {
    QElapsedTimer clock;
    clock.start();
    BurningBinIcon icon(ClearCanvasVectorAssets::shared(),
                        [&clock] { return clock.elapsed() / 1000.0; });
    icon.setState(ClearCanvasIconState::armed);
    QElapsedTimer since;
    since.start();
    // The condition is never true, so this waits out the 150 ms limit and leaves the first lid
    // wait still pending.
    test::spinUntil([] { return false; }, 150);
    icon.setState(ClearCanvasIconState::idle);
    icon.setState(ClearCanvasIconState::armed);
    // The first wait would have ended 240 ms after the first arming.
    test::spinUntil([&] { return since.elapsed() >= 300; }, 400);
    // The second arming comes at least 150 ms after the first, so its own 240 ms wait ends at 390
    // ms or later. At 300 ms a leftover first wait would already have stopped the lid. On a slow
    // machine that passes 390 ms, the lid may rightly be finished, so nothing is checked.
    if (since.elapsed() < 150 + 240) {
        EXPECT_TRUE(icon.isLidAnimating());
    }
}

TEST(BurningBinIconTest, DrawsEachStateAndFallsBackToTheTrashSymbol) {
    FakeClock time;
    BurningBinIcon icon(ClearCanvasVectorAssets::shared(), time.clock());
    icon.resize(44, 44);
    const QImage idle = render(icon);
    icon.setState(ClearCanvasIconState::armed);
    time.now += 1;
    const QImage armed = render(icon);
    icon.setState(ClearCanvasIconState::completed);
    time.now += 1;
    const QImage burning = render(icon);
    EXPECT_GT(inkedPixels(idle), 100);
    EXPECT_NE(idle, armed);
    EXPECT_NE(armed, burning);

    // Without assets there is nothing to animate, so even the completed state leaves the clock
    // stopped, yet a symbol is still drawn.
    BurningBinIcon fallback(nullptr, time.clock());
    fallback.resize(44, 44);
    EXPECT_TRUE(fallback.showsFallbackSymbol());
    fallback.setState(ClearCanvasIconState::completed);
    EXPECT_FALSE(fallback.isClockRunning());
    EXPECT_GT(inkedPixels(render(fallback)), 50);
}

TEST(BurningBinIconTest, IsHiddenFromAssistiveTechnology) {
    BurningBinIcon icon;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&icon);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_EQ(accessible->role(), QAccessible::NoRole);
}

} // namespace
} // namespace quibbet
