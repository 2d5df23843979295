/*
 * Exports spans over real TLS connections to a receiver in the same process, using certificates
 * made for each test. The first test takes the whole path through the adapter, from a recorded
 * event to the span that arrives. The second drives the exporter directly against servers whose
 * certificates must be rejected, and checks both the result and that no request got through.
 */
#include "test_certificates.h"
#include "test_main_thread.h"
#include "trace_receiver.h"

#include "telemetry/otlp/open_telemetry_adapter.h"
#include "telemetry/otlp/otlp_grpc_exporter.h"

#include <gtest/gtest.h>

#include <future>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<grpc::ServerCredentials>
serverCredentials(const test::TestCertificateAuthority::ServerIdentity& identity) {
    grpc::SslServerCredentialsOptions options;
    // The gRPC pair takes the private key first and the certificate second, the reverse of the
    // order in ServerIdentity.
    options.pem_key_cert_pairs.push_back({identity.privateKeyPem, identity.certificatePem});
    return grpc::SslServerCredentials(options);
}

tracing::SpanData someSpan() {
    tracing::SpanData span;
    span.context = {tracing::randomTraceId(), tracing::randomSpanId()};
    span.name = "app_started";
    span.startTime = span.endTime = std::chrono::system_clock::now();
    return span;
}

TEST(TlsExportTest, AdapterSendsOverTlsToACollectorTrustedThroughTheGivenRoot) {
    const test::TestCertificateAuthority authority("Quibbet test root");
    test::TraceReceiver receiver(test::TraceReceiver::Behaviour::answer,
                                 serverCredentials(authority.issueServerCertificate("localhost")));
    test::TestMainThread mainThread;

    // The URL says localhost because that is the name in the server certificate, and the root
    // passed in is the one that signed it; a mismatch in either would stop the export.
    auto adapter = OpenTelemetryAdapter::configured(
        {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://localhost:" + std::to_string(receiver.port())}},
        {}, false, {mainThread.scheduler(), {}, authority.rootCertificatePem(), {}});
    ASSERT_NE(adapter, nullptr);
    const auto now = TelemetryClock::now();
    adapter->record(TelemetryRecord(TelemetryEvent::appStarted, now, now, {}, std::nullopt));
    std::promise<void> done;
    // The receiver is examined only after shutdown has reported completion through its callback,
    // with five seconds as the limit.
    adapter->shutdown([&] { done.set_value(); });
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);

    ASSERT_EQ(receiver.spans().size(), 1u);
    EXPECT_EQ(receiver.spans()[0].name(), "app_started");

    // Gives other holders up to 500 times 10 ms, about five seconds, to let go of the adapter
    // while mainThread and receiver still exist. The scheduler handed to the adapter points into
    // mainThread.
    std::weak_ptr<OpenTelemetryAdapter> weak = adapter;
    adapter.reset();
    for (int i = 0; i < 500 && !weak.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
}

TEST(TlsExportTest, RefusesCollectorsThatFailVerification) {
    const test::TestCertificateAuthority trusted("Quibbet test root");
    const test::TestCertificateAuthority stranger("Someone else's root");
    // Each case breaks one condition and keeps the other: the first has the right root but the
    // wrong host name, the second the right name but the wrong root.
    struct {
        const char* name;
        test::TestCertificateAuthority::ServerIdentity identity;
    } const cases[] = {
        {"certificate for another host name", trusted.issueServerCertificate("collector.invalid")},
        {"certificate from an untrusted root", stranger.issueServerCertificate("localhost")},
    };
    for (const auto& c : cases) {
        test::TraceReceiver receiver(test::TraceReceiver::Behaviour::answer,
                                     serverCredentials(c.identity));
        tracing::OtlpGrpcExporterOptions options;
        options.host = "localhost";
        options.port = receiver.port();
        options.usesTLS = true;
        options.trustedRootCertificates = trusted.rootCertificatePem();
        tracing::OtlpGrpcExporter exporter(options);

        EXPECT_EQ(exporter.exportSpans({someSpan()}, 5s), tracing::ExportResult::failure) << c.name;
        // An empty list shows that the call failed before any request reached the service, not
        // because of an answer from it.
        EXPECT_TRUE(receiver.received().empty()) << c.name;
    }
}

} // namespace
} // namespace quibbet
