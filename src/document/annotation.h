#pragma once

#include "document/annotation_styles.h"
#include "document/rgba.h"
#include "document/sticker_annotation_data.h"
#include "document/text_appearance.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace quibbet {

// One mark on the canvas, in canvas pixels. Every annotation carries every
// field; a kind ignores the fields it does not use. Build one with designated
// initializers: Annotation{.kind = AnnotationKind::text, .rect = box}.
struct Annotation {
    QUuid id = QUuid::createUuid(); // stable for the annotation's life, survives undo
    AnnotationKind kind = AnnotationKind::arrow;
    QRectF rect{}; // box of non-segments; for stickers artwork and note together
    QPointF start{};
    QPointF end{}; // the arrow head's end
    QString text{};
    RGBA color = RGBA::coral();
    double strokeWidth = 6;
    LinePattern linePattern = LinePattern::solid;
    double blurRadius = 10;
    double fontSize = 60;
    ArrowPathStyle arrowPathStyle = ArrowPathStyle::straight;
    ArrowHeadStyle arrowHeadStyle = ArrowHeadStyle::filled;
    std::optional<QPointF> arrowControlPoint{}; // absent: the default bend
    TextAppearance textAppearance{};
    std::optional<StickerAnnotationData> sticker{}; // present for stickers only
    // The points a pen stroke passes through, in drawing order.
    std::vector<QPointF> points{};
    // A step's number: its place among the document's steps, counted from 1
    // (kept so by renumberSteps).
    int stepNumber = 0;

    // Exact comparison of every field, the id included: two marks with the
    // same content are still two marks.
    friend bool operator==(const Annotation& a, const Annotation& b);
};

// Numbers the steps 1, 2, 3... in drawing order, so that deleting, undoing or
// reordering never leaves a gap or a repeat. Other kinds keep their fields.
void renumberSteps(std::vector<Annotation>& annotations);

} // namespace quibbet
