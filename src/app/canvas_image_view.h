#pragma once

#include <QWidget>

namespace quibbet {

class EditorModel;

// Shows the model's canvas: its image fitted inside the canvas margin and
// centred, over the window background. Reports its size to the model so a
// fresh blank canvas fills the area. It draws the image only; annotations and
// interaction belong to the interactive canvas that replaces it.
class CanvasImageView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasImageView(EditorModel& model, QWidget* parent = nullptr);

    // Where the canvas is drawn, in this view's coordinates.
    QRectF canvasRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitBlankCanvas();

    EditorModel& model_;
};

} // namespace quibbet
