#include "telemetry/otlp/otlp_grpc_exporter.h"

#include "telemetry/otlp/otlp_export_request.h"

#include "opentelemetry/proto/collector/trace/v1/trace_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <utility>

namespace quibbet::tracing {

namespace collector = opentelemetry::proto::collector::trace::v1;

struct OtlpGrpcExporter::Stub {
    std::unique_ptr<collector::TraceService::Stub> service;
};

struct OtlpGrpcExporter::PendingCall {
    grpc::ClientContext context;
    collector::ExportTraceServiceResponse response;
    grpc::Status status;
    std::unique_ptr<grpc::ClientAsyncResponseReader<collector::ExportTraceServiceResponse>> reader;
    bool finished = false;
};

namespace {

std::shared_ptr<grpc::ChannelCredentials> credentials(const OtlpGrpcExporterOptions& options) {
    if (!options.usesTLS) {
        return grpc::InsecureChannelCredentials();
    }
    // Empty roots make gRPC use the system trust store; the server's name is
    // checked against the target host either way.
    grpc::SslCredentialsOptions ssl;
    ssl.pem_root_certs = options.trustedRootCertificates;
    return grpc::SslCredentials(ssl);
}

// An explicit DNS target, so the host can only ever be resolved as a name or
// an address, never read as another kind of gRPC target.
std::string target(const OtlpGrpcExporterOptions& options) {
    const bool ipv6 = options.host.find(':') != std::string::npos;
    return "dns:///" + (ipv6 ? "[" + options.host + "]" : options.host) + ":" +
           std::to_string(options.port);
}

} // namespace

OtlpGrpcExporter::OtlpGrpcExporter(OtlpGrpcExporterOptions options)
    : headers_(std::move(options.headers)), callDeadline_(options.callDeadline),
      queue_(std::make_unique<grpc::CompletionQueue>()), stub_(std::make_unique<Stub>()) {
    grpc::ChannelArguments arguments;
    arguments.SetCompressionAlgorithm(GRPC_COMPRESS_NONE);
    channel_ = grpc::CreateCustomChannel(target(options), credentials(options), arguments);
    stub_->service = collector::TraceService::NewStub(channel_);
    eventLoop_ = std::thread([this] { runEventLoop(); });
}

OtlpGrpcExporter::~OtlpGrpcExporter() {
    closeTransport(true);
    waitForTransport();
}

ExportResult OtlpGrpcExporter::exportSpans(const std::vector<SpanData>& batch,
                                           std::chrono::milliseconds timeout) {
    if (batch.empty()) {
        return ExportResult::success;
    }
    const collector::ExportTraceServiceRequest request = makeExportRequest(batch);
    auto call = std::make_shared<PendingCall>();
    call->context.set_deadline(std::chrono::system_clock::now() + callDeadline_);
    call->context.set_compression_algorithm(GRPC_COMPRESS_NONE);
    for (const auto& [key, value] : headers_) {
        call->context.AddMetadata(key, value);
    }

    std::unique_lock lock(mutex_);
    if (closed_ || shutDown_) {
        return ExportResult::failure;
    }
    // Started under the lock so that closing can never race a call onto a
    // queue that is shutting down.
    call->reader = stub_->service->AsyncExport(&call->context, request, queue_.get());
    call->reader->Finish(&call->response, &call->status, call.get());
    pending_.emplace(call.get(), call);

    const bool answered = callFinished_.wait_for(lock, timeout, [&] { return call->finished; });
    return answered && call->status.ok() ? ExportResult::success : ExportResult::failure;
}

bool OtlpGrpcExporter::forceFlush(std::chrono::milliseconds) {
    return true;
}

void OtlpGrpcExporter::shutdown() {
    std::lock_guard lock(mutex_);
    shutDown_ = true;
}

void OtlpGrpcExporter::closeTransport(bool cancelCalls) {
    std::lock_guard lock(mutex_);
    if (cancelCalls) {
        for (const auto& [key, call] : pending_) {
            call->context.TryCancel();
        }
    }
    if (closed_) {
        return;
    }
    closed_ = true;
    // Calls in flight keep their own reference to the channel; dropping ours
    // lets it close once they are done.
    stub_->service.reset();
    channel_.reset();
    queue_->Shutdown();
}

void OtlpGrpcExporter::waitForTransport() {
    std::lock_guard lock(joinMutex_);
    if (eventLoop_.joinable()) {
        eventLoop_.join();
    }
}

void OtlpGrpcExporter::runEventLoop() {
    void* tag = nullptr;
    bool ok = false;
    // Next returns false only once the queue was shut down and drained.
    while (queue_->Next(&tag, &ok)) {
        std::lock_guard lock(mutex_);
        const auto found = pending_.find(static_cast<const PendingCall*>(tag));
        if (found != pending_.end()) {
            found->second->finished = true;
            pending_.erase(found);
        }
        callFinished_.notify_all();
    }
}

} // namespace quibbet::tracing
