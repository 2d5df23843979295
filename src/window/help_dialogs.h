#pragma once

#include <QList>
#include <QString>

class QDialog;
class QWidget;

namespace quibbet {

// The Help menu's windows: the list of keyboard shortcuts and the About box.
// Each opens over `parent`, once: asking again brings the open one forward.
namespace HelpDialogs {

struct Shortcut {
    QString title;
    QString keys;
};

inline constexpr const char* shortcutsTitle =
    QT_TRANSLATE_NOOP("HelpDialogs", "Keyboard Shortcuts");
inline constexpr const char* aboutTitle = QT_TRANSLATE_NOOP("HelpDialogs", "About Quibbet");
inline const QString projectAddress = QStringLiteral("https://quibbet.app");
inline constexpr const char* licenceText =
    QT_TRANSLATE_NOOP("HelpDialogs", "Copyright 2026 Quibbet developers. All rights reserved.");

// A menu item's title as words: no mnemonic marker, no trailing ellipsis.
QString plainTitle(const QString& itemText);
// "Version 1.2.3 (build 45)".
QString versionText();

QDialog* showKeyboardShortcuts(QWidget* parent, const QList<Shortcut>& shortcuts);
QDialog* showAbout(QWidget* parent);

} // namespace HelpDialogs

} // namespace quibbet
