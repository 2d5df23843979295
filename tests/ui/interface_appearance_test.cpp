/*
 * Checks that the palettes keep text readable, that followers are brought up to date, and that
 * changes are signalled once. The contrast test composes text onto its ground, turns both into
 * luminances and compares their ratio with a limit. The other cases switch the object returned by
 * InterfaceAppearance::shared() and look at what reaches a label, a callback or a signal spy. That
 * object outlives a case, so the fixture sets it back after each one.
 */
#include "ui/interface_appearance.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quibbet {
namespace {

using QuibbetBrand::Appearance;

// Relative luminance of an sRGB colour: each channel is made linear first, then weighted. The
// weights add up to 1, so black gives 0 and white gives 1. Alpha is not looked at, which is why
// contrast() composes the text beforehand.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// `over` as it shows on the opaque `ground`.
QColor composed(const QColor& over, const QColor& ground) {
    return QuibbetBrand::blended(ground, QColor(over.red(), over.green(), over.blue()),
                                 over.alphaF());
}

// Runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05). Taking max and
// min makes it work for light text on dark as well. The ground must be opaque.
double contrast(const QColor& text, const QColor& ground) {
    const double a = luminance(composed(text, ground));
    const double b = luminance(ground);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class InterfaceAppearanceTest : public ::testing::Test {
protected:
    void TearDown() override {
        InterfaceAppearance::shared().setAppearance(Appearance::light);
        InterfaceAppearance::shared().setReduceMotion(false);
    }
};

TEST_F(InterfaceAppearanceTest, PaletteTextReadsOnItsGroundInBothAppearances) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Link, QPalette::Base},
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QPalette palette = InterfaceAppearance::palette(appearance);
        for (const auto& [text, ground] : pairs) {
            SCOPED_TRACE(testing::Message() << int(appearance) << " " << text << " on " << ground);
            // 4.5 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(contrast(palette.color(text), palette.color(ground)), 4.5);
        }
    }
    EXPECT_LT(InterfaceAppearance::palette(Appearance::dark).color(QPalette::Window).lightnessF(),
              0.5);
    EXPECT_EQ(InterfaceAppearance::palette(Appearance::light).color(QPalette::Window),
              QColor(Qt::white));
}

TEST_F(InterfaceAppearanceTest, FollowedColoursAreBroughtUpToDateAtEachChange) {
    auto label = std::make_unique<QLabel>();
    followTheme(label.get(), QPalette::WindowText,
                [] { return QuibbetBrand::Theme::textSecondary.color(); });
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgb(0x765C50));
    QSignalSpy changes(&InterfaceAppearance::shared(), &InterfaceAppearance::appearanceChanged);

    InterfaceAppearance::shared().setAppearance(Appearance::dark);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgb(0xD6BAA4));
    // Setting the appearance already in force must not emit, so the spy still holds the one signal
    // from the switch to dark.
    InterfaceAppearance::shared().setAppearance(Appearance::dark); // no news
    EXPECT_EQ(changes.count(), 1);

    // A widget that is gone is no longer followed.
    label.reset();
    // The signal is still emitted, but the follower must not run: it would write to the deleted
    // label.
    InterfaceAppearance::shared().setAppearance(Appearance::light);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(InterfaceAppearanceTest, ReducedMotionIsAnnouncedOncePerChange) {
    bool seen = false;
    QObject receiver;
    // The callback holds a reference to a local, and TearDown sets the value again after the
    // body's locals are gone, so the following has to end with the receiver.
    followReduceMotion(&receiver, [&seen](bool reduce) { seen = reduce; });
    EXPECT_FALSE(seen);
    QSignalSpy changes(&InterfaceAppearance::shared(), &InterfaceAppearance::reduceMotionChanged);
    InterfaceAppearance::shared().setReduceMotion(true);
    InterfaceAppearance::shared().setReduceMotion(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(changes.count(), 1);
}

// Black on light and white on dark, both at 0.85 alpha; the third appearance falls back to the
// light colour.
TEST_F(InterfaceAppearanceTest, LabelColoursAreTheOppositeOfTheGround) {
    EXPECT_EQ(QuibbetBrand::labelColor(Appearance::light), QColor::fromRgbF(0, 0, 0, 0.85f));
    EXPECT_EQ(QuibbetBrand::labelColor(Appearance::dark), QColor::fromRgbF(1, 1, 1, 0.85f));
    EXPECT_EQ(QuibbetBrand::labelColor(Appearance::other),
              QuibbetBrand::labelColor(Appearance::light));
}

} // namespace
} // namespace quibbet
