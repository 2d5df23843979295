/*
 * Builds a settings pane whose controls write straight to a PrivacyPreferences object held by
 * reference, so that object must outlive the pane. The constructor lays out either the sharing
 * switch or a notice, then calls addPolicyLink, which adds the rows both variants have. Clicks go
 * to the preferences, and a sharing change made elsewhere comes back by signal. The openURL and
 * confirmDelete hooks are read at click time, so they can be replaced after construction.
 */
#include "settings/privacy_settings.h"

#include "ui/quibbet_brand.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

PrivacySettings::PrivacySettings(PrivacyPreferences& preferences, bool canSendUsageData,
                                 QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    QVBoxLayout* layout = makeSettingsSection(this, paneSize, tr(sectionTitle));
    QWidget* section = layout->parentWidget();
    // In this variant sharingSwitch_ stays null, and so does what sharingSwitch() returns.
    if (!canSendUsageData) {
        layout->addWidget(makeWrappedLabel(tr(noCollectorText), 12, true, section));
        addPolicyLink(layout, section);
        return;
    }

    sharingSwitch_ = new QCheckBox(tr(switchText), section);
    sharingSwitch_->setObjectName(QStringLiteral("analyticsSharing"));
    sharingSwitch_->setChecked(preferences_.isSharing());
    // clicked, not toggled: only the user's own change records a choice.
    connect(sharingSwitch_, &QCheckBox::clicked, this, [this](bool checked) {
        preferences_.choose(checked);
        // The click has already flipped the box; reading the preference back makes it show what
        // was really stored. setChecked emits toggled, not clicked, so this cannot loop.
        sharingSwitch_->setChecked(preferences_.isSharing());
    });
    connect(&preferences_, &PrivacyPreferences::isSharingChanged, sharingSwitch_,
            &QCheckBox::setChecked);
    layout->addWidget(sharingSwitch_);

    // The callout font: a step below the body text.
    layout->addWidget(makeWrappedLabel(tr(explanationText), 12, true, section));

    addPolicyLink(layout, section);
}

void PrivacySettings::addPolicyLink(QVBoxLayout* layout, QWidget* section) {
    policyLink_ = makeLinkButton(tr(policyLinkText), section);
    connect(policyLink_, &QPushButton::clicked, this, [this] {
        // The copy keeps the callable alive if openURL is reassigned while it runs.
        const auto open = openURL;
        if (open) {
            open(PrivacyPreferences::policyURL());
        }
    });
    layout->addWidget(policyLink_, 0, Qt::AlignLeft);

    keepCopiesSwitch_ = new QCheckBox(tr(keepCopiesText), section);
    keepCopiesSwitch_->setObjectName(QStringLiteral("keepEditableCopies"));
    keepCopiesSwitch_->setChecked(preferences_.keepsEditableCopies());
    connect(keepCopiesSwitch_, &QCheckBox::clicked, this,
            [this](bool checked) { preferences_.setKeepsEditableCopies(checked); });
    layout->addWidget(keepCopiesSwitch_);

    deleteCopiesButton_ = new QPushButton(tr(deleteCopiesText), section);
    deleteCopiesButton_->setObjectName(QStringLiteral("deleteEditableCopies"));
    // Read once, so deleteEditableCopies must be set before the pane is built for the button to be
    // enabled.
    deleteCopiesButton_->setEnabled(bool(preferences_.deleteEditableCopies));
    connect(deleteCopiesButton_, &QPushButton::clicked, this, [this] {
        // Without a confirmDelete hook a message box asks, titled with the button's text less its
        // final "…". Cancel is the default, so a stray Enter deletes nothing.
        const bool confirmed =
            confirmDelete ? confirmDelete(tr(deleteCopiesQuestion))
                          : QMessageBox::question(this, tr(deleteCopiesText).chopped(1).trimmed(),
                                                  tr(deleteCopiesQuestion),
                                                  QMessageBox::Yes | QMessageBox::Cancel,
                                                  QMessageBox::Cancel) == QMessageBox::Yes;
        if (confirmed && preferences_.deleteEditableCopies) {
            preferences_.deleteEditableCopies();
        }
    });
    layout->addWidget(deleteCopiesButton_, 0, Qt::AlignLeft);
}

} // namespace quibbet
