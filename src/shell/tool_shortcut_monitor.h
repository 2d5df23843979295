#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace quibbet {

class EditorModel;

// Sees every key press of the application before any window does. Editing
// shortcuts (Ctrl+C, X, V, A, Z, Shift+Ctrl+Z) go to a focused text field
// or view; Alt+letter chooses the tool with that letter unless text is being
// typed; Escape in the editor's window gives up an image being opened.
// Everything else passes on.
class ToolShortcutMonitor : public QObject {
    Q_OBJECT

public:
    // `editor` answers the model in charge, or null while there is none yet.
    explicit ToolShortcutMonitor(std::function<EditorModel*()> editor,
                                 std::function<double()> uptime = nullptr,
                                 QObject* parent = nullptr);

    // Installs the monitor on the application; removal is by destruction.
    void install();

    // What the monitor does with `event`: true when it handled (swallows) it.
    bool handle(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<EditorModel*()> editor_;
    std::function<double()> uptime_;

    static bool isTextShortcut(const QKeyEvent& event);
    bool handleOpenCancel(const QKeyEvent& event);
    bool handleTextShortcut(const QKeyEvent& event);
    bool handleToolShortcut(const QKeyEvent& event, bool perform);
};

} // namespace quibbet
