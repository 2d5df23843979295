/*
 * Drives one slider with synthetic mouse, key and wheel events and compares the callbacks its
 * owner records. A gesture opens with "begin", reports its changes and closes with "end" or
 * "cancel"; the owner pushes each change straight back, so the slider is synchronized in
 * mid-gesture too. A case calls configure() first, since that sets the range knobAt() reads and
 * empties the event list, and takes focus before it sends keys or wheel turns that should count.
 * configure() also turns reduced motion on, so values move without animation unless a case turns
 * it off.
 */
#include "slider_test_support.h"

#include "support/test_support.h"
#include "ui/blur_preview_cache.h"

#include <algorithm>

#include <QElapsedTimer>

namespace quibbet::test {
namespace {

using Events = std::vector<std::string>;

TEST_F(SliderTest, DragReportsEachValueInOneGesture) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    // The press lands on the knob's own place, so it opens the gesture without a "change 6".
    QTest::mousePress(slider, Qt::LeftButton, {}, knobAt(6));
    for (const double v : {7, 8, 9}) {
        QTest::mouseMove(slider, knobAt(v));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, knobAt(9));
    EXPECT_EQ(events, (Events{"begin", "change 7", "change 8", "change 9", "end"}));
    EXPECT_EQ(slider->value(), 9);
}

TEST_F(SliderTest, EscapeDuringADragCancelsBackToTheStartingValue) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    QTest::mousePress(slider, Qt::LeftButton, {}, knobAt(6));
    QTest::mouseMove(slider, knobAt(9));
    QTest::keyClick(slider, Qt::Key_Escape);
    QTest::mouseMove(slider, knobAt(12)); // ignored after the cancel
    QTest::mouseRelease(slider, Qt::LeftButton, {}, knobAt(12));
    // After "cancel" the starting value goes out through set as well, because the owner had
    // already taken over 9. No "end" follows, not even at the release.
    EXPECT_EQ(events, (Events{"begin", "change 9", "cancel", "change 6"}));
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(slider->spokenValue(), QStringLiteral("6 pixels"));
}

TEST_F(SliderTest, PressOnTheTrackJumpsButAPressOnTheKnobKeepsItsGrip) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    // Off-centre on the knob: no jump, and moving by 0 changes nothing.
    const QPoint grip = knobAt(6) + QPoint(8, 0);
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(slider, grip);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grip);
    EXPECT_EQ(events, (Events{"begin", "end"}));
    events.clear();
    // A press on the bare track moves the value at once, before any mouse move: "change 20" is
    // there while the button is still down.
    QTest::mousePress(slider, Qt::LeftButton, {}, knobAt(20) + QPoint(0, 0));
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(events, (Events{"begin", "change 20"}));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, knobAt(20));
}

TEST_F(SliderTest, ARunOfArrowKeysIsOneGestureEndingAfterTheLastRelease) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    focus();
    QElapsedTimer sinceLastKey;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(slider, Qt::Key_Right);
        // Restarted after each key, so the time read below counts from the third one. The gesture
        // has to stay open for at least 700 ms after it, or a run of keys would fall apart into
        // several gestures.
        sinceLastKey.start();
    }
    EXPECT_EQ(events, (Events{"begin", "change 7", "change 8", "change 9"}));
    // The wait has to turn the event loop, since no further input arrives to close the gesture.
    ASSERT_TRUE(spinUntil([&] { return slider->isInteracting() == false; }, 3000));
    EXPECT_GE(sinceLastKey.elapsed(), 700);
    EXPECT_EQ(events.back(), "end");
}

