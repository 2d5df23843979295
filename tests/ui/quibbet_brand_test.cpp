/*
 * Pins the brand's colours, fonts and colour arithmetic to exact values. Theme colours have a
 * light and a dark value, and color() picks one by the current appearance, while Palette colours
 * stay the same in both. The current appearance is shared state: the case that switches it first
 * asserts that it is light and puts light back at its end. The font cases compare what a style
 * asks for with the font Qt really finds.
 */
#include "ui/quibbet_brand.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

using namespace QuibbetBrand;

// One theme colour with its expected values as 0xRRGGBB. They carry no alpha: QColor::fromRgb
// ignores that byte and makes an opaque colour.
struct ThemeCase {
    const char* name;
    ThemeColour token;
    QRgb light;
    QRgb dark;
};

TEST(QuibbetBrandTest, ThemeTokensResolveByAppearanceDarkOrElseLight) {
    const ThemeCase cases[] = {
        {"background", Theme::background, 0xFFFCF7, 0x211A16},
        {"surface", Theme::surface, 0xFFFFFF, 0x2E241E},
        {"surfaceSoft", Theme::surfaceSoft, 0xFFF3E2, 0x3B2E25},
        {"text", Theme::text, 0x38261F, 0xFFF3E2},
        {"textSecondary", Theme::textSecondary, 0x765C50, 0xD6BAA4},
        {"border", Theme::border, 0xDDCDBF, 0x5A4538},
        {"controlBorder", Theme::controlBorder, 0x92786A, 0xAD8A73},
        {"action", Theme::action, 0x076CB8, 0x4CB2FD},
        {"actionHover", Theme::actionHover, 0x055691, 0x81C9FF},
        {"onAction", Theme::onAction, 0xFFFFFF, 0x211A16},
        {"selection", Theme::selection, 0xE6F4FF, 0x173A54},
        {"onSelection", Theme::onSelection, 0x076CB8, 0x81C9FF},
        {"focus", Theme::focus, 0x076CB8, 0x81C9FF},
        {"danger", Theme::danger, 0xB63E2E, 0xFF987E},
        {"success", Theme::success, 0x28734D, 0x8FD0A6},
        {"disabled", Theme::disabled, 0xEDE5DC, 0x3B2E25},
        {"onDisabled", Theme::onDisabled, 0x765C50, 0xD6BAA4},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.token.resolved(Appearance::light), QColor::fromRgb(c.light));
        EXPECT_EQ(c.token.resolved(Appearance::dark), QColor::fromRgb(c.dark));
        // An appearance that is neither light nor dark resolves to the light value.
        EXPECT_EQ(c.token.resolved(Appearance::other), QColor::fromRgb(c.light));
        EXPECT_EQ(c.token.resolved(Appearance::light).alpha(), 255);
    }
}

TEST(QuibbetBrandTest, ThemeFollowsTheCurrentAppearanceButPaletteDoesNot) {
    ASSERT_EQ(currentAppearance(), Appearance::light);
    EXPECT_EQ(Theme::text.color(), QColor::fromRgb(0x38261F));
    setCurrentAppearance(Appearance::dark);
    EXPECT_EQ(Theme::text.color(), QColor::fromRgb(0xFFF3E2));
    // Sky equals the action colour's dark value, 0x4CB2FD, so the two agree in dark. In light the
    // action colour is 0x076CB8 and they part, which shows that sky did not follow the switch.
    EXPECT_EQ(Palette::sky.color(), Theme::action.color());
    setCurrentAppearance(Appearance::light);
    EXPECT_EQ(Palette::sky.color(), QColor::fromRgb(0x4CB2FD));
    EXPECT_NE(Palette::sky.color(), Theme::action.color());
}

TEST(QuibbetBrandTest, PaletteIsTheFixedBrandColours) {
    const std::pair<BrandColour, QRgb> cases[] = {
        {Palette::sky, 0x4CB2FD},   {Palette::gold, 0xFDCF92},  {Palette::peach, 0xF9B590},
        {Palette::coral, 0xFF7454}, {Palette::cream, 0xF5D9B9}, {Palette::ink, 0x4E2C22},
    };
    for (const auto& [token, rgb] : cases) {
        EXPECT_EQ(token.color(), QColor::fromRgb(rgb));
    }
}

TEST(QuibbetBrandTest, TypeStylesMakeFontsOfTheirPixelSizeAndWeight) {
    const TypeStyle styles[] = {Typography::display, Typography::title,   Typography::heading,
                                Typography::body,    Typography::control, Typography::caption,
                                Typography::mono};
    for (const TypeStyle& style : styles) {
        const QFont font = style.font();
        // QFont takes whole pixels, so a fraction in the style's size is cut off.
        EXPECT_EQ(font.pixelSize(), static_cast<int>(style.size));
        EXPECT_EQ(font.weight(), style.weight);
    }
    // QFontInfo describes the font that was matched, not the one requested, so this fails if a
    // proportional font is substituted.
    EXPECT_TRUE(QFontInfo(Typography::mono.font()).fixedPitch());
}

// The families are pinned (fonts-inter and fonts-dejavu-core are build
// dependencies), so what a desktop's own fonts resolve to never shows through:
// on many desktops the platform's fixed font is a family that is not all one
// width.
TEST(QuibbetBrandTest, TypeStylesUseThePinnedFamiliesWhateverTheDesktopHas) {
    const TypeStyle styles[] = {Typography::display, Typography::title,   Typography::heading,
                                Typography::body,    Typography::control, Typography::caption,
                                Typography::mono};
    for (const TypeStyle& style : styles) {
        // The style's design decides both expectations: the monospaced one must resolve to a
        // fixed-pitch family, the others to a proportional one.
        const bool mono = style.design == TypeStyle::Design::monospaced;
        SCOPED_TRACE(mono ? "mono" : "proportional");
        const QFontInfo resolved(style.font());
        EXPECT_EQ(resolved.family(), mono ? "DejaVu Sans Mono" : "Inter");
        EXPECT_EQ(resolved.fixedPitch(), mono);
    }
    EXPECT_EQ(monospacedFontFamily(), "DejaVu Sans Mono");
}

TEST(QuibbetBrandTest, BlendingAndOpacity) {
    // Halfway from 0 to 255 is 127.5, which has to round up to 128.
    EXPECT_EQ(blended(Qt::black, Qt::white, 0.5).red(), 128);
    // An amount above 1 is held at 1 and gives the second colour unmixed.
    EXPECT_EQ(blended(Qt::black, Qt::white, 2), QColor(Qt::white));
    // QColor stores alpha in integer steps, so 0.5 comes back slightly off.
    EXPECT_NEAR(withOpacity(Theme::text, 0.5).alphaF(), 0.5, 0.01);
}

} // namespace
} // namespace quibbet
