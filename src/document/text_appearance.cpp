/*
 * Builds the look of a text box from a preset and font size, and rescales or compares it
 * afterwards.
 */
#include "document/text_appearance.h"

#include "document/exact_equality.h"

#include <algorithm>

namespace quibbet {

RGBA TextAppearance::espresso() {
    // Parsed once, on the first call; the dereference relies on the literal being valid hex.
    static const RGBA colour = *RGBA::fromHex(u"#2C1B17");
    return colour;
}

TextAppearance TextAppearance::fromPreset(TextStylePreset preset, double fontSize) {
    if (preset == TextStylePreset::plain) {
        // The font size plays no part here: plain keeps the fixed defaults of the struct.
        return plain();
    }
    TextAppearance appearance;
    appearance.preset = preset;
    appearance.fontWeight = AnnotationFontWeight::regular;
    appearance.fill = RGBA::fromHex(preset == TextStylePreset::callout ? u"#FFF2E0" : u"#F9B590");
    if (preset == TextStylePreset::callout) {
        appearance.border = espresso();
    }
    // The note keeps its border width although it has no border colour.
    appearance.borderWidth = std::max(fontSize / 12, 1.0);
    // At font size 60 the border is 5, the radius 20 and the padding 30; at size 6 the minimums 1,
    // 3 and 4 apply.
    appearance.cornerRadius = std::max(fontSize / 3, 3.0);
    const double inset = std::max(fontSize * 0.5, 4.0);
    appearance.padding = QSizeF(inset, inset);
    // Both flags default to true in the struct, so boxed presets must clear them.
    appearance.outlinesText = false;
    appearance.shadowsText = false;
    return appearance;
}

// The minimums of fromPreset() are not applied again: a border of 1 scaled by 0.5 becomes 0.5.
void TextAppearance::scaleMetrics(double factor) {
    borderWidth *= factor;
    cornerRadius *= factor;
    padding = QSizeF(padding.width() * factor, padding.height() * factor);
}

bool operator==(const TextAppearance& a, const TextAppearance& b) {
    return a.preset == b.preset && a.fontWeight == b.fontWeight && a.fill == b.fill &&
           a.border == b.border && a.borderWidth == b.borderWidth &&
           a.cornerRadius == b.cornerRadius && exactlyEqual(a.padding, b.padding) &&
           a.outlinesText == b.outlinesText && a.shadowsText == b.shadowsText;
}

} // namespace quibbet
