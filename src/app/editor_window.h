#pragma once

#include <QWidget>

namespace quibbet {

class AnnotationCanvasView;
class EditorModel;

// The editor window: titled "Quibbet", at the default content size, showing
// the model's canvas to draw on.
class EditorWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* title = "Quibbet";
    static constexpr QSize minimumContentSize{900, 620};

    explicit EditorWindow(EditorModel& model, QWidget* parent = nullptr);

    AnnotationCanvasView* canvas() const { return canvas_; }

private:
    AnnotationCanvasView* canvas_;
};

} // namespace quibbet
