/*
 * Holds the last known login-item status and the last error on top of a service that does the real
 * work. A change clears the error, calls the service, records any failure and then re-reads the
 * status, so listeners hear about the error before the status.
 */
#include "settings/launch_at_login_preferences.h"

#include "settings/xdg_autostart_service.h"

namespace quibbet {

const char* toString(LaunchAtLoginStatus status) {
    switch (status) {
    case LaunchAtLoginStatus::notRegistered:
        return "notRegistered";
    case LaunchAtLoginStatus::enabled:
        return "enabled";
    case LaunchAtLoginStatus::requiresApproval:
        return "requiresApproval";
    case LaunchAtLoginStatus::notFound:
        return "notFound";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "notFound";
}

// The service must not be null: it is asked for its status right here. That works because service_
// is declared before status_ and is therefore initialised first.
LaunchAtLoginPreferences::LaunchAtLoginPreferences(std::shared_ptr<LaunchAtLoginServicing> service,
                                                   QObject* parent)
    : QObject(parent), service_(std::move(service)), status_(service_->status()) {}

LaunchAtLoginPreferences& LaunchAtLoginPreferences::shared() {
    // Never destroyed: it would otherwise outlive the application object.
    static auto* instance =
        new LaunchAtLoginPreferences(std::make_shared<XdgAutostartLaunchAtLoginService>());
    return *instance;
}

void LaunchAtLoginPreferences::refresh() {
    const LaunchAtLoginStatus current = service_->status();
    if (current == status_) {
        return;
    }
    // Stored before the signal, so slots that call status() see the new value.
    status_ = current;
    Q_EMIT statusChanged(current);
}

void LaunchAtLoginPreferences::setEnabled(bool enabled) {
    // Clearing first makes a repeated failure visible: the same message twice goes from text to
    // empty to text, giving two signals, where a direct comparison would find no change.
    setOperationError(std::nullopt);
    try {
        if (enabled) {
            service_->registerItem();
        } else {
            service_->unregisterItem();
        }
    } catch (const LaunchAtLoginError& error) {
        // This handler must precede the std::exception one, which is its base class and would
        // catch it first.
        setOperationError(error.description());
    } catch (const std::exception& error) {
        setOperationError(QString::fromUtf8(error.what()));
    }
    refresh();
}

void LaunchAtLoginPreferences::openLoginItems() {
    service_->openLoginItems();
}

void LaunchAtLoginPreferences::setOperationError(std::optional<QString> error) {
    if (error == operationError_) {
        return;
    }
    operationError_ = std::move(error);
    Q_EMIT operationErrorChanged();
}

} // namespace quibbet
