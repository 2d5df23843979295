/*
 * Lets the user open an image by dropping it on the canvas. The drag handlers offer a copy action
 * for data that `CanvasImageDrop` accepts and tell `dropTargetChanged_` whether the view is a
 * target. `dropEvent` answers the source at once, keeps a copy of the data and leaves the opening
 * to `receiveImageDrop`, which runs later from the event loop.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/canvas_image_drop.h"
#include "editor/editor_model.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QThreadPool>
#include <QTimer>

namespace quibbet {

bool AnnotationCanvasView::acceptsImageDrop(const QMimeData& data) const {
    return CanvasImageDrop::acceptsImageDrop(data);
}

// Tries promised files, then file locations, then raw image bytes. The first form present decides:
// if opening the first file fails, the raw bytes are not tried. For promised files true only means
// that receiving has started; a later failure shows as an error in the model.
bool AnnotationCanvasView::receiveImageDrop(const QMimeData& data) {
    if (!model_) {
        return false;
    }
    std::vector<CanvasImageDrop::PromisedFile> promised = CanvasImageDrop::promisedFiles(data);
    if (!promised.empty()) {
        const QString destination = CanvasImageDrop::newPromiseDestination();
        if (!QDir().mkpath(destination)) {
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
            *promiseWorker_, std::move(promised), destination,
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
    const std::vector<QString> files = CanvasImageDrop::fileLocations(data);
    if (!files.empty()) {
        // Only the first of several dropped files is opened.
        return model_->openImage(files.front());
    }
    if (const std::optional<CanvasImageDrop::RawImage> raw = CanvasImageDrop::rawImage(data)) {
        return model_->openDroppedImage(raw->bytes, raw->name);
    }
    return false;
}

void AnnotationCanvasView::dragEnterEvent(QDragEnterEvent* event) {
    const bool accepted = acceptsImageDrop(*event->mimeData());
    if (dropTargetChanged_) {
        dropTargetChanged_(accepted);
    }
    if (accepted) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void AnnotationCanvasView::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsImageDrop(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void AnnotationCanvasView::dragLeaveEvent(QDragLeaveEvent* event) {
    if (dropTargetChanged_) {
        dropTargetChanged_(false);
    }
    event->accept();
}

void AnnotationCanvasView::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the target state has to be cleared here, even if
    // the drop is then refused.
    if (dropTargetChanged_) {
        dropTargetChanged_(false);
    }
    if (!model_ || !acceptsImageDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Opened once the drag is over: opening may ask whether to discard the
    // current document, and the source program waits for the drop's answer.
    std::shared_ptr<QMimeData> dropped(CanvasImageDrop::copy(*event->mimeData()));
    // The event's own data does not outlive this handler, so the lambda shares ownership of the
    // copy. With `this` as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this, dropped] { receiveImageDrop(*dropped); });
}

} // namespace quibbet
