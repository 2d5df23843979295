/*
 * Drives the telemetry object end to end: records and operations go in, and the tests read back
 * the JSON lines of the local log and what a recording sink received. Local writes complete
 * asynchronously, so a test calls waitForLocalWrites() before it reads the file or changes the
 * conditions for the next write. Most expected line counts include the app_started line that
 * start() adds. Further tests cover failures that switch the log off, the default paths and the
 * stall monitor, which runs on an injected clock.
 */
#include "performance/performance_telemetry.h"

#include "file_modes.h"
#include "support/test_support.h"
#include "telemetry/recording_telemetry_sink.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <sstream>
#include <thread>

#include <sys/resource.h>

namespace quibbet {
namespace {

namespace fs = std::filesystem;
using test::fileMode;
using test::readAll;
using test::RecordingTelemetrySink;

// Compared word for word in the failure test, so it has to change together with the text that is
// logged.
const char* const failureMessage = "Local performance logging failed; disabled for this launch.";

// Collects Qt messages of the performance category from any thread.
class CapturedMessages {
public:
    // The target is set before the handler is installed, so a message arriving straight away
    // already finds it. Only one instance may live at a time, since a second would take over the
    // shared pointer.
    CapturedMessages() {
        current = this;
        previous_ = qInstallMessageHandler(&CapturedMessages::handle);
    }
    // Reverse order of the constructor: the handler goes first, and only then the pointer it uses.
    ~CapturedMessages() {
        qInstallMessageHandler(previous_);
        current = nullptr;
    }

    // Returns a copy made under the lock, because another thread may still be appending.
    std::vector<std::pair<QtMsgType, std::string>> messages() {
        std::lock_guard guard(mutex_);
        return messages_;
    }

private:
    // Qt takes a plain function pointer, so this is static and reaches the instance through
    // current. Messages of other categories are swallowed while the capture lives; they are not
    // passed on to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (current && context.category &&
            std::string_view(context.category) == "com.quibbet.annotation.performance") {
            std::lock_guard guard(current->mutex_);
            current->messages_.emplace_back(type, text.toStdString());
        }
    }

    static inline CapturedMessages* current = nullptr;
    QtMessageHandler previous_;
    std::mutex mutex_;
    std::vector<std::pair<QtMsgType, std::string>> messages_;
};

// A missing file gives an empty list, as readAll() returns empty text for it. A torn or malformed
// line makes parse() throw, so callers also check that each line is valid JSON.
std::vector<nlohmann::json> readLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(readAll(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

const PerformanceSnapshot snapshot{1024, 768, 4, 2, "blur"};

struct PerformanceTelemetryTest : testing::Test {
    QTemporaryDir temporary;
    fs::path folder = fs::path(temporary.path().toStdString()) / "logs";
    fs::path file = folder / "performance.jsonl";

    // Fills in the temporary path unless the test chose one, which keeps these tests away from the
    // default log folder.
    std::unique_ptr<PerformanceTelemetry> make(PerformanceTelemetry::Options options = {}) {
        if (!options.fileURL) {
            options.fileURL = file;
        }
        return std::make_unique<PerformanceTelemetry>(std::move(options));
    }

    // Without the wait, the file could be read before the records handed over so far have reached
    // it.
    std::vector<nlohmann::json> linesAfterWrites(PerformanceTelemetry& telemetry) {
        telemetry.waitForLocalWrites();
        return readLines(file);
    }
};

TEST_F(PerformanceTelemetryTest, StartPreparesPrivateFilesAndRecordsAppStartedOnce) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    auto telemetry = make({.sink = sink});
    telemetry->start();
    // The second call must add neither a line nor a sink record; both counts below stay at 1.
    telemetry->start();

    const auto lines = linesAfterWrites(*telemetry);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("event"), "app_started");
    EXPECT_EQ(lines[0].size(), 3u) << lines[0].dump(); // event, timestamp, uptime_ms
    EXPECT_TRUE(lines[0].at("uptime_ms").is_number_integer());
    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(file), 0600);
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].event(), TelemetryEvent::appStarted);
    EXPECT_EQ(sink->records()[0].startTime(), sink->records()[0].endTime());
}

