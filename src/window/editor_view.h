#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMessageBox;

namespace quibbet {

class AnnotationCanvasView;
class CanvasBridge;
class CanvasNotePanel;
class DropPrompt;
class EditorModel;
class EditorOutputButtons;
class EditorToolButton;
class PerformanceTelemetry;
class SideScrollArea;
class StatusToast;
class ToolSettingsRow;

// The editor window's content, top to bottom: the tool bar (tools and output
// buttons), the tool settings row, the canvas and the canvas note panel, with
// the drop prompt, the status toast and the error alert over them. It shows
// the model and calls its commands; it keeps only passing interface state.
class EditorView : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Default: PerformanceTelemetry::shared().
        PerformanceTelemetry* telemetry = nullptr;
        // Seconds on a monotonic clock; default: telemetryUptime().
        std::function<double()> uptime = nullptr;
    };

    explicit EditorView(EditorModel* model, QWidget* parent = nullptr);
    EditorView(EditorModel* model, Options options, QWidget* parent = nullptr);
    ~EditorView() override;

    EditorModel* model() const { return model_; }
    AnnotationCanvasView* canvas() const { return canvas_; }
    QWidget* canvasSurface() const { return surface_; }
    const std::vector<EditorToolButton*>& toolButtons() const { return toolButtons_; }
    EditorOutputButtons* outputButtons() const { return output_; }
    ToolSettingsRow* settingsRow() const { return settingsRow_; }
    // The strip the settings row scrolls sideways in when the window is narrow.
    SideScrollArea* settingsStrip() const { return settingsStrip_; }
    // Whether the tool bar shows symbols alone, the window being too narrow
    // for the titles.
    bool isToolBarCompact() const { return compact_; }
    CanvasNotePanel* notePanel() const { return notePanel_; }
    DropPrompt* dropPrompt() const { return dropPrompt_; }
    StatusToast* statusToast() const { return toast_; }
    // The error alert while it is shown.
    QMessageBox* alert() const { return alert_; }

protected:
    // A value committed with Enter in a settings field hands the keyboard
    // back to the canvas, so Ctrl+Z and Delete act on the document again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    EditorModel* model_;
    Options options_;
    std::vector<EditorToolButton*> toolButtons_;
    EditorOutputButtons* output_ = nullptr;
    ToolSettingsRow* settingsRow_ = nullptr;
    SideScrollArea* settingsStrip_ = nullptr;
    QWidget* toolBar_ = nullptr;
    bool compact_ = false;
    int fullToolBarWidth_ = 0;
    QWidget* surface_ = nullptr;
    AnnotationCanvasView* canvas_ = nullptr;
    CanvasBridge* bridge_ = nullptr;
    DropPrompt* dropPrompt_ = nullptr;
    CanvasNotePanel* notePanel_ = nullptr;
    StatusToast* toast_ = nullptr;
    QMessageBox* alert_ = nullptr;

    // The last tool button press not yet seen as a change of tool.
    struct ToolAction {
        QString tool;
        double startedAt;
    };
    std::optional<ToolAction> lastToolAction_;

    QWidget* makeToolBar();
    QWidget* makeCanvasSurface();
    void pressTool(EditorToolButton* button);
    void activeToolChanged();
    void refreshToolButtons();
    void refreshSurface();
    void showAlertIfNeeded();
    // Symbols alone when the window is narrower than the full tool bar.
    void fitToolBar();
    double now() const;
};

} // namespace quibbet
