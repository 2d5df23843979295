#include "canvas/annotation_canvas_view.h"

#include "canvas/canvas_image_drop.h"
#include "editor/editor_model.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QThreadPool>
#include <QTimer>

namespace quibbet {

bool AnnotationCanvasView::acceptsImageDrop(const QMimeData& data) const {
    return CanvasImageDrop::acceptsImageDrop(data);
}

bool AnnotationCanvasView::receiveImageDrop(const QMimeData& data) {
    if (!model_) {
        return false;
    }
    std::optional<CanvasImageDrop::Payload> payload = CanvasImageDrop::read(data);
    return payload && receiveImageDrop(std::move(*payload));
}

bool AnnotationCanvasView::receiveImageDrop(CanvasImageDrop::Payload payload) {
    if (!model_) {
        return false;
    }
    if (!payload.promised.empty()) {
        const QString destination = CanvasImageDrop::newPromiseDestination();
        if (!CanvasImageDrop::makePromiseFolder(destination)) {
            model_->presentError(QString::fromUtf8(EditorModel::dropFailedMessage));
            return false;
        }
        if (!promiseWorker_) {
            // One thread: promised files are written one at a time, in order.
            promiseWorker_ = std::make_unique<QThreadPool>();
            promiseWorker_->setMaxThreadCount(1);
            promiseWorker_->setObjectName(QStringLiteral("quibbet.promise"));
        }
        // The image arrives later; the model may be gone by then.
        CanvasImageDrop::receivePromisedFiles(
            *promiseWorker_, std::move(payload.promised), destination,
            [model = QPointer<EditorModel>(model_)](const QString& name,
                                                    const std::optional<QByteArray>& bytes) {
                if (!model) {
                    return;
                }
                if (bytes) {
                    model->openDroppedImage(*bytes, name);
                } else {
                    model->presentError(QString::fromUtf8(EditorModel::dropFailedMessage));
                }
            });
        return true;
    }
    if (payload.file) {
        return model_->openImage(*payload.file);
    }
    if (payload.raw) {
        return model_->openDroppedImage(payload.raw->bytes, payload.raw->name);
    }
    return false;
}

void AnnotationCanvasView::dragEnterEvent(QDragEnterEvent* event) {
    // Decided once per drag: asking the source again on every move may be a
    // round trip to another program each time.
    dropAccepted_ = acceptsImageDrop(*event->mimeData());
    if (dropTargetChanged_) {
        dropTargetChanged_(dropAccepted_);
    }
    if (dropAccepted_) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void AnnotationCanvasView::dragMoveEvent(QDragMoveEvent* event) {
    if (dropAccepted_) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void AnnotationCanvasView::dragLeaveEvent(QDragLeaveEvent* event) {
    dropAccepted_ = false;
    if (dropTargetChanged_) {
        dropTargetChanged_(false);
    }
    event->accept();
}

void AnnotationCanvasView::dropEvent(QDropEvent* event) {
    if (dropTargetChanged_) {
        dropTargetChanged_(false);
    }
    dropAccepted_ = false;
    // The drag's data is only there during this event: what the drop needs
    // is read now, the first source that serves and nothing more.
    std::optional<CanvasImageDrop::Payload> payload =
        model_ ? CanvasImageDrop::read(*event->mimeData()) : std::nullopt;
    if (!payload) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Opened once the drag is over: opening may ask whether to discard the
    // current document, and the source program waits for the drop's answer.
    auto dropped = std::make_shared<CanvasImageDrop::Payload>(std::move(*payload));
    QTimer::singleShot(0, this, [this, dropped] { receiveImageDrop(std::move(*dropped)); });
}

} // namespace quibbet
