/*
 * Checks that spans stop reaching the network once consent is withdrawn. In the fixture a
 * ConsentExporter sits between the tracer provider and a recording exporter, and each span made by
 * beginSpan holds the same gate, so withdrawal can act on both the ending of a span and the export
 * of a batch. The last test goes through OpenTelemetryAdapter with a local receiver, where
 * shutdown finishes in the background.
 */
#include "recording_span_exporter.h"
#include "test_main_thread.h"
#include "trace_receiver.h"

#include "telemetry/otlp/consent_exporter.h"
#include "telemetry/otlp/open_telemetry_adapter.h"
#include "telemetry/otlp/open_telemetry_span.h"
#include "telemetry/otlp/tracer_provider.h"

#include <gtest/gtest.h>

#include <thread>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

TelemetryRecord finishedRecord(TelemetryEvent event) {
    // Start and end share one instant, because these tests ask whether a span arrives and not how
    // long it took.
    const auto now = TelemetryClock::now();
    return TelemetryRecord(event, now, now, {}, std::nullopt);
}

// The real pipeline with the network exporter replaced by one that records.
class ConsentGateTest : public ::testing::Test {
protected:
    std::shared_ptr<test::RecordingSpanExporter> network =
        std::make_shared<test::RecordingSpanExporter>();
    // The provider is given the gate, so its exports have to pass through it to reach the
    // recorder.
    std::shared_ptr<ConsentExporter> gate = std::make_shared<ConsentExporter>(network);
    tracing::TracerProvider provider{tracing::Resource{}, gate};
    tracing::Tracer tracer = provider.tracer("scope", "1");

    OpenTelemetrySpan beginSpan(const char* name) {
        return OpenTelemetrySpan(tracer.spanBuilder(name).startSpan(), gate);
    }
};

TEST_F(ConsentGateTest, ForwardsWhileConsentHolds) {
    beginSpan("kept").end(finishedRecord(TelemetryEvent::toolAction));
    ASSERT_TRUE(provider.forceFlush(5s));
    EXPECT_EQ(network->spans().size(), 1u);
}

TEST_F(ConsentGateTest, AfterWithdrawalQueuedAndLaterSpansNeverReachTheNetwork) {
    // This span is still open at the withdrawal, while the next has ended and waits in the queue.
    // Both paths have to be cut off.
    auto openSpan = beginSpan("open during withdrawal");
    beginSpan("queued before withdrawal").end(finishedRecord(TelemetryEvent::toolAction));

    gate->withdraw();
    openSpan.end(finishedRecord(TelemetryEvent::toolAction));

    EXPECT_TRUE(provider.forceFlush(5s)); // the gate reports success for what it drops
    EXPECT_TRUE(gate->forceFlush(1s));
    EXPECT_TRUE(network->spans().empty());
    // After withdrawal the gate answers flushes itself and does not pass them on.
    EXPECT_EQ(network->flushes(), 0);

    provider.shutdown();
    EXPECT_EQ(network->shutdowns(), 1); // shutdown always reaches the exporter
}

TEST_F(ConsentGateTest, WithdrawalWaitsForASpanEndInProgress) {
    std::atomic<bool> workStarted = false;
    std::atomic<bool> workFinished = false;
    std::thread worker([&] {
        gate->runIfActive([&] {
            workStarted = true;
            // Gives a withdrawal that failed to wait enough time to return while workFinished is
            // still false.
            std::this_thread::sleep_for(100ms);
            workFinished = true;
        });
    });
    // The callback must be inside the gate before withdraw is called; otherwise the withdrawal
    // could come first and the callback would not run.
    while (!workStarted) {
        std::this_thread::yield();
    }
    gate->withdraw();
    EXPECT_TRUE(workFinished);
    worker.join();
    EXPECT_FALSE(gate->runIfActive([] {}));
}

TEST(ConsentAdapterTest, DiscardSendsNothingMoreAndDiscardsNewSpans) {
    test::TraceReceiver receiver;
    test::TestMainThread mainThread;
    // The endpoint is the receiver on this machine, so anything the adapter sends is recorded
    // there.
    auto adapter = OpenTelemetryAdapter::configured(
        {{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://127.0.0.1:" + std::to_string(receiver.port())}},
        {}, false, {mainThread.scheduler(), {}, {}, {}});
    ASSERT_NE(adapter, nullptr);

    auto openBeforeDiscard =
        adapter->begin(TelemetryEvent::imageOpened, TelemetryClock::now(), nullptr);
    adapter->record(finishedRecord(TelemetryEvent::toolAction)); // queued, not yet sent

    adapter->discardAndShutdown();
    openBeforeDiscard->end(finishedRecord(TelemetryEvent::imageOpened));
    auto afterDiscard = adapter->begin(TelemetryEvent::canvasSaved, TelemetryClock::now(), nullptr);
    // After the discard, begin still returns a span object, so callers need no null check and can
    // end it as usual.
    EXPECT_NE(dynamic_cast<DiscardedTelemetrySpan*>(afterDiscard.get()), nullptr);
    afterDiscard->end(finishedRecord(TelemetryEvent::canvasSaved));
    adapter->record(finishedRecord(TelemetryEvent::clipboardCopied));

    // Once the background shutdown has let go of the adapter, nothing is left
    // that could still send.
    std::weak_ptr<OpenTelemetryAdapter> weak = adapter;
    adapter.reset();
    for (int i = 0; i < 500 && !weak.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(weak.expired());
    EXPECT_TRUE(receiver.received().empty());
}

} // namespace
} // namespace quibbet
