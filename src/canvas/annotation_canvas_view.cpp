#include "canvas/annotation_canvas_view.h"

#include "canvas/inline_text_editor.h"

#include "editor/editor_model.h"
#include "geometry/display_scale_publisher.h"
#include "geometry/editor_layout.h"
#include "performance/performance_telemetry.h"
#include "rendering/image_rendering.h"
#include "stickers/sticker_catalog.h"
#include "telemetry/telemetry_clock.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QThreadPool>
#include <QWheelEvent>

#include <cmath>

namespace quibbet {

namespace {

// How long zooming or resizing must pause before the scaled copy of the image
// is rebuilt; until then the image is drawn straight from its pixels.
constexpr int scaledImageRebuildDelayMilliseconds = 120;

} // namespace

AnnotationCanvasView::AnnotationCanvasView(EditorModel* model, QWidget* parent)
    : AnnotationCanvasView(model, Options{}, parent) {}

AnnotationCanvasView::AnnotationCanvasView(EditorModel* model, Options options, QWidget* parent)
    : QWidget(parent),
      telemetry_(options.telemetry ? options.telemetry : &PerformanceTelemetry::shared()),
      stickers_(options.stickers),
      uptime_(options.uptime ? std::move(options.uptime)
                             : std::function<double()>(telemetryUptime)),
      blurCache_([](const QImage& image,
                    const Annotation& blur) { return ImageRendering::blurredPatch(image, blur); },
                 uptime_) {
    setObjectName(QStringLiteral("canvas"));
    setAccessibleName(tr("Canvas"));
    setAccessibleDescription(
        tr("Page Down and Page Up select the next or previous annotation; arrow keys move it by "
           "one pixel, with Shift by ten; Delete removes it; Enter edits a text or reaches a "
           "sticker's note buttons; Escape cancels a drag or clears the selection; Tab leaves "
           "the canvas."));
    // In the Tab order, so the keyboard alone can select, move and delete.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    lastBlurSummaryUptime_ = uptime_();

    publisher_ = new DisplayScalePublisher(
        [this] {
            syncViewport();
            return viewport_.publishableDisplayScale();
        },
        [this]() -> std::optional<double> {
            if (!model_) {
                return std::nullopt;
            }
            return model_->canvasDisplayScale();
        },
        [this](double scale) {
            if (model_) {
                model_->setCanvasDisplayScale(scale);
            }
        },
        this);

    scaledImageTimer_.setSingleShot(true);
    scaledImageTimer_.setInterval(scaledImageRebuildDelayMilliseconds);
    connect(&scaledImageTimer_, &QTimer::timeout, this, &AnnotationCanvasView::rebuildScaledImage);
    connect(&scaledImage_, &ScaledImageCache::ready, this, qOverload<>(&QWidget::update));
    connect(&stickerAnimationTimer_, &QTimer::timeout, this,
            &AnnotationCanvasView::stepStickerAnimations);

    bind(model);
    refresh();
}

AnnotationCanvasView::~AnnotationCanvasView() {
    // The hooks hold the canvas weakly and do nothing once it is gone; the
    // editor, a child, must not report its end into a half-destroyed canvas.
    if (textEditor_) {
        textEditor_->disconnect(this);
    }
}

void AnnotationCanvasView::bind(EditorModel* model) {
    if (model_ && model_ != model) {
        // Typing in progress belongs to the model being left; then that
        // model's hooks stop reaching this canvas, which now shows another.
        finishTextEditing();
        model_->adjustCanvasZoom = nullptr;
        model_->commitInlineTextEditing = nullptr;
        model_->editSelectedStickerMessage = nullptr;
    }
    model_ = model;
    setAcceptDrops(true);
    ensureStickerNoteSideButtons();
    disconnect(openingProgressConnection_);
    if (!model_) {
        return;
    }
    openingProgressConnection_ = connect(model_, &EditorModel::openingImageNameChanged, this,
                                         qOverload<>(&QWidget::update));
    const QPointer<AnnotationCanvasView> canvas(this);
    // Menu commands zoom about the view's centre.
    model_->adjustCanvasZoom = [canvas](double multiplier) {
        if (canvas) {
            canvas->zoom(multiplier, QRectF(canvas->rect()).center());
            canvas->viewport_.clampPanOffset();
            canvas->syncStickerNoteSideButtons();
        }
    };
    model_->commitInlineTextEditing = [canvas] {
        if (canvas) {
            // Undo and the other commands see the nudges made so far.
            canvas->finishNudge();
            canvas->finishTextEditing();
        }
    };
    model_->editSelectedStickerMessage = [canvas] {
        if (canvas) {
            canvas->beginSelectedStickerMessageEditing();
        }
    };
}

std::optional<CanvasExtent> AnnotationCanvasView::modelCanvas() const {
    if (!model_) {
        return std::nullopt;
    }
    return CanvasExtent{model_->imageSize(), model_->canvasOrigin()};
}

void AnnotationCanvasView::syncViewport() const {
    viewport_.setBounds(QRectF(rect()));
    viewport_.setCanvas(modelCanvas());
}

const CanvasViewport& AnnotationCanvasView::viewport() const {
    syncViewport();
    return viewport_;
}

const StickerCatalog& AnnotationCanvasView::stickerCatalog() const {
    return stickers_ ? *stickers_ : StickerCatalog::shared();
}

QRectF AnnotationCanvasView::imageRect() const {
    return viewport().imageRect();
}

double AnnotationCanvasView::displayScale() const {
    return viewport().displayScale();
}

QPointF AnnotationCanvasView::viewPoint(QPointF canvasPoint) const {
    return viewport().viewPoint(canvasPoint);
}

std::optional<QPointF> AnnotationCanvasView::viewToImage(QPointF point) const {
    if (!model_) {
        return std::nullopt;
    }
    return viewport().viewToImage(point);
}

void AnnotationCanvasView::refresh() {
    if (model_ && isVisible() && model_->imageRevision() != blurCache_.imageRevision()) {
        // A new blank canvas (after clearing) takes the view's size now, not
        // at the next resize; a fitted one changes nothing here.
        fitBlankCanvas();
    }
    syncViewport();
    if (model_) {
        const bool imageChanged = model_->imageRevision() != blurCache_.imageRevision();
        viewport_.refresh(modelCanvas(), imageChanged);
        blurCache_.upkeep(model_->imageRevision(), model_->annotations());
        textCache_.upkeep(model_->annotations());
        if (imageChanged) {
            scaledImage_.clear();
        }
    }
    scheduleDisplayScalePublication();
    positionTextEditor();
    refreshInteractionState();
}

void AnnotationCanvasView::scheduleDisplayScalePublication() {
    publisher_->schedule();
}

void AnnotationCanvasView::zoom(double multiplier, QPointF about) {
    syncViewport();
    viewport_.zoom(multiplier, about);
    scheduleDisplayScalePublication();
    afterViewChange();
}

void AnnotationCanvasView::zoomToFit() {
    finishGesture();
    syncViewport();
    viewport_.resetZoomAndPan();
    scheduleDisplayScalePublication();
    afterViewChange();
}

void AnnotationCanvasView::zoomToActualSize() {
    finishGesture();
    syncViewport();
    const double scale = displayScale();
    if (scale <= 0) {
        return;
    }
    // View points per canvas pixel that put one canvas pixel on one device pixel.
    const double target = 1 / devicePixelRatioF();
    zoom(target / scale, QRectF(rect()).center());
    viewport_.clampPanOffset();
    syncStickerNoteSideButtons();
}

void AnnotationCanvasView::afterViewChange() {
    // The scaled copy no longer matches; draw from the image until the zoom
    // settles.
    scaledImageTimer_.start();
    positionTextEditor();
    syncStickerNoteSideButtons();
    update();
}

void AnnotationCanvasView::fitBlankCanvas() {
    if (model_) {
        model_->fitPristineBlankCanvas(QSizeF(size()));
    }
}

void AnnotationCanvasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitBlankCanvas();
    syncViewport();
    viewport_.clampPanOffset();
    scheduleDisplayScalePublication();
    afterViewChange();
}

