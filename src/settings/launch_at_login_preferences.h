#pragma once

#include "settings/launch_at_login_status.h"

#include <QObject>

#include <memory>
#include <optional>

namespace quibbet {

// The launch-at-login setting: the status last read from the service and the
// description of the last failed change. The status is read at creation and
// on refresh, and after every change; it is never cached beyond that.
class LaunchAtLoginPreferences final : public QObject {
    Q_OBJECT

public:
    explicit LaunchAtLoginPreferences(std::shared_ptr<LaunchAtLoginServicing> service,
                                      QObject* parent = nullptr);

    // The instance on the desktop's autostart folder, made on first use.
    static LaunchAtLoginPreferences& shared();

    LaunchAtLoginStatus status() const { return status_; }
    bool isRegistered() const { return quibbet::isRegistered(status_); }
    const std::optional<QString>& operationError() const { return operationError_; }
    LaunchAtLoginServicing& service() const { return *service_; }

    // Re-reads the status; announces it only when it differs.
    void refresh();
    // Registers or unregisters; a failure lands in operationError and the
    // status is re-read either way.
    void setEnabled(bool enabled);
    void openLoginItems();

Q_SIGNALS:
    void statusChanged(quibbet::LaunchAtLoginStatus status);
    void operationErrorChanged();

private:
    void setOperationError(std::optional<QString> error);

    std::shared_ptr<LaunchAtLoginServicing> service_;
    LaunchAtLoginStatus status_;
    std::optional<QString> operationError_;
};

} // namespace quibbet
