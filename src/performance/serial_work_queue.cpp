#include "performance/serial_work_queue.h"

#include <future>
#include <utility>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quibbet {

namespace {

// Nice value of background work that may wait: below the interface, above idle.
constexpr int utilityNiceness = 10;

void lowerCurrentThreadPriority() {
    // On Linux the niceness of a thread is set through its id; raising it needs no
    // privilege. Failing to do so only costs priority, so the result is ignored.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), utilityNiceness);
}

} // namespace

SerialWorkQueue::SerialWorkQueue(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { run(); });
}

SerialWorkQueue::~SerialWorkQueue() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialWorkQueue::async(std::function<void()> task) {
    {
        std::lock_guard guard(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialWorkQueue::sync() {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    async([&done] { done.set_value(); });
    finished.wait();
}

void SerialWorkQueue::run() {
    (void)pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    lowerCurrentThreadPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            return; // stopping, and nothing left to do
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace quibbet
