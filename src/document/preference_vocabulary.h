#pragma once

#include "document/enum_values.h"
#include "document/rgba.h"

#include <QStringView>

namespace quibbet {

// Where a style change applied.
enum class PreferenceContext { defaults, selection, selectionAndDefaults };

// The kinds whose colour is reported; blur and sticker have none.
enum class PreferenceColourKind { arrow, line, text, square, circle, step, highlighter, pen };

// The toolbar palette as telemetry tokens; any other colour is `other`.
enum class PreferenceColour {
    espresso,
    collarCoral,
    blue,
    green,
    yellow,
    white,
    sky,
    goldenFur,
    orangeFur,
    deepGold,
    peach,
    rose,
    other
};

// The built-in sticker artworks as telemetry tokens.
enum class PreferenceSticker {
    angry,
    happy,
    starEyes,
    pointing,
    pointingLeft,
    pointingUp,
    stop,
    greenTick,
    other
};

template <> struct EnumValues<PreferenceContext> {
    static constexpr std::array<std::pair<PreferenceContext, std::string_view>, 3> entries{{
        {PreferenceContext::defaults, "defaults"},
        {PreferenceContext::selection, "selection"},
        {PreferenceContext::selectionAndDefaults, "selection_and_defaults"},
    }};
};

template <> struct EnumValues<PreferenceColourKind> {
    static constexpr std::array<std::pair<PreferenceColourKind, std::string_view>, 8> entries{{
        {PreferenceColourKind::arrow, "arrow"},
        {PreferenceColourKind::line, "line"},
        {PreferenceColourKind::text, "text"},
        {PreferenceColourKind::square, "square"},
        {PreferenceColourKind::circle, "circle"},
        {PreferenceColourKind::step, "step"},
        {PreferenceColourKind::highlighter, "highlighter"},
        {PreferenceColourKind::pen, "pen"},
    }};
};

template <> struct EnumValues<PreferenceColour> {
    static constexpr std::array<std::pair<PreferenceColour, std::string_view>, 13> entries{{
        {PreferenceColour::espresso, "espresso"},
        {PreferenceColour::collarCoral, "collar_coral"},
        {PreferenceColour::blue, "blue"},
        {PreferenceColour::green, "green"},
        {PreferenceColour::yellow, "yellow"},
        {PreferenceColour::white, "white"},
        {PreferenceColour::sky, "sky"},
        {PreferenceColour::goldenFur, "golden_fur"},
        {PreferenceColour::orangeFur, "orange_fur"},
        {PreferenceColour::deepGold, "deep_gold"},
        {PreferenceColour::peach, "peach"},
        {PreferenceColour::rose, "rose"},
        {PreferenceColour::other, "other"},
    }};
};

template <> struct EnumValues<PreferenceSticker> {
    static constexpr std::array<std::pair<PreferenceSticker, std::string_view>, 9> entries{{
        {PreferenceSticker::angry, "angry"},
        {PreferenceSticker::happy, "happy"},
        {PreferenceSticker::starEyes, "star-eyes"},
        {PreferenceSticker::pointing, "pointing"},
        {PreferenceSticker::pointingLeft, "pointing-left"},
        {PreferenceSticker::pointingUp, "pointing-up"},
        {PreferenceSticker::stop, "stop"},
        {PreferenceSticker::greenTick, "green-tick"},
        {PreferenceSticker::other, "other"},
    }};
};

namespace PreferenceToken {

constexpr auto colours() { return allCases<PreferenceColour>(); }
constexpr auto stickers() { return allCases<PreferenceSticker>(); }

// The palette entry of an opaque colour in 0...1, else `other`.
PreferenceColour colour(const RGBA& colour);
// The known sticker with exactly this asset id, else `other`.
PreferenceSticker sticker(QStringView assetID);

// The palette colour of a token as "#RRGGBB"; empty for `other`.
QString hexString(PreferenceColour colour);

} // namespace PreferenceToken

} // namespace quibbet
