/*
 * Works out what a pointer gesture makes of an annotation or crop rectangle. The functions keep no
 * state and leave their arguments alone: they return a new value, and storing it is up to the
 * caller. A drawn shape starts in draft, follows the pointer through dragged or extendedPen, and
 * isPlaceable tells whether it is big enough to keep. Functions taking `atPress` start from the
 * state at the press, so calling them again during a drag doesn't add up rounding or clamping.
 */
#include "canvas/canvas_gestures.h"

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/mark_paths.h"
#include "geometry/sticker_note_geometry.h"
#include "geometry/text_annotation_layout.h"
#include "geometry/wrapped_text.h"

#include <QLineF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quibbet::CanvasGestures {

namespace {

double distance(QPointF a, QPointF b) {
    return QLineF(a, b).length();
}

} // namespace

// Gives the starting annotation for tools that draw by dragging and nothing for the rest; steps
// and text boxes come from newStep and newTextBox.
std::optional<Annotation> draft(const EditorModel& model, AnnotationTool tool, QPointF at) {
    switch (tool) {
    case AnnotationTool::arrow:
    case AnnotationTool::line: {
        const bool arrow = tool == AnnotationTool::arrow;
        // Only arrows can be curved. A curved one gets an open head, and its control point stays
        // unset until dragged knows where the end is.
        const ArrowPathStyle path =
            arrow ? model.defaultArrowPathStyle() : ArrowPathStyle::straight;
        return Annotation{
            .kind = arrow ? AnnotationKind::arrow : AnnotationKind::line,
            .rect = QRectF(),
            .start = at,
            .end = at,
            .color = model.defaultColor(tool),
            .strokeWidth = arrow ? model.defaultArrowWidth() : model.defaultLineWidth(),
            .linePattern = arrow ? LinePattern::solid : model.defaultLinePattern(),
            .arrowPathStyle = path,
            .arrowHeadStyle =
                path == ArrowPathStyle::quadratic ? ArrowHeadStyle::open : ArrowHeadStyle::filled,
            .arrowControlPoint = std::nullopt,
            .textAppearance = model.defaultTextAppearance(),
        };
    }
    case AnnotationTool::square:
    case AnnotationTool::circle:
        return Annotation{
            .kind =
                tool == AnnotationTool::square ? AnnotationKind::square : AnnotationKind::circle,
            .rect = QRectF(at, QSizeF(0, 0)),
            .color = model.defaultColor(tool),
            .strokeWidth = model.defaultStrokeWidth(),
        };
    case AnnotationTool::blur:
        return Annotation{
            .kind = AnnotationKind::blur,
            .rect = QRectF(at, QSizeF(0, 0)),
            .color = model.defaultColor(tool),
            .blurRadius = model.defaultBlurRadius(),
        };
    case AnnotationTool::highlighter:
        return Annotation{
            .kind = AnnotationKind::highlighter,
            .rect = QRectF(),
            .start = at,
            .end = at,
            .color = model.defaultColor(tool),
            .strokeWidth = model.defaultHighlighterWidth(),
        };
    case AnnotationTool::pen: {
        Annotation pen{
            .kind = AnnotationKind::pen,
            .rect = QRectF(),
            .color = model.defaultColor(tool),
            .strokeWidth = model.defaultPenWidth(),
            .points = {at},
        };
        // Needs the finished pen, since the painted bounds depend on its points and stroke.
        pen.rect = AnnotationGeometry::paintedBounds(pen);
        return pen;
    }
    case AnnotationTool::select:
    case AnnotationTool::text:
    case AnnotationTool::sticker:
    case AnnotationTool::step:
    case AnnotationTool::crop:
        break;
    }
    return std::nullopt;
}

// Centred on the point: a side of 40 at (100, 100) covers 80 to 120 both ways.
Annotation newStep(const EditorModel& model, QPointF at) {
    const double side = model.defaultStepSize();
    return Annotation{
        .kind = AnnotationKind::step,
        .rect = QRectF(at.x() - side / 2, at.y() - side / 2, side, side),
        .color = model.defaultColor(AnnotationTool::step),
    };
}