TEST_F(PerformanceTelemetryTest, RecordFunctionsWriteOneLineEach) {
    // Each case hands over one record and lists only the members specific to it; the snapshot's
    // members are merged in later.
    struct Case {
        const char* name;
        std::function<void(PerformanceTelemetry&)> record;
        nlohmann::json expected; // members besides the snapshot's, timestamp and uptime
    };
    const Case cases[] = {
        {"tool action rounds to two decimals",
         [](auto& t) { t.recordToolAction("blur", 12.345, snapshot); },
         {{"event", "tool_action"}, {"duration_ms", 12.35}}},
        {"negative duration is zero",
         [](auto& t) { t.recordToolAction("blur", -4.0, snapshot); },
         {{"event", "tool_action"}, {"duration_ms", 0.0}}},
        {"tool state change with latency",
         [](auto& t) { t.recordToolStateChange("blur", 3.004, snapshot); },
         {{"event", "tool_state_changed"}, {"duration_ms", 3.0}}},
        {"tool state change without latency",
         [](auto& t) { t.recordToolStateChange("blur", std::nullopt, snapshot); },
         {{"event", "tool_state_changed"}}},
        {"canvas bridge update",
         [](auto& t) { t.recordCanvasBridgeUpdate(1.5, true, false, true, snapshot); },
         {{"event", "canvas_bridge_update"},
          {"duration_ms", 1.5},
          {"image_changed", true},
          {"content_changed", false},
          {"selection_changed", true}}},
        {"canvas draw",
         [](auto& t) { t.recordCanvasDraw(40.0, snapshot, 3, 2, 1, 25.5); },
         {{"event", "canvas_draw_slow"},
          {"duration_ms", 40.0},
          {"blur_cache_hits", 3},
          {"blur_cache_misses", 2},
          {"slow_blur_render_count", 1},
          {"max_blur_render_ms", 25.5}}},
        {"blur cache summary has no duration",
         [](auto& t) { t.recordBlurCacheSummary(snapshot, 7, 0, 0, 0.25); },
         {{"event", "blur_cache_summary"},
          {"blur_cache_hits", 7},
          {"blur_cache_misses", 0},
          {"slow_blur_render_count", 0},
          {"max_blur_render_ms", 0.25}}},
        {"slow blur render",
         [](auto& t) { t.recordSlowBlurRender(18.0, snapshot); },
         {{"event", "blur_render_slow"}, {"duration_ms", 18.0}}},
    };
    // The members that the snapshot {1024, 768, 4, 2, "blur"} must contribute to the line of each
    // case.
    const nlohmann::json snapshotMembers = {{"image_width", 1024},
                                            {"image_height", 768},
                                            {"annotation_count", 4},
                                            {"blur_annotation_count", 2},
                                            {"tool", "blur"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        auto telemetry = make();
        telemetry->start();
        c.record(*telemetry);
        const auto lines = linesAfterWrites(*telemetry);
        ASSERT_EQ(lines.size(), 2u);
        nlohmann::json line = lines[1];
        EXPECT_TRUE(line.at("timestamp").is_string());
        EXPECT_TRUE(line.at("uptime_ms").is_number_integer());
        // These two depend on the clock, so only their types are checked. What remains is compared
        // as a whole, which also catches surplus members, such as a duration_ms where no latency
        // was given.
        line.erase("timestamp");
        line.erase("uptime_ms");
        nlohmann::json expected = snapshotMembers;
        expected.update(c.expected);
        EXPECT_EQ(line, expected);
    }
}

// The order in the file is the order of handing over, so the tool action comes before app_started.
// The modes show that the folder and file end up private even when a record arrives before
// start().
TEST_F(PerformanceTelemetryTest, RecordsHandedOverBeforeStartAreKept) {
    auto telemetry = make();
    telemetry->recordToolAction("arrow", 1.0, snapshot);
    telemetry->start();
    const auto lines = linesAfterWrites(*telemetry);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("event"), "tool_action");
    EXPECT_EQ(lines[1].at("event"), "app_started");
    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(file), 0600);
}

