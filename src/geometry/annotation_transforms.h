#pragma once

#include "document/annotation.h"

#include <QPointF>

namespace quibbet {

// The annotation moved by `offset`; a sticker's `rect` is recomputed from its
// moved artwork and note.
Annotation translated(const Annotation& annotation, QPointF offset);

// The annotation with every length multiplied by `factor`: positions, stroke
// width, font size, text box metrics and sticker data (the blur radius is a
// strength, not a length, and stays). Drawing into view space goes through
// this, so it covers exactly what is drawn at a size.
Annotation scaled(const Annotation& annotation, double factor);

} // namespace quibbet
