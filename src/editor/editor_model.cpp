/*
 * Sets up the editor's document state and guards the way it changes. The constructor fills in
 * absent telemetry and prompts, puts a white blank canvas in place and wires the progress timer
 * and the image opener to the model's signals. After that, the setters here pass a new value
 * through assignIfDifferent, which stores it before the signal goes out, so a slot reading the
 * model back sees the new state. Revision counters skip that comparison and signal on every bump.
 * The derived values at the end are computed from the fields on request, so there is no cached
 * copy to keep in step.
 */
#include "editor/editor_model.h"

#include "document/exact_equality.h"
#include "editor/dialog_editor_prompts.h"
#include "performance/performance_telemetry.h"
#include "stickers/sticker_catalog.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quibbet {

namespace {

// Writes `value` into `field` and reports whether it changed. Geometry
// compares exactly (Qt's own operator== is fuzzy); the image by identity,
// because comparing pixels would cost a full scan and the same image object
// assigned again must stay silent.
template <class T> bool assignIfDifferent(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = std::move(value);
    return true;
}

// An ordinary function wins over a template that matches equally well, so QSizeF, QPointF and
// QImage fields reach their own overloads without the setters choosing one. Removing an overload
// would still compile, but silently fall back to operator==.
bool assignIfDifferent(QSizeF& field, QSizeF value) {
    if (exactlyEqual(field, value)) {
        return false;
    }
    field = value;
    return true;
}

bool assignIfDifferent(QPointF& field, QPointF value) {
    if (exactlyEqual(field, value)) {
        return false;
    }
    field = value;
    return true;
}

bool assignIfDifferent(QImage& field, QImage value) {
    // Copies of a QImage share a cache key until one of them is modified. Passing the held image
    // back is therefore silent, while a separately built image with identical pixels counts as a
    // change.
    if (field.isNull() == value.isNull() && field.cacheKey() == value.cacheKey()) {
        return false;
    }
    field = std::move(value);
    return true;
}

} // namespace

EditorModel::EditorModel(EditorServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    for (AnnotationTool tool :
         {AnnotationTool::arrow, AnnotationTool::line, AnnotationTool::blur, AnnotationTool::text,
          AnnotationTool::square, AnnotationTool::circle, AnnotationTool::step,
          AnnotationTool::pen}) {
        // Tools outside this list and the highlighter get no entry here; defaultColor() answers
        // coral for a tool without one.
        defaultColors_[tool] = RGBA::coral();
    }
    defaultColors_[AnnotationTool::highlighter] = RGBA::highlighterYellow();
    // Filled in before any command can run, so later code finds a telemetry object even when the
    // caller supplied none.
    if (services_.telemetry == nullptr) {
        services_.telemetry = &PerformanceTelemetry::shared();
    }
    if (!services_.prompts) {
        services_.prompts = std::make_shared<DialogEditorPrompts>();
    }
    prepareOutputServices();
    // The fields are written directly, not through the setters: nothing can be connected to the
    // model's signals yet. Image and extent start at the same 1024 by 1024 size.
    image_ = blankImage(blankCanvasSize_);
    imageSize_ = blankCanvasSize_;
    openingProgressTimer_.setSingleShot(true);
    openingProgressTimer_.setInterval(openingProgressDelayMilliseconds);
    connect(&openingProgressTimer_, &QTimer::timeout, this, [this] {
        // The open may have ended by the time the timeout is handled, and then there is no name to
        // show.
        if (runningOpen_) {
            setOpeningImageName(runningOpen_->name);
        }
    });
    connect(&opening_, &ImageOpening::runningChanged, this, &EditorModel::isOpeningImageChanged);
}

EditorModel::~EditorModel() = default;

const StickerCatalog& EditorModel::stickerCatalog() const {
    // The shared catalogue decodes all its artwork when first reached, so it
    // is reached only when a sticker command needs it, not at launch.
    return services_.stickers != nullptr ? *services_.stickers : StickerCatalog::shared();
}

