/*
 * Feeds one warning object a growing total of dropped spans at chosen times and checks which lines
 * it writes. The clock and the output are both passed in, so the minute between lines takes no
 * real waiting.
 */
#include "telemetry/otlp/dropped_span_warning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

TEST(DroppedSpanWarningTest, TellsTheCountSinceTheLastLineAtMostOnceAMinute) {
    const struct {
        std::chrono::seconds at;
        std::uint64_t droppedTotal;
        const char* line; // nullptr: nothing written
    } steps[] = {
        {0s, 0, nullptr},
        {0s, 3, "Remote telemetry queue was full; dropped 3 spans."},
        {10s, 5, nullptr},
        {59s, 6, nullptr},
        {60s, 6, "Remote telemetry queue was full; dropped 3 spans."},
        {61s, 7, nullptr},
        {200s, 7, "Remote telemetry queue was full; dropped 1 span."},
        {300s, 7, nullptr},
    };
    const auto origin = std::chrono::steady_clock::time_point(1000h);
    auto now = origin;
    std::vector<std::string> lines;
    DroppedSpanWarning warning([&](std::string_view line) { lines.emplace_back(line); },
                               [&] { return now; });
    // The steps share one object, so their order matters. At 60 s the total of 6 less the 3
    // already told gives 3. The seventh drop waits from 61 s until 200 s and is told as 1, and at
    // 300 s nothing is new.
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.at.count() << " s, total " << step.droppedTotal);
        lines.clear();
        now = origin + step.at;
        warning.update(step.droppedTotal);
        EXPECT_EQ(lines,
                  step.line ? std::vector<std::string>{step.line} : std::vector<std::string>{});
    }
}

} // namespace
} // namespace quibbet
