/*
 * Checks the exact text of one log line: a record and an uptime in seconds become a set of
 * members, which is then serialised as one compact JSON object with sorted keys and a line feed.
 * The comparisons are on whole strings, so a change in key order, number format or escaping shows
 * up. Escaping, non-finite numbers, invalid text and timestamps have their own tests.
 */
#include "performance/performance_log_line.h"

#include "performance/performance_snapshot.h"

#include <gtest/gtest.h>

#include <limits>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

// 2026-03-05T14:07:09Z plus a fraction that must not show.
const TelemetryTime endTime = TelemetryTime(1772719629s) + 750ms;

// The default uptime of 1.5 seconds appears as "uptime_ms":1500 in the expected lines.
std::string lineFor(const TelemetryRecord& record, double uptime = 1.5) {
    return serializedPerformanceLogLine(performanceLogMembers(record, uptime));
}

TEST(PerformanceLogLine, ToolActionLineIsCompactWithSortedKeys) {
    const PerformanceSnapshot snapshot{640, 480, 3, 1, "arrow"};
    TelemetryAttributes attributes = snapshot.telemetryAttributes();
    // The record spans 12 ms but this attribute says 12.35, so the expected line proves that the
    // duration comes from the attribute and not from the two times. The uptime of 1.2344 s becomes
    // the whole number 1234.
    attributes.insert_or_assign(TelemetryAttribute::duration, TelemetryValue::real(12.35));
    const TelemetryRecord record(TelemetryEvent::toolAction, endTime - 12ms, endTime, attributes,
                                 std::nullopt);
    EXPECT_EQ(lineFor(record, 1.2344),
              R"({"annotation_count":3,"blur_annotation_count":1,"duration_ms":12.35,)"
              R"("event":"tool_action","image_height":480,"image_width":640,)"
              R"("timestamp":"2026-03-05T14:07:09Z","tool":"arrow","uptime_ms":1234})"
              "\n");
}

// The expected text is a raw string, so each \/ in it is really a backslash and a slash in the
// line. The failure adds error_category, sorted in among the attributes.
TEST(PerformanceLogLine, FailureAndSlashes) {
    const TelemetryRecord record(
        TelemetryEvent::imageOpened, endTime, endTime,
        {{TelemetryAttribute::tool, TelemetryValue::string("a/b//c")},
         {TelemetryAttribute::countsCapped, TelemetryValue::boolean(false)}},
        TelemetryFailure::decodeFailed);
    EXPECT_EQ(lineFor(record),
              R"({"counts_capped":false,"error_category":"decode_failed","event":"image.open",)"
              R"("timestamp":"2026-03-05T14:07:09Z","tool":"a\/b\/\/c","uptime_ms":1500})"
              "\n");
}

// The value is a slash, a quote, a slash and a backslash, which puts slashes next to characters
// that JSON escapes too. Parsing must give back the same four characters.
TEST(PerformanceLogLine, EscapedSlashesStillParseBack) {
    const TelemetryRecord record(TelemetryEvent::imageOpened, endTime, endTime,
                                 {{TelemetryAttribute::tool, TelemetryValue::string("x/\"/\\")}},
                                 std::nullopt);
    const nlohmann::json parsed = nlohmann::json::parse(lineFor(record));
    EXPECT_EQ(parsed.at("tool"), "x/\"/\\");
}

// JSON has no notation for NaN or infinity, so they become 0.0 and the line stays parseable. Two
// attributes carry the value, showing that the replacement is not tied to one key.
TEST(PerformanceLogLine, DoublesThatAreNotFiniteAreWrittenAsZero) {
    const struct {
        double value;
        const char* written;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "0.0"},
        {std::numeric_limits<double>::infinity(), "0.0"},
        {-std::numeric_limits<double>::infinity(), "0.0"},
        {-2.5, "-2.5"},
        {41.25, "41.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const TelemetryRecord record(
            TelemetryEvent::blurCacheSummary, endTime, endTime,
            {{TelemetryAttribute::maxBlurRenderMilliseconds, TelemetryValue::real(c.value)},
             {TelemetryAttribute::duration, TelemetryValue::real(c.value)}},
            std::nullopt);
        const std::string expected = std::string(R"({"duration_ms":)") + c.written +
                                     R"(,"event":"blur_cache_summary","max_blur_render_ms":)" +
                                     c.written +
                                     R"(,"timestamp":"2026-03-05T14:07:09Z","uptime_ms":1500})"
                                     "\n";
        EXPECT_EQ(lineFor(record), expected);
    }
}

// The bytes 0xff and 0xfe never occur in UTF-8, and the JSON library refuses to dump such a
// string.
TEST(PerformanceLogLine, TextThatIsNotUtf8CannotBeSerialised) {
    const TelemetryRecord record(TelemetryEvent::toolAction, endTime, endTime,
                                 {{TelemetryAttribute::tool, TelemetryValue::string("\xff\xfe")}},
                                 std::nullopt);
    EXPECT_THROW(lineFor(record), nlohmann::json::exception);
}

TEST(PerformanceLogLine, TimestampCutsFractionsInUtc) {
    EXPECT_EQ(iso8601UtcTimestamp(TelemetryTime(0s)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(iso8601UtcTimestamp(TelemetryTime(1772719629s) + 999ms), "2026-03-05T14:07:09Z");
    // Half a second before the epoch must round down to 23:59:59; cutting towards zero would give
    // 1970-01-01T00:00:00Z.
    EXPECT_EQ(iso8601UtcTimestamp(TelemetryTime(-1s) + 500ms), "1969-12-31T23:59:59Z");
}

} // namespace
} // namespace quibbet
