#pragma once

#include <QColor>
#include <QPalette>

namespace quibbet::CanvasStyle {

// Behind the canvas, around the image: a quiet grey in the light appearance,
// a warm near-black in the dark one. The image and the annotations on it
// never change with the appearance.
inline QColor background(bool dark = false) {
    return dark ? QColor(0x17, 0x12, 0x0F) : QColor::fromRgbF(0.93f, 0.94f, 0.95f);
}
// The ground that matches the palette a canvas is shown in.
inline QColor background(const QPalette& palette) {
    return background(palette.color(QPalette::Window).lightnessF() < 0.5);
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
