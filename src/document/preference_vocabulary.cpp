/*
 * Reduces arbitrary colours and sticker ids to fixed tokens, with `other` for whatever does not
 * match. One palette table serves both directions between colour and token.
 */
#include "document/preference_vocabulary.h"

#include <cmath>

namespace quibbet::PreferenceToken {

namespace {

struct PaletteEntry {
    PreferenceColour colour;
    const char16_t* hex;
};

// The hex text must be upper case with a leading '#', because it is compared exactly with what
// RGBA::hexString() writes. `other` has no entry, so hexString() returns an empty string for it.
constexpr PaletteEntry palette[] = {
    {PreferenceColour::espresso, u"#2C1B17"},   {PreferenceColour::collarCoral, u"#F34D43"},
    {PreferenceColour::blue, u"#2B91D8"},       {PreferenceColour::green, u"#43B86B"},
    {PreferenceColour::yellow, u"#FFD84D"},     {PreferenceColour::white, u"#FFFFFF"},
    {PreferenceColour::sky, u"#53B7F4"},        {PreferenceColour::goldenFur, u"#F3A64C"},
    {PreferenceColour::orangeFur, u"#E98E42"},  {PreferenceColour::deepGold, u"#CF7634"},
    {PreferenceColour::peach, u"#F6AD86"},      {PreferenceColour::rose, u"#E77C61"},
};

bool isUnitComponent(double value) { return std::isfinite(value) && value >= 0 && value <= 1; }

} // namespace

PreferenceColour colour(const RGBA& colour) {
    if (colour.alpha != 1) {
        return PreferenceColour::other;
    }
    // Checked before the hex conversion, which clamps: a red of 1.2 would become FF and could
    // match an entry.
    if (!isUnitComponent(colour.red) || !isUnitComponent(colour.green) ||
        !isUnitComponent(colour.blue)) {
        return PreferenceColour::other;
    }
    // Comparing whole bytes absorbs rounding: 0.953, 0.302, 0.263 becomes "#F34D43" and matches
    // collarCoral.
    const QString hex = colour.hexString();
    for (const PaletteEntry& entry : palette) {
        if (hex == QStringView(entry.hex)) {
            return entry.colour;
        }
    }
    return PreferenceColour::other;
}

PreferenceSticker sticker(QStringView assetID) {
    const auto known = fromRawValue<PreferenceSticker>(assetID);
    return known.value_or(PreferenceSticker::other);
}

QString hexString(PreferenceColour colour) {
    for (const PaletteEntry& entry : palette) {
        if (entry.colour == colour) {
            return QString::fromUtf16(entry.hex);
        }
    }
    return {};
}

} // namespace quibbet::PreferenceToken
