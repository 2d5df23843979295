#include "shell/quib_menu_bar_menu.h"

namespace quibbet {

QuibMenuBarMenu::QuibMenuBarMenu(Actions actions, QWidget* parent) : QMenu(parent) {
    const auto call = [](std::function<void()> action) {
        return [action = std::move(action)] {
            if (action) {
                action();
            }
        };
    };
    addAction(QStringLiteral("Open Quibbet"), this, call(actions.openEditor));
    addAction(QStringLiteral("Open Image…"), this, call(actions.openImage));
    addAction(QStringLiteral("New from Clipboard"), this, call(actions.newFromClipboard));
    addAction(QStringLiteral("New Screenshot…"), this, call(actions.newScreenshot));
    addSeparator();
    addAction(QStringLiteral("Settings…"), this, call(actions.openSettings));
    addSeparator();
    addAction(QStringLiteral("Quit Quibbet"), this, call(actions.quit));
}

} // namespace quibbet
