#pragma once

#include "document/annotation.h"
#include "document/sticker_annotation_data.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace quibbet {

// Paints one annotation with a QPainter in whatever coordinates the painter
// is set up for: the canvas hands in annotations already converted to view
// space, the PNG export canvas-space annotations shifted onto the output, the
// toolbar small samples. Stateless; the painter's state is left as found.
// Blur annotations are never painted here: their pixels are blur patches.
namespace AnnotationDrawing {

// The sticker note's fill, "#FFF2E0".
QColor stickerNoteCream();

// Dispatches by kind; a sticker is drawn with its message.
void draw(QPainter& painter, const Annotation& annotation);

// Shaft stroked, head filled (filled style) or stroked (open style), round
// caps and joins, never dashed.
void drawArrow(QPainter& painter, const Annotation& annotation);

// A straight stroke from start to end with round caps and joins; a `line`
// uses its dash pattern, dotted lines as round dots.
void drawLine(QPainter& painter, const Annotation& annotation);

// The outline of a `square` (rectangle) or `circle` (inscribed ellipse),
// centred on the standardised rect; shapes are never filled.
void drawShape(QPainter& painter, const Annotation& annotation);

// In annotation_drawing_marks.cpp: a step's filled circle with its number
// centred on it, in whichever of white and espresso reads better on the fill.
void drawStep(QPainter& painter, const Annotation& annotation);
// The ink of a step's number on `fill`: white or espresso, the one of the
// two with the higher contrast ratio.
QColor stepNumberInk(const RGBA& fill);
// The band filled once, multiplied onto what lies beneath: light paper takes
// the ink's colour, dark text stays dark, and the band never darkens itself.
void drawHighlighter(QPainter& painter, const Annotation& annotation);
// The smoothed stroke through the pen's points, round caps and joins; a
// single point is a dot as wide as the stroke.
void drawPen(QPainter& painter, const Annotation& annotation);

// The box fill and a border that lies entirely inside the box.
void drawTextBacking(QPainter& painter, const Annotation& annotation);

// The backing, then the text in its content rect: glyphs filled in the
// text colour, outlined in white and casting a soft shadow as its
// appearance asks.
void drawText(QPainter& painter, const Annotation& annotation);

// A canvas-space text annotation drawn under `offset` and then `scale`, so it
// wraps exactly as in the exported image at every zoom. Nothing for a scale
// that is not a positive number or an inactive painter.
void drawScaledText(QPainter& painter, const Annotation& annotation, double scale, QPointF offset);

// The note bubble (when enabled) and then the artwork through the asset's
// full-image frame. Nothing without sticker data or for an asset missing from
// the shared catalogue.
void drawSticker(QPainter& painter, const Annotation& annotation, bool showsMessage);

// Only the note bubble, at the given rectangles (the canvas passes moving
// ones while a note changes sides); the message only when `showsMessage`.
void drawStickerNote(QPainter& painter, const StickerAnnotationData& sticker,
                     const QRectF& noteRect, const QRectF& textRect, bool showsMessage);

} // namespace AnnotationDrawing

} // namespace quibbet
