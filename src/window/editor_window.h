#pragma once

#include "window/quibbet_commands.h"

#include <QMainWindow>

#include <functional>
#include <optional>

namespace quibbet {

class AnnotationCanvasView;
class EditorModel;
class EditorView;

// The editor window: titled with the image's name and an unsaved marker
// ("shot.png — Quibbet", "Quibbet" alone for a blank canvas), with the menu bar's commands, its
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

    // "shot.png[*] — Quibbet" for an image from a file, "Quibbet[*]"
    // otherwise; the marker shows while the work is unsaved.
    static QString titleTemplate(const std::optional<QString>& sourcePath);

    // Asked before the window closes; false keeps it open. None: it closes.
    std::function<bool(QWidget*)> shouldClose;

Q_SIGNALS:
    // The content is on screen (each time the window is shown).
    void contentShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EditorModel& model_;
    EditorView* view_;
    QuibbetCommands* commands_;

    void updateTitle();
};

} // namespace quibbet
