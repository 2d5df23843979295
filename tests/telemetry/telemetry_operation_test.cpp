/*
 * Checks how an operation turns its begin and end into a single record, handed to an end callback
 * and, if there is a sink, to the span opened there. The tests cover repeated and racing ends,
 * merging of attributes, durations, and the choice of the parent span. Deferred operations are
 * held to the same single delivery but open their span on completion. Delivered shows the
 * callback's side and RecordingTelemetrySink the sink's, so the two can be compared.
 */
#include "telemetry/telemetry_operation.h"

#include "recording_telemetry_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

namespace quibbet {
namespace {

using namespace std::chrono_literals;
using test::RecordingTelemetrySink;

// Collects what the end callback receives, from any thread.
struct Delivered {
    std::mutex mutex;
    std::vector<TelemetryRecord> records;

    // The callback points to this object, so the tests declare Delivered before the operation that
    // uses it. The lock covers writes from several threads; the tests read records directly once
    // those threads have been joined.
    TelemetryRecordHandler handler() {
        return [this](const TelemetryRecord& record) {
            std::lock_guard guard(mutex);
            records.push_back(record);
        };
    }
};

// Starts an operation without a parent operation or parent span. The sink may be null, in which
// case the callback alone gets the record. startedUptime is in seconds on the scale of
// telemetryUptime().
std::shared_ptr<TelemetryOperation> begin(TelemetryEvent event, TelemetryAttributes attributes,
                                          std::shared_ptr<TelemetrySink> sink,
                                          TelemetryRecordHandler onEnd,
                                          std::optional<double> startedUptime = std::nullopt) {
    return std::make_shared<TelemetryOperation>(event, std::move(attributes), std::move(sink),
                                                nullptr, nullptr, std::nullopt, startedUptime,
                                                std::move(onEnd));
}

TEST(TelemetryOperation, EndingTwiceDeliversOneRecordAndOneSpanEnd) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    Delivered delivered;
    auto operation = begin(TelemetryEvent::annotationAdded, {}, sink, delivered.handler());
    operation->end({}, TelemetryFailure::renderFailed);
    // The late end must change nothing: the failure from the first call stays and the tool
    // attribute does not appear.
    operation->end({{TelemetryAttribute::tool, TelemetryValue::string("late")}});

