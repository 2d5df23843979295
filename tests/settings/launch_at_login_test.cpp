/*
 * Checks the path from a login-item service through LaunchAtLoginPreferences to the
 * LaunchAtLoginSettings pane. A test sets what the fake service reports, what a registration leads
 * to or how it fails, then acts through the preferences or by clicking the switch, and reads back
 * signals, switch, caption and alert. A status set in the fake does not show by itself: refresh(),
 * setEnabled() or showing the pane has to re-read it first.
 */
#include "settings/launch_at_login_preferences.h"
#include "settings/launch_at_login_settings.h"

#include "fake_launch_at_login_service.h"
#include "settings_test_support.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

using Status = LaunchAtLoginStatus;

class LaunchAtLoginTest : public ::testing::Test {
protected:
    // Each call replaces the pane, so a reference returned by an earlier call dangles afterwards.
    // The preferences stay the same, so state they hold carries over between the cases of a loop.
    LaunchAtLoginSettings& showPane() {
        pane = std::make_unique<LaunchAtLoginSettings>(*preferences);
        pane->show();
        return *pane;
    }

    // The test keeps its own pointer to the fake so it can change the answers after the
    // preferences have been built. The pane is declared last and so is destroyed before the
    // preferences it was built on.
    std::shared_ptr<FakeLaunchAtLoginService> service =
        std::make_shared<FakeLaunchAtLoginService>();
    std::unique_ptr<LaunchAtLoginPreferences> preferences =
        std::make_unique<LaunchAtLoginPreferences>(service);
    std::unique_ptr<LaunchAtLoginSettings> pane;
};

TEST_F(LaunchAtLoginTest, RefreshAnnouncesOnlyARealChange) {
    QSignalSpy changes(preferences.get(), &LaunchAtLoginPreferences::statusChanged);
    preferences->refresh();
    EXPECT_EQ(changes.count(), 0);
    service->current = Status::enabled;
    preferences->refresh();
    // The second refresh reads the same status again, so the count below stays at 1.
    preferences->refresh();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(preferences->isRegistered());
}

TEST_F(LaunchAtLoginTest, AFailureIsKeptUntilTheNextAttemptAndTheStatusIsReReadEitherWay) {
    QSignalSpy errors(preferences.get(), &LaunchAtLoginPreferences::operationErrorChanged);
    service->failure = QStringLiteral("disk full");
    // The fake throws before it touches its current status, so seeing notFound afterwards proves
    // that the preferences read the status again after the failure.
    service->current = Status::notFound;
    preferences->setEnabled(true);
    EXPECT_EQ(preferences->operationError(), QStringLiteral("disk full"));
    EXPECT_EQ(preferences->status(), Status::notFound);
    EXPECT_EQ(errors.count(), 1);

    service->failure.reset();
    preferences->setEnabled(true);
    EXPECT_FALSE(preferences->operationError().has_value());
    EXPECT_EQ(preferences->status(), Status::enabled);
    // One signal came when the error was set and a second when the successful attempt cleared it.
    EXPECT_EQ(errors.count(), 2);

    // Nothing was set, so clearing it again is no change.
    preferences->setEnabled(false);
    EXPECT_EQ(errors.count(), 2);
}

TEST_F(LaunchAtLoginTest, CaptionAndSwitchFollowTheStatus) {
    struct Case {
        Status status;
        bool switchOn;
        QString caption;
        bool showsOpenButton;
    };
    // A registration waiting for approval counts as switched on; the caption and the extra button
    // tell it apart from an enabled one.
    const Case cases[] = {
        {Status::notRegistered, false, QString(), false},
        {Status::enabled, true, LaunchAtLoginSettings::enabledCaption, false},
        {Status::requiresApproval, true, LaunchAtLoginSettings::approvalCaption, true},
        {Status::notFound, false, LaunchAtLoginSettings::notFoundCaption, false},
    };
    LaunchAtLoginSettings& shown = showPane();
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.status));
        service->current = c.status;
        preferences->refresh();
        EXPECT_EQ(shown.launchSwitch()->isChecked(), c.switchOn);
        EXPECT_EQ(shown.captionText(), c.caption);
        // isVisible() is true only when the parents are shown as well, which is why the pane is
        // shown before the loop.
        EXPECT_EQ(shown.openLoginItemsButton()->isVisible(), c.showsOpenButton);
    }
}

