#pragma once

#include "opentelemetry/proto/collector/trace/v1/trace_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quibbet::test {

// A trace collector inside the test process, on 127.0.0.1 and a free port. It
// keeps every request with its metadata; one that never answers stands in for
// a collector that hangs.
class TraceReceiver {
public:
    enum class Behaviour { answer, neverAnswer };

    struct Received {
        opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest request;
        std::multimap<std::string, std::string> metadata;
    };

    explicit TraceReceiver(
        Behaviour behaviour = Behaviour::answer,
        std::shared_ptr<grpc::ServerCredentials> credentials = grpc::InsecureServerCredentials());
    ~TraceReceiver();

    int port() const { return port_; }

    std::vector<Received> received() const;
    std::vector<opentelemetry::proto::trace::v1::Span> spans() const;
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout) const;

    // Ends every call still waiting for an answer and stops the server.
    void stop();

private:
    class Service;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Received> received_;
    bool stopping_ = false;

    std::unique_ptr<Service> service_;
    std::unique_ptr<grpc::Server> server_;
    int port_ = 0;
};

} // namespace quibbet::test
