#pragma once

#include "document/annotation.h"
#include "document/annotation_tool.h"
#include "document/canvas_snapshot.h"
#include "document/preference_vocabulary.h"
#include "document/rgba.h"
#include "document/text_appearance.h"
#include "editor/editor_services.h"
#include "editor/image_opening.h"
#include "output/canvas_export.h"
#include "performance/performance_snapshot.h"
#include "telemetry/telemetry_operation.h"

#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quibbet {

// The one document-and-editor object of the application: base image, canvas
// extent, annotations, canvas note, selection, tool defaults, history and the
// messages the editor shows. Lives on the main thread.
//
// Every observed property has a `<name>Changed` signal that fires only when
// the value really changes (records and lists compared by value, the image by
// identity). Three revision counters tell views that something changed without
// comparing content.
//
// The class is split by concern over several sources:
//   editor_model.cpp          construction, properties, derived values
//   editor_model_history.cpp  undo, redo, transactions, purge, ending edits
//   editor_model_note.cpp     the canvas note's editing transaction
//   editor_model_style.cpp    tool defaults, style changes, appearance gestures
//   editor_model_intake.cpp   opening files and dropped data, blank canvas fitting
//   editor_model_editing.cpp  adding, deleting, sticker commands
//   editor_model_extent.cpp   the canvas extent around annotations
class EditorModel : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumUndoSteps = 100;

    // Services left empty in `services` get their defaults (editor_services.h).
    explicit EditorModel(EditorServices services = {}, QObject* parent = nullptr);
    ~EditorModel() override;

    // --- Observed document state -------------------------------------------

    // The base image in its own pixel grid; a null image when none could be
    // made. Held as PictureFormat holds it: three bytes a pixel when opaque.
    const QImage& image() const { return image_; }
    // Canvas size in canvas pixels: the image, grown to enclose every annotation.
    QSizeF imageSize() const { return imageSize_; }
    // Top-left of the canvas; negative when annotations reach left of or above the image.
    QPointF canvasOrigin() const { return canvasOrigin_; }
    // Local path of the opened file; absent on a blank canvas.
    const std::optional<QString>& sourceURL() const { return sourceURL_; }

    const std::vector<Annotation>& annotations() const { return annotations_; }
    // The canvas applies drags and inline edits live and commits them with
    // commitTransaction() when the gesture ends.
    void setAnnotations(std::vector<Annotation> annotations);

    const QString& canvasNote() const { return canvasNote_; }
    bool isCanvasNoteExpanded() const { return isCanvasNoteExpanded_; }
    void setCanvasNoteExpanded(bool expanded);
    bool isCanvasNoteEditing() const { return isCanvasNoteEditing_; }

    const std::optional<QUuid>& selectedAnnotationID() const { return selectedAnnotationID_; }
    // A different value first ends a running text-size gesture and commits a
    // running appearance transaction, so they stay with the annotation they began on.
    void setSelectedAnnotationID(std::optional<QUuid> id);

    AnnotationTool activeTool() const { return activeTool_; }
    void setActiveTool(AnnotationTool tool);

    // View points per canvas pixel, published by the canvas view.
    double canvasDisplayScale() const { return canvasDisplayScale_; }
    void setCanvasDisplayScale(double scale);

    // --- Tool defaults (for the life of the process only) ----------------------

    const QString& defaultStickerAssetID() const { return defaultStickerAssetID_; }
    double defaultStickerWidth() const { return defaultStickerWidth_; }
    const std::map<AnnotationTool, RGBA>& defaultColors() const { return defaultColors_; }
    double defaultArrowWidth() const { return defaultArrowWidth_; }
    void setDefaultArrowWidth(double width);
    double defaultLineWidth() const { return defaultLineWidth_; }
    void setDefaultLineWidth(double width);
    LinePattern defaultLinePattern() const { return defaultLinePattern_; }
    double defaultStrokeWidth() const { return defaultStrokeWidth_; }
    void setDefaultStrokeWidth(double width);
    double defaultPenWidth() const { return defaultPenWidth_; }
    void setDefaultPenWidth(double width);
    double defaultHighlighterWidth() const { return defaultHighlighterWidth_; }
    void setDefaultHighlighterWidth(double width);
    // The diameter of a new step, canvas pixels.
    double defaultStepSize() const { return defaultStepSize_; }
    void setDefaultStepSize(double size);
    double defaultBlurRadius() const { return defaultBlurRadius_; }
    void setDefaultBlurRadius(double radius);
    ArrowPathStyle defaultArrowPathStyle() const { return defaultArrowPathStyle_; }
    const TextAppearance& defaultTextAppearance() const { return defaultTextAppearance_; }
    double defaultFontSize() const { return defaultFontSize_; }

    // --- Revisions -------------------------------------------------------------

    // Moves when the base image is replaced.
    int imageRevision() const { return imageRevision_; }
    // Moves on every visible change of the canvas.
    int canvasRevision() const { return canvasRevision_; }
    // Moves whenever the undo or redo stack changes; canUndo/canRedo observers use it.
    int historyRevision() const { return historyRevision_; }

    // --- Messages and the unsaved flag ---------------------------------------------

    const std::optional<QString>& statusMessage() const { return statusMessage_; }
    void setStatusMessage(std::optional<QString> message);
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    bool showingError() const { return showingError_; }
    // The editor view sets it back to false when the alert is dismissed.
    void setShowingError(bool showing);
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }

    // --- Derived values --------------------------------------------------------

    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Whether replacing the document would lose something the user brought or made.
    bool hasCanvasContentToDiscard() const;
    bool isEditingText() const { return isInlineTextEditing_ || isCanvasNoteEditing_; }
    // The note holds at least one character that is not white space.
    bool hasCanvasNote() const;
    std::optional<Annotation> selectedAnnotation() const;
    CanvasSnapshot canvasSnapshot() const { return snapshot(); }
    CanvasSnapshot snapshot() const;
    // The document as telemetry describes it: canvas size, annotation counts, tool.
    PerformanceSnapshot telemetrySnapshot() const;

    // --- Unobserved state ------------------------------------------------------

    QSizeF blankCanvasSize() const { return blankCanvasSize_; }
    const std::deque<CanvasSnapshot>& undoStack() const { return undoStack_; }
    const std::deque<CanvasSnapshot>& redoStack() const { return redoStack_; }
    bool isInlineTextEditing() const { return isInlineTextEditing_; }
    // Set by the canvas view while its inline text editor is open.
    void setInlineTextEditing(bool editing) { isInlineTextEditing_ = editing; }

    // Hooks the canvas view and the note panel install; empty when not installed.
    std::function<void(double)> adjustCanvasZoom; // zoom by a multiplier
    std::function<void()> commitInlineTextEditing;
    std::function<void()> editSelectedStickerMessage;
    std::function<void()> commitCanvasNoteEditing; // push the panel's text into the model

    // A white opaque image of `size` (truncated to whole pixels); null when
    // the size is empty or the pixels cannot be allocated.
    static QImage blankImage(QSizeF size);

    // --- History ---------------------------------------------------------------

    void undo();
    void redo();
    // Closes an edit that was applied live: one history entry when the
    // document differs from `previous`, nothing otherwise.
    void commitTransaction(const CanvasSnapshot& previous);
    // Something visible changed without an edit.
    void noteCanvasChange();
    // Annotation geometry changed live; the canvas extent may have to follow.
    void noteAnnotationGeometryChange();
    // The inline text editor reports typing before it commits.
    void notePendingTextEdit();
    // An inline edit that changed nothing in the end puts the unsaved flag
    // back to what it was when the edit began.
    void restoreUnsavedChanges(bool unsaved) { setHasUnsavedChanges(unsaved); }
    // Brings running text, note and style edits to an end, so that what the
    // user typed or dragged is part of the document before a command looks at it.
    void finishInlineTextEditing();
    // Starts over on a blank canvas; not undoable.
    void purgeCanvas();

    // The bin's clear: a purge that keeps the whole document as it was (image,
    // annotations, note, unsaved flag, history) so that the toast confirming
    // it can offer to put it back for a while. The next edit, or another
    // document, forgets it.
    static constexpr const char* canvasClearedMessage = QT_TR_NOOP("Canvas cleared");
    static constexpr int clearUndoMilliseconds = 10000;
    struct ClearedDocument {
        QImage image;
        CanvasSnapshot canvas;
        std::optional<QString> sourceURL;
        bool unsaved = false;
        bool noteExpanded = false;
        std::deque<CanvasSnapshot> undoStack;
        std::deque<CanvasSnapshot> redoStack;
    };
    void clearCanvas();
    const std::optional<ClearedDocument>& clearedDocument() const { return clearedDocument_; }
    bool canUndoClear() const { return clearedDocument_.has_value(); }
    void undoClear();
    void forgetClearedDocument();
    void presentError(const QString& message);

    // --- Canvas note editing -------------------------------------------------------

    void beginCanvasNoteEditing();
    // Shows the text live; one history entry is made when the edit ends.
    void previewCanvasNote(const QString& text);
    void endCanvasNoteEditing();
    // Makes the note editor commit its text, then closes the edit.
    void finishCanvasNoteEditing();
    // Empties the note as one undoable step.
    void clearCanvasNote();

    // --- Editing commands ------------------------------------------------------------

    static constexpr const char* stickerUnavailableMessage =
        QT_TR_NOOP("The selected Quib sticker is unavailable.");
    // Smallest width of a new sticker and smallest sticker note font, canvas pixels.
    static constexpr double minimumStickerWidth = 24;
    static constexpr double minimumStickerFontSize = 8;

    // Appends `annotation` on top, selects it, and records one undo step.
    void addAnnotation(const Annotation& annotation);
    // What the canvas calls after drawing a shape, finishing a text box or
    // placing a sticker; the same as addAnnotation.
    void addPlacedAnnotation(const Annotation& annotation) { addAnnotation(annotation); }
    // A new sticker of the default artwork centred on `at` (canvas pixels),
    // sized so it appears defaultStickerWidth view points wide at `viewScale`
    // view points per canvas pixel. Nothing is added; nothing at all when the
    // artwork is missing (then an error is shown).
    std::optional<Annotation> makeSticker(QPointF at, double viewScale);
    void deleteSelected();

    // Operations on the selected sticker; each does nothing unless a sticker
    // is selected and its conditions hold.
    void setSelectedStickerAsset(const QString& assetID);
    void toggleSelectedStickerTextBox(bool on);
    void showSelectedStickerNote(StickerNotePosition side);
    void setSelectedStickerNotePosition(StickerNotePosition side);
    // `fontSize` in view points; stored in canvas pixels at the display scale.
    void updateSelectedStickerFontSize(double fontSize);
    // Asks the canvas to open its message editor over the selected sticker's note.
    void requestStickerMessageEdit();
    // The canvas's message editor opened: typing becomes one undo step.
    void beginSelectedStickerMessageEdit();
    void previewSelectedStickerMessage(const QString& text);

    // --- Tools, styles and defaults --------------------------------------------------

    // Makes `tool` active, clears the selection and reports the tool action;
    // `startedAt` is telemetryUptime() when the user's gesture began.
    void activateTool(AnnotationTool tool, double startedAt);
    // The tool's colour for new annotations; coral when it has none.
    RGBA defaultColor(AnnotationTool tool) const;
    void setDefaultColor(const RGBA& colour, AnnotationTool tool);
    // Colours the selection when it is of the tool's kind, else the tool's default.
    void chooseAnnotationColour(const RGBA& colour, AnnotationTool tool);
    // Sets the default pattern, and the selected line's too.
    void chooseLinePattern(LinePattern pattern);
    void applyArrowStyle(ArrowPathStyle style);
    void applyTextStyle(TextStylePreset preset);
    // Edits the selected text box's appearance, or the default one.
    void updateTextAppearance(const std::function<void(TextAppearance&)>& change);
    void chooseDefaultSticker(const QString& assetID);
    // Applies `change` to the selected annotation with history (one undo step,
    // or part of the open appearance transaction).
    void updateSelected(const std::function<void(Annotation&)>& change);

    // --- Style gestures ------------------------------------------------------------

    // Groups live changes of the selection (a slider drag, a typed value) into
    // one undo step. Begins do not nest: the first snapshot stays the base.
    void beginAppearanceTransaction();
    void endAppearanceTransaction();
    // Puts the document back as it was when the transaction began.
    void cancelAppearanceTransaction();
    // A live font-size edit from the toolbar, of the selected text box or of
    // the defaults when nothing is selected.
    void beginTextSizeAdjustment();
    void setTextFontSize(double size);
    void endTextSizeAdjustment();
    void cancelTextSizeAdjustment();

    // --- Image intake --------------------------------------------------------------

    static constexpr const char* openAnotherImageMessage =
        QT_TR_NOOP("Open another image? Your unsaved annotations and canvas note will be lost.");
    static constexpr const char* defaultDiscardMessage =
        QT_TR_NOOP("You have unsaved annotations or a canvas note. Close without saving?");
    static constexpr const char* openFailedMessage = QT_TR_NOOP(
        "Could not open this image. It may be damaged or use a format this version of Quibbet "
        "cannot decode.");
    static constexpr const char* dropFailedMessage =
        QT_TR_NOOP("Could not receive the dropped image. Please try again.");
    // Largest buffer a decoder may allocate, in megabytes. It bounds images
    // whose size the reader cannot tell before decoding; every image is also
    // held to RasterImageFormats::pixelBudget, before decoding when its size
    // is known.
    static constexpr int imageAllocationLimitMegabytes = 1024;

    // An open that has run this long shows its progress on the canvas.
    static constexpr int openingProgressDelayMilliseconds = 150;

    // Called on the main thread when an open has ended: true when the
    // document was replaced; false when it failed (the error is shown), was
    // cancelled or another open replaced it.
    using OpenFinished = std::function<void(bool opened)>;

    // Asks for an image file and opens it.
    void openPanel();
    // Opens the image file at the local `path`: after the question about
    // unsaved work (false when the user keeps the document, and nothing else
    // happens), the file is read and decoded off the main thread and the
    // document replaced when it is done, then `finished` is called. An open
    // still running is replaced. A file saved from a document that is still
    // kept opens as that document, editable, and says so in the status.
    bool openImage(const QString& path, OpenFinished finished = {});
    // The last open brought back an editable document (until the next document).
    bool openedEditable() const { return openedEditable_; }
    // Opens image bytes that arrived by drag and drop, stored under the last
    // path component of `name` in a fresh folder of the temporary folder; as
    // openImage.
    bool openDroppedImage(const QByteArray& data, const QString& name, OpenFinished finished = {});
    // Image bytes that a worker fetches before they open (the clipboard,
    // read over a connection of its own): the bytes with the name they open
    // under, or the error to show instead.
    struct FetchedImage {
        QByteArray bytes;
        QString name;
        std::optional<QString> error;
    };
    // Runs on the worker; it should return soon once `stale` is true (the
    // open was replaced or cancelled).
    using ImageFetch = std::function<FetchedImage(const std::atomic<bool>& stale)>;
    // Opens what `fetch` brings as a dropped image opens, after the question
    // about unsaved work; `name` is shown while it runs. A fetch that fails
    // shows its error and leaves the document as it is.
    bool openFetchedImage(const QString& name, ImageFetch fetch, OpenFinished finished = {});
    // Opens a document kept for editing (File > Open Recent) as openImage
    // opens a file: `read` runs on a worker and gives the document, or
    // nothing when it is gone, which `goneStatus` then says in the status.
    // `savedPath` is the file the document was saved as, for its name.
    bool openKeptDocument(const QString& savedPath,
                          std::function<std::optional<StoredCanvas>()> read,
                          const QString& goneStatus, OpenFinished finished = {});
    // An open has started and not yet ended.
    bool isOpeningImage() const { return opening_.isRunning(); }
    // The file name of the running open once it has taken longer than
    // openingProgressDelayMilliseconds; absent otherwise.
    const std::optional<QString>& openingImageName() const { return openingImageName_; }
    // Ends the running open, keeping the document as it is.
    void cancelImageOpen();
    // Starts decoding the PNG at the absolute `path` at once, before any
    // window exists (a launch with a file, where nothing can be discarded
    // yet); the next open takes the picture when it names the same,
    // unchanged file, and drops it otherwise.
    static void prefetchImage(const QString& path);
    // Waits for the decoders still at work and applies what they finished
    // (tests and benchmarks; the editor waits for the event instead).
    void settleImageOpens() { opening_.settle(); }
    // True when the current document may be thrown away: nothing would be
    // lost, or the user chose to discard it.
    bool confirmDiscardIfNeeded(const QString& message = tr(defaultDiscardMessage));
    // Resizes an untouched blank canvas to a view area of `size`.
    void fitPristineBlankCanvas(QSizeF size);
    // Replaces the document by one kept for editing later (a recovery copy,
    // a saved document): `image` with the annotations, extent and note of
    // `canvas`, unsaved when `unsaved` says so. The history starts empty.
    void loadDocument(QImage image, const CanvasSnapshot& canvas, std::optional<QString> sourceURL,
                      bool unsaved);

    // --- Canvas extent -----------------------------------------------------------

    // Recomputes canvasOrigin and imageSize from the image and the annotations'
    // painted bounds; true when they changed.
    bool recalculateCanvasExtent();

    // --- Cropping (editor_model_crop.cpp) ---

    // The rectangle the crop tool lays over the canvas, canvas pixels, while
    // the user adjusts it; absent when there is none.
    const std::optional<QRectF>& cropSelection() const { return cropSelection_; }
    void setCropSelection(std::optional<QRectF> rect);
    // Cuts the canvas to the crop selection and clears it; false when there
    // is nothing to cut.
    bool applyCrop();
    // Cuts the canvas to `rect` (made whole pixels, within the visible
    // canvas) as one undoable edit: the image is cut, every annotation moves
    // with it, the ones wholly outside are removed and blur patches are cut
    // at the edge. False, and nothing changes, when the result would be empty.
    bool cropCanvas(const QRectF& rect);

    // --- Output commands ---------------------------------------------------------
    // Implemented in editor_model_output.cpp. Each command ends running edits
    // first and reports in the status message or as an error alert; `mode`
    // picks the X11 selection instead of the clipboard.

    void copyAnnotatedImage(QClipboard::Mode mode = QClipboard::Clipboard);
    void copyImageOnly(QClipboard::Mode mode = QClipboard::Clipboard);
    // Does nothing when the note is blank.
    void copyNoteOnly(QClipboard::Mode mode = QClipboard::Clipboard);
    // Asks for a folder when none is remembered; cancelling does nothing.
    void saveToExportFolder();
    void changeExportFolder();
    // Renders the canvas and writes it (and the note) into `folder` without
    // overwriting; the written paths, PNG first. `operation` replaces the
    // command's own telemetry operation. Throws EditorError or CanvasSaveFailure.
    QStringList
    saveCanvas(const QString& folder, const std::optional<QString>& baseName = std::nullopt,
               std::shared_ptr<TelemetryOperation> operation = nullptr,
               const CanvasExport::WriteOperation& write = CanvasExport::writeWithoutOverwriting);
    // "Save to <folder>", or "Save…" while no folder is remembered.
    QString saveButtonTitle() const;
    ExportFolderStore& exportFolder() const;

