#pragma once

#include <QWidget>

namespace quibbet {

class CanvasImageView;
class EditorModel;

// The editor window: titled "Quibbet", at the default content size, showing
// the model's canvas.
class EditorWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* title = "Quibbet";
    static constexpr QSize minimumContentSize{900, 620};

    explicit EditorWindow(EditorModel& model, QWidget* parent = nullptr);

    CanvasImageView* canvas() const { return canvas_; }

private:
    CanvasImageView* canvas_;
};

} // namespace quibbet