void AnnotationCanvasView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitBlankCanvas();
    scheduleDisplayScalePublication();
}

bool AnnotationCanvasView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        nativeGestureEvent(static_cast<QNativeGestureEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void AnnotationCanvasView::nativeGestureEvent(QNativeGestureEvent* event) {
    if (event->gestureType() != Qt::ZoomNativeGesture) {
        event->ignore();
        return;
    }
    zoom(EditorLayout::magnifyZoomMultiplier(event->value()), event->position());
    event->accept();
}

void AnnotationCanvasView::wheelEvent(QWheelEvent* event) {
    // Scrolling deltas in the sense of content offsets: positive when the
    // user scrolls towards the top or the left. A touchpad reports points; a
    // wheel reports notches of 120, turned into the lines the desktop
    // scrolls per notch.
    const bool precise = !event->pixelDelta().isNull();
    const QPointF raw =
        precise ? QPointF(event->pixelDelta())
                : QPointF(event->angleDelta()) / 120.0 * QApplication::wheelScrollLines();
    // Ctrl zooms as in other Linux drawing programs: many window managers
    // keep Alt + wheel for themselves.
    const bool zooming = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (zooming) {
        // While Alt is held Qt delivers a vertical wheel as a horizontal one.
        const double delta = raw.y() != 0 ? raw.y() : raw.x();
        zoom(EditorLayout::scrollZoomMultiplier(-delta), event->position());
        event->accept();
        return;
    }
    const QPointF pan = precise ? raw : raw * wheelLineHeight;
    syncViewport();
    viewport_.panBy(pan);
    afterViewChange();
    event->accept();
}

} // namespace quibbet