Annotation extendedPen(const Annotation& draft, QPointF to, double spacing) {
    Annotation result = draft;
    // When no point is appended, the bounds are still right and aren't computed again.
    if (AnnotationGeometry::appendPenPoint(result.points, to, spacing)) {
        result.rect = AnnotationGeometry::paintedBounds(result);
    }
    return result;
}

// Empty when the drag lies wholly outside the canvas.
QRectF cropRect(QPointF from, QPointF to, const QRectF& canvas) {
    return AnnotationGeometry::shapeRect(from, to).intersected(canvas);
}

QRectF movedCrop(const QRectF& atPress, QPointF delta, const QRectF& canvas) {
    const QRectF r = atPress.normalized();
    // The whole rectangle slides, stopping at the canvas's edges.
    auto slide = [](double d, double low, double high) {
        // A crop from 300 to 500 on a canvas from 0 to 800 may move by -300 to 300, so a drag of
        // 450 gives 300. A crop wider than the canvas makes low exceed high; low then wins and the
        // left edges line up, a case std::clamp doesn't allow. A delta that isn't finite moves
        // nothing.
        return std::isfinite(d) ? std::max(low, std::min(d, high)) : 0.0;
    };
    return r.translated(slide(delta.x(), canvas.left() - r.left(), canvas.right() - r.right()),
                        slide(delta.y(), canvas.top() - r.top(), canvas.bottom() - r.bottom()));
}

QRectF resizedCrop(const QRectF& atPress, ResizeHandle handle, QPointF delta,
                   const QRectF& canvas) {
    // Normalising comes before the cut, so a handle dragged past the opposite edge still gives a
    // proper rectangle.
    return AnnotationGeometry::resized(atPress, handle, delta).normalized().intersected(canvas);
}

// The size is set in view units and divided by the scale, so a new box looks equally large at
// every zoom: 200 view units are 100 on the canvas at scale 2. The scale must not be zero.
Annotation newTextBox(const EditorModel& model, QPointF at, double displayScale) {
    return Annotation{
        .kind = AnnotationKind::text,
        .rect = QRectF(at.x(), at.y(), newTextBoxViewSize.width() / displayScale,
                       newTextBoxViewSize.height() / displayScale),
        .text = QString(),
        .color = model.defaultColor(AnnotationTool::text),
        .fontSize = model.defaultFontSize(),
        .textAppearance = model.defaultTextAppearance(),
    };
}

// Widens the box until its longest word fits on one line, and never narrows it. With a padding of
// 6 and a widest word of 80.3 it needs 93: a box 60 wide grows to 93, one 120 wide stays.
Annotation widenedForWords(const Annotation& text) {
    const QFont font = TextAnnotationLayout::font(text);
    double widest = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& word : text.text.split(space, Qt::SkipEmptyParts)) {
        // The huge width limit keeps the word from wrapping, so its full width is measured.
        widest = std::max(widest, WrappedText(word, font, 1e9).usedRect().width());
    }
    Annotation result = text;
    const double needed = std::ceil(2 * text.textAppearance.padding.width() + widest);
    if (needed > std::abs(result.rect.width())) {
        result.rect.setWidth(needed);
    }
    return result;
}

// Filters out clicks that hardly moved. A pen draft starts with one point, so it needs a second;
// segments go by length, and boxes must reach the minimum on both sides.
bool isPlaceable(const Annotation& draft) {
    if (draft.kind == AnnotationKind::pen) {
        return draft.points.size() >= 2;
    }
    if (isSegment(draft.kind)) {
        return distance(draft.start, draft.end) >= minimumDraftLength;
    }
    return draft.rect.width() >= minimumDraftSide && draft.rect.height() >= minimumDraftSide;
}

