// What telemetry costs: the caller's share of one record (which must stay far
// below a frame), and how many lines a second the log's worker writes (each line
// is opened, appended and closed, with rotation at the default 2 MiB).

#include "performance/performance_log_line.h"
#include "performance/performance_telemetry.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace quibbet;

const PerformanceSnapshot snapshot{3024, 1964, 12, 3, "arrow"};

struct TemporaryTelemetry {
    QTemporaryDir folder;
    PerformanceTelemetry telemetry{{.fileURL = std::filesystem::path(folder.path().toStdString()) /
                                               "logs" / "performance.jsonl"}};
};

void BM_RecordOnCallerThread(benchmark::State& state) {
    TemporaryTelemetry temporary;
    for (auto _ : state) {
        temporary.telemetry.recordToolAction("arrow", 3.25, snapshot);
    }
    // Outside the timed loop: lets the worker finish before the folder goes.
    temporary.telemetry.waitForLocalWrites();
}
BENCHMARK(BM_RecordOnCallerThread);

void BM_OperationOnCallerThread(benchmark::State& state) {
    TemporaryTelemetry temporary;
    for (auto _ : state) {
        temporary.telemetry.beginOperation(TelemetryEvent::annotationAdded, snapshot)->end();
    }
    // Outside the timed loop: lets the worker finish before the folder goes.
    temporary.telemetry.waitForLocalWrites();
}
BENCHMARK(BM_OperationOnCallerThread);

void BM_WorkerLinesPerSecond(benchmark::State& state) {
    TemporaryTelemetry temporary;
    const auto batch = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < batch; ++i) {
            temporary.telemetry.recordToolAction("arrow", 3.25, snapshot);
        }
        temporary.telemetry.waitForLocalWrites();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_WorkerLinesPerSecond)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SerializeLine(benchmark::State& state) {
    TelemetryAttributes attributes = snapshot.telemetryAttributes();
    attributes.insert_or_assign(TelemetryAttribute::duration, TelemetryValue::real(3.25));
    const TelemetryTime now = TelemetryClock::now();
    const TelemetryRecord record(TelemetryEvent::toolAction, now, now, attributes, std::nullopt);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            serializedPerformanceLogLine(performanceLogMembers(record, 1234.5)));
    }
}
BENCHMARK(BM_SerializeLine);

} // namespace

BENCHMARK_MAIN();
