/*
 * Pins the fixed words and numbers attached to the document's enums: raw values, their order,
 * titles, shortcuts, dash lengths and palette colours. Most checks go through the shared
 * templates, where allCases lists an enum, rawValue gives the text of a case and fromRawValue
 * turns text back into a case or nothing. The preference tests add a second mapping, from free
 * colours and sticker ids to a closed set of tokens with a catch-all at the end. The expectations
 * are written out as literals, so renaming or moving a listed case fails here.
 */
#include "document/annotation_styles.h"
#include "document/annotation_tool.h"
#include "document/preference_vocabulary.h"
#include "document/text_appearance.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>

namespace quibbet {
namespace {

TEST(RawValues, AreExactCaseNames) {
    EXPECT_EQ(fromRawValue<AnnotationKind>(u"sticker"), AnnotationKind::sticker);
    EXPECT_FALSE(fromRawValue<AnnotationKind>(u"Arrow").has_value());
    EXPECT_FALSE(fromRawValue<AnnotationKind>(u"").has_value());
    EXPECT_EQ(fromRawValue<ArrowPathStyle>(u"quadratic"), ArrowPathStyle::quadratic);
    EXPECT_EQ(fromRawValue<StickerNotePosition>(u"bottom"), StickerNotePosition::bottom);
    // The raw value is not simply the enumerator's spelling: this one uses underscores where the
    // C++ name uses capitals.
    EXPECT_EQ(rawValue(PreferenceContext::selectionAndDefaults),
              QStringLiteral("selection_and_defaults"));
    // Both words are valid annotation kinds, yet they are refused here, because a text is looked
    // up in the requested enum alone.
    EXPECT_FALSE(fromRawValue<PreferenceColourKind>(u"blur").has_value());
    EXPECT_FALSE(fromRawValue<PreferenceColourKind>(u"sticker").has_value());
    // The trip through text and back also catches two kinds that share one raw value, since the
    // second would come back as the first.
    for (AnnotationKind kind : allCases<AnnotationKind>()) {
        EXPECT_EQ(fromRawValue<AnnotationKind>(rawValue(kind)), kind);
    }
    EXPECT_TRUE(isSegment(AnnotationKind::arrow));
    EXPECT_TRUE(isSegment(AnnotationKind::line));
    EXPECT_FALSE(isSegment(AnnotationKind::square));
}

// Returning the whole list lets one comparison check spelling, order and number of cases together,
// so a case added to an enum needs its place in the expected list as well.
template <class E> QStringList rawValuesInOrder() {
    QStringList raws;
    for (E value : allCases<E>()) {
        raws << rawValue(value);
    }
    return raws;
}

// The order of cases is part of the vocabulary: pickers list them in this
// order and output summaries report kinds in it.
TEST(RawValues, CasesComeInTheDocumentedOrder) {
    EXPECT_EQ(rawValuesInOrder<AnnotationKind>(),
              QStringList({"arrow", "line", "blur", "text", "square", "circle", "sticker", "step",
                           "highlighter", "pen"}));
    EXPECT_EQ(rawValuesInOrder<LinePattern>(), QStringList({"solid", "dashed", "dotted"}));
    EXPECT_EQ(rawValuesInOrder<ArrowPathStyle>(), QStringList({"straight", "quadratic"}));
    EXPECT_EQ(rawValuesInOrder<TextStylePreset>(), QStringList({"plain", "callout", "note"}));
    EXPECT_EQ(rawValuesInOrder<StickerNotePosition>(),
              QStringList({"top", "right", "bottom", "left"}));
    // Between select and crop the tools follow the annotation kinds in the same order. A new kind
    // of mark that gets its own tool has to be placed in both lists to keep that.
    EXPECT_EQ(rawValuesInOrder<AnnotationTool>(),
              QStringList({"select", "arrow", "line", "blur", "text", "square", "circle", "sticker",
                           "step", "highlighter", "pen", "crop"}));
    EXPECT_EQ(rawValuesInOrder<PreferenceContext>(),
              QStringList({"defaults", "selection", "selection_and_defaults"}));
    EXPECT_EQ(
        rawValuesInOrder<PreferenceColourKind>(),
        QStringList({"arrow", "line", "text", "square", "circle", "step", "highlighter", "pen"}));
    EXPECT_EQ(rawValuesInOrder<PreferenceSticker>(),
              QStringList({"angry", "happy", "star-eyes", "pointing", "pointing-left",
                           "pointing-up", "stop", "green-tick", "other"}));
}

TEST(PreferenceTokenColour, PaletteTokensAndColoursAreThePublishedOnes) {
    struct Entry {
        const char* token;
        const char16_t* hex;
    };
    const Entry palette[] = {
        {"espresso", u"#2C1B17"},  {"collar_coral", u"#F34D43"}, {"blue", u"#2B91D8"},
        {"green", u"#43B86B"},     {"yellow", u"#FFD84D"},       {"white", u"#FFFFFF"},
        {"sky", u"#53B7F4"},       {"golden_fur", u"#F3A64C"},   {"orange_fur", u"#E98E42"},
        {"deep_gold", u"#CF7634"}, {"peach", u"#F6AD86"},        {"rose", u"#E77C61"},
    };
    const auto tokens = PreferenceToken::colours();
    // This has to stop the test on failure, because the loop below indexes tokens by palette
    // position. The extra one is the catch-all at the end, which has no palette row.
    ASSERT_EQ(tokens.size(), std::size(palette) + 1);
    for (std::size_t i = 0; i < std::size(palette); ++i) {
        const QString hex = QString::fromUtf16(palette[i].hex);
        SCOPED_TRACE(palette[i].token);
        EXPECT_EQ(rawValue(tokens[i]), QString::fromLatin1(palette[i].token));
        EXPECT_EQ(PreferenceToken::hexString(tokens[i]), hex);
        // Looks the colour up in reverse: parsing the hex text and asking for its token must lead
        // back to the same entry.
        EXPECT_EQ(PreferenceToken::colour(*RGBA::fromHex(hex)), tokens[i]);
    }
    EXPECT_EQ(rawValue(tokens.back()), QStringLiteral("other"));
    EXPECT_EQ(PreferenceToken::hexString(PreferenceColour::other), QString());
    // The two fixed colours of the document are palette entries.
    EXPECT_EQ(RGBA::coral().hexString(), QStringLiteral("#F34D43"));
    EXPECT_EQ(TextAppearance::espresso().hexString(), QStringLiteral("#2C1B17"));
}

TEST(Titles, CapitaliseTheRawValueWithTwoToolExceptions) {
    EXPECT_EQ(title(LinePattern::dotted), QStringLiteral("Dotted"));
    // The title is a word for display and may differ from the raw value, here "quadratic". Titles
    // must therefore not be stored or parsed in place of raw values.
    EXPECT_EQ(title(ArrowPathStyle::quadratic), QStringLiteral("Curved"));
    EXPECT_EQ(title(ArrowPathStyle::straight), QStringLiteral("Straight"));
    EXPECT_EQ(title(TextStylePreset::callout), QStringLiteral("Callout"));
    EXPECT_EQ(title(AnnotationTool::select), QStringLiteral("Select"));
    // The tool is fetched by its raw value "square" to show that the stored word stays as it is
    // while the title reads "Rectangle".
    EXPECT_EQ(title(*fromRawValue<AnnotationTool>(u"square")), QStringLiteral("Rectangle"));
    EXPECT_EQ(title(AnnotationTool::circle), QStringLiteral("Ellipse"));
    EXPECT_FALSE(fromRawValue<AnnotationTool>(u"Select").has_value());
}

TEST(DashPatterns, ScaleWithTheLineWidth) {
    // An empty list stands for an unbroken line, so the caller has no dashes to set.
    EXPECT_TRUE(dashPattern(LinePattern::solid, 4).empty());
    // The lengths agree with 2.8 and 1.8 times the width for dashes, and with 0 and 2.2 times the
    // width for dots. A dash of length zero is visible only if the pen has round or square caps.
    EXPECT_EQ(dashPattern(LinePattern::dashed, 10), (std::vector<double>{28, 18}));
    EXPECT_EQ(dashPattern(LinePattern::dotted, 10), (std::vector<double>{0, 22}));
}

TEST(AnnotationTools, ShortcutsAndKinds) {
    const auto tools = allCases<AnnotationTool>();
    ASSERT_EQ(tools.size(), 12u);
    QString letters;
    for (AnnotationTool tool : tools) {
        letters += optionShortcut(tool);
    }
    // The letters are joined in tool order, so a letter's position tells its tool: the sixth, s,
    // is square, which leaves k for sticker and n for step. No letter occurs twice, and a new tool
    // must keep it so.
    EXPECT_EQ(letters, QStringLiteral("xalbtscknhpr"));
    EXPECT_EQ(title(AnnotationTool::step), QStringLiteral("Step"));
    EXPECT_EQ(title(AnnotationTool::highlighter), QStringLiteral("Highlighter"));
    EXPECT_EQ(title(AnnotationTool::pen), QStringLiteral("Pen"));
    EXPECT_EQ(title(AnnotationTool::crop), QStringLiteral("Crop"));
    // Crop cuts the canvas; it draws no mark.
    EXPECT_FALSE(annotationKind(AnnotationTool::crop).has_value());
    EXPECT_EQ(annotationKind(AnnotationTool::pen), AnnotationKind::pen);
    // Selecting draws nothing either, so a caller has to test the result before using it as a
    // kind.
    EXPECT_FALSE(annotationKind(AnnotationTool::select).has_value());
    EXPECT_EQ(annotationKind(AnnotationTool::square), AnnotationKind::square);
    EXPECT_EQ(annotationKind(AnnotationTool::sticker), AnnotationKind::sticker);
    EXPECT_EQ(symbol(AnnotationTool::sticker), QStringLiteral("face.smiling"));
}

TEST(PreferenceTokenColour, MapsOpaquePaletteColoursOnly) {
    struct Case {
        RGBA colour;
        PreferenceColour expected;
    };
    // The half-transparent row rounds to the same bytes as coral, F3, 4D and 43, and fails on its
    // alpha alone. The red of 1.0000001 would be clamped to FF when written as hex, yet it does
    // not count as white, so the range has to be checked before any rounding. Opaque black is a
    // valid colour that is simply not in the palette.
    const Case cases[] = {
        {RGBA::coral(), PreferenceColour::collarCoral},
        {*RGBA::fromHex(u"#F34D43"), PreferenceColour::collarCoral},
        {RGBA{0.953, 0.302, 0.263, 0.5}, PreferenceColour::other},
        {RGBA::white(), PreferenceColour::white},
        {RGBA{1, 1, 1, 0.99}, PreferenceColour::other},
        {RGBA{1.0000001, 1, 1, 1}, PreferenceColour::other},
        {RGBA{-0.0000001, 0, 0, 1}, PreferenceColour::other},
        {TextAppearance::espresso(), PreferenceColour::espresso},
        {*RGBA::fromHex(u"#E77C61"), PreferenceColour::rose},
        {RGBA{0, 0, 0, 1}, PreferenceColour::other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferenceToken::colour(c.colour), c.expected) << c.colour.hexString().toStdString();
    }
    // Every palette token maps back to itself from its own colour.
    for (PreferenceColour token : PreferenceToken::colours()) {
        // The catch-all is left out because it names no palette colour to map back from.
        if (token != PreferenceColour::other) {
            EXPECT_EQ(PreferenceToken::colour(*RGBA::fromHex(PreferenceToken::hexString(token))), token);
        }
    }
    EXPECT_EQ(PreferenceToken::colours().size(), 13u);
    EXPECT_EQ(PreferenceToken::colours().back(), PreferenceColour::other);
}

TEST(PreferenceTokenSticker, KnownIdsOnly) {
    EXPECT_EQ(PreferenceToken::sticker(u"happy"), PreferenceSticker::happy);
    EXPECT_EQ(PreferenceToken::sticker(u"star-eyes"), PreferenceSticker::starEyes);
    EXPECT_EQ(PreferenceToken::sticker(u"green-tick"), PreferenceSticker::greenTick);
    // An unknown id is not an error. It falls into the catch-all, so the id's own text does not
    // appear in the result.
    EXPECT_EQ(PreferenceToken::sticker(u"unicorn"), PreferenceSticker::other);
    EXPECT_EQ(PreferenceToken::sticker(u"other"), PreferenceSticker::other);
    EXPECT_EQ(PreferenceToken::stickers().size(), 9u);
}

} // namespace
} // namespace quibbet
