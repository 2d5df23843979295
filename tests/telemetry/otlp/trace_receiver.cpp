/*
 * Runs a gRPC trace service inside the process that stores each request with its metadata, then
 * either answers OK or holds the call open. Server threads append to the owner's list under its
 * mutex, while test threads read copies of it or wait for a number of calls. Stopping wakes the
 * held calls before it shuts the server down, and destruction takes the same path.
 */
#include "trace_receiver.h"

#include <stdexcept>

namespace quibbet::test {

namespace collector = opentelemetry::proto::collector::trace::v1;

class TraceReceiver::Service final : public collector::TraceService::Service {
public:
    Service(TraceReceiver& owner, Behaviour behaviour) : owner_(owner), behaviour_(behaviour) {}

    grpc::Status Export(grpc::ServerContext* context,
                        const collector::ExportTraceServiceRequest* request,
                        collector::ExportTraceServiceResponse*) override {
        Received received;
        received.request = *request;
        for (const auto& [key, value] : context->client_metadata()) {
            // gRPC's string references carry a length and need not end in a null byte, so the
            // strings are built from pointer and size. The copies outlive the call.
            received.metadata.emplace(std::string(key.data(), key.size()),
                                      std::string(value.data(), value.size()));
        }
        std::unique_lock lock(owner_.mutex_);
        owner_.received_.push_back(std::move(received));
        owner_.changed_.notify_all();
        if (behaviour_ == Behaviour::neverAnswer) {
            // A client's cancellation does not notify changed_, so the loop looks again every 20
            // ms. Waiting releases the mutex, which lets readers and other calls go on.
            while (!owner_.stopping_ && !context->IsCancelled()) {
                owner_.changed_.wait_for(lock, std::chrono::milliseconds(20));
            }
            return grpc::Status(grpc::StatusCode::UNAVAILABLE, "receiver stopped");
        }
        return grpc::Status::OK;
    }

private:
    TraceReceiver& owner_;
    const Behaviour behaviour_;
};

TraceReceiver::TraceReceiver(Behaviour behaviour,
                             std::shared_ptr<grpc::ServerCredentials> credentials)
    : service_(std::make_unique<Service>(*this, behaviour)) {
    grpc::ServerBuilder builder;
    // Port 0 lets the system pick a free port, which BuildAndStart writes to port_; it stays 0 if
    // binding fails.
    builder.AddListeningPort("127.0.0.1:0", std::move(credentials), &port_);
    builder.RegisterService(service_.get());
    server_ = builder.BuildAndStart();
    if (!server_ || port_ == 0) {
        throw std::runtime_error("trace receiver could not listen on 127.0.0.1");
    }
}

TraceReceiver::~TraceReceiver() {
    stop();
}

std::vector<TraceReceiver::Received> TraceReceiver::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Flattens requests, resources and scopes into one list in order of arrival. It works on the copy
// from received(), so the mutex is not held meanwhile.
std::vector<opentelemetry::proto::trace::v1::Span> TraceReceiver::spans() const {
    std::vector<opentelemetry::proto::trace::v1::Span> spans;
    for (const Received& received : received()) {
        for (const auto& resourceSpans : received.request.resource_spans()) {
            for (const auto& scopeSpans : resourceSpans.scope_spans()) {
                spans.insert(spans.end(), scopeSpans.spans().begin(), scopeSpans.spans().end());
            }
        }
    }
    return spans;
}

bool TraceReceiver::waitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The count is a minimum: waiting for 2 also succeeds with 3 calls. False means the timeout
    // passed first.
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void TraceReceiver::stop() {
    {
        std::lock_guard lock(mutex_);
        // Makes a second call harmless, such as the destructor's after an explicit stop().
        if (stopping_) {
            return;
        }
        stopping_ = true;
    }
    changed_.notify_all();
    // The mutex is already released here, because held calls need it to finish. Calls still open
    // after 200 ms are cancelled.
    server_->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(200));
    server_->Wait();
}

} // namespace quibbet::test
