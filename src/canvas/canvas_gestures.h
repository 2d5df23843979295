#pragma once

#include "document/annotation.h"
#include "document/annotation_tool.h"
#include "geometry/resize_handle.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace quibbet {

class EditorModel;

// The document arithmetic of the canvas's pointer gestures, free of the
// widget: new drafts from the tool defaults and the shape each drag gives an
// annotation. Canvas pixels throughout.
namespace CanvasGestures {

// Smallest new box (each side) and arrow or line that is kept, canvas pixels.
inline constexpr double minimumDraftSide = 8;
inline constexpr double minimumDraftLength = 5;
// A new text box starts this large on screen, view points.
inline constexpr QSizeF newTextBoxViewSize{224, 140};
// A sticker scales to between these multiples of its size at the press.
inline constexpr double minimumStickerScale = 0.2;
inline constexpr double maximumStickerScale = 5;

// The annotation a press with a drawing tool starts at `at`; none for the
// tools that do not draw by dragging (select, text, sticker, step, crop).
std::optional<Annotation> draft(const EditorModel& model, AnnotationTool tool, QPointF at);
// A new step centred on `at`, as large as the step tool's default size.
Annotation newStep(const EditorModel& model, QPointF at);
// The pen draft with the pointer's point `to` added, unless it is within
// `spacing` canvas pixels of the last point kept.
Annotation extendedPen(const Annotation& draft, QPointF to, double spacing);
// The crop rectangle of a drag from `from` to `to`, or a rectangle at the
// press moved by `delta`, kept within `canvas`.
QRectF cropRect(QPointF from, QPointF to, const QRectF& canvas);
QRectF movedCrop(const QRectF& atPress, QPointF delta, const QRectF& canvas);
// The crop rectangle at the press with `handle` moved by `delta`, standardised
// and kept within `canvas`.
QRectF resizedCrop(const QRectF& atPress, ResizeHandle handle, QPointF delta, const QRectF& canvas);

// A new, empty text box at `at` with the text tool's defaults, 224 x 140 view
// points at `displayScale` view points per canvas pixel.
Annotation newTextBox(const EditorModel& model, QPointF at, double displayScale);
// A new text box widened, when its widest word would not fit on one line, to
// hold that word: typing into a box made with a click never breaks a word in
// two (the box still grows downward for more lines).
Annotation widenedForWords(const Annotation& text);
// Whether a finished draft is large enough to be placed.
bool isPlaceable(const Annotation& draft);

// The draft after the pointer moved to `to` from the press at `from`.
Annotation dragged(const Annotation& draft, QPointF from, QPointF to);

// A sticker as it was at the press, scaled by its corner `handle` to the
// pointer at `to` about the opposite corner (0.2...5 times).
Annotation scaledSticker(const Annotation& atPress, ResizeHandle handle, QPointF to);
// A text box as it was at the press, scaled with its text by `corner` to the
// pointer at `to` about the opposite corner: sides at least 16, text between
// 8 and 240 (and never more than 8 times as large).
Annotation scaledTextBox(const Annotation& atPress, ResizeHandle corner, QPointF to);
// The box of `current` with `handle` moved by `delta`; a text box is kept wide
// enough for a character and refitted to its text. `aspectRatio` keeps the
// proportions of a rectangle or ellipse.
Annotation resizedBox(const Annotation& current, ResizeHandle handle, QPointF delta,
                      std::optional<double> aspectRatio);
// The control point that puts a curved arrow's bend handle at `point`.
QPointF bendControl(const Annotation& arrow, QPointF point);

// Shift constraints. Angles snap in steps of this many degrees.
inline constexpr double angleStepDegrees = 15;
// `to` projected onto the nearest direction from `from` that is a whole
// number of angle steps.
QPointF snappedToAngleStep(QPointF from, QPointF to);
// `to` moved so that the box between `from` and it is a square as large as
// its larger side, on the side the pointer is.
QPointF squaredCorner(QPointF from, QPointF to);
// `delta` along its larger component only: a horizontal or vertical move.
QPointF axisLocked(QPointF delta);
// A rectangle or ellipse as it was at the press with `handle` dragged to
// `to` and kept square: a corner grows from the opposite corner, a side sets
// both sides about the box's middle line.
Annotation squaredBox(const Annotation& atPress, ResizeHandle handle, QPointF to);

} // namespace CanvasGestures

} // namespace quibbet
