#include "canvas/annotation_canvas_view.h"

#include "editor/editor_model.h"

#include <QKeyEvent>

namespace quibbet {

void AnnotationCanvasView::setSpaceHeld(bool held) {
    spaceHeld_ = held;
}

void AnnotationCanvasView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        // The next press pans; held Space repeats and only sets it again.
        setSpaceHeld(true);
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Never passed on: with nothing selected the model does nothing.
        if (model_) {
            model_->deleteSelected();
        }
        update();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Ends a running edit (committing it) and then the selection.
        if (isTextEditorOpen()) {
            finishTextEditing();
        }
        if (model_) {
            model_->setSelectedAnnotationID(std::nullopt);
        }
        update();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

void AnnotationCanvasView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            setSpaceHeld(false);
        }
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void AnnotationCanvasView::focusOutEvent(QFocusEvent* event) {
    // A space bar released in another window never reaches us.
    setSpaceHeld(false);
    QWidget::focusOutEvent(event);
}

} // namespace quibbet