TEST_F(PerformanceTelemetryTest, ImmediateRecordsSpanTheirDuration) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    auto telemetry = make({.sink = sink});
    telemetry->recordToolAction("arrow", 1500.0, snapshot);
    telemetry->recordToolAction("arrow", -1.0, snapshot);
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 2u);
    // The sink gets a start time set back by the duration: 1500.0 ms gives a span of exactly 1500
    // ms, while -1.0 is treated as zero and gives equal times.
    EXPECT_EQ(records[0].endTime() - records[0].startTime(), std::chrono::milliseconds(1500));
    EXPECT_EQ(records[1].endTime(), records[1].startTime());
}

TEST_F(PerformanceTelemetryTest, OperationsGoToTheLogAndTheAttachedSink) {
    auto sink = std::make_shared<RecordingTelemetrySink>();
    auto telemetry = make({.sink = sink});
    telemetry->start();

    // The attributes given here win over the snapshot's: the snapshot says "blur", but the line
    // must show "text". The image sizes still come from the snapshot.
    auto copy = telemetry->beginOperation(
        TelemetryEvent::clipboardCopied, snapshot,
        {{TelemetryAttribute::tool, TelemetryValue::string("text")},
         {TelemetryAttribute::copyMode, TelemetryValue::string("image")}});
    // Created while the copy is still running but completed after it has ended. It must still have
    // the copy's span as its parent, yet take over neither its duration nor its failure.
    auto summary = telemetry->deferredOutputSummary(
        *copy, {{TelemetryAttribute::summaryCount, TelemetryValue::integer(4)}});
    copy->end({}, TelemetryFailure::clipboardFailed);
    summary->complete();

    const auto lines = linesAfterWrites(*telemetry);
    // One line each for app_started, the copy and the summary.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].at("event"), "clipboard.copy");
    EXPECT_EQ(lines[1].at("tool"), "text");
    EXPECT_EQ(lines[1].at("copy_mode"), "image");
    EXPECT_EQ(lines[1].at("image_width"), 1024);
    EXPECT_EQ(lines[1].at("error_category"), "clipboard_failed");
    EXPECT_TRUE(lines[1].at("duration_ms").is_number_float());
    EXPECT_EQ(lines[2].at("event"), "annotation_output_summary");
    EXPECT_EQ(lines[2].at("summary_count"), 4);
    EXPECT_FALSE(lines[2].contains("duration_ms"));
    EXPECT_FALSE(lines[2].contains("error_category"));

    const auto spans = sink->spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[1]->event, TelemetryEvent::annotationOutputSummary);
    EXPECT_EQ(spans[1]->parent, spans[0]);
    EXPECT_EQ(sink->endedRecords().size(), 2u);
}

TEST_F(PerformanceTelemetryTest, ReconfiguringCutsOffThePreviousSinkAtOnce) {
    auto first = std::make_shared<RecordingTelemetrySink>();
    auto second = std::make_shared<RecordingTelemetrySink>();
    auto telemetry = make();
    telemetry->configure(first);
    auto running = telemetry->beginOperation(TelemetryEvent::canvasSaved, snapshot);

    telemetry->configure(second);
    // The operation began under the first sink, so its end reaches neither sink: the first is cut
    // off and the second never saw it begin. The local log still gets its line.
    running->end();
    telemetry->recordSlowBlurRender(30.0, snapshot);
    telemetry->configure(nullptr);
    telemetry->recordSlowBlurRender(31.0, snapshot);

    EXPECT_EQ(first->spans().size(), 1u);
    EXPECT_TRUE(first->endedRecords().empty());
    EXPECT_TRUE(first->records().empty());
    ASSERT_EQ(second->records().size(), 1u);
    EXPECT_EQ(second->records()[0].event(), TelemetryEvent::blurRenderSlow);
    // The local log gets everything regardless of the sink.
    EXPECT_EQ(linesAfterWrites(*telemetry).size(), 3u);
}

TEST_F(PerformanceTelemetryTest, AnOperationOutlivingTheTelemetryDeliversNothing) {
    auto telemetry = make();
    telemetry->start();
    auto operation = telemetry->beginOperation(TelemetryEvent::imageOpened);
    // Destroyed while the operation is still open. The file is read below without a wait, so the
    // app_started line must be on disk once destruction has finished.
    telemetry.reset();
    operation->end();
    EXPECT_EQ(readLines(file).size(), 1u);
}

