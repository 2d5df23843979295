#pragma once

#include "document/sticker_annotation_data.h"
#include "geometry/wrapped_text.h"

#include <QFont>
#include <QPointF>
#include <QRectF>

namespace quibbet {

// Geometry of a sticker and its speech note. The note overlaps the artwork
// by a strip on the side facing it, so the two read as one shape; padding and
// overlap scale with the artwork's width. Every function measures the message
// afresh: nothing is cached.
namespace StickerNoteGeometry {

inline constexpr double paddingRatio = 0.08;
inline constexpr double overlapRatio = 0.12;
inline constexpr double minimumTextWidth = 40;
inline constexpr double measurementHeight = 1000000;

double padding(const StickerAnnotationData& sticker);
double overlap(const StickerAnnotationData& sticker);

// Regular weight of the annotation font at the sticker's font size.
QFont noteFont(const StickerAnnotationData& sticker);
// One line of the note font.
double noteLineHeight(const StickerAnnotationData& sticker);
// Width the message wraps within.
double noteTextWidth(const StickerAnnotationData& sticker);
// The message (a single space when empty, so it is one line high) wrapped as
// it is measured and drawn; draw it at `textRect`'s top-left.
WrappedText noteText(const StickerAnnotationData& sticker);

double measuredNoteHeight(const StickerAnnotationData& sticker);

QRectF artworkRect(const StickerAnnotationData& sticker);
QRectF noteRect(const StickerAnnotationData& sticker);
// The text area inside the note, off the overlap strip; each side at least 1.
QRectF textRect(const StickerAnnotationData& sticker);
// Artwork and, when the note is shown, the note.
QRectF paintedBounds(const StickerAnnotationData& sticker);

// Places the note on its side of the artwork. Left and right notes keep a
// one-line note centred on the artwork and grow upward.
void positionNote(StickerAnnotationData& sticker);

void translate(StickerAnnotationData& sticker, QPointF offset);
void scale(StickerAnnotationData& sticker, double factor);

} // namespace StickerNoteGeometry

} // namespace quibbet
