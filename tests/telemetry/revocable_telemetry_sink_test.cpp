/*
 * Checks a wrapper that forwards telemetry to a real sink until it is revoked. A recording sink
 * underneath shows what got through and which parent each span was given. Two derived sinks set up
 * the harder situations: one holds a forwarded call open while another thread revokes, the other
 * calls back into the wrapper from inside a forwarded call.
 */
#include "telemetry/revocable_telemetry_sink.h"

#include "recording_telemetry_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <thread>

namespace quibbet {
namespace {

using namespace std::chrono_literals;
using test::RecordingTelemetrySink;

// One clock reading serves as start and end, so the record has zero length; these tests look at
// the event and at whether it arrives.
TelemetryRecord sampleRecord(TelemetryEvent event = TelemetryEvent::toolAction) {
    const TelemetryTime now = TelemetryClock::now();
    return TelemetryRecord(event, now, now, {}, std::nullopt);
}

// real must be declared before sink, which is initialised from it. Each test gets a new fixture
// and so starts with an active wrapper.
struct RevocableSinkTest : testing::Test {
    std::shared_ptr<RecordingTelemetrySink> real = std::make_shared<RecordingTelemetrySink>();
    RevocableTelemetrySink sink{real};
};

TEST_F(RevocableSinkTest, ForwardsWhileActiveAndPassesItsOwnSpansAsParents) {
    auto parent = sink.begin(TelemetryEvent::clipboardCopied, TelemetryClock::now(), nullptr);
    auto child = sink.begin(TelemetryEvent::pngRendered, TelemetryClock::now(), parent);
    child->end(sampleRecord(TelemetryEvent::pngRendered));
    sink.record(sampleRecord());

    const auto spans = real->spans();
    ASSERT_EQ(spans.size(), 2u);
    // The real sink sees its own span as the parent, never the wrapper.
    EXPECT_EQ(spans[1]->parent, spans[0]);
    EXPECT_EQ(spans[1]->ended.size(), 1u);
    EXPECT_EQ(real->records().size(), 1u);
}

TEST_F(RevocableSinkTest, AParentFromAnotherSinkIsIgnored) {
    RevocableTelemetrySink other(std::make_shared<RecordingTelemetrySink>());
    auto foreign = other.begin(TelemetryEvent::canvasSaved, TelemetryClock::now(), nullptr);
    sink.begin(TelemetryEvent::pngRendered, TelemetryClock::now(), foreign);
    auto plain = real->begin(TelemetryEvent::canvasSaved, TelemetryClock::now(), nullptr);
    // plain belongs to the right real sink but did not come from the wrapper, so it is no more
    // usable as a parent than foreign.
    sink.begin(TelemetryEvent::pngRendered, TelemetryClock::now(), plain);

    const auto spans = real->spans();
    // foreign was recorded by the other sink. Here index 0 is the child of foreign, 1 is plain
    // itself and 2 is the child of plain.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0]->parent, nullptr);
    EXPECT_EQ(spans[2]->parent, nullptr);
}

TEST_F(RevocableSinkTest, NothingReachesTheRealSinkAfterRevoke) {
    auto before = sink.begin(TelemetryEvent::imageOpened, TelemetryClock::now(), nullptr);
    sink.revoke();

    auto after = sink.begin(TelemetryEvent::imageOpened, TelemetryClock::now(), before);
    // A revoked wrapper still returns a span, so callers can end it without a null check.
    ASSERT_NE(after, nullptr);
    after->end(sampleRecord());
    // Begun while active, ended after the revoke: dropped, never ended for real.
    before->end(sampleRecord());
    sink.record(sampleRecord());

    // The one span is before, which was begun while the wrapper was active.
    EXPECT_EQ(real->spans().size(), 1u);
    EXPECT_TRUE(real->endedRecords().empty());
    EXPECT_TRUE(real->records().empty());
}

// Blocks inside `record` until released, to hold a forwarded call in progress.
class BlockingSink : public RecordingTelemetrySink {
public:
    void record(const TelemetryRecord& record) override {
        // A promise can be set once, so a second record() reaching this sink would throw
        // std::future_error.
        entered.set_value();
        std::unique_lock lock(mutex);
        // The wait checks the flag, so a release that comes before it is not lost.
        released.wait(lock, [this] { return open; });
        RecordingTelemetrySink::record(record);
    }
    void release() {
        std::lock_guard guard(mutex);
        open = true;
        released.notify_all();
    }

    std::promise<void> entered;
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};

TEST(RevocableTelemetrySink, RevokeWaitsForAForwardedCallInProgress) {
    auto blocking = std::make_shared<BlockingSink>();
    RevocableTelemetrySink sink(blocking);
    auto span = sink.begin(TelemetryEvent::canvasSaved, TelemetryClock::now(), nullptr);

    std::thread caller([&] { sink.record(sampleRecord()); });
    // Without this wait, revoke could run first and the record would be dropped instead of being
    // in progress.
    blocking->entered.get_future().wait();

    std::atomic<bool> revoked = false;
    std::thread revoker([&] {
        sink.revoke();
        revoked = true;
    });
    // Leaves time for revoke to return too early; checking at once could pass merely because the
    // revoker had not started.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(revoked) << "revoke returned while a forwarded call was still running";

    // Has to come before the joins, since the caller waits for it directly and the revoker waits
    // for the caller.
    blocking->release();
    caller.join();
    revoker.join();
    EXPECT_TRUE(revoked);
    EXPECT_EQ(blocking->records().size(), 1u);

    // The span was begun before the revoke, yet neither its end nor a new record may get through
    // now.
    span->end(sampleRecord());
    sink.record(sampleRecord());
    EXPECT_EQ(blocking->records().size(), 1u);
    EXPECT_TRUE(blocking->endedRecords().empty());
}

// A real sink that calls back into its wrapper from inside a forwarded call.
class ReentrantSink : public RecordingTelemetrySink {
public:
    void record(const TelemetryRecord& record) override {
        RecordingTelemetrySink::record(record);
        // The event test ends the recursion: the mainThreadStall record sent below comes back into
        // this method and goes no further.
        if (wrapper && record.event() == TelemetryEvent::toolAction) {
            wrapper->begin(TelemetryEvent::toolStateChanged, TelemetryClock::now(), nullptr)
                ->end(sampleRecord(TelemetryEvent::toolStateChanged));
            wrapper->record(sampleRecord(TelemetryEvent::mainThreadStall));
        }
    }
    // Set after construction, because the wrapper needs this sink first. While null, the sink just
    // records.
    RevocableTelemetrySink* wrapper = nullptr;
};

TEST(RevocableTelemetrySink, TheRealSinkMayCallBackOnTheSameThread) {
    auto reentrant = std::make_shared<ReentrantSink>();
    RevocableTelemetrySink sink(reentrant);
    reentrant->wrapper = &sink;

    // If the wrapper held a non-recursive lock while forwarding, this call would hang in the
    // nested begin().
    sink.record(sampleRecord(TelemetryEvent::toolAction));

    // The two records are toolAction and the nested mainThreadStall; the ended one is
    // toolStateChanged.
    EXPECT_EQ(reentrant->records().size(), 2u);
    EXPECT_EQ(reentrant->endedRecords().size(), 1u);
}

} // namespace
} // namespace quibbet
