#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace quibbet::QuibMenuBarIcon {

// The tray's glyph: a curved arrow pointing up and to the right, 20 x 18
// device-independent pixels, drawn in `ink` at `devicePixelRatio` inside a
// thin rim of the opposite lightness, so it reads on any panel.
QImage image(const QColor& ink = Qt::black, qreal devicePixelRatio = 1);

// The tray icon at the usual tray sizes, in `ink`.
QIcon icon(const QColor& ink);

} // namespace quibbet::QuibMenuBarIcon
