/*
 * Builds a sheet that stays open until one of its two buttons records an answer. Both buttons lead
 * to chooseAndDismiss(), which sets chosen_, stores the answer in the preferences and accepts the
 * dialog; until then reject() and closeEvent() use the same flag to refuse dismissal.
 * presentIfNeeded() creates the sheet only if the preferences hold no choice yet.
 */
#include "settings/analytics_consent.h"

#include "ui/quibbet_brand.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

namespace {

QPushButton* makeChoiceButton(const QString& text, const QString& identifier, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The object name stays the same in every language, while the accessible name follows the
    // translated text.
    button->setObjectName(identifier);
    button->setAccessibleName(text);
    // Neither answer is the default: Return must not choose for the user.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFont(interfaceFont(13));
    return button;
}

} // namespace

// The preferences are kept by reference and must outlive the sheet.
AnalyticsConsent::AnalyticsConsent(PrivacyPreferences& preferences, QWidget* parent)
    : QDialog(parent), preferences_(preferences) {
    setWindowTitle(QStringLiteral("Quibbet"));
    setFont(interfaceFont(13));
    setWindowModality(Qt::WindowModal);
    // No close button in the title bar: the sheet is answered, not dismissed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    auto* title = makeWrappedLabel(tr(titleText), 17, false, this);
    QFont titleFont = interfaceFont(17, QFont::Bold);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(makeWrappedLabel(tr(bodyText), 13, false, this));
    layout->addWidget(makeWrappedLabel(tr(optionalText), 13, true, this));

    policyLink_ = makeLinkButton(tr(policyLinkText), this);
    connect(policyLink_, &QPushButton::clicked, this, [this] {
        // Read at the click, so an opener assigned after construction is used; the local copy
        // stays intact even if the call replaces openURL.
        const auto open = openURL;
        if (open) {
            open(PrivacyPreferences::policyURL());
        }
    });
    layout->addWidget(policyLink_, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(Space::s3);
    declineButton_ = makeChoiceButton(tr(declineText), QStringLiteral("declineAnalytics"), this);
    acceptButton_ = makeChoiceButton(tr(acceptText), QStringLiteral("acceptAnalytics"), this);
    connect(declineButton_, &QPushButton::clicked, this, [this] { chooseAndDismiss(false); });
    connect(acceptButton_, &QPushButton::clicked, this, [this] { chooseAndDismiss(true); });
    buttons->addWidget(declineButton_);
    buttons->addWidget(acceptButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Focus starts on the choice that sends nothing; neither button is the
    // default, so Return alone answers nothing.
    declineButton_->setFocus();

    setFixedWidth(sheetWidth);
    // Wrapped labels grow taller as the width shrinks, so the height is computed for the fixed
    // width, and only once all the widgets are in the layout.
    setFixedHeight(layout->totalHeightForWidth(sheetWidth));
}

AnalyticsConsent* AnalyticsConsent::presentIfNeeded(QWidget* window,
                                                    PrivacyPreferences& preferences) {
    if (preferences.hasChosen()) {
        return nullptr;
    }
    auto* sheet = new AnalyticsConsent(preferences, window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void AnalyticsConsent::reject() {
    if (chosen_) {
        QDialog::reject();
    }
}

void AnalyticsConsent::closeEvent(QCloseEvent* event) {
    if (!chosen_) {
        // Ignoring the event tells Qt to keep the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void AnalyticsConsent::chooseAndDismiss(bool sharing) {
    // Set before choose(), whose onChange callback runs before it returns, so a close or reject
    // made from there is already let through.
    chosen_ = true;
    preferences_.choose(sharing);
    accept();
}

} // namespace quibbet
