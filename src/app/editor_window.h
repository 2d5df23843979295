#pragma once

#include <QWidget>

namespace quibbet {

class AnnotationCanvasView;
class EditorModel;
class EditorView;

// The editor window: titled "Quibbet", at the default content size and never
// smaller than the minimum, always in the light appearance, showing the
// editor view for the model.
class EditorWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* title = "Quibbet";
    static constexpr QSize minimumContentSize{900, 620};

    explicit EditorWindow(EditorModel& model, QWidget* parent = nullptr);

    EditorView* view() const { return view_; }
    AnnotationCanvasView* canvas() const;

    // The palette the window uses whatever the desktop's theme: light.
    static QPalette lightPalette();

private:
    EditorView* view_;
};

} // namespace quibbet