private:
    struct ImageOutput;
    void prepareOutputServices();
    ImageOutput beginImageOutput(const std::optional<std::string>& copyMode,
                                 std::shared_ptr<TelemetryOperation> parent);
    QByteArray renderedPNG(const TelemetryOperation* parent);
    // Renders, builds the clipboard item and writes it; the error's
    // description when that failed.
    std::optional<QString> copyImage(const std::string& copyMode, const QString& note,
                                     QClipboard::Mode mode);

Q_SIGNALS:
    void imageChanged();
    void imageSizeChanged();
    void canvasOriginChanged();
    void sourceURLChanged();
    void annotationsChanged();
    void canvasNoteChanged();
    void isCanvasNoteExpandedChanged();
    void isCanvasNoteEditingChanged();
    void selectedAnnotationIDChanged();
    void activeToolChanged();
    void defaultStickerAssetIDChanged();
    void defaultStickerWidthChanged();
    void canvasDisplayScaleChanged();
    void defaultColorsChanged();
    void defaultArrowWidthChanged();
    void defaultLineWidthChanged();
    void defaultLinePatternChanged();
    void defaultStrokeWidthChanged();
    void defaultBlurRadiusChanged();
    void defaultPenWidthChanged();
    void defaultHighlighterWidthChanged();
    void defaultStepSizeChanged();
    void cropSelectionChanged();
    void defaultArrowPathStyleChanged();
    void defaultTextAppearanceChanged();
    void defaultFontSizeChanged();
    void imageRevisionChanged();
    void canvasRevisionChanged();
    void historyRevisionChanged();
    void statusMessageChanged();
    void errorMessageChanged();
    void showingErrorChanged();
    void hasUnsavedChangesChanged();
    void clearedDocumentChanged();
    void isOpeningImageChanged();
    void openingImageNameChanged();
    // A save wrote `png` (exactly these bytes) to `path`.
    void canvasSaved(const QByteArray& png, const QString& path);