Annotation dragged(const Annotation& draft, QPointF from, QPointF to) {
    Annotation result = draft;
    // Segments start from draft.start and ignore `from`, which only boxes use.
    if (isSegment(draft.kind)) {
        result.end = to;
        if (draft.arrowPathStyle == ArrowPathStyle::quadratic) {
            result.arrowControlPoint = AnnotationGeometry::initialControl(draft.start, to);
        }
        // A highlighter's rectangle takes in its painted width, the others only span their ends.
        // paintedBounds reads `result`, so the new end must be set before this.
        result.rect = draft.kind == AnnotationKind::highlighter
                          ? AnnotationGeometry::paintedBounds(result)
                          : QRectF(draft.start, to).normalized();
        return result;
    }
    result.rect = AnnotationGeometry::shapeRect(from, to);
    return result;
}

Annotation scaledSticker(const Annotation& atPress, ResizeHandle handle, QPointF to) {
    Annotation result = atPress;
    if (!atPress.sticker) {
        return result;
    }
    const QRectF box = atPress.rect.normalized();
    const QPointF fixed = oppositeAnchor(handle, box);
    const QPointF grip = anchor(handle, box);
    // The factor compares distances from the fixed opposite anchor: a grip 100 away dragged to 150
    // gives 1.5. The floor of 1 avoids dividing by zero for a collapsed box. Distances have no
    // sign, so dragging past the fixed point enlarges the sticker again and never mirrors it.
    const double factor = std::clamp(distance(to, fixed) / std::max(distance(grip, fixed), 1.0),
                                     minimumStickerScale, maximumStickerScale);
    StickerAnnotationData sticker = *atPress.sticker;
    // Moving the fixed point to the origin and back makes the scaling leave that point in place.
    StickerNoteGeometry::translate(sticker, -fixed);
    StickerNoteGeometry::scale(sticker, factor);
    StickerNoteGeometry::translate(sticker, fixed);
    result.sticker = sticker;
    result.rect = AnnotationGeometry::paintedBounds(result);
    return result;
}

Annotation scaledTextBox(const Annotation& atPress, ResizeHandle corner, QPointF to) {
    const QRectF box = atPress.rect.normalized();
    const QPointF fixed = oppositeAnchor(corner, box);
    const QPointF grip = anchor(corner, box);
    const double raw = distance(to, fixed) / std::max(distance(grip, fixed), 1.0);
    const double fontSize = atPress.fontSize;
    // The smallest factor that keeps the font at 8 or more, so 0.4 for a font of 20. Font sizes up
    // to 1 use a fixed 8, which avoids a division by zero or a huge quotient.
    const double textFloor = fontSize <= 1 ? 8 : 8 / fontSize;
    // Neither side may fall below 16. A box of 100 by 40 with a font of 20 gives 0.16, 0.4 and
    // 0.4, so the lower limit is 0.4; the upper one is 240 / 20 = 12, cut to 8.
    const double lower =
        std::max({16 / std::max(box.width(), 1.0), 16 / std::max(box.height(), 1.0), textFloor});
    const double upper = fontSize <= 1 ? 8 : std::min(240 / fontSize, 8.0);
    // For a tiny box the lower limit can exceed the upper one, and then the lower one wins.
    const double k = std::min(std::max(raw, lower), std::max(lower, upper));

    Annotation result = atPress;
    const QSizeF size(box.width() * k, box.height() * k);
    // The opposite corner stays where it was: the new box grows away from it
    // towards the dragged corner.
    const double x = grip.x() >= fixed.x() ? fixed.x() : fixed.x() - size.width();
    const double y = grip.y() >= fixed.y() ? fixed.y() : fixed.y() - size.height();
    result.rect = QRectF(QPointF(x, y), size);
    // Still needed when the lower limit won: a font of 100 in a box 2 wide is scaled by 8 to 800
    // and cut to 240.
    result.fontSize = std::clamp(fontSize * k, 8.0, 240.0);
    result.textAppearance.scaleMetrics(k);
    return result;
}

