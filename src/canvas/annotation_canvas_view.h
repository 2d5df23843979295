#pragma once

#include "canvas/blur_patch_cache.h"
#include "canvas/canvas_image_drop.h"
#include "canvas/canvas_interaction.h"
#include "canvas/scaled_image_cache.h"
#include "canvas/sticker_note_transition.h"
#include "canvas/text_render_cache.h"
#include "document/annotation.h"
#include "document/canvas_snapshot.h"
#include "editor/editor_model.h"
#include "geometry/canvas_viewport.h"
#include "performance/performance_snapshot.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QNativeGestureEvent;
class QThreadPool;

namespace quibbet {

class DisplayScalePublisher;
class InlineTextEditor;
class PerformanceTelemetry;
class StickerCatalog;
class StickerNoteSideButton;

// The canvas a user draws on: shows the model's image and annotations fitted,
// zoomed and panned, turns pointer events into model edits (one undo step per
// gesture) and paints in one pass with a cache of rendered blur patches.
//
// The class is split by concern over several sources:
//   annotation_canvas_view.cpp          binding, refresh, zoom and pan, wheel and pinch
//   annotation_canvas_view_pointer.cpp  press, drag, release and hover
//   annotation_canvas_view_keys.cpp     the canvas's own keys
//   annotation_canvas_view_text.cpp     typing text boxes in place
//   annotation_canvas_view_sticker_message.cpp  typing a sticker's message in place
//   annotation_canvas_view_sticker_notes.cpp    the note side buttons and their move
//   annotation_canvas_view_drop.cpp     drag feedback and dropped images
//   annotation_canvas_view_drawing.cpp  the drawing pass and its measurements
class AnnotationCanvasView : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Default: PerformanceTelemetry::shared().
        PerformanceTelemetry* telemetry = nullptr;
        // Sticker artwork for hit testing; default: StickerCatalog::shared().
        const StickerCatalog* stickers = nullptr;
        // Seconds on a monotonic clock; default: telemetryUptime().
        std::function<double()> uptime = nullptr;
    };

    // Scroll-wheel notches are turned into this many points of panning per
    // line the desktop scrolls.
    static constexpr double wheelLineHeight = 20;

    explicit AnnotationCanvasView(EditorModel* model, QWidget* parent = nullptr);
    AnnotationCanvasView(EditorModel* model, Options options, QWidget* parent = nullptr);
    ~AnnotationCanvasView() override;

    EditorModel* model() const { return model_; }

    // Follows `model` (held weakly): installs the model's canvas hooks (zoom
    // command, commit of the inline edit, sticker message edit) and accepts
    // drops. A later bind replaces the hooks.
    void bind(EditorModel* model);

    // Takes the model's document after it changed: the zoom and pan reset
    // rule, the blur cache upkeep, a display-scale publication, the inline
    // editor's place, the note side buttons, the hover target and a redraw.
    void refresh();
    // After a selection or tool change: the note side buttons, the hover
    // target and a redraw; zoom, pan and caches stay as they are.
    void refreshInteractionState();

    // Told whether a drag over the canvas carries an image (true) and when
    // it leaves or drops (false).
    void setDropTargetChanged(std::function<void(bool)> changed) {
        dropTargetChanged_ = std::move(changed);
    }
    // Whether a drag carrying `data` may drop here, and taking the drop (true
    // when taken; an image that arrives later counts).
    bool acceptsImageDrop(const QMimeData& data) const;
    bool receiveImageDrop(const QMimeData& data);
    bool receiveImageDrop(CanvasImageDrop::Payload payload);

    // --- Coordinate space ------------------------------------------------------
    double zoomFactor() const { return viewport_.zoomFactor(); }
    QPointF panOffset() const { return viewport_.panOffset(); }
    // The canvas's rectangle in view points.
    QRectF imageRect() const;
    // View points per canvas pixel.
    double displayScale() const;
    QPointF viewPoint(QPointF canvasPoint) const;
    std::optional<QPointF> viewToImage(QPointF viewPoint) const;
    const CanvasViewport& viewport() const;
    // Zooms by `multiplier` keeping the canvas point under `about` in place.
    void zoom(double multiplier, QPointF about);
public Q_SLOTS:
    // The whole canvas fitted to the view, as after opening an image.
    void zoomToFit();
    // One canvas pixel per device pixel, about the view's centre.
    void zoomToActualSize();

    // --- Editing commands --------------------------------------------------------
    // Each first brings a running pointer gesture and nudge burst to an end.
    void deleteSelection();
    // A copy of the selection 10 view points down and to the right.
    void duplicateSelection();
    // Moves the selection by `viewPoints` (whole canvas pixels at least per
    // step); key presses that follow each other closely are one undo step.
    void nudgeSelection(QPointF canvasPixels);
    // Records the running nudge burst as its undo step.
    void finishNudge();
    // Puts the document back as it was before the running pointer gesture and
    // ends it without a step; false when no gesture runs.
    bool cancelGesture();
    bool isGestureActive() const { return interaction_.kind != Interaction::Kind::none; }

