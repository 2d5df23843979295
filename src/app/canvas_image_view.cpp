/*
 * Paints the model's image on a white canvas scaled to the widget, and tells the model how much
 * room there is. A canvas change only repaints, while a new image, a resize or being shown also
 * refits a blank canvas. The target rectangle is worked out afresh from the model and widget sizes
 * at each call, so no geometry has to be kept in step.
 */
#include "app/canvas_image_view.h"

#include "editor/editor_model.h"
#include "geometry/editor_layout.h"

#include <QPainter>

namespace quibbet {

CanvasImageView::CanvasImageView(EditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("canvas"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xEC, 0xEA, 0xE6));
    setPalette(background);
    connect(&model_, &EditorModel::canvasRevisionChanged, this, qOverload<>(&QWidget::update));
    connect(&model_, &EditorModel::imageRevisionChanged, this, [this] {
        fitBlankCanvas();
        update();
    });
}

QRectF CanvasImageView::canvasRect() const {
    return EditorLayout::canvasRect(model_.imageSize(), QRectF(rect()), 1, QPointF(0, 0));
}

void CanvasImageView::fitBlankCanvas() {
    model_.fitPristineBlankCanvas(QSizeF(size()));
}

void CanvasImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitBlankCanvas();
}

void CanvasImageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitBlankCanvas();
}

void CanvasImageView::paintEvent(QPaintEvent*) {
    const QImage& image = model_.image();
    const QRectF target = canvasRect();
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The canvas may be larger than the image when annotations reach outside
    // it; the image sits at canvas point (0, 0).
    const double scale = target.width() / model_.imageSize().width();
    // With a canvas 400 wide drawn 200 wide the scale is 0.5, so an origin x of -100 puts the
    // image 50 to the right of the target's left edge.
    const QRectF imageRect(target.left() - model_.canvasOrigin().x() * scale,
                           target.top() - model_.canvasOrigin().y() * scale, image.width() * scale,
                           image.height() * scale);
    // White shows through transparent pixels and wherever the canvas reaches beyond the image.
    painter.fillRect(target, Qt::white);
    painter.drawImage(imageRect, image);
}

} // namespace quibbet
