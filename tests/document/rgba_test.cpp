/*
 * Checks how a colour of four floating-point components is turned into hex text, read back from
 * it, and passed through QColor. Parsing runs as a table of texts with the expected colour or a
 * rejection, and the writing tests cover rounding and components outside 0 to 1. The round trip
 * over the byte values ties both directions together.
 */
#include "document/rgba.h"

#include <gtest/gtest.h>

#include <limits>

namespace quibbet {
namespace {

struct HexCase {
    const char16_t* text;
    std::optional<RGBA> expected;
};

const RGBA espressoComponents{0x2C / 255.0, 0x1B / 255.0, 0x17 / 255.0, 1};

class HexParsing : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexParsing, ParsesOrRejects) {
    const HexCase& c = GetParam();
    EXPECT_EQ(RGBA::fromHex(QStringView(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// The six-character rule counts after trimming and after one leading hash: "#2C1B1" has five and
// "#2C1B17FF" eight, so both fail and no alpha can be given. In "+2C1B1" the sign takes one place,
// leaving 0x2C1B1, which splits into 02, C1 and B1.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexParsing,
    ::testing::Values(
        HexCase{u"#2C1B17", espressoComponents}, HexCase{u"2c1b17", espressoComponents},
        HexCase{u"  #2C1B17 \n", espressoComponents}, HexCase{u"\t2c1b17\n", espressoComponents},
        HexCase{u"#2C1B1", std::nullopt}, HexCase{u"#2C1B17FF", std::nullopt},
        HexCase{u"#GG0000", std::nullopt}, HexCase{u"##2C1B1", std::nullopt},
        HexCase{u"", std::nullopt}, HexCase{u"#", std::nullopt},
        HexCase{u"2C 1B1", std::nullopt}, HexCase{u"0x1234", std::nullopt},
        HexCase{u"2C+1B1", std::nullopt}, HexCase{u"+-1234", std::nullopt},
        // The base-16 read accepts one leading sign inside the six characters.
        HexCase{u"+2C1B1", RGBA{0x02 / 255.0, 0xC1 / 255.0, 0xB1 / 255.0, 1}},
        HexCase{u"-00000", RGBA{0, 0, 0, 1}}, HexCase{u"#FFFFFF", RGBA::white()},
        // A negative value other than zero is no colour, not a wrapped one.
        HexCase{u"-00001", std::nullopt}, HexCase{u"-FFFFF", std::nullopt},
        HexCase{u"#-10000", std::nullopt}));

TEST(RGBAHexString, RoundsHalvesAwayFromZeroAndOmitsAlpha) {
    EXPECT_EQ(RGBA::coral().hexString(), QStringLiteral("#F34D43"));
    // The highlighter's yellow is exactly its palette swatch, so the swatch shows chosen.
    EXPECT_EQ(RGBA::fromHex(u"#FFD84D"), RGBA::highlighterYellow());
    EXPECT_EQ(RGBA::white().hexString(), QStringLiteral("#FFFFFF"));
    // 0.5 times 255 is 127.5, which rounds up to 128, or 80 in hex. The alpha of 0.2 leaves no
    // trace in the text.
    EXPECT_EQ((RGBA{0.5, 0.5, 0.5, 0.2}).hexString(), QStringLiteral("#808080"));
}

TEST(RGBAHexString, NeverFailsOnComponentsOutsideTheUnitRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity becomes 00 just like NaN, while the finite 2 below is clamped to FF. Components
    // that are not finite are thus handled apart from those merely too large.
    EXPECT_EQ((RGBA{nan, inf, -inf, 1}).hexString(), QStringLiteral("#000000"));
    EXPECT_EQ((RGBA{2, -1, 1, 1}).hexString(), QStringLiteral("#FF00FF"));
}

TEST(RGBAHexString, RoundTripsEveryByte) {
    for (int value = 0; value < 256; ++value) {
        const RGBA colour{value / 255.0, value / 255.0, value / 255.0, 1};
        EXPECT_EQ(RGBA::fromHex(colour.hexString()), colour) << value;
    }
}

TEST(RGBAToolkitColour, KeepsComponentsInSRGB) {
    const RGBA colour{0.25, 0.5, 0.75, 0.5};
    const RGBA back = RGBA::fromQColor(colour.toQColor());
    // QColor holds RGB channels as 16-bit integers, in steps of about 1.5e-5, so the components
    // come back close but not exact.
    EXPECT_NEAR(back.red, 0.25, 1e-4);
    EXPECT_NEAR(back.green, 0.5, 1e-4);
    EXPECT_NEAR(back.blue, 0.75, 1e-4);
    EXPECT_NEAR(back.alpha, 0.5, 1e-4);
    // An invalid QColor gives a fixed fallback colour.
    EXPECT_EQ(RGBA::fromQColor(QColor()), RGBA::namedBlue());
}

} // namespace
} // namespace quibbet
