/*
 * Drives the span pipeline against an exporter that records what it is given. Spans enter a
 * BatchSpanProcessor through onEnd and leave from its worker when a full batch of 128 is waiting,
 * when the schedule delay has passed, or when a flush asks for them. The tests hold exports back
 * or add spans in the middle of one, so that the interplay of threads can be repeated. The
 * SpanBuilderTest cases go through a TracerProvider instead and check the finished span data after
 * a flush.
 */
#include "recording_span_exporter.h"

#include "telemetry/otlp/batch_span_processor.h"
#include "telemetry/otlp/tracer_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace quibbet::tracing {
namespace {

using namespace std::chrono_literals;

// The index in the name makes a lost, repeated or reordered span visible when names are compared.
SpanData namedSpan(std::size_t index) {
    SpanData span;
    span.name = "span-" + std::to_string(index);
    return span;
}

std::vector<std::string> names(const std::vector<SpanData>& spans) {
    std::vector<std::string> result;
    for (const auto& span : spans) {
        result.push_back(span.name);
    }
    return result;
}

// The range excludes its end: expectedNames(0, 3) gives span-0, span-1 and span-2.
std::vector<std::string> expectedNames(std::size_t from, std::size_t to) {
    std::vector<std::string> result;
    for (std::size_t i = from; i < to; ++i) {
        result.push_back("span-" + std::to_string(i));
    }
    return result;
}

TEST(BatchSpanProcessorTest, FlushExportsEverythingInOrderInBatchesOfAtMost128) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    BatchSpanProcessor processor(exporter);
    // 300 spans need at least three batches, for instance 128, 128 and 44. The test checks the
    // upper limit and the overall order, not the exact split.
    for (std::size_t i = 0; i < 300; ++i) {
        processor.onEnd(namedSpan(i));
    }
    ASSERT_TRUE(processor.forceFlush(5s));

    EXPECT_EQ(names(exporter->spans()), expectedNames(0, 300));
    for (const auto& batch : exporter->batches()) {
        EXPECT_LE(batch.size(), 128u);
    }
    EXPECT_EQ(processor.droppedSpanCount(), 0u);
}

TEST(BatchSpanProcessorTest, ExportsAfterTheScheduleDelayWithoutAFlush) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    BatchSpanProcessorOptions options;
    // A single span is far from a full batch and no flush is requested, so the delay alone can
    // send it.
    options.scheduleDelay = 50ms;
    BatchSpanProcessor processor(exporter, options);
    processor.onEnd(namedSpan(0));
    EXPECT_TRUE(exporter->waitForSpans(1, 5s));
}

// Spans keep arriving while each export is in progress, as under steady load.
// Before the delay has passed only full batches leave; the rest waits.
TEST(BatchSpanProcessorTest, SendsOnlyFullBatchesBeforeTheDelay) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    BatchSpanProcessorOptions options;
    // An hour cannot pass during the test, which leaves a full batch as the one reason to export.
    options.scheduleDelay = 1h;
    BatchSpanProcessor processor(exporter, options);
    // This runs while an export is in progress and calls back into onEnd, so the processor must
    // not keep a lock that onEnd needs while it exports. The counter lives in the lambda and grows
    // across exports; starting at 1000 keeps late names apart from the others.
    exporter->setDuringExport([&processor, late = 0]() mutable {
        for (int i = 0; i < 5; ++i) {
            processor.onEnd(namedSpan(1000 + late++));
        }
    });

    for (std::size_t i = 0; i < 128; ++i) {
        processor.onEnd(namedSpan(i));
    }
    ASSERT_TRUE(exporter->waitForSpans(128, 5s));
    // 5 arrived during that export: not enough for a batch, so nothing goes out
    // (a wrong worker sends them at once, well within this wait)...
    EXPECT_FALSE(exporter->waitForExportsStarted(2, 300ms));
    // ...until 123 more make the next full batch.
    for (std::size_t i = 128; i < 251; ++i) {
        processor.onEnd(namedSpan(i));
    }
    ASSERT_TRUE(exporter->waitForSpans(256, 5s));
    // The second export adds five more spans, which stay queued, so the recorded sizes end at two
    // full batches.
    EXPECT_EQ(exporter->batchSizes(), (std::vector<std::size_t>{128, 128}));
}

