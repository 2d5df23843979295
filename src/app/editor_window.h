#pragma once

#include "app/quibbet_commands.h"

#include <QMainWindow>

#include <functional>

namespace quibbet {

class AnnotationCanvasView;
class EditorModel;
class EditorView;

// The editor window: titled "Quibbet", with the menu bar's commands, its
// content at the default size and never smaller than the minimum, in the
// interface's appearance, showing the editor view for the model.
class EditorWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char* title = "Quibbet";
    // Small enough for half of a 1366-pixel screen: below the full tool bar's
    // width the tools and the copy button show symbols alone.
    static constexpr QSize minimumContentSize{640, 420};

    explicit EditorWindow(EditorModel& model, QuibbetCommands::Actions actions = {},
                          QWidget* parent = nullptr);

    EditorView* view() const { return view_; }
    QuibbetCommands* commands() const { return commands_; }
    AnnotationCanvasView* canvas() const;

    // Asked before the window closes; false keeps it open. None: it closes.
    std::function<bool(QWidget*)> shouldClose;

Q_SIGNALS:
    // The content is on screen (each time the window is shown).
    void contentShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EditorView* view_;
    QuibbetCommands* commands_;
};

} // namespace quibbet
