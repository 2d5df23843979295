#pragma once

#include "settings/privacy_preferences.h"
#include "settings/settings_links.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QVBoxLayout;
class QPushButton;

namespace quibbet {

// The "Privacy" pane of the settings window: the sharing switch, what it
// covers, and the policy link. Follows the preferences when they change
// elsewhere (the consent sheet).
class PrivacySettings final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize paneSize{480, 330};
    static constexpr const char* sectionTitle = QT_TR_NOOP("Privacy");
    static constexpr const char* switchText = QT_TR_NOOP("Share usage and performance data");
    static constexpr const char* explanationText = QT_TR_NOOP(
        "Help improve Quibbet by sharing tool usage, colour and style choices, summaries of "
        "annotations saved or copied, errors, and performance timings. Images, filenames, and "
        "note text are never included. Reports are processed in Google Cloud and kept for 30 "
        "days. You can stop sharing at any time.");
    static constexpr const char* policyLinkText = QT_TR_NOOP("Privacy Policy");
    static constexpr const char* noCollectorText = QT_TR_NOOP(
        "This build of Quibbet sends no usage or performance data: it has no place to send "
        "them to. Nothing about your images, notes or use of Quibbet leaves this computer.");

    static constexpr const char* keepCopiesText =
        QT_TR_NOOP("Keep editable copies of saved images");
    static constexpr const char* deleteCopiesText = QT_TR_NOOP("Delete Editable Copies…");
    static constexpr const char* deleteCopiesQuestion = QT_TR_NOOP(
        "Delete the editable copies of every saved image? The saved images stay; they will "
        "open as flat pictures.");

    // Asks before the copies go; tests answer it.
    std::function<bool(const QString& question)> confirmDelete;

    // `canSendUsageData` false: a build without a collector shows what it
    // does (nothing is sent) instead of the sharing switch.
    explicit PrivacySettings(PrivacyPreferences& preferences, bool canSendUsageData = true,
                             QWidget* parent = nullptr);

    // How the "Privacy Policy" link opens the page; tests replace it.
    UrlOpener openURL = desktopUrlOpener();

    QCheckBox* sharingSwitch() const { return sharingSwitch_; }
    QPushButton* policyLink() const { return policyLink_; }
    QCheckBox* keepCopiesSwitch() const { return keepCopiesSwitch_; }
    QPushButton* deleteCopiesButton() const { return deleteCopiesButton_; }

private:
    void addPolicyLink(QVBoxLayout* layout, QWidget* section);

    PrivacyPreferences& preferences_;
    QCheckBox* sharingSwitch_ = nullptr;
    QPushButton* policyLink_ = nullptr;
    QCheckBox* keepCopiesSwitch_ = nullptr;
    QPushButton* deleteCopiesButton_ = nullptr;
};

} // namespace quibbet
