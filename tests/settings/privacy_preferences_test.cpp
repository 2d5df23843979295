/*
 * Checks how a stored consent value becomes the two answers hasChosen and isSharing, and what
 * choose() writes and announces. A test builds PrivacyPreferences on a store, attaches a Recorder
 * where announcements matter, and only then chooses, so the recorder holds nothing but the effects
 * of that choice. The stores are in memory, except in the restart test, which passes the value
 * through a settings file.
 */
#include "settings/privacy_preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace quibbet {
namespace {

// Counts writes, so a choice repeated with the same value can be seen to
// reach the store.
class CountingStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override { return inner.value(key); }
    void setValue(const QString& key, const QVariant& value) override {
        ++writes;
        inner.setValue(key, value);
    }
    void remove(const QString& key) override { inner.remove(key); }

    InMemorySettingsStore inner;
    int writes = 0;
};

// Collects the two signals and the onChange callback in one place. The callback keeps a pointer to
// this recorder, so the recorder must stay alive and at the same address for as long as choices
// are made.
struct Recorder {
    explicit Recorder(PrivacyPreferences& preferences)
        : hasChosen(&preferences, &PrivacyPreferences::hasChosenChanged),
          isSharing(&preferences, &PrivacyPreferences::isSharingChanged) {
        preferences.onChange = [this](bool value) { onChange.push_back(value); };
    }
    QSignalSpy hasChosen;
    QSignalSpy isSharing;
    std::vector<bool> onChange;
};

TEST(PrivacyPreferences, ReadsTheStoredChoiceAtCreation) {
    struct Case {
        const char* name;
        QVariant stored;
        bool hasChosen;
        bool isSharing;
    };
    // Only a Boolean or the exact lower-case texts "true" and "false" count as a choice.
    // QVariant::toBool() alone would not do here: it turns "no" and "off" into true, which would
    // share without consent.
    const Case cases[] = {
        {"absent", QVariant(), false, false},
        {"declined", QVariant(false), true, false},
        {"shared", QVariant(true), true, true},
        // What the settings file gives back after a restart.
        {"declined as text", QVariant(QStringLiteral("false")), true, false},
        {"shared as text", QVariant(QStringLiteral("true")), true, true},
        // Hand-edited values are no choice at all: ask again, never share.
        {"no", QVariant(QStringLiteral("no")), false, false},
        {"off", QVariant(QStringLiteral("off")), false, false},
        {"yes", QVariant(QStringLiteral("yes")), false, false},
        {"one", QVariant(QStringLiteral("1")), false, false},
        {"capitalised", QVariant(QStringLiteral("True")), false, false},
        {"empty text", QVariant(QString()), false, false},
        {"number", QVariant(1), false, false},
        {"bytes", QVariant(QByteArray("true")), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<InMemorySettingsStore>();
        // An invalid QVariant stands for a key that was never written, so nothing is stored for
        // it.
        if (c.stored.isValid()) {
            store->setValue(PrivacyPreferences::consentKey, c.stored);
        }
        PrivacyPreferences preferences(store);
        EXPECT_EQ(preferences.hasChosen(), c.hasChosen);
        EXPECT_EQ(preferences.isSharing(), c.isSharing);
    }
}

// The real store writes an INI file, where a Boolean comes back as text.
TEST(PrivacyPreferences, AChoiceSurvivesARestartThroughTheSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    // The second pass finds the false left in the file by the first, so it also shows that true
    // replaces an older choice.
    for (const bool choice : {false, true}) {
        SCOPED_TRACE(choice);
        {
            // The inner scope ends the first preferences before the second are built, as a restart
            // would.
            PrivacyPreferences first(std::make_shared<SystemSettingsStore>(file));
            first.choose(choice);
        }
        PrivacyPreferences second(std::make_shared<SystemSettingsStore>(file));
        EXPECT_TRUE(second.hasChosen());
        EXPECT_EQ(second.isSharing(), choice);
    }
}

// A fresh store already answers isSharing with false, so declining changes only hasChosen, from
// false to true: one signal there, none for sharing, and no onChange call.
TEST(PrivacyPreferences, DecliningOnAFreshStoreOnlyAnnouncesTheChoice) {
    auto store = std::make_shared<CountingStore>();
    PrivacyPreferences preferences(store);
    Recorder recorder(preferences);

    preferences.choose(false);

    EXPECT_TRUE(preferences.hasChosen());
    EXPECT_FALSE(preferences.isSharing());
    EXPECT_EQ(recorder.hasChosen.count(), 1);
    EXPECT_EQ(recorder.isSharing.count(), 0);
    EXPECT_TRUE(recorder.onChange.empty());
    EXPECT_EQ(store->inner.value(PrivacyPreferences::consentKey), QVariant(false));
}

TEST(PrivacyPreferences, ChoosingTheSameValueTwiceWritesTwiceAndAnnouncesOnce) {
    auto store = std::make_shared<CountingStore>();
    PrivacyPreferences preferences(store);
    Recorder recorder(preferences);

    preferences.choose(true);
    preferences.choose(true);

    // The repeated true reaches the store again although neither answer changes, so writes is 2
    // while each announcement stays at one.
    EXPECT_EQ(store->writes, 2);
    EXPECT_EQ(recorder.hasChosen.count(), 1);
    EXPECT_EQ(recorder.isSharing.count(), 1);
    EXPECT_EQ(recorder.onChange, std::vector<bool>{true});

    preferences.choose(false);
    EXPECT_EQ(recorder.onChange, (std::vector<bool>{true, false}));
    // hasChosen was already true, so going from sharing to declining does not announce it again.
    EXPECT_EQ(recorder.hasChosen.count(), 1);
    EXPECT_EQ(store->inner.value(PrivacyPreferences::consentKey), QVariant(false));
}

TEST(PrivacyPreferences, PolicyPageIsAnHttpsPrivacyPage) {
    const QUrl url = PrivacyPreferences::policyURL();
    EXPECT_TRUE(url.isValid()) << url.toString().toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(url.host().isEmpty());
    EXPECT_EQ(url.path(), QStringLiteral("/privacy.html"));
}

} // namespace
} // namespace quibbet
