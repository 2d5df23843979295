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

inline const QString shortcutsTitle = QStringLiteral("Keyboard Shortcuts");
inline const QString aboutTitle = QStringLiteral("About Quibbet");
inline const QString projectAddress = QStringLiteral("https://quibbet.app");
inline const QString licenceText =
    QStringLiteral("Copyright 2026 Quibbet developers. All rights reserved.");

// A menu item's title as words: no mnemonic marker, no trailing ellipsis.
QString plainTitle(const QString& itemText);
// "Version 1.2.3 (build 45)".
QString versionText();

QDialog* showKeyboardShortcuts(QWidget* parent, const QList<Shortcut>& shortcuts);
QDialog* showAbout(QWidget* parent);

} // namespace HelpDialogs

} // namespace quibbet
