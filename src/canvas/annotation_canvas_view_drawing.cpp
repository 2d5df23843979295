/*
 * Paints the whole canvas widget on each paint event and measures how long that took. draw() first
 * syncs the viewport, because the helpers map image coordinates to view coordinates through it,
 * then layers picture, blur patches, other annotations, hover and selection marks, the draft, the
 * crop frame and the opening notice. The picture comes from a cached reduction when one of the
 * right size exists, and straight from the full image otherwise. Blur drawing counts into
 * currentDraw_, which reportDraw() sends to the telemetry when a pass was slow and adds up for
 * periodic summaries.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/canvas_style.h"
#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/canvas_hit_test.h"
#include "geometry/mark_paths.h"
#include "performance/performance_telemetry.h"
#include "performance/startup_trace.h"
#include "rendering/annotation_drawing.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quibbet {

namespace {

// Qt's default pen has square caps, which would lengthen each dash by half a pen width at both
// ends; flat caps keep the lengths dashedChromePen() asks for. Miter joins keep frame corners
// sharp.
QPen chromePen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// width is a divisor, so it must be above zero. At 1.5 the pattern is about 3.33 on and 2.67 off,
// which Qt multiplies by the width again to get 5 and 4.
QPen dashedChromePen(double width) {
    QPen pen = chromePen(CanvasStyle::systemBlue(), width);
    // Qt measures dashes in pen widths; 5 on and 4 off in view points.
    pen.setDashPattern({5 / width, 4 / width});
    pen.setDashOffset(0);
    return pen;
}

// Catches what a minimum cannot: std::max(w + 8, 12.0) returns NaN when w is NaN, because the
// comparison is false. Callers pass the minimum again as the fallback.
double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void AnnotationCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter);
    StartupTrace::markOnce("first canvas paint");
    // Until there is a source URL, a paint sets only the first mark and leaves this one for a
    // later paint.
    if (model_ && model_->sourceURL()) {
        StartupTrace::markOnce("first canvas paint with the picture");
    }
}

void AnnotationCanvasView::draw(QPainter& painter) {
    const double start = uptime_();
    // Fresh for each pass, so that reportDraw() sees the blur work of this pass alone.
    currentDraw_ = BlurDrawCounters{};
    syncViewport();
    const QRectF bounds(rect());

    painter.save();
    painter.setClipRect(bounds);
    painter.fillRect(bounds, CanvasStyle::background(palette()));
    painter.setRenderHint(QPainter::Antialiasing);

    // Without a picture only the background is painted, and the opening notice if there is one.
    if (model_ && !model_->image().isNull()) {
        const QRectF canvas = viewport_.imageRect();
        // White shows through where the picture is transparent or does not cover the canvas
        // rectangle.
        painter.fillRect(canvas, Qt::white);
        drawCanvasImage(painter, canvas);

        painter.save();
        // setClipRect() replaces the outer clip instead of narrowing it, so the widget's bounds
        // are intersected by hand.
        const QRectF visible = canvas.intersected(bounds);
        painter.setClipRect(visible);
        const std::vector<Annotation>& annotations = model_->annotations();
        // Two passes over the list: blur patches go down first, so they cover the picture but no
        // other annotation, wherever they stand in the list. Within a pass, later entries lie on
        // top.
        for (const Annotation& a : annotations) {
            if (a.kind == AnnotationKind::blur) {
                drawBlurPatch(painter, a);
            }
        }
        for (const Annotation& a : annotations) {
            if (a.kind == AnnotationKind::blur || isOutside(a, visible)) {
                continue;
            }
            // The annotation being edited gets only its backing; its text is not painted in this
            // pass.
            if (editingAnnotationID() == a.id) {
                drawEditingBacking(painter, a);
            } else {
                drawAnnotation(painter, a);
            }
        }
        if (model_->activeTool() != AnnotationTool::select && hoveredAnnotationID_) {
            // The id may outlive its annotation, so it is looked up on each paint; one that is no
            // longer in the list draws nothing.
            const auto hovered =
                std::find_if(annotations.cbegin(), annotations.cend(),
                             [&](const Annotation& a) { return a.id == *hoveredAnnotationID_; });
            if (hovered != annotations.cend()) {
                drawHoverHighlight(painter, *hovered);
            }
        }
        // Back to the widget-wide clip: handles, drafts and the crop frame may reach past the
        // canvas edge, where the canvas clip would cut them off.
        painter.restore();

        if (const std::optional<Annotation> editingDraft = editingDraftAnnotation()) {
            drawEditingBacking(painter, *editingDraft);
        }
        if (!isTextEditorOpen()) {
            if (const std::optional<Annotation> selected = model_->selectedAnnotation()) {
                drawSelectionChrome(painter, *selected);
            }
        }
        if (draft_) {
            drawDraft(painter, *draft_);
        }
        // Comes after the selection and the draft, so the shade dims those too.
        if (const std::optional<QRectF>& crop = model_->cropSelection()) {
            drawCropSelection(painter, *crop);
        }
    }
    // Outside the picture test above, so the notice also appears while the canvas is still empty.
    if (model_ && model_->openingImageName()) {
        drawOpeningProgress(painter, *model_->openingImageName());
    }
    painter.restore();
    reportDraw(start);
}

// Sizes follow the font: at a line height of 16 the padding is 12 and the pill 40 high. The width
// is that of the text plus padding, held to the view less one padding on each side, and never
// below zero in a very narrow view.
void AnnotationCanvasView::drawOpeningProgress(QPainter& painter, const QString& name) {
    const QString text = tr("Opening %1…").arg(name);
    const QFontMetricsF metrics(font());
    const double padding = metrics.height() * 0.75;
    const QRectF bounds(rect());
    const double width = std::min(metrics.horizontalAdvance(text) + 2 * padding,
                                  std::max(0.0, bounds.width() - 2 * padding));
    QRectF pill(0, 0, width, metrics.height() + 2 * padding);
    pill.moveCenter(bounds.center());
    QColor ground = palette().color(QPalette::Window);
    ground.setAlphaF(0.92f);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(pill, padding, padding);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // Eliding uses the same inner width as the text rectangle. Cutting in the middle keeps both
    // the start of the message and the end of the name readable.
    painter.drawText(pill.adjusted(padding, 0, -padding, 0), Qt::AlignCenter,
                     metrics.elidedText(text, Qt::ElideMiddle, pill.width() - 2 * padding));
    painter.restore();
}

// Tries the cached reduction first and falls back to resampling the visible part of the full
// image, so a paint never waits for a reduction to be made.
void AnnotationCanvasView::drawCanvasImage(QPainter& painter, const QRectF&) {
    const QImage& image = model_->image();
    const QRectF target = viewport_.imageToView(QRectF(QPointF(0, 0), QSizeF(image.size())));
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Must round exactly as rebuildScaledImage() does, because the cache is searched by image key
    // and device size. A width of 800.4 at a ratio of 1.5 gives 1200.6, so 1201.
    const QSize deviceSize(int(std::lround(target.width() * dpr)),
                           int(std::lround(target.height() * dpr)));

    if (ScaledImageCache::isReduction(image, deviceSize)) {
        if (const QImage* scaled = scaledImage_.find(image.cacheKey(), deviceSize)) {
            // Whole device pixels, one image pixel each: a plain copy.
            const QPointF origin(std::round(target.x() * dpr) / dpr,
                                 std::round(target.y() * dpr) / dpr);
            // Smoothing would only blur here, as the pixels already coincide. An x of 10.3 at a
            // ratio of 2 is 20.6 device pixels, rounds to 21 and is drawn at 10.5.
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(origin, QSizeF(deviceSize) / dpr), *scaled);
            painter.restore();
            return;
        }
        // A running timer is left alone, so a stream of paints cannot keep pushing it back. This
        // paint goes on with the full image.
        if (!scaledImageTimer_.isActive()) {
            scaledImageTimer_.start();
        }
    }

    // Straight from the image: only the part that is on screen, so a deep
    // zoom resamples a few hundred pixels instead of the whole image.
    const QRectF visible = target.intersected(QRectF(rect()));
    // Must come before the divisions below, which need a target with a width and a height.
    if (visible.isEmpty() || target.isEmpty()) {
        return;
    }
    // Image pixels per view point. A picture 4000 wide shown 1000 wide gives 4, so a visible part
    // starting 250 points in starts at image pixel 1000.
    const double sx = image.width() / target.width();
    const double sy = image.height() / target.height();
    QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                  visible.width() * sx, visible.height() * sy);
    // Whole source pixels around the visible part, so the edges resample
    // from their real neighbours.
    const QRectF aligned = QRectF(source.toAlignedRect()).intersected(QRectF(image.rect()));
    // Computed back from the widened source, since using the visible part would shift the picture
    // by the rounding. At tenfold zoom sx is 0.1: a source left of 12.3 becomes 12 and lands 3
    // points left of the visible edge, where the clip cuts it.
    const QRectF destination(target.left() + aligned.left() / sx, target.top() + aligned.top() / sy,
                             aligned.width() / sx, aligned.height() / sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(destination, image, aligned);
    painter.restore();
}

// Asks for the very size drawCanvasImage() looks up, so a later paint at the same zoom and pixel
// ratio can find it. The viewport is synced first, as it may have changed since the last paint.
// Without a picture the old reduction is dropped.
void AnnotationCanvasView::rebuildScaledImage() {
    if (!model_ || model_->image().isNull()) {
        scaledImage_.clear();
        return;
    }
    syncViewport();
    const QImage& image = model_->image();
    const QRectF target = viewport_.imageToView(QRectF(QPointF(0, 0), QSizeF(image.size())));
    const double dpr = devicePixelRatioF();
    const QSize deviceSize(int(std::lround(target.width() * dpr)),
                           int(std::lround(target.height() * dpr)));
    scaledImage_.request(image, image.cacheKey(), deviceSize);
}

// The callback passes slow renders on to the telemetry with a snapshot taken at that moment. A
// null patch leaves the picture as it is.
void AnnotationCanvasView::drawBlurPatch(QPainter& painter, const Annotation& blur) {
    const QImage& image = model_->image();
    const QImage* patch = blurCache_.patch(image, blur, currentDraw_, [this](double milliseconds) {
        telemetry_->recordSlowBlurRender(milliseconds, performanceSnapshot());
    });
    if (!patch) {
        return;
    }
    // The patch stands for this area, not for the whole blur rectangle, so it has to be placed
    // here.
    const QRectF area = BlurPatchCache::visibleArea(blur, QSizeF(image.size()));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(viewport_.imageToView(area), *patch);
    painter.restore();
}

// Draws one annotation in view coordinates; the list, the draft and the hover wash all come
// through here.
void AnnotationCanvasView::drawAnnotation(QPainter& painter, const Annotation& a) {
    if (a.kind == AnnotationKind::text) {
        const double s = viewport_.displayScale();
        const QRectF canvas = viewport_.imageRect();
        const QPointF origin = model_->canvasOrigin();
        // The offset is where annotation coordinate zero falls in the view. With scale 2, the
        // canvas at (100, 50) and an origin of (-20, -10) it is (140, 70).
        textCache_.draw(painter, a, s, canvas.topLeft() - origin * s);
        return;
    }
    // Tested before the moving note, so a sticker whose message is being edited never takes that
    // path.
    if (a.kind == AnnotationKind::sticker && editingStickerMessageID() == a.id) {
        AnnotationDrawing::drawSticker(painter, viewport_.screenAnnotation(a), false);
        return;
    }
    // True means the sticker has been drawn already; false falls through to the general drawing.
    if (a.kind == AnnotationKind::sticker && drawMovingStickerNote(painter, a)) {
        return;
    }
    AnnotationDrawing::draw(painter, viewport_.screenAnnotation(a));
}

bool AnnotationCanvasView::isOutside(const Annotation& a, const QRectF& visible) const {
    // Generous: strokes, arrow heads, outlines and shadows reach past the
    // painted bounds by less than this.
    const double margin = TextRenderCache::paintMargin(a) + 2 * std::abs(a.strokeWidth);
    // Normalized before it is widened, because on a flipped rectangle the same adjustment would
    // shrink it.
    const QRectF reach = AnnotationGeometry::paintedBounds(a).normalized().adjusted(
        -margin, -margin, margin, margin);
    const QRectF inView = viewport_.imageToView(reach);
    // A rectangle without width or height, such as that of a flat line with no margin, cannot be
    // tested by intersection and counts as inside: better drawn in vain than lost.
    return inView.isValid() && !inView.intersects(visible);
}

// Runs after the annotations are drawn, so a highlight lands on top of them. Widths and outsets
// are in view points and stay visible at low zoom. Each branch must restore the painter exactly
// once, also when it returns early.
void AnnotationCanvasView::drawHoverHighlight(QPainter& painter, const Annotation& a) {
    const double s = viewport_.displayScale();
    const double w = a.strokeWidth * s;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    switch (a.kind) {
    case AnnotationKind::arrow: {
        // At least 12 wide: a stroke of 3 gives 11 and is raised to 12, a stroke of 10 gives 18.
        QPen pen(CanvasStyle::systemBlue(0.18), finiteOr(std::max(w + 8, 12.0), 12));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const AnnotationGeometry::ArrowPaths paths =
            AnnotationGeometry::paths(viewport_.screenAnnotation(a));
        painter.drawPath(paths.shaft);
        painter.drawPath(paths.head);
        break;
    }
    case AnnotationKind::line: {
        // The doubling comes after the minimum, so a stroke of 3 gets a wash 20 wide.
        QPen pen(CanvasStyle::systemBlue(0.2), 2 * finiteOr(std::max(w + 4, 10.0), 10));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(viewport_.viewPoint(a.start), viewport_.viewPoint(a.end));
        painter.restore();
        // The wash has covered the line, so the line is drawn once more on top. While hovered it
        // therefore also lies above later annotations.
        drawAnnotation(painter, a);
        return;
    }
    case AnnotationKind::pen: {
        // A wash along the stroke, under it, as a line has.
        QPen pen(CanvasStyle::systemBlue(0.2), finiteOr(std::max(w + 8, 12.0), 12));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(AnnotationGeometry::penPath(viewport_.screenAnnotation(a).points));
        painter.restore();
        drawAnnotation(painter, a);
        return;
    }
    case AnnotationKind::highlighter:
        // The band itself, turned as it is drawn.
        painter.setPen(chromePen(CanvasStyle::systemBlue(0.92), 1.5));
        painter.setBrush(CanvasStyle::systemBlue(0.07));
        painter.drawPath(AnnotationGeometry::highlighterBand(viewport_.screenAnnotation(a)));
        break;
    case AnnotationKind::step: {
        const QRectF circle =
            AnnotationGeometry::stepCircle(viewport_.screenAnnotation(a)).adjusted(-3, -3, 3, 3);
        painter.setPen(chromePen(CanvasStyle::systemBlue(0.92), 1.5));
        painter.setBrush(CanvasStyle::systemBlue(0.07));
        painter.drawEllipse(circle);
        break;
    }
    // Kinds without a case above, such as text, stickers and blur, get a box. Its 3 points are
    // added after mapping, so the gap is the same at every zoom.
    default: {
        const QRectF box = viewport_.imageToView(a.rect.normalized()).adjusted(-3, -3, 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CanvasStyle::systemBlue(0.07));
        painter.drawRoundedRect(box, 3, 3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(chromePen(CanvasStyle::systemBlue(0.92), 1.5));
        painter.drawRoundedRect(box, 3, 3);
        break;
    }
    }
    painter.restore();
}

void AnnotationCanvasView::drawEditingBacking(QPainter& painter, const Annotation& a) {
    const Annotation view = viewport_.screenAnnotation(a);
    AnnotationDrawing::drawTextBacking(painter, view);
    // Plain text has its backing drawn without a frame.
    if (a.textAppearance.preset != TextStylePreset::plain) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(chromePen(CanvasStyle::systemBlue(), 1));
        painter.drawRect(view.rect.adjusted(-2, -2, 2, 2));
        painter.restore();
    }
}

// Segments show their two ends as dots; other kinds show a dashed frame with handles.
void AnnotationCanvasView::drawSelectionChrome(QPainter& painter, const Annotation& s) {
    painter.save();
    const QColor blue = CanvasStyle::systemBlue();
    if (isSegment(s.kind)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        for (const QPointF point : {viewport_.viewPoint(s.start), viewport_.viewPoint(s.end)}) {
            painter.drawEllipse(QRectF(point - QPointF(4.5, 4.5), QSizeF(9, 9)));
        }
        if (s.kind == AnnotationKind::arrow && s.arrowPathStyle == ArrowPathStyle::quadratic) {
            // The midpoint is found in image coordinates and then mapped, so only the diamond's
            // size is fixed in view points.
            const QPointF m = viewport_.viewPoint(AnnotationGeometry::midpoint(s));
            QPainterPath diamond;
            diamond.moveTo(m.x(), m.y() - 6);
            diamond.lineTo(m.x() + 6, m.y());
            diamond.lineTo(m.x(), m.y() + 6);
            diamond.lineTo(m.x() - 6, m.y());
            diamond.closeSubpath();
            painter.drawPath(diamond);
        }
        painter.restore();
        return;
    }

    const QRectF box = viewport_.imageToView(s.rect.normalized());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashedChromePen(1.5));
    painter.drawRect(box.adjusted(-3, -3, 3, 3));
    // Paired with allCases by index below, so both must keep the same order. Handles sit on the
    // box itself, 3 points inside the dashed frame.
    const std::array<QPointF, 8> points = CanvasHitTest::handlePoints(box);
    for (std::size_t i = 0; i < ResizeHandles::allCases.size(); ++i) {
        const ResizeHandle handle = ResizeHandles::allCases[i];
        if ((s.kind == AnnotationKind::sticker || s.kind == AnnotationKind::step) &&
            !isCorner(handle)) {
            continue;
        }
        // Text swaps fill and outline on its edge handles, which sets them apart from its corner
        // handles.
        const bool darkEdge = s.kind == AnnotationKind::text && !isCorner(handle);
        painter.setBrush(darkEdge ? CanvasStyle::textEdgeHandleFill() : QColor(Qt::white));
        painter.setPen(chromePen(darkEdge ? QColor(Qt::white) : blue, 1.4));
        painter.drawEllipse(QRectF(points[i] - QPointF(4, 4), QSizeF(8, 8)));
    }
    painter.restore();
}

// Drafts look like finished annotations, except blur: a tinted box stands in for it, so no patch
// is rendered while it is being drawn. Its rectangle is normalized because it may be flipped.
void AnnotationCanvasView::drawDraft(QPainter& painter, const Annotation& draft) {
    if (draft.kind != AnnotationKind::blur) {
        drawAnnotation(painter, draft);
        return;
    }
    const QRectF box = viewport_.imageToView(draft.rect.normalized());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(CanvasStyle::systemBlue(0.14));
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashedChromePen(1.5));
    painter.drawRect(box);
    painter.restore();
}

void AnnotationCanvasView::drawCropSelection(QPainter& painter, const QRectF& crop) {
    const QRectF canvas = viewport_.imageRect();
    const QRectF box = viewport_.imageToView(crop.normalized());
    painter.save();
    QPainterPath outside;
    // Odd-even filling leaves the overlap of the two rectangles clear and shades the rest. A part
    // of the box beyond the canvas lies in one rectangle only and is shaded too.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(canvas);
    outside.addRect(box);
    painter.fillPath(outside, QColor(0, 0, 0, 110));
    painter.setBrush(Qt::NoBrush);
    // The solid white line goes under the dashed one and shows in its gaps.
    painter.setPen(chromePen(QColor(Qt::white), 1));
    painter.drawRect(box);
    painter.setPen(dashedChromePen(1.5));
    painter.drawRect(box);
    const QColor blue = CanvasStyle::systemBlue();
    for (const QPointF point : CanvasHitTest::handlePoints(box)) {
        painter.setBrush(QColor(Qt::white));
        painter.setPen(chromePen(blue, 1.4));
        painter.drawEllipse(QRectF(point - QPointF(4, 4), QSizeF(8, 8)));
    }
    painter.restore();
}

PerformanceSnapshot AnnotationCanvasView::performanceSnapshot() const {
    return model_ ? model_->telemetrySnapshot() : PerformanceSnapshot{};
}

// start and uptime_() are in seconds: 10.000 to 10.020 is 20 milliseconds and is reported, while a
// pass of 15 only adds to the counters.
void AnnotationCanvasView::reportDraw(double start) {
    const double end = uptime_();
    lastDrawCounters_ = currentDraw_;
    if (!model_) {
        return;
    }
    const PerformanceSnapshot snapshot = performanceSnapshot();
    const double milliseconds = (end - start) * 1000;
    if (milliseconds >= 16) {
        telemetry_->recordCanvasDraw(milliseconds, snapshot, currentDraw_.hits, currentDraw_.misses,
                                     currentDraw_.slowRenders,
                                     currentDraw_.maxSlowRenderMilliseconds);
    }
    // Quick passes are added too. The slowest render is kept as a maximum, since a sum would
    // describe no single render.
    accumulated_.hits += currentDraw_.hits;
    accumulated_.misses += currentDraw_.misses;
    accumulated_.slowRenders += currentDraw_.slowRenders;
    accumulated_.maxSlowRenderMilliseconds =
        std::max(accumulated_.maxSlowRenderMilliseconds, currentDraw_.maxSlowRenderMilliseconds);
    // Sent from a paint, at least a second after the last one. After a summary at 12.0, passes
    // ending at 12.4 and 12.9 only add up, and one ending at 13.1 sends all three. The clock
    // restarts even when there was nothing to send.
    if (snapshot.blurAnnotationCount > 0 && end - lastBlurSummaryUptime_ >= 1) {
        if (accumulated_.hits > 0 || accumulated_.misses > 0 || accumulated_.slowRenders > 0) {
            telemetry_->recordBlurCacheSummary(snapshot, accumulated_.hits, accumulated_.misses,
                                               accumulated_.slowRenders,
                                               accumulated_.maxSlowRenderMilliseconds);
        }
        accumulated_ = BlurDrawCounters{};
        lastBlurSummaryUptime_ = end;
    }
}

} // namespace quibbet