TEST_F(SliderTest, JumpKeysAndClamping) {
    struct Case {
        Qt::Key key;
        double from;
        double expected;
    };
    // The stroke range is 1 to 24 with steps of 1, and a page is ten steps: Page Up from 6 gives
    // 16, from 20 it would give 30 and stops at 24, and Page Down from 6 would give -4 and stops
    // at 1.
    const Case cases[] = {
        {Qt::Key_Home, 6, 1},     {Qt::Key_End, 6, 24},     {Qt::Key_PageUp, 6, 16},
        {Qt::Key_PageUp, 20, 24}, {Qt::Key_PageDown, 6, 1}, {Qt::Key_Down, 6, 5},
        {Qt::Key_Left, 6, 5},     {Qt::Key_Up, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        configure(ToolbarSliderConfiguration::stroke(9), c.from);
        focus();
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->value(), c.expected);
        // Closes the gesture the key left open. Otherwise the next configure() would push its
        // starting value into a running gesture, where owner updates do not move the slider.
        slider->finishInteraction(false);
    }
    // Blur strength steps by 3: Page Up is ten steps, clamped to 19.
    configure(ToolbarSliderConfiguration::blurStrength(), 4);
    focus();
    // One step takes 4 to 7; ten more would reach 7 + 30 = 37, far past the upper bound.
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->value(), 7);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(slider->value(), 19);
}

TEST_F(SliderTest, AValueAlreadyAtTheBoundReportsNoChange) {
    configure(ToolbarSliderConfiguration::stroke(9), 24);
    focus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_End);
    // The key still opens a gesture, but neither Right nor End calls set, as 24 is already the
    // maximum.
    EXPECT_EQ(events, (Events{"begin"}));
}

TEST_F(SliderTest, ModifiedAndDisabledKeysAreNotHandled) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    focus();
    QTest::keyClick(slider, Qt::Key_Right, Qt::ControlModifier);
    // Not even "begin" is recorded: a key that is not handled must not open a gesture.
    EXPECT_TRUE(events.empty());
    state.enabled = false;
    push();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, TrackpadDistanceAccumulatesWhileWheelClicksStepOnce) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    focus();
    // Pixel distances are saved up until they make a step. The first 20 are too few; the second 20
    // make 40, of which one step uses 32 and 8 stay behind.
    wheel({0, 20}, {0, 0}, Qt::ScrollUpdate);
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(slider->wheelRemainder(), 20);
    wheel({0, 20}, {0, 0}, Qt::ScrollUpdate);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(slider->wheelRemainder(), 8);
    // The end of the scroll closes the gesture at once and drops the 8 pixels left over, so they
    // cannot count towards the next scroll.
    wheel({0, 0}, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(events, (Events{"begin", "change 7", "end"}));
    EXPECT_EQ(slider->wheelRemainder(), 0);

    events.clear();
    // An angle of 120 is one whole notch and one step: 7 goes to 8, back to 7, and the horizontal
    // turn takes it to 6. The three turns share one "begin".
    wheel({}, {0, 120});
    wheel({}, {0, -120});
    wheel({}, {-120, 0}); // horizontal only: counts when there is no vertical delta
    EXPECT_EQ(events, (Events{"begin", "change 8", "change 7", "change 6"}));
    // Without a phase the burst closes 0.18 s after its last event.
    ASSERT_TRUE(spinUntil([&] { return !slider->isInteracting(); }, 2000));
    EXPECT_EQ(events.back(), "end");
}

TEST_F(SliderTest, HighResolutionWheelFractionsAddUpToWholeNotches) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    focus();
    // Eight eighths of a notch make one step, not eight.
    for (int i = 0; i < 7; ++i) {
        wheel({}, {0, 15});
    }
    EXPECT_EQ(slider->value(), 6);
    // Seven events add up to 7 * 15 = 105, short of the 120 that make a notch; this one completes
    // it.
    wheel({}, {0, 15});
    EXPECT_EQ(slider->value(), 7);
    // Half a notch back and forth moves nothing; turning back starts afresh.
    wheel({}, {0, 60});
    wheel({}, {0, -60});
    EXPECT_EQ(slider->value(), 7);
    // This turn tells a fresh start from a running sum. Turning back dropped the saved +60, so -60
    // and -60 make a full notch down to 6; a plain sum would stand at -60 here and leave the value
    // at 7.
    wheel({}, {0, -60});
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(events, (Events{"begin", "change 7", "change 6"}));
}