public:
    // --- Pointer state -----------------------------------------------------------
    const Interaction& interaction() const { return interaction_; }
    const std::optional<Annotation>& draft() const { return draft_; }
    const std::optional<QUuid>& hoveredAnnotationID() const { return hoveredAnnotationID_; }
    bool isSpaceHeld() const { return spaceHeld_; }
    bool isStickerDragInProgress() const { return stickerDragInProgress_; }

    // --- Inline editing ------------------------------------------------------------
    bool isTextEditorOpen() const;
    InlineTextEditor* textEditor() const { return textEditor_; }
    std::optional<QUuid> editingStickerMessageID() const;
    // Commits the open edit and closes the editor.
    void finishTextEditing();
    // Opens the message editor over the selected sticker's shown note.
    void beginSelectedStickerMessageEditing();

    // --- Sticker note side buttons -------------------------------------------------
    StickerNoteSideButton* stickerNoteSideButton(StickerNotePosition side) const;
    // Whether a click at `point` (view points) may go to the button of `side`
    // rather than to the canvas beneath it.
    bool shouldAcceptStickerNoteSideHit(StickerNotePosition side, QPointF point) const;
    const std::optional<StickerNoteTransition>& stickerNoteTransition() const {
        return stickerNoteTransition_;
    }
    bool isStickerAnimationRunning() const { return stickerAnimationTimer_.isActive(); }
    // Under reduced motion a note changes sides at once, with no move.
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    // One tick of the note animation: drops a finished move, redraws, stops
    // the timer once no move remains.
    void stepStickerAnimations();

    // --- Drawing ---------------------------------------------------------------------
    const BlurPatchCache& blurCache() const { return blurCache_; }
    // The counters of the last finished pass.
    const BlurDrawCounters& lastDrawCounters() const { return lastDrawCounters_; }
    // The whole pass into `painter`, over `bounds` view points; paintEvent
    // uses it, and so do tests and benchmarks.
    void draw(QPainter& painter);
    PerformanceSnapshot performanceSnapshot() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // annotation_canvas_view.cpp
    std::optional<CanvasExtent> modelCanvas() const;
    // Brings the viewport's bounds and canvas up to date with the widget and model.
    void syncViewport() const;
    void scheduleDisplayScalePublication();
    void nativeGestureEvent(QNativeGestureEvent* event);
    void afterViewChange();
    void fitBlankCanvas();
    void setSpaceHeld(bool held);

    // annotation_canvas_view_pointer.cpp
    void press(QMouseEvent* event, int clickCount);
    void pressOn(QMouseEvent* event, int clickCount);
    void beginSelection(QPointF viewPoint, QPointF canvasPoint, int clickCount,
                        Qt::KeyboardModifiers modifiers);
    void beginCanvasTransaction();
    bool isOnSelectionHandle(const Annotation& selected, QPointF viewPoint) const;
    void drag(QMouseEvent* event);
    void dragAnnotation(QPointF viewPoint, QPointF canvasPoint, Qt::KeyboardModifiers modifiers);
    void release();
    // Ends a running pointer gesture as its release would.
    void finishGesture();
    // What a gesture holds while it runs, dropped when it ends or is cancelled.
    void clearGestureState();

    // annotation_canvas_view_keys.cpp
    // Selects the annotation after (or before) the selected one in drawing
    // order, going round; the first (or last) when none is selected.
    void selectNeighbour(bool next);
    // Enter on the selection: types into a text box, or gives the keyboard
    // to a sticker's note buttons.
    void openSelection();
    void updateHoverTarget(QPointF viewPoint);
    void clearHoverTarget();
    const Annotation* hitTestAnnotation(QPointF viewPoint) const;
    const StickerCatalog& stickerCatalog() const;
    std::optional<Annotation> annotationAtPress(const QUuid& id) const;
    void beginStickerDrag();
    // Writes `annotation` over the document's entry with its id; false when
    // it is gone.
    bool replaceAnnotation(const Annotation& annotation);

    // annotation_canvas_view_text.cpp
    // Opens the inline editor over a text box: a new one (added when the
    // editing ends with some text) or one of the document.
    void openTextEditor(const Annotation& annotation, bool isNew);
    // Adds a new editor as the open one, wired to its changes and its end.
    void installTextEditor(InlineTextEditor* editor);
    void positionTextEditor();
    void editedTextChanged();
    std::optional<QUuid> editingAnnotationID() const;
    std::optional<Annotation> editingDraftAnnotation() const;
    // The text annotation the open editor edits: the new one, or the
    // document's entry.
    std::optional<Annotation> editedTextAnnotation() const;

    // annotation_canvas_view_sticker_message.cpp
    // The selected sticker when its message may be edited in place.
    std::optional<Annotation> editableStickerMessage() const;
    void positionStickerMessageEditor();
    void stickerMessageChanged();
    void finishStickerMessageEditing(const QString& message);

    // annotation_canvas_view_sticker_notes.cpp
    void ensureStickerNoteSideButtons();
    void syncStickerNoteSideButtons();
    void stickerNoteSideAction(StickerNotePosition side);
    // Paints a sticker whose note is moving; false when it is not moving.
    bool drawMovingStickerNote(QPainter& painter, const Annotation& sticker);

    // annotation_canvas_view_drawing.cpp
    void drawCanvasImage(QPainter& painter, const QRectF& imageInView);
    void drawBlurPatch(QPainter& painter, const Annotation& blur);
    void drawAnnotation(QPainter& painter, const Annotation& annotation);
    // Whether nothing of the annotation can land inside `visible` (view points).
    bool isOutside(const Annotation& annotation, const QRectF& visible) const;
    void drawHoverHighlight(QPainter& painter, const Annotation& annotation);
    void drawEditingBacking(QPainter& painter, const Annotation& annotation);
    void drawSelectionChrome(QPainter& painter, const Annotation& selected);
    void drawDraft(QPainter& painter, const Annotation& draft);
    // The crop rectangle: what falls outside dimmed, the edge and its handles.
    void drawCropSelection(QPainter& painter, const QRectF& crop);
    void beginCrop(QPointF viewPoint);
    void dragCrop(QPointF imagePoint);
    // "Opening <name>…" over the canvas while a slow open runs.
    void drawOpeningProgress(QPainter& painter, const QString& name);
    void reportDraw(double start);
    void rebuildScaledImage();

    QPointer<EditorModel> model_;
    // The bound model's progress of a running open, drawn over the canvas.
    QMetaObject::Connection openingProgressConnection_;
    PerformanceTelemetry* telemetry_;
    const StickerCatalog* stickers_;
    std::function<double()> uptime_;

    // Coordinate space. Mutable: every geometric question first brings it up
    // to date with the widget's size and the model's canvas.
    mutable CanvasViewport viewport_;
    DisplayScalePublisher* publisher_ = nullptr;

    // Pointer interaction.
    Interaction interaction_;
    QPointF gestureStart_;
    std::optional<Annotation> draft_;
    // The crop rectangle when the current crop gesture began.
    std::optional<QRectF> cropAtPress_;
    bool aspectRatioLockActive_ = false;
    // A rectangle or ellipse is being resized as a square while Shift is held.
    bool shiftSquared_ = false;
    std::optional<std::vector<Annotation>> previousAnnotations_;
    std::optional<CanvasSnapshot> previousCanvasSnapshot_;
    bool stickerDragInProgress_ = false;
    bool spaceHeld_ = false;
    std::optional<QUuid> hoveredAnnotationID_;
    std::optional<QPointF> lastPointerLocation_;
    // Where the press of a move happened, in view points.
    QPointF pressViewPoint_;
    // The button that started the running gesture; other buttons are ignored
    // until it is released.
    Qt::MouseButton gestureButton_ = Qt::NoButton;
    // The document before the running burst of nudges, committed when the
    // burst pauses.
    std::optional<CanvasSnapshot> nudgeSnapshot_;
    QTimer nudgeTimer_;

    // Inline text editing.
    struct TextEditing {
        std::optional<QUuid> annotationID; // an existing text box
        std::optional<Annotation> draft;   // a new one, not yet placed
        std::optional<CanvasSnapshot> originalSnapshot;
        std::optional<QUuid> stickerMessageID; // a sticker whose message is typed
        std::optional<CanvasSnapshot> stickerMessageOriginalSnapshot;
        bool wasDirty = false;
    };
    InlineTextEditor* textEditor_ = nullptr;
    TextEditing textEditing_;

    // Sticker note side buttons and the animated move of a note.
    std::map<StickerNotePosition, StickerNoteSideButton*> stickerNoteSideButtons_;
    std::optional<StickerNoteTransition> stickerNoteTransition_;
    QTimer stickerAnimationTimer_;
    bool reduceMotion_ = false;

    std::function<void(bool)> dropTargetChanged_;
    // Writes promised images of drops; made at the first one.
    std::unique_ptr<QThreadPool> promiseWorker_;
    // Whether the drag over the canvas may drop, decided when it entered.
    bool dropAccepted_ = false;

    // Drawing.
    BlurPatchCache blurCache_;
    BlurDrawCounters currentDraw_;
    BlurDrawCounters lastDrawCounters_;
    BlurDrawCounters accumulated_;
    double lastBlurSummaryUptime_ = 0;
    ScaledImageCache scaledImage_;
    TextRenderCache textCache_;
    // Rebuilds the scaled copy once zooming and resizing have paused.
    QTimer scaledImageTimer_;
};

} // namespace quibbet