// A flush sends what was queued when it was asked for, not what keeps arriving
// during its own exports, so it ends even under a steady stream.
TEST(BatchSpanProcessorTest, FlushSendsWhatWasQueuedAndStops) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    BatchSpanProcessorOptions options;
    options.scheduleDelay = 1h;
    BatchSpanProcessor processor(exporter, options);
    // Two spans arrive during the flush's own export. They must not appear in the result, which is
    // compared with exactly the first three names.
    exporter->setDuringExport([&processor, late = 0]() mutable {
        processor.onEnd(namedSpan(1000 + late++));
        processor.onEnd(namedSpan(1000 + late++));
    });

    for (std::size_t i = 0; i < 3; ++i) {
        processor.onEnd(namedSpan(i));
    }
    ASSERT_TRUE(processor.forceFlush(5s));
    EXPECT_EQ(names(exporter->spans()), expectedNames(0, 3));
}

// Even while full batches keep coming, a flush is answered once what was
// queued before it has gone out.
TEST(BatchSpanProcessorTest, FlushEndsUnderAStreamOfFullBatches) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    BatchSpanProcessorOptions options;
    options.scheduleDelay = 1h;
    BatchSpanProcessor processor(exporter, options);
    // Each export queues another full batch, so a flush that waited for an empty queue would not
    // finish.
    exporter->setDuringExport([&processor, late = 0]() mutable {
        for (int i = 0; i < 128; ++i) {
            processor.onEnd(namedSpan(1000 + late++));
        }
    });

    for (std::size_t i = 0; i < 128; ++i) {
        processor.onEnd(namedSpan(i));
    }
    ASSERT_TRUE(processor.forceFlush(5s));
    const auto sent = names(exporter->spans());
    // Further batches may have gone out before the flush was answered, so the count is only a
    // lower limit; the queue order still puts the original 128 first.
    ASSERT_GE(sent.size(), 128u);
    EXPECT_EQ(std::vector(sent.begin(), sent.begin() + 128), expectedNames(0, 128));
}

TEST(BatchSpanProcessorTest, FullQueueDropsTheNewestSpansAndCountsThem) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    exporter->hold();
    // Guards the list because the observer is called by the processor, possibly on a thread other
    // than the test's. The list and lock are declared before the processor and so outlive it.
    std::mutex toldLock;
    std::vector<std::uint64_t> told;
    BatchSpanProcessorOptions options;
    // Receives the running total, not the number lost in one go, which is why the last value alone
    // is compared with 10.
    options.droppedSpansObserver = [&](std::uint64_t total) {
        std::lock_guard guard(toldLock);
        told.push_back(total);
    };
    BatchSpanProcessor processor(exporter, options);

    // The first full batch wakes the worker, which then sits in the held export
    // while the queue fills behind it.
    for (std::size_t i = 0; i < 128; ++i) {
        processor.onEnd(namedSpan(i));
    }
    // Without this wait the first 128 spans could still occupy the queue and more than ten would
    // be dropped. Once the export has started they are out of it and 1024 places are free.
    ASSERT_TRUE(exporter->waitForExportsStarted(1, 5s));
    // The first 1024 of these fill the queue; the last ten, 1152 to 1161, find no room.
    for (std::size_t i = 128; i < 128 + 1024 + 10; ++i) {
        processor.onEnd(namedSpan(i));
    }
    EXPECT_EQ(processor.droppedSpanCount(), 10u);

    // The flush below can only succeed once the held export is let go.
    exporter->release();
    ASSERT_TRUE(processor.forceFlush(5s));
    EXPECT_EQ(names(exporter->spans()), expectedNames(0, 128 + 1024));
    std::lock_guard guard(toldLock);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 10u);
}

TEST(BatchSpanProcessorTest, FlushGivesUpAfterItsTimeoutWhileAnExportHangs) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    exporter->hold();
    BatchSpanProcessor processor(exporter);
    processor.onEnd(namedSpan(0));
    // The held export cannot finish, so the flush returns false after its timeout. The span is not
    // lost by that, and the processor stays usable: after the release a second flush succeeds.
    EXPECT_FALSE(processor.forceFlush(100ms));
    exporter->release();
    EXPECT_TRUE(processor.forceFlush(5s));
}