QImage EditorModel::blankImage(QSizeF size) {
    // NaN fails every comparison, so finiteness is tested first. A side below 1 would truncate to
    // 0, and converting a double beyond int's range is undefined. For example, 1024.9 by 768.2
    // gives 1024 by 768 pixels, while 1024 by 0.5 gives a null image.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() < 1 ||
        size.height() < 1 || size.width() > std::numeric_limits<int>::max() ||
        size.height() > std::numeric_limits<int>::max()) {
        return {};
    }
    QImage image(static_cast<int>(size.width()), static_cast<int>(size.height()),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    // QImage leaves its new pixels uninitialised, so they must be filled before use.
    image.fill(QColor(Qt::white));
    return image;
}

// --- Observed properties -------------------------------------------------------

void EditorModel::setImage(QImage image) {
    if (assignIfDifferent(image_, std::move(image))) {
        Q_EMIT imageChanged();
    }
}

void EditorModel::setImageSize(QSizeF size) {
    if (assignIfDifferent(imageSize_, size)) {
        Q_EMIT imageSizeChanged();
    }
}

void EditorModel::setCanvasOrigin(QPointF origin) {
    if (assignIfDifferent(canvasOrigin_, origin)) {
        Q_EMIT canvasOriginChanged();
    }
}

void EditorModel::setSourceURL(std::optional<QString> url) {
    if (assignIfDifferent(sourceURL_, std::move(url))) {
        Q_EMIT sourceURLChanged();
    }
}

void EditorModel::setAnnotations(std::vector<Annotation> annotations) {
    // Every change of the list passes here, so the steps always count 1, 2, 3...
    renumberSteps(annotations);
    // The comparison follows the renumbering, so a list that differs from the held one only in
    // wrong step numbers ends up equal and sends no signal.
    if (assignIfDifferent(annotations_, std::move(annotations))) {
        Q_EMIT annotationsChanged();
    }
}

void EditorModel::setCanvasNote(QString note) {
    if (assignIfDifferent(canvasNote_, std::move(note))) {
        Q_EMIT canvasNoteChanged();
    }
}

void EditorModel::setCanvasNoteExpanded(bool expanded) {
    if (assignIfDifferent(isCanvasNoteExpanded_, expanded)) {
        Q_EMIT isCanvasNoteExpandedChanged();
    }
}

void EditorModel::setCanvasNoteEditing(bool editing) {
    if (assignIfDifferent(isCanvasNoteEditing_, editing)) {
        Q_EMIT isCanvasNoteEditingChanged();
    }
}

void EditorModel::setSelectedAnnotationID(std::optional<QUuid> id) {
    // Selecting the same annotation again must return before the calls below, or it would cut
    // short a gesture still running on it.
    if (selectedAnnotationID_ == id) {
        return;
    }
    // A running size gesture or appearance transaction belongs to the
    // annotation it began on, so it ends before another one is selected.
    endTextSizeAdjustment();
    commitAppearanceTransaction();
    if (assignIfDifferent(selectedAnnotationID_, std::move(id))) {
        Q_EMIT selectedAnnotationIDChanged();
    }
}

void EditorModel::setActiveTool(AnnotationTool tool) {
    if (tool != AnnotationTool::crop) {
        // The crop rectangle belongs to the crop tool; leaving it lets go.
        setCropSelection(std::nullopt);
    }
    if (assignIfDifferent(activeTool_, tool)) {
        Q_EMIT activeToolChanged();
    }
}

void EditorModel::setCanvasDisplayScale(double scale) {
    if (assignIfDifferent(canvasDisplayScale_, scale)) {
        Q_EMIT canvasDisplayScaleChanged();
    }
}

// Like the other numeric defaults below, the value is stored as given, without clamping. NaN never
// equals itself, so assigning it signals every time.
void EditorModel::setDefaultArrowWidth(double width) {
    if (assignIfDifferent(defaultArrowWidth_, width)) {
        Q_EMIT defaultArrowWidthChanged();
    }
}

void EditorModel::setDefaultLineWidth(double width) {
    if (assignIfDifferent(defaultLineWidth_, width)) {
        Q_EMIT defaultLineWidthChanged();
    }
}

void EditorModel::setDefaultStrokeWidth(double width) {
    if (assignIfDifferent(defaultStrokeWidth_, width)) {
        Q_EMIT defaultStrokeWidthChanged();
    }
}

