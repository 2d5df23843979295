#include "settings/privacy_settings.h"

#include "ui/quibbet_brand.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

PrivacySettings::PrivacySettings(PrivacyPreferences& preferences, QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    setFixedSize(paneSize);
    setFont(interfaceFont(13));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Space::s3, Space::s3, Space::s3, Space::s3);
    auto* section = new QGroupBox(sectionTitle, this);
    outer->addWidget(section);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(section);
    layout->setSpacing(Space::s2);

    sharingSwitch_ = new QCheckBox(switchText, section);
    sharingSwitch_->setObjectName(QStringLiteral("analyticsSharing"));
    sharingSwitch_->setChecked(preferences_.isSharing());
    // clicked, not toggled: only the user's own change records a choice.
    connect(sharingSwitch_, &QCheckBox::clicked, this, [this](bool checked) {
        preferences_.choose(checked);
        sharingSwitch_->setChecked(preferences_.isSharing());
    });
    connect(&preferences_, &PrivacyPreferences::isSharingChanged, sharingSwitch_,
            &QCheckBox::setChecked);
    layout->addWidget(sharingSwitch_);

    // The callout font: a step below the body text.
    layout->addWidget(makeWrappedLabel(explanationText, 12, true, section));

    policyLink_ = makeLinkButton(policyLinkText, section);
    connect(policyLink_, &QPushButton::clicked, this, [this] {
        const auto open = openURL;
        if (open) {
            open(PrivacyPreferences::policyURL());
        }
    });
    layout->addWidget(policyLink_, 0, Qt::AlignLeft);
}

} // namespace quibbet
