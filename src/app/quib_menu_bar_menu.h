#pragma once

#include <QMenu>

#include <functional>

namespace quibbet {

// The tray icon's menu: open the editor, open an image in it, settings and
// quit.
class QuibMenuBarMenu : public QMenu {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openEditor;
        std::function<void()> openImage;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    explicit QuibMenuBarMenu(Actions actions, QWidget* parent = nullptr);
};

} // namespace quibbet
