/*
 * Checks how dark mode and reduced motion follow from the desktop's settings portal, the
 * platform's palette and an override. A fake portal on the session bus supplies the values: a test
 * sets them, creates a DesktopAppearance, waits for the answer with awaitPortal(), and reads the
 * result. Later changes go out through the same portal and are watched with signal spies.
 */
#include "desktop/desktop_appearance.h"

#include "fake_settings_portal.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Taken from the class itself, so the fake portal and the code under test use the same names.
const QString appearance = QString::fromLatin1(DesktopAppearance::appearanceNamespace);
const QString colorScheme = QString::fromLatin1(DesktopAppearance::colorSchemeKey);
const QString interface = QString::fromLatin1(DesktopAppearance::interfaceNamespace);
const QString animations = QString::fromLatin1(DesktopAppearance::animationsKey);

QPalette paletteWithWindow(QColor window) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

// Supplies the palette and the override as callbacks, so the results do not hang on the machine's
// own theme or environment. They capture by value and stay valid after this returns.
DesktopAppearance::Options options(bool platformDark, QByteArray motionOverride = {}) {
    DesktopAppearance::Options result;
    result.platformPalette = [platformDark] {
        return paletteWithWindow(platformDark ? QColor(0x2B, 0x2B, 0x2B)
                                              : QColor(0xEF, 0xEF, 0xEF));
    };
    result.reduceMotionOverride = [motionOverride] { return motionOverride; };
    return result;
}

class DesktopAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) {
            // Skipping in SetUp() also skips the test body, which could not reach a portal without
            // the bus.
            GTEST_SKIP() << "no session bus (ctest runs this under dbus-run-session)";
        }
    }
};

TEST_F(DesktopAppearanceTest, ReadsThePortalsColourSchemeAtStart) {
    // The first two rows set the portal against the platform: scheme 1 gives dark over a light
    // palette and 2 gives light over a dark one. Scheme 0 comes with both palettes and follows
    // each.
    struct Case {
        uint scheme;
        bool platformDark;
        bool expectDark;
    };
    // No preference leaves the choice to the platform's palette.
    const Case cases[] = {{1, false, true}, {2, true, false}, {0, true, true}, {0, false, false}};
    test::FakeSettingsPortal portal;
    ASSERT_TRUE(portal.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        // Set before the object is made, because this test is about the value read at the start.
        portal.set(appearance, colorScheme, QVariant(c.scheme));
        DesktopAppearance desktop(options(c.platformDark));
        EXPECT_TRUE(desktop.awaitPortal(5000));
        EXPECT_TRUE(desktop.portalAnswered());
        EXPECT_EQ(desktop.prefersDark(), c.expectDark);
    }
}

TEST_F(DesktopAppearanceTest, FollowsTheDesktopLive) {
    test::FakeSettingsPortal portal;
    ASSERT_TRUE(portal.ok());
    portal.set(appearance, colorScheme, QVariant(2u));
    portal.set(interface, animations, QVariant(true));
    DesktopAppearance desktop(options(false));
    ASSERT_TRUE(desktop.awaitPortal(5000));
    ASSERT_FALSE(desktop.prefersDark());
    ASSERT_FALSE(desktop.reduceMotion());
    // The spies come after the first answer, so they count only what changes from here on.
    QSignalSpy appearanceSpy(&desktop, &DesktopAppearance::appearanceChanged);
    QSignalSpy motionSpy(&desktop, &DesktopAppearance::reduceMotionChanged);

    portal.change(appearance, colorScheme, QVariant(1u));
    ASSERT_TRUE(test::spinUntil([&] { return appearanceSpy.count() == 1; }));
    EXPECT_TRUE(desktop.prefersDark());
    // The signal carries the new state as its first argument.
    EXPECT_TRUE(appearanceSpy.first().first().toBool());

    // The two settings run opposite ways: animations off means reduced motion on.
    portal.change(interface, animations, QVariant(false));
    ASSERT_TRUE(test::spinUntil([&] { return motionSpy.count() == 1; }));
    EXPECT_TRUE(desktop.reduceMotion());

    // Another namespace's news and a repeat of the same value say nothing.
    portal.change(QStringLiteral("org.example.other"), colorScheme, QVariant(2u));
    portal.change(appearance, colorScheme, QVariant(1u));
    // A real change, sent last, so the second signal must come from this one and not from the two
    // before it.
    portal.change(appearance, colorScheme, QVariant(2u));
    ASSERT_TRUE(test::spinUntil([&] { return appearanceSpy.count() == 2; }));
    EXPECT_FALSE(desktop.prefersDark());
    EXPECT_EQ(appearanceSpy.count(), 2);
}

