#pragma once

#include "settings/launch_at_login_status.h"

#include <optional>

namespace quibbet {

// A login-item service whose answers the test sets: the status it reports,
// the status a successful (un)registration leads to, and a failure to throw.
class FakeLaunchAtLoginService final : public LaunchAtLoginServicing {
public:
    LaunchAtLoginStatus status() const override {
        ++statusReads;
        return current;
    }
    void registerItem() override {
        ++registers;
        if (failure) {
            throw LaunchAtLoginError(*failure);
        }
        current = afterRegister;
    }
    void unregisterItem() override {
        ++unregisters;
        if (failure) {
            throw LaunchAtLoginError(*failure);
        }
        current = LaunchAtLoginStatus::notRegistered;
    }
    void openLoginItems() override { ++loginItemsOpened; }

    LaunchAtLoginStatus current = LaunchAtLoginStatus::notRegistered;
    LaunchAtLoginStatus afterRegister = LaunchAtLoginStatus::enabled;
    std::optional<QString> failure;
    mutable int statusReads = 0;
    int registers = 0;
    int unregisters = 0;
    int loginItemsOpened = 0;
};

} // namespace quibbet
