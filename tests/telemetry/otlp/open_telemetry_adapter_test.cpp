/*
 * Runs the telemetry adapter against a receiver inside the test process and checks what arrives
 * over the wire. Spans are begun and ended, or recorded in one go, then the adapter is shut down
 * so that they are sent, and only after that are the receiver's requests read. Other tests look at
 * the resource, at settings that must yield no adapter, and at a queue that overflows. Adapters
 * finish in the background, so tests that start one wait for its last reference to go before the
 * receiver and the captured locals are destroyed.
 */
#include "test_main_thread.h"
#include "trace_receiver.h"

#include "telemetry/otlp/open_telemetry_adapter.h"
#include "telemetry/otlp/open_telemetry_span.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace quibbet {
namespace {

using namespace std::chrono_literals;
namespace otlp = opentelemetry::proto;

// Exported times are unsigned nanoseconds since the epoch, so expected times are brought to that
// form. A time before the epoch would wrap around to a huge number.
std::uint64_t unixNanoseconds(TelemetryTime time) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

// The result points into the vector passed in, so the caller must keep that vector alive and
// unchanged. The first match wins, and null means that no span has the name.
const otlp::trace::v1::Span* spanNamed(const std::vector<otlp::trace::v1::Span>& spans,
                                       const std::string& name) {
    for (const auto& span : spans) {
        if (span.name() == name) {
            return &span;
        }
    }
    return nullptr;
}

// Makes attributes findable by key, whatever their order on the wire. A repeated key would keep
// its last value only, so the size of the map counts distinct keys.
std::map<std::string, otlp::common::v1::AnyValue> attributesOf(const otlp::trace::v1::Span& span) {
    std::map<std::string, otlp::common::v1::AnyValue> attributes;
    for (const auto& attribute : span.attributes()) {
        attributes[attribute.key()] = attribute.value();
    }
    return attributes;
}

// Upper-case hexadecimal 8-4-4-4-12 with the version 4 and RFC 4122 variant digits.
bool isUpperCaseUuidVersion4(const std::string& text) {
    // That is 32 digits and 4 hyphens. Checking the length first also keeps the fixed positions
    // read below in range.
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    // Position 14 opens the third group and holds the version. Position 19 opens the fourth and
    // holds the variant, whose two top bits are 1 and 0, which leaves 8, 9, A or B.
    return text[14] == '4' && std::string("89AB").find(text[19]) != std::string::npos;
}

// A span the adapter did not make, used to offer it a parent that it cannot link to.
class SomeOtherSpan final : public TelemetrySpan {
public:
    void end(const TelemetryRecord&) override {}
};

// An adapter talking to an in-process receiver. Its shutdown flushes at once,
// so tests see what was sent without waiting for the two-second schedule.
class AdapterExportTest : public ::testing::Test {
protected:
    test::TraceReceiver receiver;
    test::TestMainThread mainThread;

    std::shared_ptr<OpenTelemetryAdapter> makeAdapter(TelemetrySettings extra = {}) {
        TelemetrySettings settings = {
            {"OTEL_EXPORTER_OTLP_ENDPOINT", "http://127.0.0.1:" + std::to_string(receiver.port())}};
        settings.merge(extra);
        return OpenTelemetryAdapter::configured(settings, {"2.4.1", "317"}, false,
                                                {mainThread.scheduler(), {}, {}, {}});
    }

