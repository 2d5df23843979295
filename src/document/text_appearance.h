#pragma once

#include "document/annotation_styles.h"
#include "document/rgba.h"

#include <QSizeF>

#include <optional>

namespace quibbet {

// How a text box is drawn: box fill and outline, its metrics, and the glyph effects.
struct TextAppearance {
    TextStylePreset preset = TextStylePreset::plain;
    AnnotationFontWeight fontWeight = AnnotationFontWeight::bold;
    std::optional<RGBA> fill{};   // absent: no box fill
    std::optional<RGBA> border{}; // absent: no outline
    double borderWidth = 0;     // canvas pixels
    double cornerRadius = 0;    // canvas pixels
    QSizeF padding{4, 3};       // text inset from the box edges, canvas pixels
    bool outlinesText = true;   // white outline around the glyphs
    bool shadowsText = true;    // soft dark shadow behind the glyphs

    // The default appearance: bold text with outline and shadow, no box.
    static TextAppearance plain() { return {}; }
    // The dark brown used for callout borders and sticker note text ("#2C1B17").
    static RGBA espresso();

    // The appearance of a preset for text of font size `fontSize`; the box
    // metrics grow with the text but never fall below a legible minimum.
    static TextAppearance fromPreset(TextStylePreset preset, double fontSize);

    // Scales the box metrics (border, corner radius, padding) so they stay in
    // proportion when the text is scaled; colours, weight and flags are kept.
    void scaleMetrics(double factor);

    friend bool operator==(const TextAppearance& a, const TextAppearance& b);
};

} // namespace quibbet
