#include "document/annotation_styles.h"
#include "document/annotation_tool.h"
#include "document/preference_vocabulary.h"
#include "document/text_appearance.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

TEST(RawValues, AreExactCaseNames) {
    EXPECT_EQ(fromRawValue<AnnotationKind>(u"sticker"), AnnotationKind::sticker);
    EXPECT_FALSE(fromRawValue<AnnotationKind>(u"Arrow").has_value());
    EXPECT_FALSE(fromRawValue<AnnotationKind>(u"").has_value());
    EXPECT_EQ(fromRawValue<ArrowPathStyle>(u"quadratic"), ArrowPathStyle::quadratic);
    EXPECT_EQ(fromRawValue<StickerNotePosition>(u"bottom"), StickerNotePosition::bottom);
    EXPECT_EQ(rawValue(PreferenceContext::selectionAndDefaults),
              QStringLiteral("selection_and_defaults"));
    EXPECT_FALSE(fromRawValue<PreferenceColourKind>(u"blur").has_value());
    EXPECT_FALSE(fromRawValue<PreferenceColourKind>(u"sticker").has_value());
    for (AnnotationKind kind : allCases<AnnotationKind>()) {
        EXPECT_EQ(fromRawValue<AnnotationKind>(rawValue(kind)), kind);
    }
    EXPECT_TRUE(isSegment(AnnotationKind::arrow));
    EXPECT_TRUE(isSegment(AnnotationKind::line));
    EXPECT_FALSE(isSegment(AnnotationKind::square));
}

TEST(Titles, CapitaliseTheRawValueWithTwoToolExceptions) {
    EXPECT_EQ(title(LinePattern::dotted), QStringLiteral("Dotted"));
    EXPECT_EQ(title(ArrowPathStyle::quadratic), QStringLiteral("Curved"));
    EXPECT_EQ(title(ArrowPathStyle::straight), QStringLiteral("Straight"));
    EXPECT_EQ(title(TextStylePreset::callout), QStringLiteral("Callout"));
    EXPECT_EQ(title(AnnotationTool::select), QStringLiteral("Select"));
    EXPECT_EQ(title(*fromRawValue<AnnotationTool>(u"square")), QStringLiteral("Rectangle"));
    EXPECT_EQ(title(AnnotationTool::circle), QStringLiteral("Ellipse"));
    EXPECT_FALSE(fromRawValue<AnnotationTool>(u"Select").has_value());
}

TEST(DashPatterns, ScaleWithTheLineWidth) {
    EXPECT_TRUE(dashPattern(LinePattern::solid, 4).empty());
    EXPECT_EQ(dashPattern(LinePattern::dashed, 10), (std::vector<double>{28, 18}));
    EXPECT_EQ(dashPattern(LinePattern::dotted, 10), (std::vector<double>{0, 22}));
}

TEST(AnnotationTools, ShortcutsAndKinds) {
    const auto tools = allCases<AnnotationTool>();
    ASSERT_EQ(tools.size(), 8u);
    QString letters;
    for (AnnotationTool tool : tools) {
        letters += optionShortcut(tool);
    }
    EXPECT_EQ(letters, QStringLiteral("xalbtsck"));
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
    EXPECT_EQ(PreferenceToken::sticker(u"unicorn"), PreferenceSticker::other);
    EXPECT_EQ(PreferenceToken::sticker(u"other"), PreferenceSticker::other);
    EXPECT_EQ(PreferenceToken::stickers().size(), 9u);
}

} // namespace
} // namespace quibbet
