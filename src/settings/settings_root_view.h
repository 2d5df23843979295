#pragma once

#include "settings/launch_at_login_preferences.h"
#include "settings/privacy_preferences.h"

#include <QDialog>

class QTabWidget;

namespace quibbet {

class LaunchAtLoginSettings;
class PrivacySettings;

// The settings window: a "General" tab with launch at login and a "Privacy"
// tab with the sharing choice.
class SettingsRootView final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize windowSize{500, 290};
    static constexpr const char* generalTabText = QT_TR_NOOP("General");
    static constexpr const char* privacyTabText = QT_TR_NOOP("Privacy");

    // On the shared preferences.
    explicit SettingsRootView(QWidget* parent = nullptr);
    // `canSendUsageData` false: this build has no collector, and the privacy
    // pane says so instead of offering a choice that could send nothing.
    SettingsRootView(PrivacyPreferences& privacy, LaunchAtLoginPreferences& launchAtLogin,
                     QWidget* parent = nullptr, bool canSendUsageData = true);

    QTabWidget* tabs() const { return tabs_; }
    LaunchAtLoginSettings* generalPane() const { return general_; }
    PrivacySettings* privacyPane() const { return privacy_; }

private:
    QTabWidget* tabs_ = nullptr;
    LaunchAtLoginSettings* general_ = nullptr;
    PrivacySettings* privacy_ = nullptr;
};

} // namespace quibbet