TEST(BatchSpanProcessorTest, ShutdownStopsExportingAndShutsTheExporterDownOnce) {
    auto exporter = std::make_shared<test::RecordingSpanExporter>();
    BatchSpanProcessor processor(exporter);
    processor.shutdown();
    // A span that ends after shutdown is discarded, and neither the flush nor the second shutdown
    // reaches the exporter in a way that changes the counts below. The flush result is left open.
    processor.onEnd(namedSpan(0));
    processor.forceFlush(100ms);
    processor.shutdown();

    EXPECT_TRUE(exporter->spans().empty());
    EXPECT_EQ(exporter->shutdowns(), 1);
}

class SpanBuilderTest : public ::testing::Test {
protected:
    // Members are built in this order because the provider needs the exporter and the tracer comes
    // from the provider.
    std::shared_ptr<test::RecordingSpanExporter> exporter =
        std::make_shared<test::RecordingSpanExporter>();
    TracerProvider provider{Resource{{{"service.name", std::string("quibbet")}}}, exporter};
    Tracer tracer = provider.tracer("scope", "1");

    // Ending a span merely queues it, so the spans are read after a flush. EXPECT is used because
    // a fatal assertion cannot stand in a function that returns a value.
    std::vector<SpanData> flushed() {
        EXPECT_TRUE(provider.forceFlush(5s));
        return exporter->spans();
    }
};

TEST_F(SpanBuilderTest, ChildJoinsItsParentsTraceAndRootsStartNewOnes) {
    auto root = tracer.spanBuilder("root").startSpan();
    auto child = tracer.spanBuilder("child").setParent(root->context()).startSpan();
    auto other = tracer.spanBuilder("other").startSpan();
    const auto now = std::chrono::system_clock::now();
    // The spans end child first, and that is the order in which they are exported. The bindings
    // below rely on it.
    child->end(now);
    root->end(now);
    other->end(now);

    const auto spans = flushed();
    ASSERT_EQ(spans.size(), 3u);
    // std::tie builds a tuple of references, so the three names refer to the vector's elements
    // without copying them.
    const auto& [childData, rootData, otherData] = std::tie(spans[0], spans[1], spans[2]);
    EXPECT_EQ(childData.context.traceId, rootData.context.traceId);
    EXPECT_EQ(childData.parentSpanId, rootData.context.spanId);
    EXPECT_FALSE(rootData.parentSpanId.has_value());
    EXPECT_NE(otherData.context.traceId, rootData.context.traceId);
    // A set drops equal ids, so a size of three proves that they are distinct.
    EXPECT_EQ(std::set<SpanId>(
                  {childData.context.spanId, rootData.context.spanId, otherData.context.spanId})
                  .size(),
              3u);
    for (const auto& span : spans) {
        EXPECT_EQ(span.kind, SpanKind::internal);
        EXPECT_NE(span.context.traceId, TraceId{});
        EXPECT_NE(span.context.spanId, SpanId{});
        ASSERT_NE(span.resource, nullptr);
        EXPECT_EQ(span.scope->name, "scope");
    }
}

TEST_F(SpanBuilderTest, EndsOnceWithItsLastAttributeValuesAndNeverBeforeItsStart) {
    const auto start = std::chrono::system_clock::now();
    auto span = tracer.spanBuilder("timed").setStartTime(start).startSpan();
    span->setAttribute("count", std::int64_t{1});
    span->setAttribute("count", std::int64_t{2});
    span->setStatus(StatusCode::error, "render_failed");
    // An end before the start is raised to the start, so the span gets zero length instead of a
    // negative one.
    span->end(start - 1s);
    // The span has already ended, so this attribute and the second end below change nothing: one
    // span is exported, with its first end time.
    span->setAttribute("late", true);
    span->end(start + 5s);

    const auto spans = flushed();
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].startTime, start);
    EXPECT_EQ(spans[0].endTime, start);
    // Setting a key again replaces its value, leaving one "count" of 2 and not two entries.
    EXPECT_EQ(spans[0].attributes, (std::vector<Attribute>{{"count", std::int64_t{2}}}));
    EXPECT_EQ(spans[0].status, (SpanStatus{StatusCode::error, "render_failed"}));
}

} // namespace
} // namespace quibbet::tracing
