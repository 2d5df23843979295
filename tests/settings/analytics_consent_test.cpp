/*
 * Checks the consent sheet against an in-memory settings store. A test presents the sheet on a
 * shown window or builds it directly, works its buttons, link or close paths, and then reads what
 * reached the store through PrivacyPreferences. The sheet must stay until one of its two buttons
 * is pressed, and a stored choice of either kind keeps it from being presented again.
 */
#include "settings/analytics_consent.h"

#include "support/test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

class AnalyticsConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.show();
    }

    // The order matters: preferences is built from store, and window, declared last, is destroyed
    // first, taking any sheet still parented to it while the preferences exist.
    std::shared_ptr<InMemorySettingsStore> store = std::make_shared<InMemorySettingsStore>();
    PrivacyPreferences preferences{store};
    QWidget window;
};

TEST_F(AnalyticsConsentTest, ComesUpWindowModalOnlyWhileNoChoiceExists) {
    QPointer<AnalyticsConsent> sheet = AnalyticsConsent::presentIfNeeded(&window, preferences);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // A dialog, not a popup: a click elsewhere does not close it.
    EXPECT_EQ(sheet->windowType(), Qt::Dialog);
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->width(), AnalyticsConsent::sheetWidth);
    sheet->declineButton()->click();

    // A refusal is a choice too, so nothing is presented the second time.
    EXPECT_EQ(AnalyticsConsent::presentIfNeeded(&window, preferences), nullptr);
}

TEST_F(AnalyticsConsentTest, RefusesEscapeAndTheWindowManagersClose) {
    QPointer<AnalyticsConsent> sheet = AnalyticsConsent::presentIfNeeded(&window, preferences);
    ASSERT_TRUE(sheet);
    sheet->activateWindow();

    QTest::keyClick(sheet, Qt::Key_Escape);
    // close() returns false when the widget ignores the close event.
    EXPECT_FALSE(sheet->close());
    sheet->reject();
    QCoreApplication::processEvents();

    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(preferences.hasChosen());
    // An invalid QVariant means the key is absent, which differs from a stored false.
    EXPECT_FALSE(store->value(PrivacyPreferences::consentKey).isValid());
    EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(AnalyticsConsentTest, EachButtonStoresItsChoiceAndClosesTheSheet) {
    struct Case {
        const char* identifier;
        bool stored;
    };
    for (const Case& c : {Case{"declineAnalytics", false}, Case{"acceptAnalytics", true}}) {
        SCOPED_TRACE(c.identifier);
        // Each case needs its own store, since the first choice would keep the second sheet from
        // appearing.
        auto caseStore = std::make_shared<InMemorySettingsStore>();
        PrivacyPreferences casePreferences(caseStore);
        QPointer<AnalyticsConsent> sheet =
            AnalyticsConsent::presentIfNeeded(&window, casePreferences);
        ASSERT_TRUE(sheet);
        auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(c.identifier));
        ASSERT_NE(button, nullptr);

        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_EQ(caseStore->value(PrivacyPreferences::consentKey), QVariant(c.stored));
        EXPECT_TRUE(casePreferences.hasChosen());
        EXPECT_EQ(casePreferences.isSharing(), c.stored);
        // The sheet may outlive the click for a while; the QPointer turns null once it is deleted.
        EXPECT_TRUE(test::spinUntil([&] { return sheet.isNull(); }));
    }
}

// The texts carry a typographic apostrophe and arrow, not their ASCII
// look-alikes; a source saved in another encoding would break them.
TEST_F(AnalyticsConsentTest, ShowsTheTypographicCharacters) {
    AnalyticsConsent sheet(preferences, &window);
    EXPECT_EQ(sheet.declineButton()->text(), QString::fromUtf8("Don\xE2\x80\x99t Share"));
    EXPECT_EQ(sheet.acceptButton()->text(), QStringLiteral("Share"));
    bool sawArrow = false;
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
        sawArrow =
            sawArrow || label->text().contains(QString::fromUtf8("Settings \xE2\x86\x92 Privacy"));
    }
    EXPECT_TRUE(sawArrow);
}

TEST_F(AnalyticsConsentTest, PolicyLinkOpensThePolicyPage) {
    AnalyticsConsent sheet(preferences, &window);
    std::vector<QUrl> opened;
    // Records the address instead of opening a browser; returning true reports success to the
    // caller.
    sheet.openURL = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    sheet.policyLink()->click();
    EXPECT_EQ(opened, std::vector<QUrl>{PrivacyPreferences::policyURL()});
    EXPECT_FALSE(preferences.hasChosen());
}

} // namespace
} // namespace quibbet
