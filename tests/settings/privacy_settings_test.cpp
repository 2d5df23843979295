/*
 * Clicks the privacy pane's controls and checks what reaches PrivacyPreferences, its callbacks and
 * the store, then the other way round, that a choice made in the preferences shows in the pane.
 * The callbacks that would ask a question or open a link are replaced by recording lambdas, set
 * before the click that triggers them. Preferences are built before the pane or view that uses
 * them, so they are destroyed after it.
 */
#include "settings/privacy_settings.h"
#include "settings/settings_root_view.h"

#include "fake_launch_at_login_service.h"
#include "settings_test_support.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

TEST(PrivacySettings, TurningTheSwitchOnAnnouncesTrueExactlyOnce) {
    auto store = std::make_shared<InMemorySettingsStore>();
    PrivacyPreferences preferences(store);
    std::vector<bool> changes;
    preferences.onChange = [&](bool value) { changes.push_back(value); };
    PrivacySettings pane(preferences);
    // Showing the pane lays it out, and clickSwitch() aims at half of the box's height, which is
    // settled only then.
    pane.show();
    QCheckBox* sharing = pane.findChild<QCheckBox*>(QStringLiteral("analyticsSharing"));
    ASSERT_NE(sharing, nullptr);
    EXPECT_FALSE(sharing->isChecked());

    test::clickSwitch(sharing);

    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_TRUE(sharing->isChecked());
    EXPECT_EQ(store->value(PrivacyPreferences::consentKey), QVariant(true));

    test::clickSwitch(sharing);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(PrivacySettings, EditableCopiesAreKeptUnlessTurnedOffAndGoOnlyWhenConfirmed) {
    auto store = std::make_shared<InMemorySettingsStore>();
    PrivacyPreferences preferences(store);
    EXPECT_TRUE(preferences.keepsEditableCopies());
    int deletions = 0;
    preferences.deleteEditableCopies = [&] { ++deletions; };
    PrivacySettings pane(preferences);
    pane.show();
    std::vector<QString> questions;
    bool answer = false;
    // `answer` is captured by reference, so changing it later decides the next question.
    pane.confirmDelete = [&](const QString& question) {
        questions.push_back(question);
        return answer;
    };
    ASSERT_TRUE(pane.keepCopiesSwitch()->isChecked());
    EXPECT_EQ(pane.keepCopiesSwitch()->text(),
              QStringLiteral("Keep editable copies of saved images"));

    test::clickSwitch(pane.keepCopiesSwitch());
    EXPECT_FALSE(preferences.keepsEditableCopies());
    EXPECT_EQ(store->value(PrivacyPreferences::keepEditableCopiesKey), QVariant(false));
    // A second object on the same store reads false, so the setting is stored and not just held by
    // the first object.
    EXPECT_FALSE(PrivacyPreferences(store).keepsEditableCopies());

    EXPECT_EQ(pane.deleteCopiesButton()->text(), QStringLiteral("Delete Editable Copies\u2026"));
    QTest::mouseClick(pane.deleteCopiesButton(), Qt::LeftButton);
    // One question and no deletion also show that turning the switch off neither asked nor deleted
    // anything.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(deletions, 0);
    answer = true;
    QTest::mouseClick(pane.deleteCopiesButton(), Qt::LeftButton);
    EXPECT_EQ(deletions, 1);
}

// A choice made elsewhere (the consent sheet) shows in an open pane, and
// showing it records nothing.
TEST(PrivacySettings, FollowsAChoiceMadeElsewhere) {
    auto store = std::make_shared<InMemorySettingsStore>();
    PrivacyPreferences preferences(store);
    int changes = 0;
    preferences.onChange = [&](bool) { ++changes; };
    PrivacySettings pane(preferences);

    preferences.choose(true);
    EXPECT_TRUE(pane.sharingSwitch()->isChecked());
    preferences.choose(false);
    EXPECT_FALSE(pane.sharingSwitch()->isChecked());
    // One call for each of the two choices, true and then false.
    EXPECT_EQ(changes, 2);
}

TEST(PrivacySettings, PolicyLinkOpensThePolicyPage) {
    PrivacyPreferences preferences(std::make_shared<InMemorySettingsStore>());
    PrivacySettings pane(preferences);
    std::vector<QUrl> opened;
    // Returning true reports the link as opened.
    pane.openURL = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    pane.policyLink()->click();
    EXPECT_EQ(opened, std::vector<QUrl>{PrivacyPreferences::policyURL()});
}

TEST(SettingsRootView, HasTheGeneralAndPrivacyTabsWithoutIcons) {
    PrivacyPreferences privacy(std::make_shared<InMemorySettingsStore>());
    // The fake service keeps the test away from the login items of the machine it runs on.
    LaunchAtLoginPreferences launch(std::make_shared<FakeLaunchAtLoginService>());
    SettingsRootView view(privacy, launch);
    QTabWidget* tabs = view.tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Privacy"));
    EXPECT_TRUE(tabs->tabIcon(0).isNull());
    EXPECT_TRUE(tabs->tabIcon(1).isNull());
    // findChild() searches the whole page below the tab, so this pins which page holds the switch,
    // not where on it.
    EXPECT_NE(tabs->widget(0)->findChild<QCheckBox*>(QStringLiteral("launchAtLogin")), nullptr);
    EXPECT_NE(tabs->widget(1)->findChild<QCheckBox*>(QStringLiteral("analyticsSharing")), nullptr);
    EXPECT_EQ(view.size(), QSize(500, 290));
}

} // namespace
} // namespace quibbet
