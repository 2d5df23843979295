/*
 * Shows the launch-at-login state and lets the user change it, with the preferences object as the
 * source of what is shown. A click on the switch calls setEnabled() and then redraws from the
 * resulting status; statusChanged redraws the pane and adjusts an open alert, and
 * operationErrorChanged opens or closes that alert through setShowsError(). showsError_ records
 * whether a failure is being shown, while alert_ and alertOpenButton_ follow widgets that can be
 * deleted before the pane is.
 */
#include "settings/launch_at_login_settings.h"

#include "settings/privacy_settings.h"
#include "settings/settings_links.h"
#include "ui/quibbet_brand.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

LaunchAtLoginSettings::LaunchAtLoginSettings(LaunchAtLoginPreferences& preferences, QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    // The same size as the privacy pane, so the window keeps its shape
    // between tabs.
    QVBoxLayout* layout = makeSettingsSection(this, PrivacySettings::paneSize, tr(sectionTitle));
    QWidget* section = layout->parentWidget();

    launchSwitch_ = new QCheckBox(tr(switchText), section);
    launchSwitch_->setObjectName(QStringLiteral("launchAtLogin"));
    launchSwitch_->setToolTip(tr(switchToolTip));
    // Unlike toggled, clicked is not emitted by setChecked(), so showStatus() can correct the
    // switch without starting another change.
    connect(launchSwitch_, &QCheckBox::clicked, this, [this](bool checked) {
        preferences_.setEnabled(checked);
        // The switch shows what the service reports afterwards, which is not
        // what was clicked when the change failed.
        showStatus();
    });
    layout->addWidget(launchSwitch_);

    // The approval case stacks its caption over a button, 8 apart; the other
    // cases show the caption alone.
    caption_ = makeWrappedLabel(QString(), 12, true, section);
    layout->addWidget(caption_);
    openLoginItemsButton_ = new QPushButton(tr(openLoginItemsText), section);
    openLoginItemsButton_->setObjectName(QStringLiteral("openLoginItems"));
    openLoginItemsButton_->setAutoDefault(false);
    connect(openLoginItemsButton_, &QPushButton::clicked, this,
            [this] { preferences_.openLoginItems(); });
    layout->addWidget(openLoginItemsButton_, 0, Qt::AlignLeft);

    connect(&preferences_, &LaunchAtLoginPreferences::statusChanged, this, [this] {
        showStatus();
        updateAlertButtons();
    });
    connect(&preferences_, &LaunchAtLoginPreferences::operationErrorChanged, this,
            [this] { setShowsError(preferences_.operationError().has_value()); });
    showStatus();
}

QString LaunchAtLoginSettings::captionText() const {
    // isHidden() reports the caption's own hidden flag, so the text is returned even while the
    // pane itself is not on screen.
    return caption_->isHidden() ? QString() : caption_->text();
}

void LaunchAtLoginSettings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The status can change outside the application, so it is read again at each showing; a
    // difference comes back through statusChanged.
    preferences_.refresh();
}

void LaunchAtLoginSettings::showStatus() {
    const LaunchAtLoginStatus status = preferences_.status();
    // A registration still waiting for approval counts as registered, so the switch is on in that
    // case too.
    launchSwitch_->setChecked(preferences_.isRegistered());
    QString caption;
    switch (status) {
    case LaunchAtLoginStatus::notRegistered:
        break;
    case LaunchAtLoginStatus::enabled:
        caption = tr(enabledCaption);
        break;
    case LaunchAtLoginStatus::requiresApproval:
        caption = tr(approvalCaption);
        break;
    case LaunchAtLoginStatus::notFound:
        caption = tr(notFoundCaption);
        break;
    }
    caption_->setText(caption);
    caption_->setHidden(caption.isEmpty());
    openLoginItemsButton_->setHidden(status != LaunchAtLoginStatus::requiresApproval);
}

void LaunchAtLoginSettings::setShowsError(bool shows) {
    // Repeated announcements of the same state must not stack a second alert over the first.
    if (shows == showsError_) {
        return;
    }
    showsError_ = shows;
    if (shows) {
        presentAlert();
    } else if (alert_) {
        alert_->close();
    }
}

void LaunchAtLoginSettings::presentAlert() {
    if (alert_) {
        alert_->close();
    }
    // Forgets an earlier alert's button; otherwise updateAlertButtons() could take it for this
    // alert's and add none.
    alertOpenButton_ = nullptr;
    auto* alert = new QMessageBox(window());
    alert_ = alert;
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(tr(alertTitle));
    alert->setText(tr(alertTitle));
    // A missing error and an empty description both give an empty string, and so the fallback
    // text.
    const QString message = preferences_.operationError().value_or(QString());
    alert->setInformativeText(message.isEmpty() ? tr(alertFallbackMessage) : message);
    alert->setWindowModality(Qt::WindowModal);
    // OK only closes; in the reject role it comes after the action button in
    // every platform's button order, and Escape presses it.
    QPushButton* ok = alert->addButton(tr(okText), QMessageBox::RejectRole);
    alert->setDefaultButton(ok);
    alert->setEscapeButton(ok);
    updateAlertButtons();
    // Closing it in any way ends the error's showing, as OK does.
    connect(alert, &QMessageBox::finished, this, [this, alert] {
        // An alert that has been replaced must not clear the flag that now belongs to its
        // successor.
        if (alert_ == alert) {
            showsError_ = false;
        }
    });
    alert->open();
}

void LaunchAtLoginSettings::updateAlertButtons() {
    if (!alert_) {
        return;
    }
    const bool wantsOpen = preferences_.status() == LaunchAtLoginStatus::requiresApproval;
    // Acts on a difference between wanted and present, so repeated calls do not add a second
    // button.
    if (wantsOpen && !alertOpenButton_) {
        alertOpenButton_ = alert_->addButton(tr(openLoginItemsText), QMessageBox::ActionRole);
        alertOpenButton_->setObjectName(QStringLiteral("openLoginItemsFromError"));
        connect(alertOpenButton_, &QPushButton::clicked, this,
                [this] { preferences_.openLoginItems(); });
    } else if (!wantsOpen && alertOpenButton_) {
        alert_->removeButton(alertOpenButton_);
        // removeButton() does not delete the button, and the deletion is deferred because the
        // status may change while the button's own click is being handled. The pointer is cleared
        // by hand, since it would stay set until the deletion and a quick return to
        // requiresApproval would then add no button.
        alertOpenButton_->deleteLater();
        alertOpenButton_ = nullptr;
    }
}

} // namespace quibbet