// A portal the bus has to start first answers late: nothing waits for it
// unless asked to, and an answer that comes after the wait is a change.
TEST_F(DesktopAppearanceTest, ALatePortalAnswerIsTakenAsAChange) {
    test::FakeSettingsPortal portal;
    ASSERT_TRUE(portal.ok());
    portal.set(appearance, colorScheme, QVariant(1u));
    portal.delayAnswers(300);
    QElapsedTimer made;
    made.start();
    DesktopAppearance desktop(options(false));
    // The portal holds its answer for 300 ms, so a constructor that waited for it could not be
    // done within 250.
    EXPECT_LT(made.elapsed(), 250) << "the question does not wait for the answer";
    EXPECT_FALSE(desktop.prefersDark()) << "the platform's guess until the portal answers";
    QSignalSpy appearanceSpy(&desktop, &DesktopAppearance::appearanceChanged);
    // Ten milliseconds are too short for the delayed answer, so the wait ends without one.
    EXPECT_FALSE(desktop.awaitPortal(10));
    EXPECT_FALSE(desktop.portalAnswered());
    // The platform is light and the portal says dark, so the late answer changes the result and is
    // signalled.
    ASSERT_TRUE(test::spinUntil([&] { return appearanceSpy.count() == 1; }));
    EXPECT_TRUE(desktop.prefersDark());
    EXPECT_TRUE(desktop.portalAnswered());

    // Waited for long enough, the answer is there before the wait ends.
    DesktopAppearance waiting(options(false));
    EXPECT_TRUE(waiting.awaitPortal(5000));
    EXPECT_TRUE(waiting.prefersDark());
}

TEST_F(DesktopAppearanceTest, WithoutThePortalThePlatformPaletteDecides) {
    for (const bool platformDark : {false, true}) {
        DesktopAppearance desktop(options(platformDark));
        // True here means that the question is settled, even though no portal replied. Only
        // portalAnswered() tells the two apart.
        EXPECT_TRUE(desktop.awaitPortal(5000));
        EXPECT_FALSE(desktop.portalAnswered());
        EXPECT_EQ(desktop.prefersDark(), platformDark);
        EXPECT_FALSE(desktop.reduceMotion());
    }
}

TEST_F(DesktopAppearanceTest, TheEnvironmentOverridesTheAnimationSetting) {
    test::FakeSettingsPortal portal;
    ASSERT_TRUE(portal.ok());
    portal.set(interface, animations, QVariant(true));
    DesktopAppearance forced(options(false, "1"));
    ASSERT_TRUE(forced.awaitPortal(5000));
    EXPECT_TRUE(forced.reduceMotion());
    QSignalSpy motionSpy(&forced, &DesktopAppearance::reduceMotionChanged);

    // A text other than "0" or "1" is no override, so this object follows the portal.
    DesktopAppearance following(options(false, "anything else"));
    ASSERT_TRUE(following.awaitPortal(5000));
    EXPECT_FALSE(following.reduceMotion());
    portal.change(interface, animations, QVariant(false));
    // Once `following` has changed, the news has gone out, while `forced` must keep its value and
    // stay silent.
    ASSERT_TRUE(test::spinUntil([&] { return following.reduceMotion(); }));
    EXPECT_TRUE(forced.reduceMotion());
    EXPECT_EQ(motionSpy.count(), 0);

    // "0" forces motion on whatever the desktop says.
    DesktopAppearance allowed(options(false, "0"));
    EXPECT_FALSE(allowed.reduceMotion());
}

// Tries one colour on each side, far from the middle: (33, 26, 22) is dark and (255, 252, 247) is
// light.
TEST(DesktopAppearancePalette, DarkWhenTheWindowColourIsDarkerThanMidGrey) {
    EXPECT_TRUE(DesktopAppearance::isDarkPalette(paletteWithWindow(QColor(0x21, 0x1A, 0x16))));
    EXPECT_FALSE(DesktopAppearance::isDarkPalette(paletteWithWindow(QColor(0xFF, 0xFC, 0xF7))));
}

} // namespace
} // namespace quibbet
