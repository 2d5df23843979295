/*
 * Checks the number handling behind the toolbar's sliders: text is parsed, clamped to a range and
 * snapped to a step grid, and values are written back as short text. The configurations come from
 * factory functions, and the tests compare their fields and parsing results directly, with no
 * widgets. The last test checks the easing curve of a tween at chosen times.
 */
#include "ui/stroke_tween.h"
#include "ui/toolbar_slider_configuration.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace quibbet {
namespace {

TEST(ToolbarSliderConfigurationTest, ParsedValueClampsAndSnapsToTheStepGrid) {
    const auto blur = ToolbarSliderConfiguration::blurStrength();
    const auto stroke = ToolbarSliderConfiguration::stroke(9);
    const auto numeric = ToolbarSliderConfiguration::numeric(
        QStringLiteral("Size"), {12, 240}, 60, QStringLiteral("pt"), QStringLiteral("size"));
    struct Case {
        // Points at the configurations above, which outlive the table. An empty expected value
        // means the text must be refused.
        const ToolbarSliderConfiguration* configuration;
        const char* text;
        std::optional<double> expected;
    };
    // The blur grid starts at 1 with step 3: 1, 4, 7, 10, 13, 16, 19. So 11 lies 3.33 steps up and
    // snaps to 10, while 12 lies 3.67 steps up and snaps to 13. Halves round up: 6.5 gives 7 and
    // 7.5 gives 8. The numeric kind clamps but does not snap, so 50.25 stays.
    const Case cases[] = {
        {&blur, "11", 10},    {&blur, "12", 13},      {&blur, "25", 19},
        {&blur, "2e1", 19},   {&blur, "-5", 1},       {&blur, "\t 4\n", 4},
        {&stroke, "7.5", 8},  {&stroke, "6.5", 7},    {&stroke, "+3", 3},
        {&stroke, "0", 1},    {&numeric, "300", 240}, {&numeric, "50.25", 50.25},
        {&stroke, "", {}},    {&stroke, "   ", {}},   {&stroke, "abc", {}},
        {&stroke, "7,5", {}}, {&stroke, "7.5x", {}},  {&stroke, "nan", {}},
        {&stroke, "inf", {}}, {&stroke, "1e999", {}}, {&stroke, "--3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.configuration->parsedValue(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(ToolbarSliderConfigurationTest, ParsingIgnoresTheProcessLocale) {
    // Where a comma-decimal locale is installed, strtod alone would read
    // "7,5" as 7.5 and refuse "7.5".
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because later setlocale calls may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    bool switched = false;
    // Locale names differ between systems, so the first one that is installed is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    const auto stroke = ToolbarSliderConfiguration::stroke(9);
    EXPECT_EQ(stroke.parsedValue(u"7.5"), 8);
    EXPECT_EQ(stroke.parsedValue(u"7,5"), std::nullopt);
    // The locale belongs to the whole process, so it is restored before the skip below can leave
    // the test. The checks above use EXPECT, so a failure there still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched) {
        GTEST_SKIP() << "no comma-decimal C locale installed here; checked under the C locale only";
    }
}

TEST(ToolbarSliderConfigurationTest, TheThreeConfigurations) {
    const auto stroke = ToolbarSliderConfiguration::stroke(9);
    EXPECT_EQ(stroke.size, QSize(144, 42));
    EXPECT_EQ(stroke.valueIdentifier, QStringLiteral("stroke-slider"));
    EXPECT_FALSE(stroke.hasPreview());
    const auto blur = ToolbarSliderConfiguration::blurStrength();
    EXPECT_EQ(blur.size, QSize(280, 60));
    EXPECT_EQ(blur.step, 3);
    EXPECT_EQ(blur.centerValue, 10);
    EXPECT_TRUE(blur.hasPreview()); // the compiled-in artwork is found
    const auto numeric =
        ToolbarSliderConfiguration::numeric(QStringLiteral("Font Size"), {12, 240}, 60,
                                            QStringLiteral("pt"), QStringLiteral("font-size"));
    EXPECT_EQ(numeric.valueIdentifier, QStringLiteral("slider-font-size"));
    // The label uses the title in lower case, so "Font Size" becomes "font size" inside the
    // sentence.
    EXPECT_EQ(numeric.exactValueLabel, QStringLiteral("Exact font size value"));
    EXPECT_TRUE(numeric.isCompact);
    EXPECT_FALSE(numeric.snapsToStep);
}

TEST(ToolbarSliderConfigurationTest, NumbersAsTheToolbarWritesThem) {
    // Negative zero must lose its sign, or a field could show "-0".
    const std::pair<double, const char*> toolbar[] = {
        {9, "9"}, {-3, "-3"}, {10.5, "10.5"}, {0.1, "0.1"}, {-0.0, "0"}, {240, "240"},
    };
    for (const auto& [value, text] : toolbar) {
        EXPECT_EQ(toolbarNumber(value), QString::fromLatin1(text));
    }
    // Knob labels keep up to two decimals and drop trailing zeros: 3.999 rounds to 4.00 and is
    // written "4", while 2.25 stays whole.
    const std::pair<double, const char*> knob[] = {
        {2.5, "2.5"}, {3.999, "4"}, {12, "12"}, {2.25, "2.25"}, {7.1, "7.1"},
    };
    for (const auto& [value, text] : knob) {
        EXPECT_EQ(knobLabel(value), QString::fromLatin1(text));
    }
}

TEST(StrokeTweenTest, EasesWithSmoothstepAndStops) {
    // Runs from 0 to 1, starting at time 10 and lasting 0.2. At 10.05 a quarter has passed, so
    // smoothstep gives 0.0625 * 2.5 = 0.15625. Times before the start give 0 and times after the
    // end give 1.
    const StrokeTween tween{0, 1, 10, 0.2};
    EXPECT_DOUBLE_EQ(tween.value(9), 0);
    EXPECT_NEAR(tween.value(10.1), 0.5, 1e-9);
    EXPECT_NEAR(tween.value(10.05), 0.25 * 0.25 * (3 - 0.5), 1e-9);
    EXPECT_DOUBLE_EQ(tween.value(11), 1);
    EXPECT_TRUE(tween.isRunning(10.19));
    // The end time itself no longer counts as running, so a caller that polls this stops there.
    EXPECT_FALSE(tween.isRunning(10.2));
    // With no duration the tween is at its target at any time, even before its start, and must not
    // divide by zero.
    const StrokeTween jump{0, 4, 10, 0};
    EXPECT_DOUBLE_EQ(jump.value(0), 4);
    EXPECT_FALSE(jump.isRunning(0));
}

} // namespace
} // namespace quibbet
