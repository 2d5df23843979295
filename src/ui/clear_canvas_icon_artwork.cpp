/*
 * Computes the picture from the state and the seconds since it began, keeping nothing between
 * calls. draw() maps the square asset canvas into the target area, then paints the parts for the
 * state: the handle when idle, the turned lid when armed, the open lid and fire when completed.
 * lidProgress() and fireEntry() turn time into a 0 to 1 amount that drives the lid's turn and the
 * fire's growth.
 */
#include "ui/clear_canvas_icon_artwork.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quibbet::ClearCanvasIconArtwork {

namespace {

// Cubic ease-out, held at 1 once the duration has passed. Halfway, at 0.11 s of 0.22 s, it gives 1
// - 0.5³ = 0.875. The duration must be positive.
double easeOut(double elapsed, double duration) {
    const double p = std::min(std::max(elapsed, 0.0) / duration, 1.0);
    return 1 - std::pow(1 - p, 3);
}

void stroke(QPainter& painter, const ClearCanvasVectorAssets& assets,
            const ClearCanvasVectorAssets::Layer& layer) {
    QPen pen(assets.binColor, layer.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(layer.path, pen);
}

// Moves the hinge to the origin, turns and scales there, then moves back, so the hinge point stays
// fixed. At p = 0 the lid is as drawn; at p = 1 it has the full open angle and scale.
void drawLid(QPainter& painter, const ClearCanvasVectorAssets& assets, double p) {
    painter.save();
    QTransform lid;
    lid.translate(assets.lidHinge.x(), assets.lidHinge.y());
    lid.rotateRadians(p * assets.lidOpenAngle);
    const double s = 1 + p * (assets.lidOpenScale - 1);
    lid.scale(s, s);
    lid.translate(-assets.lidHinge.x(), -assets.lidHinge.y());
    painter.setTransform(lid, true);
    stroke(painter, assets, assets.lid);
    painter.restore();
}

void drawFire(QPainter& painter, const ClearCanvasVectorAssets& assets, double entry,
              double elapsed, bool reduceMotion) {
    if (entry <= 0) {
        return;
    }
    painter.save();
    // Cuts off the fire below the rim, in canvas units. IntersectClip keeps whatever clip the
    // caller had set.
    painter.setClipRect(QRectF(0, 0, assets.canvasSize, assets.rimAnchor.y()), Qt::IntersectClip);
    QPainterPath fire = assets.fire.path;
    QPainterPath core = assets.fireCore.path;
    if (!reduceMotion) {
        fire = swayed(fire, assets.fireAnchor, elapsed, entry);
        core = swayed(core, assets.fireAnchor, elapsed, entry);
    }
    fire.setFillRule(Qt::OddEvenFill);
    core.setFillRule(Qt::OddEvenFill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(fire, assets.fireColor);
    painter.fillPath(core, assets.fireCoreColor);
    painter.restore();
}

} // namespace

double lidProgress(ClearCanvasIconState state, double elapsed, bool reduceMotion) {
    switch (state) {
    case ClearCanvasIconState::idle:
        return 0;
    case ClearCanvasIconState::armed:
        return reduceMotion ? 1 : easeOut(elapsed, 0.22);
    case ClearCanvasIconState::completed:
        return 1;
    }
    return 0;
}

double fireEntry(ClearCanvasIconState state, double elapsed, bool reduceMotion) {
    if (state != ClearCanvasIconState::completed) {
        return 0;
    }
    return reduceMotion ? 1 : easeOut(elapsed, 0.12);
}

// Sways points more the higher they lie above the anchor. With the anchor at y 40 and the top at
// 20, a point at 35 has h = 0.25 and k = 0.125, while one at the anchor has k = 0. At entry 0 the
// path is flat on the anchor's height at 94 % width; at 1 it has full size.
QPainterPath swayed(const QPainterPath& path, QPointF anchor, double t, double entry) {
    QPainterPath result = path;
    // At least 1, so a flat path or one below the anchor does not cause a division by zero or a
    // negative reach.
    const double reach = std::max(anchor.y() - path.boundingRect().top(), 1.0);
    const double swayX = std::sin(7 * t);
    const double swayY = std::sin(10 * t) * 0.42;
    for (int i = 0; i < result.elementCount(); ++i) {
        const QPainterPath::Element element = result.elementAt(i);
        const double h = std::clamp((anchor.y() - element.y) / reach, 0.0, 1.0);
        const double k = std::pow(h, 1.5);
        // sin(0.22 y + 7 t), expanded so the time term is computed once per path.
        const double phase =
            std::sin(0.22 * element.y) * std::cos(7 * t) + std::cos(0.22 * element.y) * swayX;
        const double x = anchor.x() + (0.94 + 0.06 * entry) * (element.x - anchor.x()) +
                         entry * k * phase * 0.55;
        const double y = anchor.y() + entry * (element.y - anchor.y()) + entry * k * swayY;
        result.setElementPositionAt(i, x, y);
    }
    return result;
}

void draw(QPainter& painter, const ClearCanvasVectorAssets& assets, ClearCanvasIconState state,
          double elapsed, bool reduceMotion, const QRectF& area) {
    const double side = std::min(area.width(), area.height());
    if (!(side > 0) || !(assets.canvasSize > 0)) {
        return;
    }
    elapsed = std::max(elapsed, 0.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the largest square that fits: a 30 by 20 area gives side 20, shifted 5 to the right.
    painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
    painter.scale(side / assets.canvasSize, side / assets.canvasSize);
    switch (state) {
    case ClearCanvasIconState::idle:
        stroke(painter, assets, assets.handle);
        break;
    case ClearCanvasIconState::armed:
        drawLid(painter, assets, lidProgress(state, elapsed, reduceMotion));
        break;
    case ClearCanvasIconState::completed:
        drawLid(painter, assets, 1);
        drawFire(painter, assets, fireEntry(state, elapsed, reduceMotion), elapsed, reduceMotion);
        break;
    }
    // Drawn last in each state, so the bin's strokes lie over the lid and the fire.
    stroke(painter, assets, assets.bin);
    painter.restore();
}

} // namespace quibbet::ClearCanvasIconArtwork
