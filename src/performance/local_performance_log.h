#pragma once

#include "performance/performance_log_file.h"
#include "performance/serial_work_queue.h"
#include "telemetry/telemetry_record.h"

#include <functional>

namespace quibbet {

// The local log behind its own worker: callers only hand records over, every file
// operation runs on the worker in hand-over order. The first failure switches
// the log off for good and is reported once; nothing is retried.
class LocalPerformanceLog {
public:
    LocalPerformanceLog(PerformanceLogFile file, std::function<void()> reportFailure);

    // Finishes the writes already handed over.
    ~LocalPerformanceLog() = default;

    LocalPerformanceLog(const LocalPerformanceLog&) = delete;
    LocalPerformanceLog& operator=(const LocalPerformanceLog&) = delete;

    const PerformanceLogFile& file() const { return file_; }

    // Creates the folder and file and resets their permissions.
    void prepare();

    // `handedOverUptime` is taken by the caller at hand-over, so the line shows
    // when the record was made rather than when the worker got to it.
    void write(TelemetryRecord record, double handedOverUptime);

    // Blocks until everything handed over so far has been written (or dropped).
    void waitForWrites();

private:
    void disableAfterFailure();

    const PerformanceLogFile file_;
    const std::function<void()> reportFailure_;
    // Read and written only on the worker.
    bool isDisabled_ = false;
    bool didReportFailure_ = false;
    // Last, so it is destroyed first: its remaining tasks still see a whole log.
    SerialWorkQueue queue_;
};

} // namespace quibbet
