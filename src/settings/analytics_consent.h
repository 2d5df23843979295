#pragma once

#include "settings/privacy_preferences.h"
#include "settings/settings_links.h"

#include <QDialog>

class QPushButton;

namespace quibbet {

// The sheet that asks, once, whether usage and performance data may be
// shared. Window-modal over the editor window and closable only by its two
// buttons: Escape, the window manager's close and clicks elsewhere do nothing.
class AnalyticsConsent final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 460;
    static constexpr int padding = 28;
    static constexpr int spacing = 18;

    static constexpr const char* titleText =
        QT_TR_NOOP("Share usage and performance data to help improve Quibbet?");
    static constexpr const char* bodyText = QT_TR_NOOP(
        "Share which tools, colours, and styles are used, summaries of annotations saved or "
        "copied, errors, and performance timings. Images, filenames, and note text are never "
        "sent. Data is processed in Google Cloud and kept for 30 days.");
    static constexpr const char* optionalText =
        QT_TR_NOOP("Sharing is optional. You can change your choice in Settings → Privacy.");
    static constexpr const char* policyLinkText = QT_TR_NOOP("Privacy Policy");
    static constexpr const char* declineText = QT_TR_NOOP("Don’t Share");
    static constexpr const char* acceptText = QT_TR_NOOP("Share");

    explicit AnalyticsConsent(PrivacyPreferences& preferences, QWidget* parent = nullptr);

    // Opens the sheet over `window` when no choice has been made yet and
    // returns it (it deletes itself once closed); null when a choice exists.
    // Returns at once: the sheet is window-modal, not a nested event loop.
    static AnalyticsConsent* presentIfNeeded(QWidget* window, PrivacyPreferences& preferences);

    // How the "Privacy Policy" link opens the page; tests replace it.
    UrlOpener openURL = desktopUrlOpener();

    QPushButton* declineButton() const { return declineButton_; }
    QPushButton* acceptButton() const { return acceptButton_; }
    QPushButton* policyLink() const { return policyLink_; }

public Q_SLOTS:
    // Only a choice closes the sheet; Escape arrives here and is ignored.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseAndDismiss(bool sharing);

    PrivacyPreferences& preferences_;
    QPushButton* declineButton_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
    QPushButton* policyLink_ = nullptr;
    bool chosen_ = false;
};

} // namespace quibbet
