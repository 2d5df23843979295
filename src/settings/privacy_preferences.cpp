#include "settings/privacy_preferences.h"

#include "platform/build_info.h"

namespace quibbet {

PrivacyPreferences::PrivacyPreferences(std::shared_ptr<SettingsStore> defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults ? std::move(defaults) : std::make_shared<SystemSettingsStore>()) {
    const QVariant stored = defaults_->value(consentKey);
    hasChosen_ = stored.isValid();
    // QSettings hands an INI file's Boolean back as the text "true"/"false";
    // QVariant::toBool reads both that and a real bool.
    isSharing_ = hasChosen_ && stored.toBool();
}

PrivacyPreferences& PrivacyPreferences::shared() {
    // Never destroyed: it would otherwise outlive the application object.
    static PrivacyPreferences* instance = new PrivacyPreferences();
    return *instance;
}

QUrl PrivacyPreferences::policyURL() {
    return QUrl(QString::fromUtf8(build::privacyPolicyURL));
}

void PrivacyPreferences::choose(bool sharing) {
    defaults_->setValue(consentKey, sharing);
    if (!hasChosen_) {
        hasChosen_ = true;
        Q_EMIT hasChosenChanged(true);
    }
    if (sharing == isSharing_) {
        return;
    }
    isSharing_ = sharing;
    Q_EMIT isSharingChanged(sharing);
    if (onChange) {
        const auto callback = onChange;
        callback(sharing);
    }
}

bool PrivacyPreferences::keepsEditableCopies() const {
    const QVariant stored = defaults_->value(keepEditableCopiesKey);
    return !stored.isValid() || stored.toBool();
}

void PrivacyPreferences::setKeepsEditableCopies(bool keep) {
    defaults_->setValue(keepEditableCopiesKey, keep);
}

} // namespace quibbet
