#pragma once

#include "document/annotation_styles.h"

#include <QFont>
#include <QString>

namespace quibbet {

// The one family every annotation text is set in: Inter when it is installed,
// else the platform's default. Pinned so that a text measured on one machine
// wraps the same way on every other and in every export.
QString annotationFontFamily();

// The annotation font at `pixelSize` canvas pixels (fractional sizes kept).
//
// The font is resolved for a 72 dpi device, so its point size is its pixel
// size whatever the screen's resolution; hinting is off so that widths scale
// linearly and a text wraps the same at every zoom. Measure and draw through
// QTextLayout (see WrappedText) or QPainterPath::addText; QPainter::setFont
// would re-resolve it for the painter's device and change its size.
QFont annotationFont(double pixelSize, AnnotationFontWeight weight);

// Ascender + descender + leading of `font`: the height of one line of text,
// also for an empty text.
double lineHeight(const QFont& font);

} // namespace quibbet