    // Takes the caller's pointer by reference because it has to give up that reference too. Read
    // the receiver only after this returns. If the callback does not come within 5 seconds, the
    // assertion leaves this helper but not the test that called it.
    void shutDown(std::shared_ptr<OpenTelemetryAdapter>& adapter) {
        std::promise<void> done;
        adapter->shutdown([&] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
        // Let the background shutdown finish before the receiver goes away.
        std::weak_ptr<OpenTelemetryAdapter> weak = adapter;
        // The weak pointer cannot expire while this reference exists, so the reset has to come
        // before the loop. The loop then waits at most 500 times 10 ms, about 5 seconds, and ends
        // early once the adapter is gone.
        adapter.reset();
        for (int i = 0; i < 500 && !weak.expired(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
};

TEST_F(AdapterExportTest, SpansCarryTheRecordsNamesAttributesStatusParentsAndTimes) {
    auto adapter = makeAdapter();
    ASSERT_NE(adapter, nullptr);

    // Times are chosen rather than measured, so that the exported values can be compared exactly.
    const auto t0 = TelemetryClock::now() - 10s;
    const auto parent = adapter->begin(TelemetryEvent::clipboardCopied, t0, nullptr);
    const auto child = adapter->begin(TelemetryEvent::pngRendered, t0 + 1ms, parent);
    const auto orphan =
        adapter->begin(TelemetryEvent::canvasSaved, t0, std::make_shared<SomeOtherSpan>());

    // The duration of 39.5 differs from the 39 ms between start and end on purpose of the check
    // below: the attribute must arrive as given, not worked out from the times.
    child->end(TelemetryRecord(TelemetryEvent::pngRendered, t0 + 1ms, t0 + 40ms,
                               {{TelemetryAttribute::imageWidth, TelemetryValue::integer(640)},
                                {TelemetryAttribute::duration, TelemetryValue::real(39.5)},
                                {TelemetryAttribute::imageChanged, TelemetryValue::boolean(true)},
                                {TelemetryAttribute::tool, TelemetryValue::string("arrow")}},
                               TelemetryFailure::renderFailed));
    parent->end(TelemetryRecord(TelemetryEvent::clipboardCopied, t0, t0 + 50ms,
                                {{TelemetryAttribute::copyMode, TelemetryValue::string("image")}},
                                std::nullopt));
    orphan->end(TelemetryRecord(TelemetryEvent::canvasSaved, t0, t0 + 2ms, {}, std::nullopt));
    // Gives both times at once, with no begin() and no parent.
    adapter->record(
        TelemetryRecord(TelemetryEvent::imageOpened, t0 + 3ms, t0 + 9ms, {}, std::nullopt));
    shutDown(adapter);

    const auto spans = receiver.spans();
    ASSERT_EQ(spans.size(), 4u);
    const auto* copy = spanNamed(spans, "clipboard.copy");
    const auto* render = spanNamed(spans, "image.render_png");
    const auto* save = spanNamed(spans, "canvas.save");
    const auto* open = spanNamed(spans, "image.open");
    // The lookups are by name, so the order of arrival does not matter. This must hold before any
    // of the pointers is followed.
    ASSERT_TRUE(copy && render && save && open);

    const auto renderAttributes = attributesOf(*render);
    // Four attributes were passed in, and the failure adds error_category as the fifth.
    ASSERT_EQ(renderAttributes.size(), 5u);
    // A protobuf getter returns a default such as 0 when the value holds another type, so a match
    // with a nonzero number also proves the type.
    EXPECT_EQ(renderAttributes.at("image_width").int_value(), 640);
    EXPECT_EQ(renderAttributes.at("duration_ms").double_value(), 39.5);
    EXPECT_TRUE(renderAttributes.at("image_changed").bool_value());
    EXPECT_EQ(renderAttributes.at("image_changed").value_case(),
              otlp::common::v1::AnyValue::kBoolValue);
    EXPECT_EQ(renderAttributes.at("tool").string_value(), "arrow");
    EXPECT_EQ(renderAttributes.at("error_category").string_value(), "render_failed");
    EXPECT_EQ(render->status().code(), otlp::trace::v1::Status::STATUS_CODE_ERROR);
    EXPECT_EQ(render->status().message(), "render_failed");

    EXPECT_EQ(attributesOf(*copy).at("copy_mode").string_value(), "image");
    // A record without a failure gets an OK status and no error attribute at all, not an empty
    // one.
    EXPECT_EQ(attributesOf(*copy).count("error_category"), 0u);
    EXPECT_EQ(copy->status().code(), otlp::trace::v1::Status::STATUS_CODE_OK);
    EXPECT_TRUE(attributesOf(*open).empty());

    // A child shares its parent's trace and names the parent's span id. The unlinked span starts a
    // trace of its own instead.
    EXPECT_EQ(render->trace_id(), copy->trace_id());
    EXPECT_EQ(render->parent_span_id(), copy->span_id());
    EXPECT_TRUE(copy->parent_span_id().empty());
    EXPECT_TRUE(save->parent_span_id().empty()); // a parent of another kind is ignored
    EXPECT_NE(save->trace_id(), copy->trace_id());
    EXPECT_TRUE(open->parent_span_id().empty());

    EXPECT_EQ(render->start_time_unix_nano(), unixNanoseconds(t0 + 1ms));
    EXPECT_EQ(render->end_time_unix_nano(), unixNanoseconds(t0 + 40ms));
    EXPECT_EQ(open->start_time_unix_nano(), unixNanoseconds(t0 + 3ms));
    EXPECT_EQ(open->end_time_unix_nano(), unixNanoseconds(t0 + 9ms));
    for (const auto& span : spans) {
        EXPECT_EQ(span.kind(), otlp::trace::v1::Span::SPAN_KIND_INTERNAL);
        // Ids travel as raw bytes, not as hexadecimal text: 16 for a trace and 8 for a span.
        EXPECT_EQ(span.trace_id().size(), 16u);
        EXPECT_EQ(span.span_id().size(), 8u);
    }
}

TEST_F(AdapterExportTest, ResourceHoldsExactlyItsSevenAttributesAndScopeItsName) {
    auto adapter = makeAdapter();
    ASSERT_NE(adapter, nullptr);
    adapter->record(TelemetryRecord(TelemetryEvent::appStarted, TelemetryClock::now(),
                                    TelemetryClock::now(), {}, std::nullopt));
    shutDown(adapter);

    const auto received = receiver.received();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].request.resource_spans_size(), 1);
    const auto& resourceSpans = received[0].request.resource_spans(0);
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const auto& attribute : resourceSpans.resource().attributes()) {
        // The type is checked first because string_value() on another type would only give an
        // empty string.
        ASSERT_EQ(attribute.value().value_case(), otlp::common::v1::AnyValue::kStringValue)
            << attribute.key();
        attributes.emplace_back(attribute.key(), attribute.value().string_value());
    }
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // The count has to be settled before the first six are copied out below, as that range would
    // otherwise run past the end.
    ASSERT_EQ(attributes.size(), 7u);
    // Compared as a list, so the order counts as well as the values. The version and build are
    // those given in makeAdapter(), and os.version must equal the release of the kernel running
    // the test.
    const std::vector<std::pair<std::string, std::string>> expectedPrefix = {
        {"service.name", "quibbet"},   {"service.version", "2.4.1"},
        {"app.build", "317"},          {"os.type", "linux"},
        {"os.version", names.release}, {"deployment.environment.name", "release"}};
    EXPECT_EQ(std::vector(attributes.begin(), attributes.begin() + 6), expectedPrefix);
    // The session id differs from one resource to the next, so only its key and its form can be
    // checked.
    EXPECT_EQ(attributes[6].first, "session.id");
    EXPECT_TRUE(isUpperCaseUuidVersion4(attributes[6].second)) << attributes[6].second;

    ASSERT_EQ(resourceSpans.scope_spans_size(), 1);
    EXPECT_EQ(resourceSpans.scope_spans(0).scope().name(), "com.quibbet.annotation");
    EXPECT_EQ(resourceSpans.scope_spans(0).scope().version(), "1");
}

TEST_F(AdapterExportTest, HeadersArriveAsMetadataOnEveryCall) {
    // The setting holds two comma-separated pairs. The first must arrive with its name in lower
    // case, as gRPC metadata requires, and with %20 decoded to a space.
    auto adapter = makeAdapter({{"OTEL_EXPORTER_OTLP_HEADERS", "Api-Key=abc%20123,tenant=acme"}});
    ASSERT_NE(adapter, nullptr);
    adapter->record(TelemetryRecord(TelemetryEvent::appStarted, TelemetryClock::now(),
                                    TelemetryClock::now(), {}, std::nullopt));
    shutDown(adapter);

    const auto received = receiver.received();
    ASSERT_EQ(received.size(), 1u);
    const auto& metadata = received[0].metadata;
    // Metadata may hold a key more than once, so the count shows that the header was sent exactly
    // once and that find() has something to return.
    ASSERT_EQ(metadata.count("api-key"), 1u);
    EXPECT_EQ(metadata.find("api-key")->second, "abc 123");
    ASSERT_EQ(metadata.count("tenant"), 1u);
    EXPECT_EQ(metadata.find("tenant")->second, "acme");
    EXPECT_EQ(metadata.count("grpc-encoding"), 0u); // no compression
}

TEST(TelemetryResourceTest, MissingVersionsAreUnknownAndEachResourceHasItsOwnSession) {
    const auto first = makeTelemetryResource({});
    const auto second = makeTelemetryResource({});
    ASSERT_EQ(first.attributes.size(), 7u);
    // Positions matter here: 1 is the version, 2 the build and 6 the session id, in the order that
    // the test above pins down.
    EXPECT_EQ(first.attributes[1], (tracing::Attribute{"service.version", std::string("unknown")}));
    EXPECT_EQ(first.attributes[2], (tracing::Attribute{"app.build", std::string("unknown")}));
    EXPECT_NE(first.attributes[6], second.attributes[6]);
}

TEST(OpenTelemetryAdapterConfiguredTest, InvalidSettingsLogOnceAndMissingOnesSilently) {
    // Each case must yield no adapter. Only settings that are present but unusable give a line;
    // absent settings, the disabling switch and gallery mode stay quiet.
    struct {
        const char* name;
        TelemetrySettings settings;
        bool isGallery;
        int expectedLines;
    } const cases[] = {
        {"invalid endpoint",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://203.0.113.9:4317"}},
         false,
         1},
        {"invalid headers",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"},
          {"OTEL_EXPORTER_OTLP_HEADERS", "authorization=s3cret,"}},
         false,
         1},
        {"no settings", {}, false, 0},
        {"disabled",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"},
          {"OTEL_SDK_DISABLED", "true"}},
         false,
         0},
        {"gallery", {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"}}, true, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> lines;
        const auto adapter = OpenTelemetryAdapter::configured(
            c.settings, {}, c.isGallery,
            {[](std::chrono::milliseconds, std::function<void()>) {},
             [&](std::string_view category, std::string_view message) {
                 lines.emplace_back(category, message);
             },
             {},
             {}});
        EXPECT_EQ(adapter, nullptr) << c.name;
        // Compared as an exact number, so a second line for the same bad settings would fail too.
        // The case name tells which row of the table went wrong.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.expectedLines)) << c.name;
        for (const auto& [category, message] : lines) {
            EXPECT_EQ(category, "com.quibbet.annotation.telemetry");
            // The whole text is compared, so a line that quoted the endpoint or a header value
            // would not pass.
            EXPECT_EQ(
                message,
                "Remote telemetry configuration is invalid; export disabled for this launch.");
        }
    }
}

// While the collector hangs, the first batch is stuck in its call and the queue
// behind it fills up; the spans that no longer fit are counted in a warning
// that says nothing about what they held.
TEST(OpenTelemetryAdapterDropTest, DroppedSpansAreCountedInOneWarning) {
    test::TraceReceiver receiver(test::TraceReceiver::Behaviour::neverAnswer);
    test::TestMainThread mainThread;
    // The warning callback may run on another thread while the test waits, so the list is touched
    // only under this lock. The lock, the condition and the list are declared before the adapter
    // because the callback refers to them.
    std::mutex linesLock;
    std::condition_variable linesChanged;
    std::vector<std::pair<std::string, std::string>> warnings;
    auto adapter = OpenTelemetryAdapter::configured(
        {{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://127.0.0.1:" + std::to_string(receiver.port())}},
        {}, false,
        {mainThread.scheduler(), {}, {}, [&](std::string_view category, std::string_view message) {
             std::lock_guard guard(linesLock);
             warnings.emplace_back(category, message);
             linesChanged.notify_all();
         }});
    ASSERT_NE(adapter, nullptr);
    const auto record = [&] {
        // The attribute value is easy to recognise, and the exact comparison of the warning below
        // fails if it ever turns up there.
        adapter->record(TelemetryRecord(
            TelemetryEvent::toolAction, TelemetryClock::now(), TelemetryClock::now(),
            {{TelemetryAttribute::tool, TelemetryValue::string("private-tool")}}, std::nullopt));
    };

    for (int i = 0; i < 128; ++i) {
        record();
    }
    // The first 128 spans must have left the queue for the hanging call before more are added. If
    // they were still queued, 128 + 1027 - 1024 = 131 spans would not fit instead of 3.
    ASSERT_TRUE(receiver.waitForCalls(1, 5s));
    // The queue has room for 1024 spans, so the last three are dropped.
    for (int i = 0; i < 1024 + 3; ++i) {
        record();
    }
    {
        std::unique_lock lock(linesLock);
        // The predicate is tested before the first wait, so a warning that came earlier is not
        // missed, and a wake-up without one does not end the wait.
        ASSERT_TRUE(linesChanged.wait_for(lock, 10s, [&] { return !warnings.empty(); }));
        // One entry with the number 3 shows that the drops were gathered into a single line rather
        // than told one by one.
        EXPECT_EQ(warnings, (std::vector<std::pair<std::string, std::string>>{
                                {"com.quibbet.annotation.telemetry",
                                 "Remote telemetry queue was full; dropped 3 spans."}}));
    }

    // An ordinary shutdown would try to flush to a receiver that never answers, so the adapter is
    // ended through this call instead.
    adapter->discardAndShutdown();
    std::weak_ptr<OpenTelemetryAdapter> weak = adapter;
    adapter.reset();
    for (int i = 0; i < 500 && !weak.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    // The shared helper merely waits; here an adapter still alive after about 5 seconds is a
    // failure, even though its call was never answered.
    ASSERT_TRUE(weak.expired());
}

} // namespace
} // namespace quibbet
