#pragma once

#include "settings/launch_at_login_preferences.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace quibbet {

// The "General" pane of the settings window: the launch-at-login switch, a
// caption for the current status and, when a change fails, an alert with the
// system's description.
class LaunchAtLoginSettings final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* sectionTitle = QT_TR_NOOP("Startup");
    static constexpr const char* switchText = QT_TR_NOOP("Launch at login");
    static constexpr const char* switchToolTip =
        QT_TR_NOOP("Open Quibbet automatically when you log in.");
    static constexpr const char* enabledCaption = QT_TR_NOOP("Quibbet will open when you log in.");
    static constexpr const char* approvalCaption = QT_TR_NOOP(
        "Quibbet is registered, but your desktop needs your approval before it can open at login.");
    static constexpr const char* openLoginItemsText =
        QT_TR_NOOP("Open Login Items in System Settings");
    static constexpr const char* notFoundCaption =
        QT_TR_NOOP("Turn on Launch at login to open Quibbet automatically when you log in.");
    static constexpr const char* alertTitle = QT_TR_NOOP("Couldn’t update Launch at login");
    static constexpr const char* alertFallbackMessage =
        QT_TR_NOOP("The system setting could not be changed.");
    static constexpr const char* okText = QT_TR_NOOP("OK");

    explicit LaunchAtLoginSettings(LaunchAtLoginPreferences& preferences,
                                   QWidget* parent = nullptr);

    QCheckBox* launchSwitch() const { return launchSwitch_; }
    // The caption's text as shown now; empty when there is none.
    QString captionText() const;
    QPushButton* openLoginItemsButton() const { return openLoginItemsButton_; }
    // The failure alert while it is up, else null.
    QMessageBox* errorAlert() const { return alert_; }
    bool showsError() const { return showsError_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStatus();
    void setShowsError(bool shows);
    void presentAlert();
    void updateAlertButtons();

    LaunchAtLoginPreferences& preferences_;
    QCheckBox* launchSwitch_ = nullptr;
    QLabel* caption_ = nullptr;
    QPushButton* openLoginItemsButton_ = nullptr;
    QPointer<QMessageBox> alert_;
    QPointer<QPushButton> alertOpenButton_;
    bool showsError_ = false;
};

} // namespace quibbet