    ASSERT_EQ(delivered.records.size(), 1u);
    EXPECT_EQ(delivered.records[0].failure(), TelemetryFailure::renderFailed);
    EXPECT_FALSE(delivered.records[0].attributes().contains(TelemetryAttribute::tool));
    ASSERT_EQ(sink->spans().size(), 1u);
    // Compares whole records, so the sink and the callback must have received equal contents, not
    // just equally many.
    EXPECT_EQ(sink->endedRecords(), delivered.records);
}

TEST(TelemetryOperation, EndRacingOnTwoThreadsYieldsOneRecord) {
    // Whether the two ends overlap depends on timing, so the race is repeated 200 times with new
    // objects each round.
    for (int round = 0; round < 200; ++round) {
        auto sink = std::make_shared<RecordingTelemetrySink>();
        Delivered delivered;
        auto operation = begin(TelemetryEvent::clipboardCopied, {}, sink, delivered.handler());
        std::barrier start(2);
        auto ender = [&] {
            // Both threads wait here until the other arrives, which brings their end() calls as
            // close together as possible.
            start.arrive_and_wait();
            operation->end();
        };
        std::thread first(ender);
        std::thread second(ender);
        first.join();
        second.join();
        ASSERT_EQ(delivered.records.size(), 1u) << "round " << round;
        ASSERT_EQ(sink->endedRecords().size(), 1u) << "round " << round;
    }
}

TEST(TelemetryOperation, EndAttributesWinAndDurationIsTheMeasuredTime) {
    Delivered delivered;
    // Places the start a quarter of a second in the past, so the measured duration is at least 250
    // ms without the test having to sleep.
    const double startedUptime = telemetryUptime() - 0.25;
    auto operation = begin(TelemetryEvent::toolAction,
                           {{TelemetryAttribute::tool, TelemetryValue::string("arrow")},
                            {TelemetryAttribute::imageWidth, TelemetryValue::integer(640)}},
                           nullptr, delivered.handler(), startedUptime);
    // tool is given at both ends and "line" replaces "arrow", while imageWidth is given at the
    // start alone and stays 640. The 5 passed as duration gives way to the measured value.
    operation->end({{TelemetryAttribute::tool, TelemetryValue::string("line")},
                    {TelemetryAttribute::duration, TelemetryValue::integer(5)}});

    ASSERT_EQ(delivered.records.size(), 1u);
    const TelemetryRecord& record = delivered.records[0];
    const TelemetryAttributes& attributes = record.attributes();
    EXPECT_EQ(attributes.at(TelemetryAttribute::tool), TelemetryValue::string("line"));
    EXPECT_EQ(attributes.at(TelemetryAttribute::imageWidth), TelemetryValue::integer(640));
    const TelemetryValue& duration = attributes.at(TelemetryAttribute::duration);
    // The kind tells the two apart: the value passed in was an integer, the measured one is a real
    // number.
    ASSERT_EQ(duration.kind(), TelemetryValue::Kind::real);
    EXPECT_GE(std::get<double>(duration.payload()), 250.0);
    // The upper limit is loose so that a slow machine still passes; it catches a wrong unit or a
    // wrong starting point.
    EXPECT_LT(std::get<double>(duration.payload()), 60'000.0);
    // The end is derived from the monotonic elapsed time, not from the wall clock.
    const double recordSeconds =
        std::chrono::duration<double>(record.endTime() - record.startTime()).count();
    // The record's length is in seconds and the attribute in milliseconds: 0.25 s times 1000 must
    // match 250.0 to within 1 ms.
    EXPECT_NEAR(recordSeconds * 1000.0, std::get<double>(duration.payload()), 1.0);
}

TEST(TelemetryOperation, WithoutDurationAGivenValueStays) {
    Delivered delivered;
    auto operation = begin(TelemetryEvent::toolAction, {}, nullptr, delivered.handler());
    // The last argument, false, turns the measured duration off, so the caller's integer 5 is kept
    // as it is.
    operation->end({{TelemetryAttribute::duration, TelemetryValue::integer(5)}}, std::nullopt,
                   false);
    ASSERT_EQ(delivered.records.size(), 1u);
    EXPECT_EQ(delivered.records[0].attributes().at(TelemetryAttribute::duration),
              TelemetryValue::integer(5));
}

TEST(TelemetryOperation, AStartInTheFutureOfTheMonotonicClockEndsAtItsStart) {
    Delivered delivered;
    // With a start ten seconds ahead, the elapsed time would be about -10 s. It counts as zero, so
    // the record does not end before it starts and the duration is 0.0.
    auto operation = begin(TelemetryEvent::toolAction, {}, nullptr, delivered.handler(),
                           telemetryUptime() + 10.0);
    operation->end();
    ASSERT_EQ(delivered.records.size(), 1u);
    EXPECT_EQ(delivered.records[0].endTime(), delivered.records[0].startTime());
    EXPECT_EQ(delivered.records[0].attributes().at(TelemetryAttribute::duration),
              TelemetryValue::real(0.0));
}

TEST(TelemetryOperation, DroppedWithoutEndDeliversNothing) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    Delivered delivered;
    // Drops the last reference held by the test. The span was opened at construction, so the sink
    // has seen it begin, but destruction does not count as an end.
    begin(TelemetryEvent::imageOpened, {}, sink, delivered.handler()).reset();
    EXPECT_TRUE(delivered.records.empty());
    ASSERT_EQ(sink->spans().size(), 1u);
    EXPECT_TRUE(sink->endedRecords().empty());
}

TEST(TelemetryOperation, ChildrenUseTheSameSinkUnderTheParentSpan) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    Delivered delivered;
    auto parent = begin(TelemetryEvent::clipboardCopied, {}, sink, delivered.handler());
    // No sink is passed: the child takes it from its parent, which is why its span turns up in the
    // same recording.
    auto child = parent->beginChild(TelemetryEvent::pngRendered, {}, delivered.handler());
    child->end();

    const auto spans = sink->spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0]->parent, nullptr);
    EXPECT_EQ(spans[1]->event, TelemetryEvent::pngRendered);
    // remoteSpan() has to be the very object the sink returned, since the pointers are compared.
    EXPECT_EQ(spans[1]->parent, parent->remoteSpan());
    EXPECT_EQ(spans[1]->ended.size(), 1u);
}