void EditorModel::setDefaultPenWidth(double width) {
    if (assignIfDifferent(defaultPenWidth_, width)) {
        Q_EMIT defaultPenWidthChanged();
    }
}

void EditorModel::setDefaultHighlighterWidth(double width) {
    if (assignIfDifferent(defaultHighlighterWidth_, width)) {
        Q_EMIT defaultHighlighterWidthChanged();
    }
}

void EditorModel::setDefaultStepSize(double size) {
    if (assignIfDifferent(defaultStepSize_, size)) {
        Q_EMIT defaultStepSizeChanged();
    }
}

void EditorModel::setDefaultBlurRadius(double radius) {
    if (assignIfDifferent(defaultBlurRadius_, radius)) {
        Q_EMIT defaultBlurRadiusChanged();
    }
}

void EditorModel::setStatusMessage(std::optional<QString> message) {
    if (assignIfDifferent(statusMessage_, std::move(message))) {
        Q_EMIT statusMessageChanged();
    }
}

void EditorModel::setErrorMessage(std::optional<QString> message) {
    if (assignIfDifferent(errorMessage_, std::move(message))) {
        Q_EMIT errorMessageChanged();
    }
}

// Changes only the flag: dismissing the alert leaves the error text in place.
void EditorModel::setShowingError(bool showing) {
    if (assignIfDifferent(showingError_, showing)) {
        Q_EMIT showingErrorChanged();
    }
}

void EditorModel::setHasUnsavedChanges(bool unsaved) {
    if (assignIfDifferent(hasUnsavedChanges_, unsaved)) {
        Q_EMIT hasUnsavedChangesChanged();
    }
}

void EditorModel::bumpImageRevision() {
    ++imageRevision_;
    Q_EMIT imageRevisionChanged();
}

void EditorModel::bumpCanvasRevision() {
    ++canvasRevision_;
    Q_EMIT canvasRevisionChanged();
}

void EditorModel::bumpHistoryRevision() {
    ++historyRevision_;
    Q_EMIT historyRevisionChanged();
}

// --- Derived values ------------------------------------------------------------

bool EditorModel::hasCanvasContentToDiscard() const {
    // A note of spaces alone counts here, although hasCanvasNote() is false for it. An opened file
    // counts even without annotations, and the unsaved flag plays no part.
    return sourceURL_.has_value() || !annotations_.empty() || !canvasNote_.isEmpty();
}

bool EditorModel::hasCanvasNote() const {
    return std::any_of(canvasNote_.cbegin(), canvasNote_.cend(),
                       [](QChar c) { return !c.isSpace(); });
}

// Returns a copy, so editing the result does not touch the document. An id that no longer matches
// an annotation gives nothing, just like no selection.
std::optional<Annotation> EditorModel::selectedAnnotation() const {
    if (!selectedAnnotationID_) {
        return std::nullopt;
    }
    for (const Annotation& annotation : annotations_) {
        if (annotation.id == *selectedAnnotationID_) {
            return annotation;
        }
    }
    return std::nullopt;
}

CanvasSnapshot EditorModel::snapshot() const {
    // The values are passed by position, so their order must follow CanvasSnapshot. The base
    // image, source path and selection are not passed.
    return CanvasSnapshot{annotations_, imageSize_, canvasOrigin_, canvasNote_};
}

PerformanceSnapshot EditorModel::telemetrySnapshot() const {
    PerformanceSnapshot result;
    // This is the canvas extent, not the image's own size: an 800 pixel wide image with an
    // annotation reaching 100.5 pixels past its edge reports 901, as llround rounds halves away
    // from zero.
    result.imageWidth = std::llround(imageSize_.width());
    result.imageHeight = std::llround(imageSize_.height());
    result.annotationCount = static_cast<std::int64_t>(annotations_.size());
    result.blurAnnotationCount =
        std::count_if(annotations_.cbegin(), annotations_.cend(), [](const Annotation& annotation) {
            return annotation.kind == AnnotationKind::blur;
        });
    result.tool = rawValue(activeTool_).toStdString();
    return result;
}

} // namespace quibbet
