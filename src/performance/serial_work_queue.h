#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quibbet {

// One worker thread that runs tasks one after another in the order they were
// handed over. It runs at a lowered priority: its work is never urgent and must
// not compete with the interface.
class SerialWorkQueue {
public:
    // `name` labels the thread for debuggers (cut to the 15 bytes Linux keeps).
    explicit SerialWorkQueue(std::string name);

    // Runs the tasks still queued, then stops the thread.
    ~SerialWorkQueue();

    SerialWorkQueue(const SerialWorkQueue&) = delete;
    SerialWorkQueue& operator=(const SerialWorkQueue&) = delete;

    void async(std::function<void()> task);

    // Blocks until every task queued before this call has run. Must not be called
    // from a task of this queue.
    void sync();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::string name_;
    std::thread thread_;
};

} // namespace quibbet
