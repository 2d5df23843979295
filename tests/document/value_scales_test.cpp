/*
 * Checks how raw numbers, typed text and slider positions become toolbar values. Tables cover
 * rounding, clamping and non-finite input for stroke width and blur strength, and the slider maps
 * are checked by hand-worked points and then against each other.
 */
#include "document/value_scales.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>

namespace quibbet {
namespace {

TEST(ToolbarStrokeValue, RoundsAndClamps) {
    // Halves go up, so 2.5 gives 3, and results stay within 1 to 24. NaN ends at the lower bound.
    const std::pair<double, double> cases[] = {
        {0.4, 1}, {2.5, 3}, {23.6, 24}, {100, 24}, {-3, 1}, {1, 1}, {24, 24}, {7.49, 7},
        {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(ToolbarStrokeValue::rounded(input), expected) << input;
    }
}

TEST(ToolbarStrokeValue, ParsesTypedNumbers) {
    // Text is trimmed, read as a number, then rounded and clamped: "7.5" gives 8 and "99" gives
    // 24. Out-of-range numbers are therefore accepted, while units, a decimal comma and non-finite
    // results give no value.
    const std::pair<const char16_t*, std::optional<double>> cases[] = {
        {u" 7 ", 7.0},  {u"7.5", 8.0},       {u"0", 1.0},          {u"99", 24.0},
        {u"1e1", 10.0}, {u"-3", 1.0},        {u"\n12\t", 12.0},    {u"+4", 4.0},
        {u"7px", {}},   {u"", {}},           {u"   ", {}},         {u"inf", {}},
        {u"nan", {}},   {u"1e999", {}},      {u"7,5", {}},         {u"seven", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ToolbarStrokeValue::parsed(QStringView(text)), expected)
            << QString::fromUtf16(text).toStdString();
    }
}

TEST(BlurStrengthValue, LandsOnTheSevenValues) {
    // Values lie three apart from 1 to 19, and a tie goes up: 2.5, midway between 1 and 4, gives
    // 4. Non-finite input lands on the middle value, 10.
    const std::pair<double, double> cases[] = {
        {2.4, 1},  {2.5, 4},  {11.5, 13}, {18, 19}, {-5, 1}, {40, 19}, {10, 10}, {8.5, 10},
        {1, 1},    {19, 19},  {std::numeric_limits<double>::quiet_NaN(), 10},
        {std::numeric_limits<double>::infinity(), 10}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(BlurStrengthValue::rounded(input), expected) << input;
    }
}

TEST(ToolbarSliderScale, PiecewiseLinearAroundTheCentre) {
    // Position 0.5 is the centre 6, so each half has its own slope: 0.25 gives 1 + 0.5 * 5 = 3.5,
    // and 0.75 gives 6 + 0.5 * 18 = 15.
    const ClosedRange strokes{1, 24};
    EXPECT_EQ(ToolbarSliderScale::value(0.25, strokes, 6), 3.5);
    EXPECT_EQ(ToolbarSliderScale::value(0.75, strokes, 6), 15);
    EXPECT_EQ(ToolbarSliderScale::position(30, strokes, 6), 1);
    EXPECT_EQ(ToolbarSliderScale::position(6, strokes, 6), 0.5);
    EXPECT_EQ(ToolbarSliderScale::position(1, strokes, 6), 0);
    EXPECT_EQ(ToolbarSliderScale::value(0.5, strokes, 6), 6);
    EXPECT_EQ(ToolbarSliderScale::value(-0.1, strokes, 6), 1);
    EXPECT_EQ(ToolbarSliderScale::value(1.5, strokes, 6), 24);

    // An empty range puts every value in the middle and every position at lo.
    EXPECT_EQ(ToolbarSliderScale::position(3, {5, 5}, 5), 0.5);
    EXPECT_EQ(ToolbarSliderScale::value(0.7, {5, 5}, 5), 5);

    // A centre on an end makes both maps plain linear ones.
    EXPECT_DOUBLE_EQ(ToolbarSliderScale::position(10, {1, 19}, 1), 0.5);
    // 1 + 0.5 * 18 = 10; the split scale would have put the centre, 1, at this position.
    EXPECT_DOUBLE_EQ(ToolbarSliderScale::value(0.5, {1, 19}, 1), 10);
}

TEST(ToolbarSliderScale, TheTwoMapsAreInverse) {
    const ClosedRange range{1, 24};
    // Includes both ends of the range, where one half of the scale has no width.
    for (double center : {1.0, 6.0, 12.0, 24.0}) {
        for (double v = 1; v <= 24; v += 0.5) {
            const double p = ToolbarSliderScale::position(v, range, center);
            EXPECT_NEAR(ToolbarSliderScale::value(p, range, center), v, 1e-9)
                << "centre " << center << " value " << v;
        }
    }
}

} // namespace
} // namespace quibbet