TEST_F(PerformanceTelemetryTest, RecordsFromManyThreadsAreAllWritten) {
    auto telemetry = make();
    telemetry->start();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The threads use telemetry by reference, so they have to be joined before it goes away,
        // and also before the wait below, or later records could be missed.
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                telemetry->beginOperation(TelemetryEvent::annotationAdded, snapshot)->end();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 4 threads with 50 operations each, plus the app_started line, make 201.
    EXPECT_EQ(linesAfterWrites(*telemetry).size(), 201u);
}

// Makes writes to regular files fail as on a full disk, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit is lowered: by default SIGXFSZ ends the process, whereas with
        // the signal ignored the write just returns an error.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit changes. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so no write can hit the limit with the
        // default action in place. Both settings apply to the whole process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// One way to break the log. breakBeforeStart gets the temporary root, breakAfterStart gets the log
// folder inside it, and a null failingRecord means that start() itself already fails.
struct FailureCase {
    const char* name;
    const char* logFolder; // under a fresh temporary folder
    // Breaks the log before start(), or after its first line was written.
    std::function<void(const fs::path& root)> breakBeforeStart;
    std::function<void(const fs::path& folder)> breakAfterStart;
    // Hands over the line that fails, when start() itself does not.
    std::function<void(PerformanceTelemetry&)> failingRecord;
};

// Every case must end the same way: one critical message, then silence, with later records leaving
// the file untouched.
TEST(PerformanceTelemetryFailure, AFailureDisablesTheLogWithOneMessage) {
    const auto nothing = [](const fs::path&) {};
    const auto plainRecord = [](PerformanceTelemetry& t) {
        t.recordToolAction("arrow", 1.0, snapshot);
    };
    // Declared outside the table so that a case can switch the limit on through a reference and
    // the loop can lift it again at a chosen moment.
    std::unique_ptr<FileSizeLimit> diskFull;
    // Real file-system faults that stop root as well as anyone else.
    const FailureCase cases[] = {
        {"a file where the folder should be", "logs",
         [](const fs::path& root) { test::writeAll(root / "logs", "in the way"); }, nothing,
         nullptr},
        {"the folder would have to be under a file", "parent/logs",
         [](const fs::path& root) { test::writeAll(root / "parent", "in the way"); }, nothing,
         nullptr},
        {"the log file turned into a folder", "logs", nothing,
         [](const fs::path& folder) {
             fs::remove(folder / "performance.jsonl");
             // The nested folder matters, as an empty folder could simply be removed.
             fs::create_directories(folder / "performance.jsonl" / "occupied");
         },
         plainRecord},
        {"the rotated name is a folder that cannot be removed", "logs", nothing,
         [](const fs::path& folder) {
             fs::create_directories(folder / "performance.jsonl.1" / "occupied");
         },
         [](PerformanceTelemetry& t) {
             // Fits the limit alone but not beside the first line: forces rotation.
             t.recordToolAction("arrow", 1.0, {0, 0, 0, 0, std::string(100, 'x')});
         }},
        {"the disk is full", "logs", nothing,
         [&diskFull](const fs::path&) { diskFull = std::make_unique<FileSizeLimit>(0); },
         plainRecord},
        {"a record that cannot be serialised", "logs", nothing, nothing,
         [](PerformanceTelemetry& t) {
             // The lone 0xff byte is not valid UTF-8, so the failure comes from building the line
             // and not from the file system.
             t.beginOperation(TelemetryEvent::toolAction, PerformanceSnapshot{0, 0, 0, 0, "\xff"})
                 ->end();
         }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temporary;
        const fs::path root = temporary.path().toStdString();
        const fs::path folder = root / c.logFolder;
        const fs::path file = folder / "performance.jsonl";
        c.breakBeforeStart(root);

        // Constructed before the telemetry and therefore destroyed after it, so that messages
        // logged during its shutdown are still captured.
        CapturedMessages captured;
        PerformanceTelemetry telemetry({.fileURL = file, .maximumFileBytes = 300});
        telemetry.start();
        // The first line must be written, or have failed, before the log is broken; otherwise the
        // break could overtake it and a different write would fail.
        telemetry.waitForLocalWrites();
        c.breakAfterStart(folder);
        if (c.failingRecord) {
            c.failingRecord(telemetry);
        }
        // The failing write has to happen while the fault is still in place, in particular before
        // the size limit is lifted on the next line.
        telemetry.waitForLocalWrites();
        diskFull.reset();

        // The cause is gone for some cases now, yet nothing is retried or written.
        const std::string before = readAll(file);
        telemetry.recordSlowBlurRender(5.0, snapshot);
        telemetry.recordSlowBlurRender(6.0, snapshot);
        telemetry.waitForLocalWrites();
        EXPECT_EQ(readAll(file), before);

        const auto messages = captured.messages();
        // Exactly one message, although the failure is followed by two more records.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, QtCriticalMsg);
        EXPECT_EQ(messages[0].second, failureMessage);
    }
}

TEST_F(PerformanceTelemetryTest, ATooLongLineIsDroppedWithoutDisabling) {
    CapturedMessages captured;
    auto telemetry = make({.maximumFileBytes = 400});
    telemetry->start();
    // The tool name alone is 400 characters, so the line is bound to exceed the 400-byte limit.
    // The record after it must still be written and no message logged, which sets a dropped line
    // apart from a failure.
    telemetry->recordToolAction("arrow", 1.0, {0, 0, 0, 0, std::string(400, 'x')});
    telemetry->recordToolAction("arrow", 2.0, snapshot);
    const auto lines = linesAfterWrites(*telemetry);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("duration_ms"), 2.0);
    EXPECT_TRUE(captured.messages().empty());
}

