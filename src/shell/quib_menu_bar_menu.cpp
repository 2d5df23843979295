/*
 * Builds a fixed menu whose entries each run one callback supplied by the caller.
 */
#include "shell/quib_menu_bar_menu.h"

namespace quibbet {

QuibMenuBarMenu::QuibMenuBarMenu(Actions actions, QWidget* parent) : QMenu(parent) {
    const auto call = [](std::function<void()> action) {
        // Each entry keeps its own copy of the callback, since `actions` ends with the
        // constructor. An empty one leaves its entry visible but without effect.
        return [action = std::move(action)] {
            if (action) {
                action();
            }
        };
    };
    addAction(tr("Open Quibbet"), this, call(actions.openEditor));
    addAction(tr("Open Image…"), this, call(actions.openImage));
    addAction(tr("New from Clipboard"), this, call(actions.newFromClipboard));
    addAction(tr("New Screenshot…"), this, call(actions.newScreenshot));
    addSeparator();
    addAction(tr("Settings…"), this, call(actions.openSettings));
    addSeparator();
    addAction(tr("Quit Quibbet"), this, call(actions.quit));
}

} // namespace quibbet
