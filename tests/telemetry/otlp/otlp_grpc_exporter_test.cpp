#include "trace_receiver.h"

#include "telemetry/otlp/otlp_grpc_exporter.h"

#include <gtest/gtest.h>

namespace quibbet::tracing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

SpanData someSpan() {
    SpanData span;
    span.context = {randomTraceId(), randomSpanId()};
    span.name = "tool_action";
    span.startTime = span.endTime = std::chrono::system_clock::now();
    return span;
}

OtlpGrpcExporterOptions plaintextTo(int port) {
    OtlpGrpcExporterOptions options;
    options.host = "127.0.0.1";
    options.port = port;
    options.usesTLS = false;
    return options;
}

TEST(OtlpGrpcExporterTest, StopsWaitingAtItsTimeoutAndCancelsCallsInFlightOnClose) {
    test::TraceReceiver receiver(test::TraceReceiver::Behaviour::neverAnswer);
    OtlpGrpcExporter exporter(plaintextTo(receiver.port()));

    EXPECT_EQ(exporter.exportSpans({someSpan()}, 200ms), ExportResult::failure);
    ASSERT_TRUE(receiver.waitForCalls(1, 5s));

    // The unanswered call would otherwise run to its ten-second deadline.
    const auto closing = Clock::now();
    exporter.closeTransport(true);
    exporter.waitForTransport();
    EXPECT_LT(Clock::now() - closing, 5s);

    EXPECT_EQ(exporter.exportSpans({someSpan()}, 1s), ExportResult::failure);
    EXPECT_EQ(receiver.received().size(), 1u);
}

TEST(OtlpGrpcExporterTest, UnreachableCollectorFailsWithoutWaitingForTheTimeout) {
    int port = 0;
    {
        test::TraceReceiver stopped;
        port = stopped.port();
    }
    OtlpGrpcExporter exporter(plaintextTo(port));
    const auto start = Clock::now();
    EXPECT_EQ(exporter.exportSpans({someSpan()}, 20s), ExportResult::failure);
    EXPECT_LT(Clock::now() - start, 10s);
}

TEST(OtlpGrpcExporterTest, ShutdownRefusesFurtherExports) {
    test::TraceReceiver receiver;
    OtlpGrpcExporter exporter(plaintextTo(receiver.port()));
    EXPECT_EQ(exporter.exportSpans({someSpan()}, 5s), ExportResult::success);
    exporter.shutdown();
    EXPECT_EQ(exporter.exportSpans({someSpan()}, 5s), ExportResult::failure);
    EXPECT_EQ(receiver.received().size(), 1u);
}

} // namespace
} // namespace quibbet::tracing
