#pragma once

#include "telemetry/otlp/remote_telemetry.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace quibbet::test {

// Stands in for the application's main thread: one thread that runs posted
// tasks in order once they are due.
class TestMainThread {
public:
    TestMainThread();
    ~TestMainThread();

    MainThreadScheduler scheduler();
    std::thread::id id() const { return thread_.get_id(); }

    // Makes every task posted so far due now, and waits until they have run.
    void runDelayedTasksNow();

private:
    void post(std::chrono::milliseconds delay, std::function<void()> task);
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quibbet::test
