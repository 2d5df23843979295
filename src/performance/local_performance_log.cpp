/*
 * Turns prepare and write calls into tasks on one serial queue, so the file and both failure flags
 * are touched only by the worker and need no lock. Each task checks the disabled flag when it
 * runs, not when it is queued, so tasks already waiting behind a failure are skipped too.
 */
#include "performance/local_performance_log.h"

#include "performance/performance_log_line.h"

#include <exception>
#include <utility>

namespace quibbet {

LocalPerformanceLog::LocalPerformanceLog(PerformanceLogFile file,
                                         std::function<void()> reportFailure)
    : file_(std::move(file)), reportFailure_(std::move(reportFailure)), queue_("perf-log") {}

void LocalPerformanceLog::prepare() {
    queue_.async([this] {
        if (isDisabled_) {
            return;
        }
        try {
            file_.prepare();
        } catch (const std::exception&) {
            disableAfterFailure();
        }
    });
}

void LocalPerformanceLog::write(TelemetryRecord record, double handedOverUptime) {
    queue_.async([this, record = std::move(record), handedOverUptime] {
        if (isDisabled_) {
            return;
        }
        // Serialising runs here as well, so text that is not UTF-8 throws and switches the log off
        // just as a disk error does.
        try {
            // A line that is too long is dropped inside; that is not a failure.
            file_.append(
                serializedPerformanceLogLine(performanceLogMembers(record, handedOverUptime)));
        } catch (const std::exception&) {
            disableAfterFailure();
        }
    });
}

void LocalPerformanceLog::waitForWrites() {
    queue_.sync();
}

void LocalPerformanceLog::disableAfterFailure() {
    if (didReportFailure_) {
        return;
    }
    isDisabled_ = true;
    didReportFailure_ = true;
    if (reportFailure_) {
        reportFailure_();
    }
}

} // namespace quibbet
