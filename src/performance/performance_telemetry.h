#pragma once

#include "performance/performance_snapshot.h"
#include "telemetry/revocable_telemetry_sink.h"
#include "telemetry/telemetry_operation.h"

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace quibbet {

class LocalPerformanceLog;
class StallMonitor;

// The application's one telemetry entry point. Every record goes to a small local
// log of JSON lines (whatever the user's analytics choice) and, while one is
// attached, to a remote sink. Record functions and operations may be used from
// any thread and never block on the file system or fail: a log that fails
// switches itself off for the rest of the launch.
//
// The application uses shared(); tests make their own instance with a log in a
// folder of their choosing and hand it to the code under test.
class PerformanceTelemetry {
public:
    static constexpr std::int64_t defaultMaximumFileBytes = 0x200000; // 2 MiB

    struct Options {
        // Default: defaultLogFolder() / "performance.jsonl".
        std::optional<std::filesystem::path> fileURL = std::nullopt;
        // Size limit of one log file. Default 2 MiB; anything below 1 becomes 1.
        std::optional<std::int64_t> maximumFileBytes = std::nullopt;
        // Attached at once, as if given to configure().
        std::shared_ptr<TelemetrySink> sink = nullptr;
        // Seconds on a monotonic clock for "uptime_ms" and the stall monitor.
        // Default: telemetryUptime().
        std::function<double()> uptime = nullptr;
    };

    PerformanceTelemetry();
    explicit PerformanceTelemetry(Options options);
    // Writes out what was already handed over; stops the stall monitor. Must run
    // on the main thread once start() has.
    ~PerformanceTelemetry();

    PerformanceTelemetry(const PerformanceTelemetry&) = delete;
    PerformanceTelemetry& operator=(const PerformanceTelemetry&) = delete;

    // The one instance of the application, made on first use with the defaults.
    static PerformanceTelemetry& shared();

    // $XDG_STATE_HOME/quibbet/logs, or ~/.local/state/quibbet/logs when that is
    // unset or not absolute.
    static std::filesystem::path defaultLogFolder();

    const std::filesystem::path& fileURL() const;
    // The one older generation: the log's name with ".1".
    const std::filesystem::path& rotatedFileURL() const;
    std::int64_t maximumFileBytes() const;

    // Once per launch, on the main thread (later calls do nothing): prepares the
    // log files, records "app_started" and starts the stall monitor.
    void start();

    // Attaches a remote sink, wrapped afresh so that it can be cut off, or
    // detaches with nullptr. The previous wrapper is revoked first: once this
    // returns, nothing more reaches the previous sink.
    void configure(std::shared_ptr<TelemetrySink> sink);

    // Begins a timed operation on the attached sink (if any). Its attributes are
    // the snapshot's, overridden by `attributes`; its record goes to the local log
    // when it ends.
    std::shared_ptr<TelemetryOperation> beginOperation(
        TelemetryEvent event, const std::optional<PerformanceSnapshot>& snapshot = std::nullopt,
        const TelemetryAttributes& attributes = {}, const TelemetryOperation* parent = nullptr);

    // The "annotation_output_summary" child of an output operation, opened on the
    // sink only when complete() is called.
    std::shared_ptr<DeferredTelemetryOperation>
    deferredOutputSummary(const TelemetryOperation& parent, const TelemetryAttributes& attributes);

    // Immediate records. Durations are in milliseconds, negative ones count as 0,
    // and they are written rounded to two decimals. The tool names are accepted
    // for the callers' symmetry; the snapshot's tool is what is written.
    void recordToolAction(std::string_view tool, double durationMilliseconds,
                          const PerformanceSnapshot& snapshot);
    void recordToolStateChange(std::string_view tool, std::optional<double> latencyMilliseconds,
                               const PerformanceSnapshot& snapshot);
    void recordCanvasBridgeUpdate(double durationMilliseconds, bool imageChanged,
                                  bool contentChanged, bool selectionChanged,
                                  const PerformanceSnapshot& snapshot);
    void recordCanvasDraw(double durationMilliseconds, const PerformanceSnapshot& snapshot,
                          std::int64_t blurCacheHits, std::int64_t blurCacheMisses,
                          std::int64_t slowBlurRenderCount, double maxBlurRenderMilliseconds);
    void recordBlurCacheSummary(const PerformanceSnapshot& snapshot, std::int64_t hits,
                                std::int64_t misses, std::int64_t slowRenderCount,
                                double maxRenderMilliseconds);
    void recordSlowBlurRender(double durationMilliseconds, const PerformanceSnapshot& snapshot);

    // Blocks until every record handed over so far is written (or dropped).
    void waitForLocalWrites();

private:
    void enqueue(TelemetryEvent event, std::optional<double> durationMilliseconds,
                 const std::optional<PerformanceSnapshot>& snapshot,
                 const TelemetryAttributes& attributes);
    std::shared_ptr<RevocableTelemetrySink> currentSink();
    void recordLocally(const TelemetryRecord& record);
    TelemetryRecordHandler localRecordHandler() const;

    std::function<double()> uptime_;
    // Shared so that the end callbacks of operations can hold it weakly: an
    // operation that outlives this object delivers nothing.
    std::shared_ptr<LocalPerformanceLog> log_;

    std::mutex sinkLock_;
    std::shared_ptr<RevocableTelemetrySink> remoteSink_;

    // Main thread only.
    bool didStart_ = false;
    double lastStallCheck_;
    QPointer<StallMonitor> stallMonitor_;
};

} // namespace quibbet