private:
    // Observed setters the model keeps to itself.
    void setImage(QImage image);
    void setImageSize(QSizeF size);
    void setCanvasOrigin(QPointF origin);
    void setSourceURL(std::optional<QString> url);
    void setCanvasNote(QString note);
    void setCanvasNoteEditing(bool editing);
    void setErrorMessage(std::optional<QString> message);
    void setHasUnsavedChanges(bool unsaved);
    void bumpImageRevision();
    void bumpCanvasRevision();
    void bumpHistoryRevision();

    void recordUndo(CanvasSnapshot previous);
    void markEdited();
    void restore(const CanvasSnapshot& snapshot);
    void clearHistory();
    // The injected catalogue, else the shared one.
    const StickerCatalog& stickerCatalog() const;
    // Replaces the whole document by a fresh one on `image`: no annotations,
    // no note, no history, nothing unsaved, the arrow tool active.
    void startDocument(QImage image, QSizeF size, std::optional<QString> sourceURL);
    // Decodes `path` upright into the model's pixel format; throws EditorError.
    static QImage decodeImage(const QString& path);
    // What the worker of an open brings back.
    struct OpenedImage;
    using StoredCanvasLookup = decltype(EditorServices::storedCanvasForFile);
    // The worker's half of opening opened.sourceURL: the editable-document
    // lookup, else the decoder. Touches nothing of the model's.
    static void readImageFile(OpenedImage& opened, const StoredCanvasLookup& lookup);
    // The worker's half of opening dropped or fetched bytes: stored under
    // the last path component of `name` in a fresh folder of the temporary
    // folder, then read from there.
    static void readDroppedBytes(OpenedImage& opened, const QByteArray& data, const QString& name,
                                 const StoredCanvasLookup& lookup);
    // Replaces the running open (if any) by one that runs `read` on a worker.
    void beginOpen(const QString& name,
                   std::function<OpenedImage(const std::atomic<bool>& stale)> read,
                   OpenFinished finished);
    void finishOpen(OpenedImage opened, bool current);
    void setOpeningImageName(std::optional<QString> name);
    void stepHistory(std::deque<CanvasSnapshot>& from, std::deque<CanvasSnapshot>& to);
    // Takes the open appearance transaction, if any, and commits it.
    void commitAppearanceTransaction();
    void setDefaultFontSize(double size);
    void setDefaultTextAppearance(TextAppearance appearance);
    void setDefaultLinePattern(LinePattern pattern);
    void setDefaultArrowPathStyle(ArrowPathStyle style);
    void setDefaultStickerAssetID(QString assetID);

    // One reported style change, in telemetry's words.
    struct PreferenceChange {
        std::string annotationKind;
        std::string property;
        PreferenceContext context;
        std::string from;
        std::string to;
        bool fromFactoryDefault;
        bool toFactoryDefault;
    };
    void recordPreference(const PreferenceChange& change);
    void recordStickerPreference(PreferenceContext context, const QString& from, const QString& to);
    static bool samePreferenceColour(const RGBA& a, const RGBA& b);
    // The index of the selected annotation in `annotations_`, if it is there.
    std::optional<std::size_t> selectedIndex() const;
    // The selected annotation when it is a sticker with a payload.
    std::optional<Annotation> selectedSticker() const;
    bool stickerArtworkExists(const Annotation& sticker) const;
    // The display scale used to turn view points into canvas pixels: tiny
    // scales count as 0.01 so sizes stay finite; non-finite and non-positive
    // ones, which say nothing about the view, count as 1.
    static double usableScale(double scale);

    EditorServices services_;

    QImage image_;
    QSizeF imageSize_;
    QPointF canvasOrigin_;
    std::optional<QString> sourceURL_;
    std::vector<Annotation> annotations_;
    QString canvasNote_;
    bool isCanvasNoteExpanded_ = false;
    bool isCanvasNoteEditing_ = false;
    std::optional<QUuid> selectedAnnotationID_;
    AnnotationTool activeTool_ = AnnotationTool::arrow;
    QString defaultStickerAssetID_ = QStringLiteral("happy");
    double defaultStickerWidth_ = 200;
    double canvasDisplayScale_ = 1;
    std::map<AnnotationTool, RGBA> defaultColors_;
    double defaultArrowWidth_ = 9;
    double defaultLineWidth_ = 9;
    LinePattern defaultLinePattern_ = LinePattern::solid;
    double defaultStrokeWidth_ = 6;
    double defaultBlurRadius_ = 10;
    double defaultPenWidth_ = 6;
    double defaultHighlighterWidth_ = 24;
    double defaultStepSize_ = 48;
    std::optional<QRectF> cropSelection_;
    ArrowPathStyle defaultArrowPathStyle_ = ArrowPathStyle::straight;
    TextAppearance defaultTextAppearance_ = TextAppearance::plain();
    double defaultFontSize_ = 60;
    int imageRevision_ = 0;
    int canvasRevision_ = 0;
    int historyRevision_ = 0;
    std::optional<QString> statusMessage_;
    std::optional<QString> errorMessage_;
    bool showingError_ = false;
    bool hasUnsavedChanges_ = false;

    QSizeF blankCanvasSize_{1024, 1024};
    std::deque<CanvasSnapshot> undoStack_;
    std::deque<CanvasSnapshot> redoStack_;
    bool isInlineTextEditing_ = false;
    std::optional<ClearedDocument> clearedDocument_;
    bool openedEditable_ = false;
    std::optional<CanvasSnapshot> noteTransaction_;
    bool noteEditingWasDirty_ = false;
    std::optional<CanvasSnapshot> appearanceTransaction_;
    bool appearanceWasDirty_ = false;

    // A running font-size gesture from the toolbar: on one text annotation
    // (with an appearance transaction open beside it), or on the defaults
    // (holding the values from before, for cancelling).
    struct TextSizeOnAnnotation {
        QUuid id;
    };
    struct TextSizeOnDefaults {
        double fontSize;
        TextAppearance appearance;
    };
    std::optional<std::variant<TextSizeOnAnnotation, TextSizeOnDefaults>> textSizeAdjustment_;

    // The running open: its caller's callback, its telemetry, its name for
    // the progress, and the canvas revision the discard question saw.
    struct RunningOpen {
        QString name;
        OpenFinished finished;
        std::shared_ptr<TelemetryOperation> operation;
        int canvasRevision = 0;
    };
    std::optional<RunningOpen> runningOpen_;
    std::optional<QString> openingImageName_;
    QTimer openingProgressTimer_;
    // Last, so that it goes first: its destructor waits for the workers,
    // whose work uses the services.
    ImageOpening opening_;
};

} // namespace quibbet