TEST_F(SliderTest, WheelNeedsKeyboardFocus) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    // Showing the window may have given the slider focus, so it is taken away explicitly.
    slider->clearFocus();
    wheel({}, {0, 120});
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, OwnerUpdatesDoNotMoveTheSliderDuringAGesture) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    QTest::mousePress(slider, Qt::LeftButton, {}, knobAt(6));
    state.value = 15;
    push();
    EXPECT_EQ(slider->value(), 6);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, knobAt(6));
    // The drag ended without a change, so set never replaced the owner's 15, and the same state,
    // refused during the gesture, is now applied.
    push();
    EXPECT_EQ(slider->value(), 15);
    EXPECT_EQ(slider->spokenValue(), QStringLiteral("15 pixels"));
    state.value = 99; // clamped
    push();
    EXPECT_EQ(slider->value(), 24);
}

TEST_F(SliderTest, DisablingDuringADragEndsItAndDropsTheExactField) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    QTest::mousePress(slider, Qt::LeftButton, {}, knobAt(6));
    QTest::mouseMove(slider, knobAt(8));
    state.enabled = false;
    // Disabling closes the drag with "end", not "cancel": the value reached so far, 8, is kept.
    push();
    EXPECT_EQ(events, (Events{"begin", "change 8", "end"}));
    EXPECT_FALSE(slider->isDragging());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, knobAt(8));

    state.enabled = true;
    push();
    focus();
    QTest::keyClick(slider, Qt::Key_Return);
    ASSERT_NE(slider->exactField(), nullptr);
    slider->exactField()->setText(QStringLiteral("20"));
    events.clear();
    state.enabled = false;
    // The typed 20 is thrown away. Elsewhere a field that loses focus commits its text, so
    // removing the field here must not count as leaving it.
    push();
    EXPECT_EQ(slider->exactField(), nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(slider->value(), 8);
}

// Text typed into the exact field, the value the slider holds after Return, and whether the owner
// hears of it. Refused text and text that snaps to the current value both leave 13 and report
// nothing.
struct ExactCase {
    const char* typed;
    double expected;
    bool reports;
};

TEST_F(SliderTest, ExactEntryOnTheBlurSliderSnapsAndRefusesBadText) {
    // With this default "7,5" would be a valid number, yet the case expects it to be refused: the
    // field must not read numbers by the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // comma decimals
    // The blur values run from 1 to 19 in steps of 3, and a number goes to the nearest: 11 to 10,
    // and 12 to 13. Numbers outside the range end at its bounds, so 2e1, which is 20, gives 19 and
    // -40 gives 1.
    const ExactCase cases[] = {
        {"11", 10, true},   {"2e1", 19, true},  {"abc", 13, false}, {"13", 13, false},
        {"", 13, false},    {"7,5", 13, false}, {"nan", 13, false}, {"inf", 13, false},
        {" 16 ", 16, true}, {"-40", 1, true},   {"12", 13, false}, // snaps to the value already
                                                                   // shown
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.typed);
        configure(ToolbarSliderConfiguration::blurStrength(), 13);
        focus();
        QTest::keyClick(slider, Qt::Key_Return);
        QLineEdit* field = slider->exactField();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), QStringLiteral("13"));
        EXPECT_EQ(field->objectName(), QStringLiteral("value-strength"));
        field->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(slider->exactField(), nullptr);
        EXPECT_TRUE(slider->hasFocus());
        EXPECT_EQ(slider->value(), c.expected);
        // An accepted entry is a whole gesture of its own, with exactly one change between "begin"
        // and "end".
        const Events expected =
            c.reports
                ? Events{"begin", "change " + QString::number(c.expected).toStdString(), "end"}
                : Events{};
        EXPECT_EQ(events, expected);
    }
    // The default locale belongs to the whole process, so later cases would inherit the German
    // one.
    QLocale::setDefault(QLocale::c());
}

