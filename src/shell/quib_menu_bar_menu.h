#pragma once

#include <QMenu>

#include <functional>

namespace quibbet {

// The tray icon's menu: open the editor, open an image in it (a file, the
// clipboard's image, a screenshot), settings and quit.
class QuibMenuBarMenu : public QMenu {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openEditor;
        std::function<void()> openImage;
        std::function<void()> newFromClipboard;
        std::function<void()> newScreenshot;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    explicit QuibMenuBarMenu(Actions actions, QWidget* parent = nullptr);
};

} // namespace quibbet