TEST(PerformanceTelemetryPaths, LogFolderFollowsXdgStateHome) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const fs::path home = QDir::homePath().toStdString();
    // Only an absolute path is taken from the variable. Unset, empty and relative values all fall
    // back to .local/state in the home folder.
    const struct {
        const char* value; // nullptr: unset
        fs::path expected;
    } cases[] = {
        {"/var/tmp/state", "/var/tmp/state/quibbet/logs"},
        {nullptr, home / ".local/state/quibbet/logs"},
        {"", home / ".local/state/quibbet/logs"},
        {"relative/state", home / ".local/state/quibbet/logs"},
    };
    for (const auto& c : cases) {
        if (c.value) {
            qputenv("XDG_STATE_HOME", c.value);
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
        EXPECT_EQ(PerformanceTelemetry::defaultLogFolder(), c.expected)
            << (c.value ? c.value : "unset");
    }
    qputenv("XDG_STATE_HOME", saved);

    PerformanceTelemetry defaults;
    EXPECT_EQ(defaults.fileURL(), PerformanceTelemetry::defaultLogFolder() / "performance.jsonl");
    EXPECT_EQ(defaults.rotatedFileURL().filename(), "performance.jsonl.1");
    // 2 * 1024 * 1024 bytes.
    EXPECT_EQ(defaults.maximumFileBytes(), 2'097'152);
    EXPECT_EQ(&PerformanceTelemetry::shared(), &PerformanceTelemetry::shared());
}

TEST_F(PerformanceTelemetryTest, StallMonitorRecordsTheWholeGap) {
    // Seconds, as the uptime source returns them: 100.62 is logged as 100620. It is atomic because
    // the clock may be read on another thread, and declared before the telemetry so that it
    // outlives the lambda's user.
    std::atomic<double> now = 100.0;
    auto telemetry = make({.uptime = [&now] { return now.load(); }});
    telemetry->start();
    now = 100.62;
    // The next tick of the real timer sees a 620 ms gap; later ticks see none.
    ASSERT_TRUE(test::spinUntil([&] {
        // Waiting on each poll keeps readLines() from parsing a line that is only half written.
        telemetry->waitForLocalWrites();
        return readLines(file).size() >= 2;
    }));
    const auto lines = linesAfterWrites(*telemetry);
    // The clock stands still at 100.62, so one jump gives one stall line, next to app_started.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("event"), "main_thread_stall");
    EXPECT_DOUBLE_EQ(lines[1].at("duration_ms").get<double>(), 620.0);
    EXPECT_EQ(lines[1].at("uptime_ms"), 100620);
    // The four are event, timestamp, uptime_ms and duration_ms; a stall carries no snapshot
    // members.
    EXPECT_EQ(lines[1].size(), 4u) << lines[1].dump();
}

} // namespace
} // namespace quibbet
