#pragma once

#include <QColor>

namespace quibbet::CanvasStyle {

// Behind the canvas, around the image.
inline QColor background() {
    return QColor::fromRgbF(0.93f, 0.94f, 0.95f);
}
// Selection, hover and draft chrome.
inline QColor systemBlue(double alpha = 1) {
    QColor blue(0x00, 0x7A, 0xFF);
    blue.setAlphaF(float(alpha));
    return blue;
}
// Fill of the edge handles of a selected text box (they scale the box, not the text).
inline QColor textEdgeHandleFill() {
    return QColor::fromRgbF(0.12f, 0.12f, 0.12f);
}

} // namespace quibbet::CanvasStyle
