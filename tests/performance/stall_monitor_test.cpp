/*
 * Drives a StallMonitor with a clock the test sets by hand, so a stall needs no real waiting, and
 * collects what its callback receives. A case makes one gap and checks, then a short gap and
 * checks again.
 */
#include "performance/stall_monitor.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

TEST(StallMonitor, ReportsAGapOfHalfASecondOrMore) {
    const struct {
        double gapSeconds;
        std::vector<double> expected;
    } cases[] = {
        {0.62, {620.0}},
        {0.40, {}},
        {0.25, {}},
        {0.50, {500.0}},
    };
    for (const auto& c : cases) {
        double now = 10.0;
        std::vector<double> stalls;
        StallMonitor monitor([&now] { return now; }, now,
                             [&stalls](double gap) { stalls.push_back(gap); });
        // The gap goes in as seconds and is reported in milliseconds: 0.62 gives 620.0.
        now += c.gapSeconds;
        monitor.check();
        now += 0.25; // a normal tick afterwards measures from the previous check
        monitor.check();
        ASSERT_EQ(stalls.size(), c.expected.size()) << c.gapSeconds;
        for (std::size_t i = 0; i < stalls.size(); ++i) {
            EXPECT_NEAR(stalls[i], c.expected[i], 1e-6);
        }
    }
}

} // namespace
} // namespace quibbet
