/*
 * Checks that telemetry names survive the trip to their wire text and back, and that values and
 * records behave as data. One template does the round trip for the three enums, using the list of
 * cases and the parser it is given. The tests after it pin what a round trip cannot notice: exact
 * spellings, positions in the attribute list and near misses that must not parse. The last tests
 * cover value equality, JSON kinds, the clamp on a record's end time and which side wins when
 * attributes merge.
 */
#include "telemetry/telemetry_attribute.h"
#include "telemetry/telemetry_event.h"
#include "telemetry/telemetry_failure.h"
#include "telemetry/telemetry_record.h"
#include "telemetry/telemetry_value.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

// Enum has to be named by the caller because no parameter mentions it, while Cases and Parse are
// deduced. It also picks the rawValue overload used in the loop.
template <typename Enum, typename Cases, typename Parse>
void expectWireNamesRoundTrip(const Cases& cases, Parse parse) {
    // The set lives for one call, so names must be unique within an enum but two enums may share
    // one. It stores views, so the text behind rawValue must outlast the loop.
    std::set<std::string_view> names;
    for (Enum value : cases) {
        const std::string_view name = rawValue(value);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "duplicate wire name " << name;
        EXPECT_EQ(parse(name), value) << name;
    }
}

TEST(TelemetryVocabulary, EveryWireNameIsUniqueAndConvertsBack) {
    expectWireNamesRoundTrip<TelemetryEvent>(allTelemetryEvents, telemetryEventFromRawValue);
    expectWireNamesRoundTrip<TelemetryAttribute>(allTelemetryAttributes,
                                                 telemetryAttributeFromRawValue);
    expectWireNamesRoundTrip<TelemetryFailure>(allTelemetryFailures, telemetryFailureFromRawValue);
    // The round trip covers just the cases in the list, so a changed list length shows up here.
    // Adding an attribute means raising this number.
    EXPECT_EQ(allTelemetryAttributes.size(), 60u);
}

TEST(TelemetryVocabulary, NamesThatDepartFromTheCaseNames) {
    EXPECT_EQ(rawValue(TelemetryEvent::imageOpened), "image.open");
    EXPECT_EQ(rawValue(TelemetryEvent::canvasSaved), "canvas.save");
    EXPECT_EQ(rawValue(TelemetryEvent::clipboardCopied), "clipboard.copy");
    EXPECT_EQ(rawValue(TelemetryEvent::pngRendered), "image.render_png");
    EXPECT_EQ(rawValue(TelemetryAttribute::duration), "duration_ms");
    EXPECT_EQ(rawValue(TelemetryAttribute::maxBlurRenderMilliseconds), "max_blur_render_ms");
    EXPECT_EQ(rawValue(TelemetryAttribute::colourCollarCoralCount), "colour_collar_coral_count");
    EXPECT_EQ(rawValue(TelemetryFailure::unsupportedImage), "unsupported_image");
}

// Indices start at 0, so positions 18 to 47 hold 30 counters. Only the two ends and their
// neighbours are pinned.
TEST(TelemetryVocabulary, DeclaredOrderPutsTheCountersBetweenStickerAndImageWidth) {
    EXPECT_EQ(allTelemetryAttributes[17], TelemetryAttribute::sticker);
    EXPECT_EQ(allTelemetryAttributes[18], TelemetryAttribute::colourEspressoCount);
    EXPECT_EQ(allTelemetryAttributes[47], TelemetryAttribute::stickerOtherCount);
    EXPECT_EQ(allTelemetryAttributes[48], TelemetryAttribute::imageWidth);
}

TEST(TelemetryVocabulary, ConversionIsExactAndCaseSensitive) {
    // Each text misses "image.open" by one kind of change: the separator, a capital, a trailing
    // space, nothing at all, or full upper case.
    for (const char* text : {"image_open", "Image.open", "image.open ", "", "IMAGE.OPEN"}) {
        EXPECT_EQ(telemetryEventFromRawValue(text), std::nullopt) << text;
    }
    // This is the enum's own identifier; its wire name is "duration_ms", so the parser must refuse
    // it.
    EXPECT_EQ(telemetryAttributeFromRawValue("duration"), std::nullopt);
    EXPECT_EQ(telemetryAttributeFromRawValue("Tool"), std::nullopt);
    EXPECT_EQ(telemetryFailureFromRawValue("saveFailed"), std::nullopt);
}

TEST(TelemetryValue, EqualityNeedsTheSameKind) {
    EXPECT_NE(TelemetryValue::integer(3), TelemetryValue::real(3.0));
    EXPECT_NE(TelemetryValue::boolean(true), TelemetryValue::integer(1));
    EXPECT_NE(TelemetryValue::string("1"), TelemetryValue::integer(1));
    EXPECT_EQ(TelemetryValue::real(0.5), TelemetryValue::real(0.5));
    // The two zeros differ in their sign bit but compare equal as doubles, so equality must not
    // compare bits or printed text.
    EXPECT_EQ(TelemetryValue::real(0.0), TelemetryValue::real(-0.0));
    EXPECT_EQ(TelemetryValue::string("arrow"), TelemetryValue::string("arrow"));
}

TEST(TelemetryValue, JsonValueKeepsTheKind) {
    EXPECT_TRUE(TelemetryValue::string("a/b").jsonValue().is_string());
    EXPECT_TRUE(TelemetryValue::integer(-7).jsonValue().is_number_integer());
    // A whole number held as a real must stay a float in JSON and not turn into the integer 3.
    EXPECT_TRUE(TelemetryValue::real(3.0).jsonValue().is_number_float());
    EXPECT_TRUE(TelemetryValue::boolean(false).jsonValue().is_boolean());
    EXPECT_EQ(TelemetryValue::integer(-7).jsonValue().get<std::int64_t>(), -7);
    EXPECT_EQ(TelemetryValue::real(2.5).jsonValue().get<double>(), 2.5);
}

TEST(TelemetryRecord, EndBeforeStartIsClampedToTheStart) {
    const TelemetryTime start = TelemetryClock::now();
    // An end one second before the start is stored as the start, so a record's length is 0 here
    // and not negative.
    const TelemetryRecord early(TelemetryEvent::toolAction, start, start - 1s, {}, std::nullopt);
    EXPECT_EQ(early.endTime(), start);
    const TelemetryRecord normal(TelemetryEvent::toolAction, start, start + 2s, {},
                                 TelemetryFailure::noImage);
    EXPECT_EQ(normal.endTime(), start + 2s);
    EXPECT_EQ(normal.failure(), TelemetryFailure::noImage);
}

TEST(TelemetryRecord, MergedAttributesLetTheOverrideWin) {
    // The second map overrides the first: "line" replaces "arrow", while the image width, found
    // just in the first map, is kept.
    const TelemetryAttributes merged =
        mergedAttributes({{TelemetryAttribute::tool, TelemetryValue::string("arrow")},
                          {TelemetryAttribute::imageWidth, TelemetryValue::integer(10)}},
                         {{TelemetryAttribute::tool, TelemetryValue::string("line")}});
    EXPECT_EQ(merged,
              (TelemetryAttributes{{TelemetryAttribute::tool, TelemetryValue::string("line")},
                                   {TelemetryAttribute::imageWidth, TelemetryValue::integer(10)}}));
}

} // namespace
} // namespace quibbet
