#include "test_main_thread.h"
#include "trace_receiver.h"

#include "telemetry/otlp/completion_once.h"
#include "telemetry/otlp/open_telemetry_adapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quibbet {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts completion calls and notes when and where the first one ran.
struct CompletionProbe {
    std::atomic<int> calls = 0;
    std::atomic<bool> called = false;
    std::atomic<bool> onMainThread = false;
    Clock::time_point firstCall;
    std::thread::id mainThreadId;

    std::function<void()> completion() {
        return [this] {
            // The first call is noted before it is counted, so a reader that
            // sees the count also sees when and where it ran.
            if (!called.exchange(true)) {
                firstCall = Clock::now();
                onMainThread = std::this_thread::get_id() == mainThreadId;
            }
            ++calls;
        };
    }
    bool waitForCall(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (calls == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        return calls > 0;
    }
};

void waitUntilReleased(std::shared_ptr<OpenTelemetryAdapter>& adapter,
                       std::chrono::milliseconds timeout = 10s) {
    std::weak_ptr<OpenTelemetryAdapter> weak = adapter;
    adapter.reset();
    const auto deadline = Clock::now() + timeout;
    while (!weak.expired() && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(weak.expired());
}

class AdapterShutdownTest : public ::testing::Test {
protected:
    test::TestMainThread mainThread;
    CompletionProbe probe;

    void SetUp() override { probe.mainThreadId = mainThread.id(); }

    std::shared_ptr<OpenTelemetryAdapter> adapterFor(const test::TraceReceiver& receiver) {
        auto adapter = OpenTelemetryAdapter::configured(
            {{"OTEL_EXPORTER_OTLP_ENDPOINT",
              "http://localhost:" + std::to_string(receiver.port())}},
            {}, false, {mainThread.scheduler(), {}, {}, {}});
        const auto now = TelemetryClock::now();
        adapter->record(TelemetryRecord(TelemetryEvent::appStarted, now, now, {}, std::nullopt));
        return adapter;
    }
};

TEST_F(AdapterShutdownTest, HealthyCollectorCompletesOnceAndEarlyAfterDelivering) {
    test::TraceReceiver receiver;
    auto adapter = adapterFor(receiver);

    const auto start = Clock::now();
    adapter->shutdown(probe.completion());
    ASSERT_TRUE(probe.waitForCall(5s));
    EXPECT_LT(probe.firstCall - start, 1900ms); // the background path, not the 2 s fallback
    EXPECT_TRUE(probe.onMainThread);
    EXPECT_EQ(receiver.spans().size(), 1u);

    // A second shutdown is ignored, and the pending fallback finds the
    // completion already called.
    CompletionProbe second;
    adapter->shutdown(second.completion());
    mainThread.runDelayedTasksNow();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(second.calls, 0);
    waitUntilReleased(adapter);
}

TEST_F(AdapterShutdownTest, CollectorThatNeverAnswersStillCompletesOnceAfterAboutTwoSeconds) {
    test::TraceReceiver receiver(test::TraceReceiver::Behaviour::neverAnswer);
    auto adapter = adapterFor(receiver);

    const auto start = Clock::now();
    adapter->shutdown(probe.completion());
    ASSERT_TRUE(probe.waitForCall(5s));
    const auto elapsed = probe.firstCall - start;
    EXPECT_GE(elapsed, 1900ms);
    EXPECT_LT(elapsed, 3500ms);
    EXPECT_TRUE(probe.onMainThread);
    EXPECT_EQ(receiver.received().size(), 1u); // the call did reach the collector

    // The fallback cancelled the unanswered call, so the background path ends
    // soon after (not at the call's ten-second deadline), without a second call.
    waitUntilReleased(adapter, 3s);
    mainThread.runDelayedTasksNow();
    EXPECT_EQ(probe.calls, 1);
}

TEST(CompletionOnceTest, RacingCallersRunTheCompletionOnce) {
    std::atomic<int> calls = 0;
    CompletionOnce once([&] { ++calls; });
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i) {
        callers.emplace_back([&] { once.call(); });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace quibbet
