#pragma once

#include "ui/clear_canvas_vector_assets.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

// One frame of the clear-canvas bin.
namespace quibbet::ClearCanvasIconArtwork {

// How far the lid is open (0...1) `elapsed` seconds after the state began.
double lidProgress(ClearCanvasIconState state, double elapsed, bool reduceMotion);
// How far the flames have grown (0...1); 0 unless completed.
double fireEntry(ClearCanvasIconState state, double elapsed, bool reduceMotion);

// `path` with every point grown up from `anchor` by `entry` and swayed at
// time `t`: points higher above the anchor sway more.
QPainterPath swayed(const QPainterPath& path, QPointF anchor, double t, double entry);

// Draws the frame into the largest square centred in `area`.
void draw(QPainter& painter, const ClearCanvasVectorAssets& assets, ClearCanvasIconState state,
          double elapsed, bool reduceMotion, const QRectF& area);

} // namespace quibbet::ClearCanvasIconArtwork
