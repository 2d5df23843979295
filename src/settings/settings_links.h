#pragma once

#include <QPushButton>
#include <QUrl>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quibbet {

// Opens a web page or folder in the desktop's handler; tests replace it.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener desktopUrlOpener();

// A text button drawn as a link (action colour, underlined, pointing hand),
// reachable with Tab and pressed with Space like any button.
QPushButton* makeLinkButton(const QString& text, QWidget* parent = nullptr);

// A word-wrapped plain-text label, `size` pixels high, optionally in the
// secondary text colour.
QLabel* makeWrappedLabel(const QString& text, double size, bool secondary,
                         QWidget* parent = nullptr);

// Lays `pane` out as a settings form at `paneSize`: one titled section at
// the top; returns the section's layout for its rows.
QVBoxLayout* makeSettingsSection(QWidget* pane, const QSize& paneSize, const QString& title);

} // namespace quibbet