TEST(TelemetryOperation, ParentOperationSpanWinsOverAGivenParentSpan) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    auto parent = begin(TelemetryEvent::canvasSaved, {}, sink, nullptr);
    auto unrelated = sink->begin(TelemetryEvent::toolAction, TelemetryClock::now(), nullptr);
    // Both kinds of parent are given here, an operation and a separate span, and the operation's
    // span must be chosen.
    TelemetryOperation child(TelemetryEvent::pngRendered, {}, sink, parent.get(), unrelated,
                             std::nullopt, std::nullopt, nullptr);
    // back() is the span opened last, which at this point is the child's.
    EXPECT_EQ(sink->spans().back()->parent, parent->remoteSpan());

    // Without a parent operation, the given span is used.
    TelemetryOperation orphan(TelemetryEvent::pngRendered, {}, sink, nullptr, unrelated,
                              std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(sink->spans().back()->parent, unrelated);
}

TEST(DeferredTelemetryOperation, OpensItsSpanOnlyWhenCompletedWithThePastStart) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    Delivered delivered;
    auto parent = begin(TelemetryEvent::clipboardCopied, {}, sink, nullptr);
    const TelemetryTime startedAt = TelemetryClock::now() - 3s;
    // The start is given on both clocks, each moved back three seconds. The record's start is
    // startedAt itself, and its length comes from the uptime.
    DeferredTelemetryOperation deferred(
        TelemetryEvent::annotationOutputSummary,
        {{TelemetryAttribute::summaryCount, TelemetryValue::integer(2)}}, sink,
        parent->remoteSpan(), startedAt, telemetryUptime() - 3.0, delivered.handler());
    // The one span so far is the parent's; constructing the deferred operation has opened none.
    EXPECT_EQ(sink->spans().size(), 1u);

    deferred.complete();
    // A second completion must add neither a record nor a span.
    deferred.complete();

    ASSERT_EQ(delivered.records.size(), 1u);
    const TelemetryRecord& record = delivered.records[0];
    EXPECT_EQ(record.startTime(), startedAt);
    // The tolerance of half a second covers the time the test itself takes between construction
    // and completion.
    EXPECT_NEAR(std::chrono::duration<double>(record.endTime() - record.startTime()).count(), 3.0,
                0.5);
    // Unlike an ordinary end, completion adds no duration attribute; the length shows in the start
    // and end times.
    EXPECT_FALSE(record.attributes().contains(TelemetryAttribute::duration));
    EXPECT_EQ(record.attributes().at(TelemetryAttribute::summaryCount), TelemetryValue::integer(2));

    const auto spans = sink->spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[1]->parent, parent->remoteSpan());
    // The sink must be told the past start, not the moment of completion at which the span was
    // actually opened.
    EXPECT_EQ(sink->beginTimes()[1], startedAt);
    EXPECT_EQ(spans[1]->ended, delivered.records);
}

TEST(DeferredTelemetryOperation, DeferredChildStartsNowUnderTheParentSpan) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    Delivered delivered;
    auto parent = begin(TelemetryEvent::canvasSaved, {}, sink, nullptr);
    // Taken just before the child is created, as the earliest start its record may have.
    const TelemetryTime before = TelemetryClock::now();
    auto deferred =
        parent->deferredChild(TelemetryEvent::annotationOutputSummary, {}, delivered.handler());
    deferred->complete();
    ASSERT_EQ(delivered.records.size(), 1u);
    EXPECT_GE(delivered.records[0].startTime(), before);
    EXPECT_EQ(sink->spans().back()->parent, parent->remoteSpan());
}

TEST(DeferredTelemetryOperation, CompleteRacingOnTwoThreadsYieldsOneRecord) {
    for (int round = 0; round < 200; ++round) {
        Delivered delivered;
        // There is no sink here, so the callback's count alone shows whether completion happened
        // once, and the operation must cope with a null sink.
        DeferredTelemetryOperation deferred(TelemetryEvent::annotationOutputSummary, {}, nullptr,
                                            nullptr, std::nullopt, std::nullopt,
                                            delivered.handler());
        std::barrier start(2);
        auto completer = [&] {
            start.arrive_and_wait();
            // Both threads call complete() on the same object; the one that comes second must find
            // it already completed and deliver nothing.
            deferred.complete();
        };
        std::thread first(completer);
        std::thread second(completer);
        first.join();
        second.join();
        ASSERT_EQ(delivered.records.size(), 1u) << "round " << round;
    }
}

} // namespace
} // namespace quibbet
