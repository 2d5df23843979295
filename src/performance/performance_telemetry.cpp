/*
 * Builds telemetry records and sends them along two paths: to the remote sink, if one is attached,
 * and to the local log's worker. The immediate record functions meet in enqueue(), which merges
 * attributes, cleans the duration and derives the start time. Timed operations instead take the
 * current sink when they begin and reach the log through a callback. A mutex guards the sink
 * pointer, while the start flag and the stall monitor belong to the main thread. Records made
 * before start() are accepted too, since the log exists from construction.
 */
#include "performance/performance_telemetry.h"

#include "performance/local_performance_log.h"
#include "performance/performance_logging.h"
#include "performance/stall_monitor.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <utility>

namespace quibbet {

namespace fs = std::filesystem;

namespace {

void reportLocalLogFailure() {
    qCCritical(performanceLoggingCategory(),
               "Local performance logging failed; disabled for this launch.");
}

// Scales by 100, rounds to a whole number and scales back: 12.3456 becomes 1234.56, then 1235,
// then 12.35. Halves round away from zero.
double roundedToHundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

} // namespace

PerformanceTelemetry::PerformanceTelemetry() : PerformanceTelemetry(Options{}) {}

// The last initialiser calls uptime_, which works because uptime_ is declared first and members
// are initialised in declaration order. Moving lastStallCheck_ above it in the class would call a
// clock that does not exist yet.
PerformanceTelemetry::PerformanceTelemetry(Options options)
    : uptime_(options.uptime ? std::move(options.uptime) : telemetryUptime),
      log_(std::make_shared<LocalPerformanceLog>(
          PerformanceLogFile(options.fileURL.value_or(defaultLogFolder() / "performance.jsonl"),
                             options.maximumFileBytes.value_or(defaultMaximumFileBytes)),
          reportLocalLogFailure)),
      lastStallCheck_(uptime_()) {
    // The category must exist before this object so that it is still there when a
    // static instance writes its last lines at exit.
    (void)performanceLoggingCategory();
    if (options.sink) {
        remoteSink_ = std::make_shared<RevocableTelemetrySink>(std::move(options.sink));
    }
}

PerformanceTelemetry::~PerformanceTelemetry() {
    // The application owns the monitor as its parent and may have deleted it already; the QPointer
    // is then null and the delete does nothing. Otherwise it must go here, because its callback
    // captures this object.
    delete stallMonitor_.data();
}

PerformanceTelemetry& PerformanceTelemetry::shared() {
    // A static local is constructed once even when several threads make the first call together,
    // and it is destroyed at exit.
    static PerformanceTelemetry instance;
    return instance;
}

fs::path PerformanceTelemetry::defaultLogFolder() {
    // An unset variable reads as an empty string, and an empty path is not absolute, so the single
    // check below covers both the unset and the relative case.
    fs::path stateHome(qEnvironmentVariable("XDG_STATE_HOME").toStdString());
    if (!stateHome.is_absolute()) {
        stateHome = fs::path(QDir::homePath().toStdString()) / ".local" / "state";
    }
    return stateHome / "quibbet" / "logs";
}

const fs::path& PerformanceTelemetry::fileURL() const {
    return log_->file().path();
}

const fs::path& PerformanceTelemetry::rotatedFileURL() const {
    return log_->file().rotatedPath();
}

std::int64_t PerformanceTelemetry::maximumFileBytes() const {
    return log_->file().maximumBytes();
}

void PerformanceTelemetry::start() {
    if (didStart_) {
        return;
    }
    didStart_ = true;
    // Only queued here, but ahead of the record below, so the worker has reset the permissions
    // before it writes that line.
    log_->prepare();

    const TelemetryTime now = TelemetryClock::now();
    // Start and end are the same instant, and no duration attribute is written.
    const TelemetryRecord started(TelemetryEvent::appStarted, now, now, {}, std::nullopt);
    if (auto sink = currentSink()) {
        sink->record(started);
    }
    recordLocally(started);

    // Parented to the application so the timer never outlives the event loop it
    // runs in, even for the static shared instance.
    stallMonitor_ = new StallMonitor(
        uptime_, lastStallCheck_,
        [this](double gapMilliseconds) {
            // There is no snapshot at this point, so a stall record carries the duration as its
            // only attribute.
            enqueue(TelemetryEvent::mainThreadStall, gapMilliseconds, std::nullopt, {});
        },
        QCoreApplication::instance());
    stallMonitor_->start();
}

void PerformanceTelemetry::configure(std::shared_ptr<TelemetrySink> sink) {
    // The new wrapper is made before the lock is taken; a null sink gives a null wrapper, which
    // detaches.
    auto wrapper = sink ? std::make_shared<RevocableTelemetrySink>(std::move(sink)) : nullptr;
    std::lock_guard guard(sinkLock_);
    if (remoteSink_) {
        // Replacing the pointer alone would not be enough: another thread or a running operation
        // may still hold a copy of the old wrapper, and revoking cuts those off too.
        remoteSink_->revoke();
    }
    remoteSink_ = std::move(wrapper);
}

std::shared_ptr<TelemetryOperation> PerformanceTelemetry::beginOperation(
    TelemetryEvent event, const std::optional<PerformanceSnapshot>& snapshot,
    const TelemetryAttributes& attributes, const TelemetryOperation* parent) {
    TelemetryAttributes merged = mergedAttributes(
        snapshot ? snapshot->telemetryAttributes() : TelemetryAttributes{}, attributes);
    // The operation gets the sink attached at this moment. A later configure() revokes that
    // wrapper and does not pass the new one on, while the local handler keeps working.
    return std::make_shared<TelemetryOperation>(event, std::move(merged), currentSink(), parent,
                                                nullptr, std::nullopt, std::nullopt,
                                                localRecordHandler());
}

std::shared_ptr<DeferredTelemetryOperation>
PerformanceTelemetry::deferredOutputSummary(const TelemetryOperation& parent,
                                            const TelemetryAttributes& attributes) {
    // The child is made by the parent, so no sink is passed here; the handler is added so that its
    // record can reach the local log.
    return parent.deferredChild(TelemetryEvent::annotationOutputSummary, attributes,
                                localRecordHandler());
}

void PerformanceTelemetry::recordToolAction(std::string_view, double durationMilliseconds,
                                            const PerformanceSnapshot& snapshot) {
    enqueue(TelemetryEvent::toolAction, durationMilliseconds, snapshot, {});
}

void PerformanceTelemetry::recordToolStateChange(std::string_view,
                                                 std::optional<double> latencyMilliseconds,
                                                 const PerformanceSnapshot& snapshot) {
    // A missing latency stays missing: the record then has no duration attribute, whereas a
    // latency of 0 is written as 0.
    enqueue(TelemetryEvent::toolStateChanged, latencyMilliseconds, snapshot, {});
}

void PerformanceTelemetry::recordCanvasBridgeUpdate(double durationMilliseconds, bool imageChanged,
                                                    bool contentChanged, bool selectionChanged,
                                                    const PerformanceSnapshot& snapshot) {
    enqueue(TelemetryEvent::canvasBridgeUpdate, durationMilliseconds, snapshot,
            {{TelemetryAttribute::imageChanged, TelemetryValue::boolean(imageChanged)},
             {TelemetryAttribute::contentChanged, TelemetryValue::boolean(contentChanged)},
             {TelemetryAttribute::selectionChanged, TelemetryValue::boolean(selectionChanged)}});
}

void PerformanceTelemetry::recordCanvasDraw(double durationMilliseconds,
                                            const PerformanceSnapshot& snapshot,
                                            std::int64_t blurCacheHits,
                                            std::int64_t blurCacheMisses,
                                            std::int64_t slowBlurRenderCount,
                                            double maxBlurRenderMilliseconds) {
    // No threshold is checked here. The event is the slow-draw one whatever the duration, so the
    // caller decides which draws to report.
    enqueue(
        TelemetryEvent::canvasDrawSlow, durationMilliseconds, snapshot,
        {{TelemetryAttribute::blurCacheHits, TelemetryValue::integer(blurCacheHits)},
         {TelemetryAttribute::blurCacheMisses, TelemetryValue::integer(blurCacheMisses)},
         {TelemetryAttribute::slowBlurRenderCount, TelemetryValue::integer(slowBlurRenderCount)},
         {TelemetryAttribute::maxBlurRenderMilliseconds,
          TelemetryValue::real(maxBlurRenderMilliseconds)}});
}

void PerformanceTelemetry::recordBlurCacheSummary(const PerformanceSnapshot& snapshot,
                                                  std::int64_t hits, std::int64_t misses,
                                                  std::int64_t slowRenderCount,
                                                  double maxRenderMilliseconds) {
    // Totals have no single measured duration, so none is passed and the record's start equals its
    // end.
    enqueue(TelemetryEvent::blurCacheSummary, std::nullopt, snapshot,
            {{TelemetryAttribute::blurCacheHits, TelemetryValue::integer(hits)},
             {TelemetryAttribute::blurCacheMisses, TelemetryValue::integer(misses)},
             {TelemetryAttribute::slowBlurRenderCount, TelemetryValue::integer(slowRenderCount)},
             {TelemetryAttribute::maxBlurRenderMilliseconds,
              TelemetryValue::real(maxRenderMilliseconds)}});
}

void PerformanceTelemetry::recordSlowBlurRender(double durationMilliseconds,
                                                const PerformanceSnapshot& snapshot) {
    enqueue(TelemetryEvent::blurRenderSlow, durationMilliseconds, snapshot, {});
}

void PerformanceTelemetry::waitForLocalWrites() {
    // Waits for the local queue only; the remote sink is not flushed.
    log_->waitForWrites();
}

void PerformanceTelemetry::enqueue(TelemetryEvent event, std::optional<double> durationMilliseconds,
                                   const std::optional<PerformanceSnapshot>& snapshot,
                                   const TelemetryAttributes& attributes) {
    const TelemetryTime now = TelemetryClock::now();
    TelemetryAttributes merged = mergedAttributes(
        snapshot ? snapshot->telemetryAttributes() : TelemetryAttributes{}, attributes);
    double milliseconds = 0;
    if (durationMilliseconds) {
        // A measurement that went wrong (negative, not a number, infinite) is no
        // time at all rather than a line that cannot be written.
        milliseconds = std::isfinite(*durationMilliseconds) && *durationMilliseconds > 0
                           ? *durationMilliseconds
                           : 0.0;
        // Replaces a duration that came in with the attributes, so the measured value wins.
        merged.insert_or_assign(TelemetryAttribute::duration,
                                TelemetryValue::real(roundedToHundredths(milliseconds)));
    }
    // The start is worked back from now with the unrounded value: 250 ms ending at 10:00:01.00
    // starts at 10:00:00.75. Without a duration, milliseconds is still 0 and both times are equal.
    const TelemetryRecord record(event, now - telemetrySeconds(milliseconds / 1000.0), now,
                                 std::move(merged), std::nullopt);
    if (auto sink = currentSink()) {
        // The sink is called on the caller's thread, before the local hand-over, so the uptime in
        // the local line is read after the sink returns.
        sink->record(record);
    }
    recordLocally(record);
}

std::shared_ptr<RevocableTelemetrySink> PerformanceTelemetry::currentSink() {
    // Copied out under the lock and used after it is released, so a slow sink
    // never holds up configure(); the wrapper's own lock orders the two.
    std::lock_guard guard(sinkLock_);
    // The returned copy shares ownership, so the wrapper stays alive for its user even if
    // configure() replaces it meanwhile.
    return remoteSink_;
}

void PerformanceTelemetry::recordLocally(const TelemetryRecord& record) {
    log_->write(record, uptime_());
}

// The handler captures a weak log and its own copy of the clock, never this object, so an
// operation may call it after the telemetry object is gone.
TelemetryRecordHandler PerformanceTelemetry::localRecordHandler() const {
    std::weak_ptr<LocalPerformanceLog> weakLog = log_;
    std::function<double()> uptime = uptime_;
    return [weakLog, uptime](const TelemetryRecord& record) {
        // The lock keeps the log alive during the call. If this turns out to be the last
        // reference, the log is destroyed on this thread, which waits for the queued writes.
        if (auto log = weakLog.lock()) {
            log->write(record, uptime());
        }
    };
}

} // namespace quibbet