TEST_F(LaunchAtLoginTest, ShowingThePaneReReadsTheStatus) {
    LaunchAtLoginSettings hidden(*preferences);
    // The preferences were built while the fake said notRegistered and nobody refreshes them here,
    // so the switch stays off until show() triggers a new read.
    service->current = Status::enabled;
    EXPECT_FALSE(hidden.launchSwitch()->isChecked());
    hidden.show();
    EXPECT_TRUE(hidden.launchSwitch()->isChecked());
}

TEST_F(LaunchAtLoginTest, TurningOnIntoApprovalKeepsTheSwitchOnAndOffersLoginItems) {
    service->afterRegister = Status::requiresApproval;
    LaunchAtLoginSettings& shown = showPane();

    test::clickSwitch(shown.launchSwitch());

    EXPECT_EQ(service->registers, 1);
    EXPECT_TRUE(shown.launchSwitch()->isChecked());
    EXPECT_EQ(shown.captionText(), LaunchAtLoginSettings::approvalCaption);
    // Pending approval is an outcome of a successful registration, not a failure, so no alert
    // appears.
    EXPECT_EQ(shown.errorAlert(), nullptr);
    shown.findChild<QPushButton*>(QStringLiteral("openLoginItems"))->click();
    EXPECT_EQ(service->loginItemsOpened, 1);
}

// The clicked switch toggles itself; after a failure it must show what the
// service reports, not the click.
TEST_F(LaunchAtLoginTest, AFailedChangeShowsTheAlertAndTheReReadStatus) {
    struct Case {
        const char* name;
        Status before;
        bool switchAfter;
    };
    for (const Case& c : {Case{"failed unregister", Status::enabled, true},
                          Case{"failed register", Status::notRegistered, false}}) {
        SCOPED_TRACE(c.name);
        // Set before the pane is shown, so that showing it puts the switch in the starting
        // position. For the enabled case the click turns the switch off, unregisterItem() throws,
        // the status is still enabled and the switch must return to on.
        service->current = c.before;
        service->failure = QStringLiteral("The folder is read-only.");
        LaunchAtLoginSettings& shown = showPane();

        test::clickSwitch(shown.launchSwitch());

        EXPECT_EQ(shown.launchSwitch()->isChecked(), c.switchAfter);
        QMessageBox* alert = shown.errorAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->text(), QString::fromUtf8("Couldn\xE2\x80\x99t update Launch at login"));
        EXPECT_EQ(alert->informativeText(), QStringLiteral("The folder is read-only."));
        ASSERT_EQ(alert->buttons().size(), 1);
        alert->buttons().front()->click();
        // The alert may go away only after the click has returned, so the test waits for the pane
        // to drop it.
        EXPECT_TRUE(test::spinUntil([&] { return shown.errorAlert() == nullptr; }));
        EXPECT_FALSE(shown.showsError());
    }
}

TEST_F(LaunchAtLoginTest, TheAlertOffersLoginItemsOnlyWhileApprovalIsPending) {
    struct Case {
        Status after;
        QStringList buttons; // left to right
    };
    const Case cases[] = {
        {Status::requiresApproval,
         {LaunchAtLoginSettings::openLoginItemsText, LaunchAtLoginSettings::okText}},
        {Status::notRegistered, {LaunchAtLoginSettings::okText}},
        {Status::notFound, {LaunchAtLoginSettings::okText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.after));
        service->current = c.after;
        // The optional holds a value, so the fake still throws, but with no text; the alert must
        // then show its fallback message.
        service->failure = QString();
        LaunchAtLoginSettings& shown = showPane();
        // The failed registration leaves the fake's status alone, so the status set above is also
        // the one re-read after the failure, and it decides which buttons appear.
        preferences->setEnabled(true);

        QMessageBox* alert = shown.errorAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->informativeText(), LaunchAtLoginSettings::alertFallbackMessage);
        QList<QAbstractButton*> buttons = alert->buttons();
        // The list from buttons() need not follow the layout, so the buttons are sorted by the
        // screen position of their left edge before the texts are compared.
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QStringList texts;
        for (QAbstractButton* button : buttons) {
            texts << button->text();
        }
        EXPECT_EQ(texts, c.buttons);

        if (auto* open =
                alert->findChild<QPushButton*>(QStringLiteral("openLoginItemsFromError"))) {
            // The counter belongs to the fixture's service and is not reset between cases, so only
            // the difference is checked.
            const int before = service->loginItemsOpened;
            open->click();
            EXPECT_EQ(service->loginItemsOpened, before + 1);
        }
        // Drops this case's pane before the next case changes the service.
        pane.reset();
    }
}

} // namespace
} // namespace quibbet
