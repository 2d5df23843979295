#pragma once

#include "telemetry/otlp/span_exporter.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace grpc {
class Channel;
class CompletionQueue;
} // namespace grpc

namespace quibbet::tracing {

struct OtlpGrpcExporterOptions {
    std::string host;
    int port = 0;
    bool usesTLS = true;
    // Sent as request metadata on every call. May hold credentials: never
    // logged or kept anywhere but here.
    std::map<std::string, std::string> headers;
    // A call still unanswered after this is abandoned by gRPC.
    std::chrono::milliseconds callDeadline{10000};
    // PEM roots that replace the system trust store. Empty in production;
    // tests use it to trust a certificate of their own.
    std::string trustedRootCertificates;
};

// Sends spans to a trace collector with the OTLP Export call over one gRPC
// channel: TLS with the server certificate and host name verified, or
// plaintext when the configuration allowed it (loopback only); no compression.
// Call completions are delivered by one event-loop thread of its own.
class OtlpGrpcExporter final : public SpanExporter {
public:
    explicit OtlpGrpcExporter(OtlpGrpcExporterOptions options);
    ~OtlpGrpcExporter() override;

    OtlpGrpcExporter(const OtlpGrpcExporter&) = delete;
    OtlpGrpcExporter& operator=(const OtlpGrpcExporter&) = delete;

    // Starts one call and waits for its answer for at most `timeout`; a call
    // not answered by then keeps going in the background until its deadline.
    ExportResult exportSpans(const std::vector<SpanData>& batch,
                             std::chrono::milliseconds timeout) override;
    // Nothing is buffered here.
    bool forceFlush(std::chrono::milliseconds timeout) override;
    void shutdown() override;

    // Closes the channel: no new call starts. Calls in flight either finish
    // (up to their deadline) or, with `cancelCalls`, are cancelled at once.
    // Returns without waiting; later calls only add the cancellation.
    void closeTransport(bool cancelCalls);

    // Waits until the event-loop thread has delivered every outstanding call
    // and stopped. Only after closeTransport.
    void waitForTransport();

private:
    struct PendingCall;

    void runEventLoop();

    const std::map<std::string, std::string> headers_;
    const std::chrono::milliseconds callDeadline_;

    std::mutex mutex_;
    std::condition_variable callFinished_;
    std::shared_ptr<grpc::Channel> channel_;
    std::unique_ptr<grpc::CompletionQueue> queue_;
    struct Stub;
    std::unique_ptr<Stub> stub_;
    std::map<const PendingCall*, std::shared_ptr<PendingCall>> pending_;
    bool closed_ = false;
    bool shutDown_ = false;

    std::mutex joinMutex_;
    std::thread eventLoop_;
};

} // namespace quibbet::tracing
