#include "settings/settings_root_view.h"

#include "settings/launch_at_login_settings.h"
#include "settings/privacy_settings.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace quibbet {

SettingsRootView::SettingsRootView(QWidget* parent)
    : SettingsRootView(PrivacyPreferences::shared(), LaunchAtLoginPreferences::shared(), parent) {}

SettingsRootView::SettingsRootView(PrivacyPreferences& privacy,
                                   LaunchAtLoginPreferences& launchAtLogin, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(windowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    general_ = new LaunchAtLoginSettings(launchAtLogin, tabs_);
    privacy_ = new PrivacySettings(privacy, tabs_);
    tabs_->addTab(general_, generalTabText);
    tabs_->addTab(privacy_, privacyTabText);
    layout->addWidget(tabs_);
}

} // namespace quibbet
