#pragma once

#include "platform/settings_store.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace quibbet {

// Whether the user shares anonymous usage and performance data. Nothing is
// sent until a choice has been made; the choice lives under one Boolean key
// whose presence alone means "chosen". Main thread only.
class PrivacyPreferences final : public QObject {
    Q_OBJECT

public:
    static inline const QString consentKey = QStringLiteral("analyticsConsent.v1");

    // Without a store, the application's persistent settings.
    explicit PrivacyPreferences(std::shared_ptr<SettingsStore> defaults = nullptr,
                                QObject* parent = nullptr);

    // The instance on the application's settings, made on first use.
    static PrivacyPreferences& shared();

    // The privacy policy page (https, path "/privacy.html", host set by the build).
    static QUrl policyURL();

    // The choice a stored value records, or none when it is absent or not a
    // value this class writes.
    static std::optional<bool> storedChoice(const QVariant& stored);

    bool hasChosen() const { return hasChosen_; }
    bool isSharing() const { return isSharing_; }

    // Records a choice. The key is written every time; the signals and
    // onChange only announce values that really changed.
    void choose(bool sharing);

    // Called with the new isSharing whenever it changes (the shell attaches or
    // drops remote export here).
    std::function<void(bool)> onChange;

    // Whether each save also keeps the editable document behind the saved
    // image, so that the image reopens editable; on unless turned off.
    static inline const QString keepEditableCopiesKey = QStringLiteral("keepEditableCopies");
    bool keepsEditableCopies() const;
    void setKeepsEditableCopies(bool keep);
    // Removes every kept editable copy; set by the shell, which owns them.
    std::function<void()> deleteEditableCopies;

Q_SIGNALS:
    void hasChosenChanged(bool hasChosen);
    void isSharingChanged(bool isSharing);

private:
    std::shared_ptr<SettingsStore> defaults_;
    bool hasChosen_ = false;
    bool isSharing_ = false;
};

} // namespace quibbet
