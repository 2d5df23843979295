#pragma once

#include <QString>

#include <exception>

namespace quibbet {

// Where the application stands as a login item.
enum class LaunchAtLoginStatus {
    notRegistered,    // not set to open at login
    enabled,          // set to open at login
    requiresApproval, // registered, waiting for the user's approval
    notFound,         // the login item is there but cannot be read
};

// Registered, whether or not already approved.
inline bool isRegistered(LaunchAtLoginStatus status) {
    return status == LaunchAtLoginStatus::enabled ||
           status == LaunchAtLoginStatus::requiresApproval;
}

// The case name, for logs and test output.
const char* toString(LaunchAtLoginStatus status);

// A registration or unregistration that did not happen, with a description
// written for the user (it is shown as it is).
class LaunchAtLoginError : public std::exception {
public:
    explicit LaunchAtLoginError(QString description)
        : description_(std::move(description)), what_(description_.toUtf8()) {}

    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString description_;
    QByteArray what_;
};

// The system's login-item service. Calls are synchronous, on the main thread.
class LaunchAtLoginServicing {
public:
    virtual ~LaunchAtLoginServicing() = default;
    virtual LaunchAtLoginStatus status() const = 0;
    // Both throw LaunchAtLoginError.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
    // Shows the user where login items are managed.
    virtual void openLoginItems() = 0;
};

} // namespace quibbet