Annotation resizedBox(const Annotation& current, ResizeHandle handle, QPointF delta,
                      std::optional<double> aspectRatio) {
    Annotation result = current;
    if (aspectRatio) {
        result.rect =
            AnnotationGeometry::resized(current.rect.normalized(), handle, delta, *aspectRatio);
    } else {
        result.rect = AnnotationGeometry::resized(current.rect, handle, delta);
    }
    if (current.kind == AnnotationKind::text) {
        // Room for the padding on both sides and half the font size: 24 for a padding of 6 and a
        // font of 24. The width keeps its sign, and the fit comes last because it works from the
        // final width.
        const double minimumWidth =
            2 * current.textAppearance.padding.width() + 0.5 * current.fontSize;
        if (std::abs(result.rect.width()) < minimumWidth) {
            result.rect.setWidth(result.rect.width() < 0 ? -minimumWidth : minimumWidth);
        }
        result.rect = TextAnnotationLayout::fittedRect(result, false);
    }
    return result;
}

QPointF bendControl(const Annotation& arrow, QPointF point) {
    return AnnotationGeometry::controlThrough(point, arrow.start, arrow.end);
}

QPointF snappedToAngleStep(QPointF from, QPointF to) {
    const QPointF d = to - from;
    // Without a distance there is no direction to snap.
    if (d.isNull()) {
        return to;
    }
    const double step = angleStepDegrees * M_PI / 180;
    const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
    const QPointF direction(std::cos(angle), std::sin(angle));
    // Exact zeros keep horizontal and vertical ends exactly on their axis.
    const QPointF unit(std::abs(direction.x()) < 1e-12 ? 0 : direction.x(),
                       std::abs(direction.y()) < 1e-12 ? 0 : direction.y());
    // The length is the drag projected on the snapped direction, so the end is the point of that
    // line nearest the pointer. With a step of 45 degrees, (10, 8) from the origin snaps to (9,
    // 9).
    const double length = d.x() * unit.x() + d.y() * unit.y();
    return from + unit * length;
}

// The longer side sets the size and each axis keeps its direction: (30, -50) from the origin
// becomes (50, -50). An axis without movement counts as positive.
QPointF squaredCorner(QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double side = std::max(std::abs(d.x()), std::abs(d.y()));
    return from + QPointF(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
}

// Keeps the larger movement; on a tie the horizontal one stays, so (5, 5) becomes (5, 0).
QPointF axisLocked(QPointF delta) {
    return std::abs(delta.x()) >= std::abs(delta.y()) ? QPointF(delta.x(), 0)
                                                      : QPointF(0, delta.y());
}

Annotation squaredBox(const Annotation& atPress, ResizeHandle handle, QPointF to) {
    Annotation result = atPress;
    const QRectF box = atPress.rect.normalized();
    if (isCorner(handle)) {
        const QPointF fixed = oppositeAnchor(handle, box);
        result.rect = AnnotationGeometry::shapeRect(fixed, squaredCorner(fixed, to));
        return result;
    }
    // An edge handle keeps the opposite edge in place and centres the square on the other axis.
    // Dragging the right edge of a box at (0, 0), 100 by 60, to x = 80 gives a side of 80 from (0,
    // -10).
    const QPointF fixed = oppositeAnchor(handle, box);
    const bool horizontal = handle == ResizeHandle::left || handle == ResizeHandle::right;
    const double side = horizontal ? std::abs(to.x() - fixed.x()) : std::abs(to.y() - fixed.y());
    if (horizontal) {
        // Past the fixed edge the square flips to its other side, so the width and height stay
        // positive.
        const double x = to.x() < fixed.x() ? fixed.x() - side : fixed.x();
        result.rect = QRectF(x, box.center().y() - side / 2, side, side);
    } else {
        const double y = to.y() < fixed.y() ? fixed.y() - side : fixed.y();
        result.rect = QRectF(box.center().x() - side / 2, y, side, side);
    }
    return result;
}

} // namespace quibbet::CanvasGestures
