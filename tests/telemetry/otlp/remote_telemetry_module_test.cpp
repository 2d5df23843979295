// The remote-telemetry module as the application loads it: found along its
// search paths, its factory making a sink that sends to the collector, and a
// clear line when no module loads. A test binary of its own that links none
// of the exporter: the module must bring all of it (and protobuf refuses the
// same messages registered twice in one process).
#include "test_main_thread.h"

#include "telemetry/otlp/remote_telemetry_module.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <unistd.h>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

// A collector that only listens: what a gRPC client sends first on a
// connection is the HTTP/2 preface.
class ListeningCollector {
public:
    ListeningCollector() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(fd_, 4), 0);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ListeningCollector() { close(fd_); }
    int port() const { return port_; }

    // The first bytes of the first connection within `timeout`.
    std::string firstBytes(std::chrono::milliseconds timeout) {
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, int(timeout.count())) != 1) {
            return {};
        }
        const int connection = accept(fd_, nullptr, nullptr);
        std::string bytes;
        char buffer[64];
        pollfd reading{connection, POLLIN, 0};
        while (bytes.size() < 24 && poll(&reading, 1, int(timeout.count())) == 1) {
            const ssize_t n = read(connection, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            bytes.append(buffer, std::size_t(n));
        }
        close(connection);
        return bytes;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct Logged {
    std::vector<std::string> lines;
    TelemetryLog log() {
        return [this](std::string_view category, std::string_view message) {
            EXPECT_EQ(category, telemetryLogCategory);
            lines.emplace_back(message);
        };
    }
};

TEST(RemoteTelemetryModuleTest, TheBuiltModuleMakesASinkThatSendsToTheCollector) {
    ListeningCollector collector;
    test::TestMainThread mainThread;
    Logged logged;
    RemoteTelemetryFactory* make = RemoteTelemetryModule::load(
        {"/nonexistent/" + std::string(RemoteTelemetryModule::fileName), QUIBBET_TELEMETRY_MODULE},
        logged.log());
    ASSERT_NE(make, nullptr);
    EXPECT_TRUE(logged.lines.empty());

    std::shared_ptr<RemoteTelemetry> sink = make(
        {{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://127.0.0.1:" + std::to_string(collector.port())}},
        {"2.4.1", "317"}, false, {mainThread.scheduler(), logged.log(), {}, {}});
    ASSERT_NE(sink, nullptr);
    const auto t0 = TelemetryClock::now();
    sink->begin(TelemetryEvent::canvasSaved, t0, nullptr)
        ->end(TelemetryRecord(TelemetryEvent::canvasSaved, t0, t0 + 2ms, {}, std::nullopt));
    std::promise<void> done;
    sink->shutdown([&] { done.set_value(); });
    EXPECT_EQ(collector.firstBytes(5s).substr(0, 24), "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n");
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    std::weak_ptr<RemoteTelemetry> weak = sink;
    sink.reset();
    for (int i = 0; i < 500 && !weak.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }

    // Invalid settings are reported by the module's factory, as before.
    EXPECT_EQ(make({{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://collector.example:4317"}}, {}, false,
                   {mainThread.scheduler(), logged.log(), {}, {}}),
              nullptr);
    EXPECT_EQ(logged.lines,
              std::vector<std::string>{std::string(invalidTelemetryConfigurationMessage)});
}

TEST(RemoteTelemetryModuleTest, NoModuleThatLoadsIsOneLineSayingWhy) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quibbet-module-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string notALibrary = (folder / RemoteTelemetryModule::fileName).string();
    std::ofstream(notALibrary) << "not a shared object";
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::string reasonHolds;
    };
    const Case cases[] = {
        {"missing", {(folder / "absent.so").string()}, "absent.so"},
        {"not a library", {notALibrary}, notALibrary},
        // A library every system has, found by its name.
        {"no entry point", {"libm.so.6"}, RemoteTelemetryModule::entryPoint},
        {"the first that loads counts",
         {(folder / "absent.so").string(), notALibrary},
         notALibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logged logged;
        EXPECT_EQ(RemoteTelemetryModule::load(c.paths, logged.log()), nullptr);
        ASSERT_EQ(logged.lines.size(), 1u);
        EXPECT_EQ(logged.lines[0].rfind(RemoteTelemetryModule::notLoadedMessage, 0), 0u)
            << logged.lines[0];
        EXPECT_NE(logged.lines[0].find(c.reasonHolds), std::string::npos) << logged.lines[0];
    }
    std::filesystem::remove_all(folder);
}

TEST(RemoteTelemetryModuleTest, IsLookedForUnderLibBesideBinThenBesideTheProgram) {
    EXPECT_EQ(RemoteTelemetryModule::searchPaths("/opt/q/bin"),
              (std::vector<std::string>{"/opt/q/bin/../lib/quibbet/libquibbet_remote_telemetry.so",
                                        "/opt/q/bin/libquibbet_remote_telemetry.so"}));
}

TEST(RemoteTelemetryModuleTest, IsNeededOnlyWhenTheSettingsNameACollector) {
    struct Case {
        const char* name;
        TelemetrySettings settings;
        bool isGallery;
        bool needed;
    };
    const Case cases[] = {
        {"no settings", {}, false, false},
        {"a collector",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example:4317"}},
         false,
         true},
        {"an empty endpoint", {{"OTEL_EXPORTER_OTLP_ENDPOINT", ""}}, false, false},
        {"switched off",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example"},
          {"OTEL_SDK_DISABLED", "true"}},
         false,
         false},
        {"the gallery",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example"}},
         true,
         false},
        // The module's factory says that it is invalid.
        {"an invalid endpoint", {{"OTEL_EXPORTER_OTLP_ENDPOINT", "ftp://collector"}}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteTelemetryModule::isNeeded(c.settings, c.isGallery), c.needed) << c.name;
    }
}

} // namespace
} // namespace quibbet
