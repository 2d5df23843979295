/*
 * Hands out reusable working memory and gives it back once it has lain idle. take() marks a buffer
 * in use and allocates when the held memory is too small; finish() marks it idle and wakes a
 * shared detached thread, which asks each registered buffer to free itself if due and then sleeps
 * until the earliest remaining deadline. That thread takes a buffer's lock while holding its own,
 * so a buffer must not call the releaser with its own lock held.
 */
#include "rendering/scratch_buffer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace quibbet {

namespace {
constexpr std::size_t kHugePage = BulkMemory::kHugePage;
} // namespace

// The thread that frees idle buffers. It lives until the process ends (it is
// never destroyed, so buffers of threads that outlive static destruction can
// still unregister), sleeps until the earliest buffer is due and is woken
// when a buffer finishes a use.
class ScratchReleaser {
public:
    static ScratchReleaser& instance() {
        static ScratchReleaser* releaser = new ScratchReleaser;
        return *releaser;
    }

    void add(ScratchBuffer* buffer) {
        const std::lock_guard lock(mutex_);
        buffers_.push_back(buffer);
    }

    void remove(ScratchBuffer* buffer) {
        const std::lock_guard lock(mutex_);
        buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
    }

    void wake() {
        {
            const std::lock_guard lock(mutex_);
            woken_ = true;
        }
        changed_.notify_one();
    }

private:
    ScratchReleaser() {
        std::thread([this] { run(); }).detach();
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Cleared under the lock before the scan, so a wake() that comes during the scan
            // blocks until the wait releases the lock and then ends that wait.
            woken_ = false;
            auto next = ScratchBuffer::Clock::time_point::max();
            const auto now = ScratchBuffer::Clock::now();
            // Buffers unregister under this lock, so none goes away here.
            for (ScratchBuffer* buffer : buffers_)
                next = std::min(next, buffer->releaseIfIdle(now));
            if (next == ScratchBuffer::Clock::time_point::max())
                changed_.wait(lock, [this] { return woken_; });
            else
                changed_.wait_until(lock, next, [this] { return woken_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ScratchBuffer*> buffers_;
    bool woken_ = false;
};

ScratchBuffer::ScratchBuffer(std::chrono::milliseconds idleRelease) : idleRelease_(idleRelease) {}

ScratchBuffer::~ScratchBuffer() {
    // Unregistering comes first and blocks while a scan runs, so the thread can no longer reach
    // this buffer when its memory and mutex go.
    if (registered_)
        ScratchReleaser::instance().remove(this);
    const std::lock_guard lock(mutex_);
    freeLocked();
}

void* ScratchBuffer::take(std::size_t bytes) {
    if (!registered_) {
        ScratchReleaser::instance().add(this);
        registered_ = true;
    }
    const std::lock_guard lock(mutex_);
    // Set under the lock, so the background thread cannot free the memory between this call and
    // finish().
    inUse_ = true;
    if (bytes <= capacity_)
        return data_;
    // The old block goes before the new one is requested, so the two do not add up at the peak;
    // the old contents are lost.
    freeLocked();
    if (bytes < kHugePage) {
        // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes become (100 +
        // 63) / 64 * 64 = 128.
        const std::size_t size = (bytes + 63) / 64 * 64;
        data_ = std::aligned_alloc(64, size);
        if (!data_)
            throw std::bad_alloc();
        capacity_ = size;
        return data_;
    }
    // Large buffers are mapped on their own (see BulkMemory): freeing them
    // gives the pages back.
    large_ = BulkMemory(bytes);
    if (!large_)
        throw std::bad_alloc();
    data_ = large_.data();
    capacity_ = large_.size();
    mapped_ = true;
    return data_;
}

void ScratchBuffer::finish() {
    {
        const std::lock_guard lock(mutex_);
        inUse_ = false;
        idleSince_ = Clock::now();
        if (capacity_ > kKeptBytes)
            freeLocked();
        if (capacity_ == 0)
            return;
    }
    ScratchReleaser::instance().wake();
}

void ScratchBuffer::release() {
    const std::lock_guard lock(mutex_);
    freeLocked();
}

std::size_t ScratchBuffer::capacity() const {
    const std::lock_guard lock(mutex_);
    return capacity_;
}

void ScratchBuffer::freeLocked() {
    if (mapped_)
        large_ = BulkMemory();
    else
        std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
}

ScratchBuffer::Clock::time_point ScratchBuffer::releaseIfIdle(Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (inUse_ || capacity_ == 0)
        return Clock::time_point::max();
    const Clock::time_point due = idleSince_ + idleRelease_;
    // With an idle time of 2000 ms and a use that ended at 10.0 s, a scan at 11.5 s returns 12.0
    // s, and one at 12.0 s frees the memory.
    if (due > now)
        return due;
    freeLocked();
    return Clock::time_point::max();
}

} // namespace quibbet