TEST_F(SliderTest, EscapeInTheExactFieldAndLeavingIt) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    QTest::mouseDClick(slider, Qt::LeftButton, {}, knobAt(6));
    ASSERT_NE(slider->exactField(), nullptr);
    EXPECT_EQ(slider->exactField()->objectName(), QStringLiteral("stroke-exact-value"));
    slider->exactField()->setText(QStringLiteral("7.5"));
    QTest::keyClick(slider->exactField(), Qt::Key_Escape);
    EXPECT_EQ(slider->value(), 6);
    EXPECT_TRUE(slider->hasFocus());

    events.clear();
    QTest::keyClick(slider, Qt::Key_Enter);
    ASSERT_NE(slider->exactField(), nullptr);
    // Strokes are whole numbers, so 7.5 is committed as 8. The same text was dropped by Escape
    // above.
    slider->exactField()->setText(QStringLiteral("7.5"));
    auto* elsewhere = new QLineEdit(&window);
    elsewhere->show();
    elsewhere->setFocus(); // leaving the field commits it
    EXPECT_EQ(slider->exactField(), nullptr);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(events, (Events{"begin", "change 8", "end"}));
    // After Return or Escape the slider takes focus back; when the user has moved on to another
    // widget, it must leave focus there.
    EXPECT_TRUE(elsewhere->hasFocus());
}

TEST_F(SliderTest, CompactSlidersHandExactEntryToTheirOwner) {
    configure(ToolbarSliderConfiguration::numeric(QStringLiteral("Size"), {12, 240}, 60,
                                                  QStringLiteral("pt"), QStringLiteral("size")),
              60);
    focus();
    QTest::keyClick(slider, Qt::Key_Return);
    QTest::mouseDClick(slider, Qt::LeftButton, {}, knobAt(60));
    EXPECT_EQ(slider->exactField(), nullptr);
    // Return and the double click each ask the owner once. Counting just "exact" leaves out
    // gesture callbacks the double click's presses may add.
    EXPECT_EQ(std::count(events.begin(), events.end(), "exact"), 2);
}

TEST_F(SliderTest, BlurPreviewIsRebuiltOnlyWhenTheStrengthChanges) {
    configure(ToolbarSliderConfiguration::blurStrength(), 10);
    ASSERT_FALSE(slider->previewImage().isNull());
    // A QImage's cache key changes with its contents, so an equal key after push() shows that the
    // preview was not made again.
    const qint64 first = slider->previewImage().cacheKey();
    push();
    EXPECT_EQ(slider->previewImage().cacheKey(), first);
    slider->apply(13, false);
    EXPECT_NE(slider->previewImage().cacheKey(), first);
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    EXPECT_TRUE(slider->previewImage().isNull());
}

TEST_F(SliderTest, StripsForEveryBlurStrengthAreMadeInIdleTime) {
    // The cache outlives a case, so strips left by an earlier one would make the checks below pass
    // or fail by accident.
    BlurPreviewCache::clear();
    configure(ToolbarSliderConfiguration::blurStrength(), 10);
    const QImage& source = state.configuration.previewSource;
    EXPECT_TRUE(BlurPreviewCache::contains(source, 10));
    EXPECT_FALSE(BlurPreviewCache::contains(source, 19)); // not made while configuring
    // The other strengths are made from the event loop, which this wait keeps turning; configuring
    // pays for the current strength alone.
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(
            BlurStrengthValue::values.begin(), BlurStrengthValue::values.end(),
            [&](double strength) { return BlurPreviewCache::contains(source, strength); });
    }));
}

TEST_F(SliderTest, AnimatesValueMovesOnlyWithoutReduceMotion) {
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    // configure() has switched reduced motion on, so it is switched off and pushed again before
    // the key.
    state.reduceMotion = false;
    push();
    focus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_TRUE(slider->isAnimating());
    // The value is 7 at once while the drawn knob is still on its way from 6, so its position lies
    // below the target until the animation ends.
    EXPECT_LT(slider->displayedPosition(),
              ToolbarSliderScale::position(7, state.configuration.range,
                                           state.configuration.centerValue));
    ASSERT_TRUE(spinUntil([&] { return !slider->isAnimating(); }, 2000));
    EXPECT_DOUBLE_EQ(slider->displayedPosition(),
                     ToolbarSliderScale::position(7, state.configuration.range,
                                                  state.configuration.centerValue));
}

} // namespace
} // namespace quibbet::test
