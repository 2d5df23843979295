#pragma once

#include "window/help_dialogs.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace quibbet {

class EditorModel;

// The menu bar's commands: File, Edit, View, Tools and Help. Every item
// calls a model operation or, while a text field is being edited, that
// field's own editing action; enablement follows the model.
class QuibbetCommands : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openSettings;
        std::function<void()> quit;
        std::function<void()> openPrivacyPolicy;
        std::function<double()> uptime; // default: telemetryUptime()
        // Open the clipboard's image / a screenshot as a new image.
        std::function<void()> newFromClipboard;
        std::function<void()> newScreenshot;
        // Fills File > Open Recent each time it opens; without it the menu
        // has no such item.
        std::function<void(QMenu*)> fillOpenRecent;
    };

    QuibbetCommands(EditorModel* model, QMenuBar* menuBar, Actions actions);

    // The item titled `title` in any menu, or null.
    QAction* action(const QString& title) const;
    QAction* saveAction() const { return save_; }
    QAction* newFromClipboardAction() const { return newFromClipboard_; }
    QAction* pasteAction() const { return paste_; }

    // Re-reads every item's title and enablement from the model.
    void refresh();

    // Every key of the window: the items' shortcuts, menu by menu, then the
    // tools' Alt+letter keys.
    QList<HelpDialogs::Shortcut> keyboardShortcuts() const;

    // "Rectangle (Alt+S)": a tool's item title.
    static QString toolItemTitle(int toolIndex);

private:
    EditorModel* model_;
    QMenuBar* menuBar_;
    Actions actions_;
    QAction* save_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* zoomToFit_ = nullptr;
    QAction* zoomToActualSize_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* duplicate_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* selectAll_ = nullptr;
    QAction* copyImageOnly_ = nullptr;
    QAction* copyNoteOnly_ = nullptr;
    QAction* newFromClipboard_ = nullptr;
    // Whether the clipboard's types may hold an image; re-read only when the
    // clipboard changes.
    bool clipboardOffersImage_ = false;

    QMenu* addMenu(const QString& title);
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    // Calls the canvas's slot `command`; Delete works without a canvas too.
    void runCanvasCommand(const char* command);
    bool isEditingText() const;
    void readClipboardTypes();
    void call(const std::function<void()>& action) const;
};

} // namespace quibbet
