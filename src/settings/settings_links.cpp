/*
 * Builds the widgets that settings panes share: link buttons, wrapped labels and the titled
 * section that holds a pane's rows. Widgets are created under the parent passed in, which then
 * owns them; without one the caller does.
 */
#include "settings/settings_links.h"

#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QPushButton* makeLinkButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    // Inside a dialog a push button is auto-default, so Enter could otherwise open the link.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = interfaceFont(13);
    font.setUnderline(true);
    button->setFont(font);
    // A function rather than a finished string, so the theme's colours can be read again; %1 fills
    // both the text and the focus outline.
    followThemeStyleSheet(button, [] {
        return QStringLiteral("QPushButton { color: %1; border: none; padding: 0; "
                              "text-align: left; }"
                              "QPushButton:hover { color: %2; }"
                              "QPushButton:focus { outline: 1px solid %1; }")
            .arg(Theme::action.color().name(), Theme::actionHover.color().name());
    });
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QLabel* makeWrappedLabel(const QString& text, double size, bool secondary, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // By default QLabel guesses the format and could render markup in the text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(interfaceFont(size));
    if (secondary) {
        followTheme(label, QPalette::WindowText, [] { return Theme::textSecondary.color(); });
    }
    return label;
}

QVBoxLayout* makeSettingsSection(QWidget* pane, const QSize& paneSize, const QString& title) {
    pane->setFixedSize(paneSize);
    pane->setFont(interfaceFont(13));
    // This installs the layout on the pane, which must not have one yet.
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(Space::s3, Space::s3, Space::s3, Space::s3);
    auto* section = new QGroupBox(title, pane);
    outer->addWidget(section);
    // Takes up the spare height, keeping the section at the top.
    outer->addStretch(1);
    // Its parentWidget() is the group box, which PrivacySettings uses as the parent for its rows.
    auto* layout = new QVBoxLayout(section);
    layout->setSpacing(Space::s2);
    return layout;
}

} // namespace quibbet
