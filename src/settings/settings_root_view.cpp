#include "settings/settings_root_view.h"

#include "settings/launch_at_login_settings.h"
#include "settings/privacy_settings.h"
#include "ui/quibbet_brand.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quibbet {

namespace {

// A tab page holding `pane` at its own size, centred across the window.
QWidget* centredPage(QWidget* pane) {
    // Made without a parent: the layout adopts the pane, and addTab then adopts the page, so the
    // dialog ends up owning both.
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The alignment stops the layout from stretching the pane; one 480 wide in a 500 wide page
    // gets 10 on either side.
    layout->addWidget(pane, 0, Qt::AlignHCenter | Qt::AlignTop);
    return page;
}

// How tall `pane` must be to show all of its section, whose wrapped texts
// run longer in some languages than in English.
int neededHeight(QWidget* pane) {
    QLayout* layout = pane->layout();
    return layout->hasHeightForWidth() ? layout->heightForWidth(pane->width())
                                       : layout->sizeHint().height();
}

} // namespace

SettingsRootView::SettingsRootView(QWidget* parent)
    : SettingsRootView(PrivacyPreferences::shared(), LaunchAtLoginPreferences::shared(), parent) {}

SettingsRootView::SettingsRootView(PrivacyPreferences& privacy,
                                   LaunchAtLoginPreferences& launchAtLogin, QWidget* parent,
                                   bool canSendUsageData)
    : QDialog(parent) {
    setWindowTitle(tr("Settings"));
    setFixedSize(windowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFont(QuibbetBrand::interfaceFont(13));
    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    general_ = new LaunchAtLoginSettings(launchAtLogin);
    privacy_ = new PrivacySettings(privacy, canSendUsageData);
    tabs_->addTab(centredPage(general_), tr(generalTabText));
    tabs_->addTab(centredPage(privacy_), tr(privacyTabText));
    layout->addWidget(tabs_);
    // The window keeps its size unless a pane's texts need more: then it
    // grows to show them whole instead of cutting their last lines off.
    int pages = 0;
    for (QWidget* pane : {static_cast<QWidget*>(general_), static_cast<QWidget*>(privacy_)}) {
        const int needed = neededHeight(pane);
        pane->setFixedHeight(std::max(pane->height(), needed));
        pages = std::max(pages, needed);
    }
    setFixedSize(windowSize.width(),
                 std::max(windowSize.height(), tabs_->tabBar()->sizeHint().height() + pages));
}

} // namespace quibbet
