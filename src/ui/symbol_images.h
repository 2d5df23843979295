#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <QStringView>

class QPainter;

// The interface's symbol set: small line drawings of one stroke weight, kept as
// SVG in the resources and named like the symbols the interface asks for
// ("doc.on.doc", "trash", ...). This is the one place that maps a name to art.
//
// The drawings are black ink on transparent; white ink inside a filled shape
// is a cut-out. They are tinted to any colour when rendered.
namespace quibbet::SymbolImages {

// Every name the set holds, sorted.
QStringList names();
bool contains(QStringView name);

// `name` tinted `colour`, `size` device-independent pixels square, rendered
// for `devicePixelRatio`; a null image for an unknown name.
QImage image(QStringView name, double size, const QColor& colour, qreal devicePixelRatio);

// Draws `name` tinted `colour` into `rect` (a square is fitted and centred),
// sharp at the painter device's pixel ratio. Nothing for an unknown name.
void paint(QPainter& painter, QStringView name, const QRectF& rect, const QColor& colour);

// An icon of `name` in `colour` that renders itself freshly at every size and
// pixel ratio (normal mode), and at half opacity for the disabled mode.
QIcon icon(QStringView name, const QColor& colour);

} // namespace quibbet::SymbolImages
