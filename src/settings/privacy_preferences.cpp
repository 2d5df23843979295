#include "settings/privacy_preferences.h"

#include "platform/build_info.h"

namespace quibbet {

PrivacyPreferences::PrivacyPreferences(std::shared_ptr<SettingsStore> defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults ? std::move(defaults) : std::make_shared<SystemSettingsStore>()) {
    const std::optional<bool> stored = storedChoice(defaults_->value(consentKey));
    hasChosen_ = stored.has_value();
    isSharing_ = stored.value_or(false);
}

std::optional<bool> PrivacyPreferences::storedChoice(const QVariant& stored) {
    // Only what choose() writes counts: a real Boolean, or the text "true" /
    // "false" that QSettings hands back from its INI file. QVariant::toBool
    // would take a hand-edited "no", "off" or "1x" as consent; anything but
    // the two exact values means the choice must be asked for again.
    if (stored.typeId() == QMetaType::Bool) {
        return stored.toBool();
    }
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text == QLatin1String("true")) {
            return true;
        }
        if (text == QLatin1String("false")) {
            return false;
        }
    }
    return std::nullopt;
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
