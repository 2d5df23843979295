/*
 * Runs posted tasks one at a time on its own thread, taken from a multimap sorted by due time.
 * Posting, flushing and stopping change shared state under one mutex and wake the loop through one
 * condition variable, which also tells a waiting flush that a task has finished. Tasks still
 * queued at destruction are dropped without running.
 */
#include "test_main_thread.h"

#include <vector>

namespace quibbet::test {

// thread_ is declared last, so the mutex, queue and flags exist before run() uses them.
TestMainThread::TestMainThread() : thread_([this] { run(); }) {}

TestMainThread::~TestMainThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

MainThreadScheduler TestMainThread::scheduler() {
    // The returned function holds a plain pointer to this object and must not be called after its
    // destruction.
    return [this](std::chrono::milliseconds delay, std::function<void()> task) {
        post(delay, std::move(task));
    };
}

void TestMainThread::post(std::chrono::milliseconds delay, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
    }
    changed_.notify_all();
}

void TestMainThread::runDelayedTasksNow() {
    std::unique_lock lock(mutex_);
    // Map keys cannot be changed in place, so the tasks are taken out in due order and put back
    // under one time; a multimap keeps equal keys in insertion order.
    std::vector<std::function<void()>> pending;
    for (auto& [due, task] : tasks_) {
        pending.push_back(std::move(task));
    }
    tasks_.clear();
    const auto now = std::chrono::steady_clock::now();
    for (auto& task : pending) {
        tasks_.emplace(now, std::move(task));
    }
    changed_.notify_all();
    // Calling this from a posted task would wait forever, since running_ stays true until that
    // task returns.
    changed_.wait(lock, [&] { return tasks_.empty() && !running_; });
}

void TestMainThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto next = tasks_.begin();
        const auto due = next->first; // the map may change while waiting
        if (due > std::chrono::steady_clock::now()) {
            changed_.wait_until(lock, due);
            continue;
        }
        auto task = std::move(next->second);
        tasks_.erase(next);
        running_ = true;
        lock.unlock();
        task();
        // Captured objects are destroyed while the mutex is free, so their destructors may post,
        // and before a flush can see the task as finished.
        task = nullptr;
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

} // namespace quibbet::test
